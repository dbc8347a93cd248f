// The macro list of the editor: names made unique without regard to case, the 50-macro limit,
// rename, delete, missing and unusable macro files, and import and export through files.
#include <set>

#include "macro_panel_fixture.h"
#include "profiles/macro_list_document.h"

namespace velmora::panels::testing {
namespace {

using profiles::MacroFileProblem;

// Builds the text of a macro.config list document. It holds a "MacroInfo" array with one object
// per pair, with "MacroName" set to first and "Guid" set to second. For example, {{"fire","g0"}}
// gives a single element, fire / g0.
std::string ListOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  Json::Value document;
  Json::Value& list = document["MacroInfo"];
  // The explicit array type makes an empty entries list still write an empty "MacroInfo" array
  // rather than a null value.
  list = Json::Value(Json::arrayValue);
  for (const auto& [name, guid] : entries) {
    Json::Value element;
    element["MacroName"] = name;
    element["Guid"] = guid;
    list.append(element);
  }
  return profiles::StyledJsonText(document);
}

// A well-formed one-event macro body used as valid file content. Later checks compare files
// against it byte for byte to show that they were left untouched.
constexpr const char* kOneAction =
    R"({"MacroName":"x","Guid":"x","Events":[{"Action":"down","Button":4,"Type":10,"Delay":"20"}],"Version":64})";

// Each case writes a fresh list and reopens the panel. In the third case, MACRO_1 and macro_3 are
// taken. MACRO_1 blocks macro_1 because case is ignored, so the first free name is macro_2. In the
// second case, Macro_2 blocks macro_3's predecessor the same way.
TEST_F(MacroPanelTest, NewMacrosTakeTheFirstFreeNameWhateverTheCase) {
  struct Case {
    std::vector<std::string> present;
    const char* next;
  };
  const Case cases[] = {
      {{}, "macro_1"},
      {{"macro_1", "Macro_2"}, "macro_3"},
      {{"MACRO_1", "macro_3"}, "macro_2"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The Guids g0, g1, … are distinct, so only the names differ between cases.
    for (size_t i = 0; i < c.present.size(); ++i)
      entries.emplace_back(c.present[i], "g" + std::to_string(i));
    WriteFile("macro.config", ListOf(entries));
    OpenPanel();
    EXPECT_EQ(panel_->AddNewMacro(), c.next);
    // The new macro is selected, shown empty, and in the list document; no file yet.
    EXPECT_EQ(panel_->GetSelectedMacroIndex(), static_cast<int>(c.present.size()));
    EXPECT_EQ(Actions()->GetCount(), 0);
    const auto listed = profiles::ReadMacroList(dir_);
    ASSERT_EQ(listed.size(), c.present.size() + 1);
    EXPECT_EQ(listed.back().name, c.next);
    // Only the list document gains the entry. The .mac file named by the Guid is written by a
    // later save.
    EXPECT_FALSE(std::filesystem::exists(dir_ + listed.back().guid + ".mac"));
    EXPECT_TRUE(Control("macro_btn_name_sub")->IsEnabled());
  }
}

// Five calls in a row run faster than a clock tick in most runs. Five distinct Guids in the set
// show that none is reused.
TEST_F(MacroPanelTest, MacrosMadeInTheSameMillisecondGetDifferentGuids) {
  OpenPanel();
  for (int i = 0; i < 5; ++i) ASSERT_FALSE(panel_->AddNewMacro().empty());
  std::set<std::string> guids;
  for (const auto& entry : profiles::ReadMacroList(dir_)) guids.insert(entry.guid);
  EXPECT_EQ(guids.size(), 5u);
}

// After 50 macros, AddNewMacro returns an empty name and an import reports ListFull. Neither
// changes the row count or a byte of macro.config. Deleting one row frees a slot for the import,
// which brings the count back to 50.
TEST_F(MacroPanelTest, TheFiftyFirstMacroIsRefusedUntilOneIsDeleted) {
  OpenPanel();
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(panel_->AddNewMacro().empty()) << i;
  const std::string listBefore = ReadText(dir_ + "macro.config");
  EXPECT_EQ(panel_->AddNewMacro(), "");
  profiles::testing::WriteText(folder_.File("fire.mac"), kOneAction);
  // The imported macro takes its name from the file's stem, "fire", not from the "x" stored inside
  // the file.
  EXPECT_EQ(panel_->ImportMacro(folder_.File("fire.mac")).problem, MacroFileProblem::ListFull);
  EXPECT_EQ(Names()->GetCount(), 50);
  EXPECT_EQ(ReadText(dir_ + "macro.config"), listBefore);
  SelectMacro(7);
  EXPECT_EQ(panel_->DeleteSelectedMacro(), 7);
  EXPECT_EQ(panel_->ImportMacro(folder_.File("fire.mac")).name, "fire");
  EXPECT_EQ(Names()->GetCount(), 50);
}

// Refused names leave the list and every file of the folder unchanged. A clash with any listed
// name, ignoring case, returns an empty name and index 0 (the selected row). A blank or all-space
// name returns "IsEmpty" with index -1.
TEST_F(MacroPanelTest, RenameRefusesTakenAndBlankNamesAndKeepsTheFile) {
  WriteFile("macro.config", ListOf({{"fire", "g0"}, {"Jump", "g1"}}));
  WriteFile("g0.mac", kOneAction);
  OpenPanel();
  const auto folderBefore = FolderContent(dir_);
  struct Case {
    const char* typed;
    const char* name;
    int index;
  };
  const Case refused[] = {{"fire", "", 0},
                          {"FIRE", "", 0},
                          {"jump", "", 0},
                          {"  ", "IsEmpty", -1},
                          {"", "IsEmpty", -1}};
  SelectMacro(0);
  for (const Case& c : refused) {
    SetText("macro_edit_macroname", c.typed);
    const MacroRenameResult result = panel_->RenameSelectedMacro();
    EXPECT_EQ(result.name, c.name) << c.typed;
    EXPECT_EQ(result.index, c.index) << c.typed;
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"fire", "Jump"})) << c.typed;
    EXPECT_EQ(FolderContent(dir_), folderBefore) << c.typed;
  }
  SetText("macro_edit_macroname", "burst");
  const MacroRenameResult renamed = panel_->RenameSelectedMacro();
  EXPECT_EQ(renamed.name, "burst");
  EXPECT_EQ(renamed.index, 0);
  // A successful rename clears the edit box. It changes only the list entry's name: Guid g0 and
  // its file content stay as they were.
  EXPECT_EQ(Control("macro_edit_macroname")->GetText(), "");
  EXPECT_EQ(profiles::ReadMacroList(dir_)[0], (profiles::MacroListEntry{"burst", "g0"}));
  EXPECT_EQ(ReadText(dir_ + "g0.mac"), kOneAction);
  EXPECT_EQ(panel_->GetMacroNames(), (std::vector<std::string>{"burst", "Jump"}));
  // Nothing selected: nothing happens.
  Names()->SelectItem(-1, false, false);
  // With nothing selected, the rename reports index -1.
  EXPECT_EQ(panel_->RenameSelectedMacro().index, -1);
}

// Deleting returns the index of the removed row and deletes both its list entry and its .mac file.
TEST_F(MacroPanelTest, DeleteRemovesFileAndEntryAndSelectsTheFirst) {
  WriteFile("macro.config", ListOf({{"a", "g0"}, {"b", "g1"}}));
  WriteFile("g0.mac", kOneAction);
  WriteFile("g1.mac", kOneAction);
  OpenPanel();
  SelectMacro(1);
  EXPECT_EQ(panel_->DeleteSelectedMacro(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "g1.mac"));
  EXPECT_EQ(profiles::ReadMacroList(dir_), (std::vector<profiles::MacroListEntry>{{"a", "g0"}}));
  // After row 1 is removed, row 0 becomes selected and its one-action file is loaded into the
  // action list.
  EXPECT_EQ(panel_->GetSelectedMacroIndex(), 0);
  EXPECT_EQ(Actions()->GetCount(), 1);
  EXPECT_EQ(panel_->DeleteSelectedMacro(), 0);
  // Removing the last macro leaves no selection, disables the action layout and the export button,
  // and makes a further delete return -1.
  EXPECT_EQ(panel_->GetSelectedMacroIndex(), -1);
  EXPECT_FALSE(Control("macro_action_layout")->IsEnabled());
  EXPECT_FALSE(Control("macro_btn_export")->IsEnabled());
  EXPECT_EQ(panel_->DeleteSelectedMacro(), -1);
}

// Entries whose file is missing or whose Guid cannot name a file in the data folder still appear
// by name. They just load no actions.
TEST_F(MacroPanelTest, MissingAndUnusableMacroFilesShowEmptyAndNameNoFile) {
  WriteFile("macro.config", ListOf({{"missing", "g0"}, {"escape", "../outside"}, {"ok", "g2"}}));
  WriteFile("g2.mac", kOneAction);
  WriteFile("orphan.mac", kOneAction);
  OpenPanel();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"missing", "escape", "ok"}));
  EXPECT_EQ(panel_->GetMacroNames(), ListedNames());
  // Reading the list again shows it once.
  panel_->LoadMacroList();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"missing", "escape", "ok"}));
  EXPECT_EQ(panel_->GetMacroNames(), ListedNames());
  SelectMacro(0);
  EXPECT_EQ(Actions()->GetCount(), 0);
  SelectMacro(2);
  EXPECT_EQ(Actions()->GetCount(), 1);
  // A Guid with a path in it names no file: shown empty, never saved or deleted elsewhere.
  profiles::testing::WriteText(folder_.File("outside.mac"), kOneAction);
  SelectMacro(1);
  EXPECT_EQ(Actions()->GetCount(), 0);
  // Adding a row gives the save something to write, so its false result comes from the Guid, not
  // from an empty list.
  panel_->InsertMouseAction(0x201, 0);
  EXPECT_FALSE(panel_->SaveSelectedMacro());
  EXPECT_FALSE(panel_->ExportMacro(folder_.File("exported.mac")));
  panel_->DeleteSelectedMacro();
  EXPECT_EQ(ReadText(folder_.File("outside.mac")), kOneAction);
  // The ".mac" without an entry is left alone.
  EXPECT_EQ(ReadText(dir_ + "orphan.mac"), kOneAction);
}

// Export writes exactly the saved file, and import copies it into the data folder unchanged.
TEST_F(MacroPanelTest, ExportAndImportRoundTripByteForByte) {
  OpenPanel();
  ASSERT_EQ(panel_->AddNewMacro(), "macro_1");
  panel_->InsertMouseAction(0x201, 0);
  panel_->InsertMouseAction(0x202, 0);
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  const std::string saved = ReadText(dir_ + panel_->GetSelectedMacroGuid() + ".mac");
  const std::string path = folder_.File("fire.mac");
  ASSERT_TRUE(panel_->ExportMacro(path));
  EXPECT_EQ(ReadText(path), saved);
  const MacroImportResult first = panel_->ImportMacro(path);
  const MacroImportResult second = panel_->ImportMacro(path);
  EXPECT_EQ(first.name, "fire");
  // The second import of the same file finds "fire" taken and gets the "_2" suffix. Each import
  // selects the new row, so index 2 is the second import.
  EXPECT_EQ(second.name, "fire_2");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"macro_1", "fire", "fire_2"}));
  EXPECT_EQ(panel_->GetSelectedMacroIndex(), 2);
  EXPECT_EQ(ReadText(dir_ + panel_->GetSelectedMacroGuid() + ".mac"), saved);
  // The rows loaded from the file keep their delays as strings, as the file stores them.
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/1/1/\"50\"", "up/1/1/\"50\""}));
  // The next save writes the macro's own name and Guid.
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  const Json::Value document =
      profiles::ReadJsonFile(dir_ + panel_->GetSelectedMacroGuid() + ".mac");
  EXPECT_EQ(document["MacroName"].asString(), "fire_2");
  EXPECT_EQ(document["Guid"].asString(), panel_->GetSelectedMacroGuid());
  // An empty path yields neither a problem nor a name, unlike the refused files below, which each
  // report a problem.
  EXPECT_EQ(panel_->ImportMacro("").problem, MacroFileProblem::None);
  EXPECT_EQ(panel_->ImportMacro("").name, "");
}

// Each bad file reports its own problem and no name. The list, the selection and every file of the
// data folder stay as they were.
TEST_F(MacroPanelTest, HostileImportsChangeNeitherListNorFolder) {
  struct Case {
    const char* what;
    std::string text;
    MacroFileProblem problem;
  };
  // The "too large" text is kMaxMacroFileBytes + 10 newlines, so only its size can reject it.
  // "Negative distance" pairs Button -4 with Type 5.
  const Case cases[] = {
      {"not JSON", "<xml/>", MacroFileProblem::NotMacro},
      {"unknown type", R"({"Events":[{"Action":"up","Button":1,"Type":6,"Delay":"0"}]})",
       MacroFileProblem::UnknownType},
      {"button out of range", R"({"Events":[{"Action":"up","Button":300,"Type":10,"Delay":"0"}]})",
       MacroFileProblem::ButtonOutOfRange},
      {"delay out of range", R"({"Events":[{"Action":"up","Button":4,"Type":10,"Delay":"99999"}]})",
       MacroFileProblem::DelayOutOfRange},
      {"negative distance", R"({"Events":[{"Action":"up","Button":-4,"Type":5,"Delay":"0"}]})",
       MacroFileProblem::NegativeDistance},
      {"too large", std::string(profiles::kMaxMacroFileBytes + 10, '\n'),
       MacroFileProblem::TooLarge},
  };
  WriteFile("macro.config", ListOf({{"a", "g0"}}));
  WriteFile("g0.mac", kOneAction);
  OpenPanel();
  SelectMacro(0);
  const auto before = FolderContent(dir_);
  for (const Case& c : cases) {
    profiles::testing::WriteText(folder_.File("bad.mac"), c.text);
    const MacroImportResult result = panel_->ImportMacro(folder_.File("bad.mac"));
    EXPECT_EQ(result.problem, c.problem) << c.what;
    EXPECT_EQ(result.name, "") << c.what;
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a"})) << c.what;
    EXPECT_EQ(panel_->GetSelectedMacroIndex(), 0) << c.what;
    EXPECT_EQ(FolderContent(dir_), before) << c.what;
  }
}

}  // namespace
}  // namespace velmora::panels::testing
