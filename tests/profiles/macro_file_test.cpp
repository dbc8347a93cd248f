// The macro files: the list document's writers keep what they do not change, a Guid that is
// not a plain file name never names a file, and the check of files from elsewhere refuses
// every kind of bad content with its reason while leaving the user's folder as it was.
#include "profiles/macro_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "profiles/json_file.h"
#include "profiles/macro_list_document.h"
#include "scratch_folder.h"

namespace velmora::profiles {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

// Every file of folder with its content.
std::map<std::string, std::string> FolderContent(const std::string& folder) {
  // Maps each file name to its content, so a before-and-after comparison catches any created,
  // replaced or removed file.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadText(entry.path().string());
  return files;
}

// Wraps event text in a document whose only member is an Events array.
std::string Events(const std::string& events) { return "{\"Events\":[" + events + "]}"; }

TEST(MacroListDocument, WritersChangeOneEntryAndKeepTheRest) {
  ScratchFolder folder;
  // The functions take the folder with a trailing slash and append file names to it, as
  // MacroFilePath below shows.
  const std::string dir = folder.Path() + "/";
  // Extra and Note are members that the list entries do not hold; the writers must keep them
  // anyway.
  WriteText(dir + "macro.config",
            R"({"Extra":1,"MacroInfo":[{"MacroName":"a","Guid":"g1","Note":"kept"}]})");
  // Append adds b at the end, and the rename at index 0 changes only that entry's MacroName.
  ASSERT_EQ(AppendMacroEntry(dir, {"b", "g2"}), WriteResult::Ok);
  ASSERT_EQ(RenameMacroEntry(dir, 0, "A2"), WriteResult::Ok);
  EXPECT_EQ(ReadMacroList(dir), (std::vector<MacroListEntry>{{"A2", "g1"}, {"b", "g2"}}));
  const Json::Value document = ReadJsonFile(MacroListPath(dir));
  EXPECT_EQ(document["Extra"].asInt(), 1);
  EXPECT_EQ(document["MacroInfo"][0]["Note"].asString(), "kept");
  // Removing index 0 moves b to the front.
  ASSERT_EQ(RemoveMacroEntry(dir, 0), WriteResult::Ok);
  EXPECT_EQ(ReadMacroList(dir), (std::vector<MacroListEntry>{{"b", "g2"}}));
  // No such entry: nothing is written.
  EXPECT_EQ(RenameMacroEntry(dir, 5, "x"), WriteResult::Failed);
  // An index of -1 is out of range just as 5 is, and neither writes the document.
  EXPECT_EQ(RemoveMacroEntry(dir, -1), WriteResult::Failed);
  EXPECT_EQ(ReadMacroList(dir).size(), 1u);
}

TEST(MacroListDocument, BrokenListsReadAsWhatTheyHold) {
  struct Case {
    const char* text;
    std::vector<MacroListEntry> entries;
  };
  // Unparsable text and a MacroInfo that is not an array read as empty lists. Inside the array
  // every element gives one entry: a non-object reads as two empty strings, and a member that is
  // missing or has the wrong type reads as an empty string.
  const Case cases[] = {
      {"not json", {}},
      {R"({"MacroInfo":"x"})", {}},
      {R"({"MacroInfo":[5,{"MacroName":3,"Guid":"g"},{"MacroName":"n"}]})",
       {{"", ""}, {"", "g"}, {"n", ""}}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteText(folder.File("macro.config"), c.text);
    EXPECT_EQ(ReadMacroList(folder.Path() + "/"), c.entries) << c.text;
  }
  // A missing document is an empty list; appending starts one.
  ScratchFolder folder;
  const std::string dir = folder.Path() + "/";
  EXPECT_TRUE(ReadMacroList(dir).empty());
  // Appending to a folder with no list document creates macro.config with the one entry.
  ASSERT_EQ(AppendMacroEntry(dir, {"m", "g"}), WriteResult::Ok);
  EXPECT_EQ(ReadMacroList(dir).size(), 1u);
}

TEST(MacroFile, AGuidThatIsNoPlainFileNameNamesNoFile) {
  ScratchFolder folder;
  const std::string dir = folder.Path() + "/sub/";
  std::filesystem::create_directories(dir);
  // Each of these has a slash, a parent step, no characters, an absolute start or ".." inside it,
  // so each one is refused by every function.
  for (const char* guid : {"../escape", "a/b", "..", "", "/abs", "x..y"}) {
    // An empty path means the guid names no file.
    EXPECT_EQ(MacroFilePath(dir, guid), "") << guid;
    EXPECT_EQ(WriteMacroFile(dir, guid, "n", Json::Value(Json::arrayValue)), WriteResult::Failed)
        << guid;
    EXPECT_TRUE(ReadMacroFile(dir, guid).isNull()) << guid;
    EXPECT_FALSE(DeleteMacroFile(dir, guid)) << guid;
  }
  // The refused "../escape" left no file in the parent folder.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/escape.mac"));
  // A plain guid maps to the folder followed by the guid and ".mac".
  EXPECT_EQ(MacroFilePath(dir, "2024_03_05_14_07_09_123"), dir + "2024_03_05_14_07_09_123.mac");
}

TEST(MacroFile, WrittenFileHoldsNameGuidEventsAndVersion) {
  ScratchFolder folder;
  const std::string dir = folder.Path() + "/";
  Json::Value events(Json::arrayValue);
  events.append(MakeMacroEvent(true, 4, kMacroTypeKey, Json::Value("300")));
  ASSERT_EQ(WriteMacroFile(dir, "g", "fire", events), WriteResult::Ok);
  const Json::Value document = ReadMacroFile(dir, "g");
  EXPECT_EQ(document["MacroName"].asString(), "fire");
  EXPECT_EQ(document["Guid"].asString(), "g");
  // WriteMacroFile stores 64 as Version along with the name, guid and events.
  EXPECT_EQ(document["Version"].asInt(), 64);
  EXPECT_EQ(document["Events"][0]["Delay"].asString(), "300");
  Json::Value checked;
  // A file this code wrote passes the same check that files from elsewhere must pass.
  EXPECT_EQ(ReadCheckedMacroFile(dir + "g.mac", checked), MacroFileProblem::None);
  // Export copies byte for byte.
  ASSERT_TRUE(ExportMacroFile(dir, "g", dir + "copy.bin"));
  EXPECT_EQ(ReadText(dir + "copy.bin"), ReadText(dir + "g.mac"));
  // Exporting a guid that has no file fails.
  EXPECT_FALSE(ExportMacroFile(dir, "missing", dir + "other.bin"));
}

TEST(MacroFile, DelaysReadAsStringsOrIntegers) {
  // Strings parse up to their first non-digit, so "12ab" gives 12, while null and objects give 0.
  EXPECT_EQ(MacroDelayValue(Json::Value("300")), 300);
  EXPECT_EQ(MacroDelayValue(Json::Value(300)), 300);
  EXPECT_EQ(MacroDelayValue(Json::Value("12ab")), 12);
  EXPECT_EQ(MacroDelayValue(Json::Value()), 0);
  EXPECT_EQ(MacroDelayValue(Json::Value(Json::objectValue)), 0);
}

// Files from other people: each refused with its reason, the folder unchanged.
TEST(MacroFile, ImportRefusesHostileFilesAndChangesNothing) {
  // Builds kMaxMacroEvents + 1 valid events, one more than the limit allows.
  const std::string tooMany = [] {
    std::string events;
    for (int i = 0; i < kMaxMacroEvents + 1; ++i)
      events += std::string(i ? "," : "") + R"({"Action":"up","Button":4,"Type":10,"Delay":"0"})";
    return Events(events);
  }();
  struct Case {
    const char* what;
    std::string text;
    MacroFileProblem problem;
  };
  // Seven problems in all, several reached by more than one shape. A Type of 7, a missing Type and
  // an unknown action each give UnknownType. A Button given as text counts as out of range, and so
  // does a Delay of "soon". A negative Button on a Type 4 event gives NegativeDistance, while on
  // Type 1 it gives ButtonOutOfRange.
  const Case cases[] = {
      {"not JSON", "MZ\x90\x00 binary", MacroFileProblem::NotMacro},
      {"no events", R"({"MacroName":"x"})", MacroFileProblem::NotMacro},
      {"event not an object", Events("5"), MacroFileProblem::NotMacro},
      {"too large", std::string(kMaxMacroFileBytes + 1, ' '), MacroFileProblem::TooLarge},
      {"more than 4000 events", tooMany, MacroFileProblem::TooManyEvents},
      {"unknown type", Events(R"({"Action":"up","Button":4,"Type":7,"Delay":"0"})"),
       MacroFileProblem::UnknownType},
      {"type missing", Events(R"({"Action":"up","Button":4,"Delay":"0"})"),
       MacroFileProblem::UnknownType},
      {"unknown action", Events(R"({"Action":"hold","Button":4,"Type":10,"Delay":"0"})"),
       MacroFileProblem::UnknownType},
      {"button above 255", Events(R"({"Action":"up","Button":256,"Type":10,"Delay":"0"})"),
       MacroFileProblem::ButtonOutOfRange},
      {"button negative", Events(R"({"Action":"up","Button":-1,"Type":1,"Delay":"0"})"),
       MacroFileProblem::ButtonOutOfRange},
      {"button text", Events(R"({"Action":"up","Button":"4","Type":10,"Delay":"0"})"),
       MacroFileProblem::ButtonOutOfRange},
      {"delay above 65535", Events(R"({"Action":"up","Button":4,"Type":10,"Delay":"65536"})"),
       MacroFileProblem::DelayOutOfRange},
      {"delay integer above", Events(R"({"Action":"up","Button":4,"Type":10,"Delay":70000})"),
       MacroFileProblem::DelayOutOfRange},
      {"delay negative", Events(R"({"Action":"up","Button":4,"Type":10,"Delay":"-5"})"),
       MacroFileProblem::DelayOutOfRange},
      {"delay not a number", Events(R"({"Action":"up","Button":4,"Type":10,"Delay":"soon"})"),
       MacroFileProblem::DelayOutOfRange},
      {"negative distance", Events(R"({"Action":"down","Button":-30,"Type":4,"Delay":"0"})"),
       MacroFileProblem::NegativeDistance},
  };
  ScratchFolder folder;
  const std::string dir = folder.Path() + "/user/";
  std::filesystem::create_directories(dir);
  // A user folder that already holds a list and g.mac, so refused imports can be checked both
  // under a new guid and under an existing one.
  WriteText(dir + "macro.config", R"({"MacroInfo":[{"MacroName":"a","Guid":"g"}]})");
  WriteText(dir + "g.mac", "original");
  const auto before = FolderContent(dir);
  std::set<std::string> keys;
  for (const Case& c : cases) {
    // Every case overwrites the same source file, which lies outside the user folder.
    const std::string source = folder.File("import.mac");
    WriteText(source, c.text);
    EXPECT_EQ(ImportMacroFile(source, dir, "new"), c.problem) << c.what;
    // An existing guid whose file would be replaced is refused with the same problem as a new one.
    EXPECT_EQ(ImportMacroFile(source, dir, "g"), c.problem) << c.what;
    // Every file is compared byte for byte, so no refused import may create, replace or leave any
    // file.
    EXPECT_EQ(FolderContent(dir), before) << c.what;
    // Each problem maps to a non-empty text key.
    EXPECT_FALSE(MacroProblemTextKey(c.problem).empty()) << c.what;
    keys.insert(std::string(MacroProblemTextKey(c.problem)));
  }
  // A missing source gives Unreadable, which is not among the cases and so not in keys.
  EXPECT_EQ(ImportMacroFile(folder.File("missing.mac"), dir, "new"), MacroFileProblem::Unreadable);
  // Seven distinct keys for the seven problems above, so no two of those problems share a key.
  EXPECT_EQ(keys.size(), 7u);
}

TEST(MacroFile, FourThousandEventsAreAMacroAndOneMoreIsNot) {
  std::string events;
  // Exactly kMaxMacroEvents events, the largest count that is still accepted.
  for (int i = 0; i < kMaxMacroEvents; ++i)
    events += std::string(i ? "," : "") + R"({"Action":"up","Button":4,"Type":10,"Delay":"0"})";
  Json::Value document;
  // ParseMacroFile checks text directly, without any file.
  EXPECT_EQ(ParseMacroFile(Events(events), document), MacroFileProblem::None);
  EXPECT_EQ(document["Events"].size(), static_cast<Json::ArrayIndex>(kMaxMacroEvents));
  events += R"(,{"Action":"up","Button":4,"Type":10,"Delay":"0"})";
  EXPECT_EQ(ParseMacroFile(Events(events), document), MacroFileProblem::TooManyEvents);
  // On refusal the output is null rather than the document parsed by the previous call.
  EXPECT_TRUE(document.isNull());
}

TEST(MacroFile, ImportTakesEveryKindTheEditorShowsAndCopiesItAsIs) {
  ScratchFolder folder;
  const std::string dir = folder.Path() + "/";
  // Types 1, 2, 3, 4, 5, 9 and 10, a Delay given both as the integer 0 and as strings up to
  // "65535", and Buttons at 0 and 255; all of these are accepted.
  const std::string text = Events(R"({"Action":"down","Button":1,"Type":1,"Delay":0},)"
                                  R"({"Action":"up","Button":0,"Type":2,"Delay":"65535"},)"
                                  R"({"Action":"up","Button":255,"Type":3,"Delay":"1"},)"
                                  R"({"Action":"down","Button":44,"Type":4,"Delay":"10"},)"
                                  R"({"Action":"up","Button":0,"Type":5,"Delay":"10"},)"
                                  R"({"Action":"down","Button":2,"Type":9,"Delay":"10"},)"
                                  R"({"Action":"up","Button":4,"Type":10,"Delay":"10"})");
  WriteText(folder.File("in.mac"), text);
  ASSERT_EQ(ImportMacroFile(folder.File("in.mac"), dir, "g"), MacroFileProblem::None);
  // The import writes the source text unchanged to the guid's file and does not restyle it.
  EXPECT_EQ(ReadText(dir + "g.mac"), text);
}

}  // namespace
}  // namespace velmora::profiles
