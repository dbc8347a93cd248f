// The action rows: how a macro file's events are shown, the mouse actions from the menu and
// the move buttons, row moves and deletes, and saving the delay edits.
#include "macro_panel_fixture.h"

namespace velmora::panels::testing {
namespace {

// Fixture in which each test opens the panel and adds one new macro; Load then replaces that
// macro's event list and reloads it, so every test starts from a known set of rows.
class MacroRowsTest : public MacroPanelTest {
 protected:
  void SetUp() override {
    MacroPanelTest::SetUp();
    OpenPanel();
    // AddNewMacro must yield a non-empty id, because Load names its file after the selected
    // macro's id and the save tests read that file back.
    ASSERT_FALSE(panel_->AddNewMacro().empty());
  }
  // `events` is comma-joined event objects without brackets; they are wrapped into the file's
  // Events array, and LoadSelectedMacro rebuilds the rows from that file.
  void Load(const std::string& events) {
    WriteFile(panel_->GetSelectedMacroGuid() + ".mac", "{\"Events\":[" + events + "]}");
    panel_->LoadSelectedMacro();
  }
};

TEST_F(MacroRowsTest, EachKindOfEventShowsItsNameActionAndStyle) {
  struct Case {
    const char* event;
    const char* name;
    const char* action;
    const char* delay;
  };
  // Delays may be strings or integers. A delay of 70000 is shown as 65535. For types 4 and 5 the
  // action column shows the button number instead of an action text. Type 2 shows neither name nor
  // action. Button 200 with type 10 has no key name but still shows its action text.
  const Case cases[] = {
      {R"({"Action":"down","Button":4,"Type":10,"Delay":"12"})", "keyboard_key_A",
       "macro_action_down_text", "12"},
      {R"({"Action":"up","Button":128,"Type":9,"Delay":7})", "keyboard_key_RWin",
       "macro_action_up_text", "7"},
      {R"({"Action":"down","Button":8,"Type":1,"Delay":"70000"})", "mouse_key_back",
       "macro_action_down_text", "65535"},
      {R"({"Action":"down","Button":30,"Type":4,"Delay":"0"})", "mouse_move_to_left_text", "30",
       "0"},
      {R"({"Action":"up","Button":9,"Type":5,"Delay":"0"})", "mouse_move_to_down_text", "9", "0"},
      {R"({"Action":"up","Button":9,"Type":2,"Delay":"0"})", "", "", "0"},
      {R"({"Action":"up","Button":200,"Type":10,"Delay":"0"})", "", "macro_action_up_text", "0"},
  };
  for (const Case& c : cases) {
    Load(c.event);
    // Each case loads exactly one event, so a second row would mean the previous case's rows were
    // kept.
    ASSERT_EQ(Rows().size(), 1u) << c.event;
    const Row row = Rows()[0];
    EXPECT_EQ(row.name, c.name) << c.event;
    EXPECT_EQ(row.action, c.action) << c.event;
    EXPECT_EQ(row.delay, c.delay) << c.event;
    // Every row uses the same item name and a 30-pixel height, whatever kind of event it shows.
    EXPECT_EQ(Actions()->GetItemAt(0)->GetName(), "macro_action");
    EXPECT_EQ(Actions()->GetItemAt(0)->GetFixedHeight(), 30);
  }
}

// An integer delay in the file is shown as text and saved back as a JSON string: 250 becomes "250"
// and 0 becomes "0".
TEST_F(MacroRowsTest, IntegerDelaysLoadAndSaveAsStrings) {
  Load(R"({"Action":"down","Button":4,"Type":10,"Delay":250},)"
       R"({"Action":"up","Button":4,"Type":10,"Delay":0})");
  EXPECT_EQ(Rows()[0].delay, "250");
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  const Json::Value saved = profiles::ReadJsonFile(dir_ + panel_->GetSelectedMacroGuid() + ".mac");
  EXPECT_EQ(saved["Events"][0]["Delay"], Json::Value("250"));
  EXPECT_EQ(saved["Events"][1]["Delay"], Json::Value("0"));
  // The save also writes the name of the macro created in SetUp.
  EXPECT_EQ(saved["MacroName"].asString(), "macro_1");
}

TEST_F(MacroRowsTest, SavingTakesTheDelayEdits) {
  Load(R"({"Action":"down","Button":4,"Type":10,"Delay":"1"},)"
       R"({"Action":"up","Button":4,"Type":10,"Delay":"1"})");
  // Item 2 of each row's container is the delay edit; changing its text is what the save picks up.
  auto* first =
      static_cast<toolkit::CContainerUI*>(Actions()->GetItemAt(0)->GetInterface("Container"));
  auto* second =
      static_cast<toolkit::CContainerUI*>(Actions()->GetItemAt(1)->GetInterface("Container"));
  first->GetItemAt(2)->SetText("480");
  // An emptied delay edit saves as "0", and after the save the row shows "0" too.
  second->GetItemAt(2)->SetText("");
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  // Each expected string joins the event's Action, Button and Type with its delay as a quoted JSON
  // string.
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/4/10/\"480\"", "up/4/10/\"0\""}));
  EXPECT_EQ(Rows()[1].delay, "0");
}

TEST_F(MacroRowsTest, MoveButtonsKeepTheLowEightBitsOfTheDistance) {
  // 300 does not fit in eight bits and keeps only the low byte: 300 - 256 = 44, shown in the
  // action column and saved as the button.
  SetText("mouse_x_right_edit", "300");
  panel_->InsertMouseAction(0x200, 1);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].name, "mouse_move_to_right_text");
  EXPECT_EQ(Rows()[0].action, "44");
  // No fixed delay was committed yet, so the inserted row carries delay "50".
  EXPECT_EQ(Events()[0], "up/44/4/\"50\"");
  struct Case {
    const char* edit;
    int variant;
    const char* text;
    const char* event;
  };
  // Variant 0 is left, 1 right, 2 up and 3 down. Left and up save as "down", right and down as
  // "up". X moves use type 4 and Y moves use type 5.
  const Case cases[] = {
      {"mouse_x_left_edit", 0, "mouse_move_to_left_text", "down/7/4/\"50\""},
      {"mouse_y_up_edit", 2, "mouse_move_to_up_text", "down/7/5/\"50\""},
      {"mouse_y_down_edit", 3, "mouse_move_to_down_text", "up/7/5/\"50\""},
  };
  for (const Case& c : cases) {
    // The list is emptied before each case, so the inserted move is always row 0.
    panel_->DeleteAllActions();
    SetText(c.edit, "7");
    panel_->InsertMouseAction(0x200, c.variant);
    EXPECT_EQ(Rows()[0].name, c.text);
    EXPECT_EQ(Events()[0], c.event);
  }
}

TEST_F(MacroRowsTest, MenuInsertsGoAfterTheSelectedRowOrTheFirst) {
  panel_->InsertMouseAction(0x201, 0);  // into the empty list: row 0
  panel_->InsertMouseAction(0x202, 0);  // after the selected row 0
  // Index -1 clears the selection, which exercises the insert-after-the-first-row path.
  Actions()->SelectItem(-1, false, false);
  panel_->InsertMouseAction(0x20B, 1);  // nothing selected: after the first row
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"down/1/1/\"50\"", "down/8/1/\"50\"", "up/1/1/\"50\""}));
  // Each insert selects the row it added, so here the row placed at index 1 is selected, and the
  // next insert lands at index 2.
  EXPECT_EQ(Actions()->GetCurSel(), 1);
  panel_->InsertMouseAction(0x20C, 0);
  EXPECT_EQ(Events()[2], "up/16/1/\"50\"");
  // The fixed delay is the one last committed.
  SetText("macro_fixed_time_edit", "120");
  // Only the committed value counts; text typed into the edit alone would leave new rows at the
  // earlier delay.
  panel_->CommitFixedDelay();
  panel_->InsertMouseAction(0x204, 0);
  EXPECT_EQ(Events()[3], "down/2/1/\"120\"");
  EXPECT_EQ(Rows()[3].delay, "120");
}

TEST_F(MacroRowsTest, RowMovesAndDeletes) {
  Load(R"({"Action":"down","Button":4,"Type":10,"Delay":"1"},)"
       R"({"Action":"down","Button":5,"Type":10,"Delay":"2"},)"
       R"({"Action":"down","Button":6,"Type":10,"Delay":"3"})");
  struct Case {
    const char* what;
    int selected;
    void (*move)(CMacroControlUI&);
    std::vector<int> buttons;
    int selectedAfter;
  };
  const Case cases[] = {
      {"up", 1, [](CMacroControlUI& p) { p.MoveActionUp(); }, {5, 4, 6}, 0},
      {"up at the top", 0, [](CMacroControlUI& p) { p.MoveActionUp(); }, {4, 5, 6}, 0},
      {"down", 1, [](CMacroControlUI& p) { p.MoveActionDown(); }, {4, 6, 5}, 2},
      {"down at the end", 2, [](CMacroControlUI& p) { p.MoveActionDown(); }, {4, 5, 6}, 2},
      {"to top", 2, [](CMacroControlUI& p) { p.MoveActionToTop(); }, {6, 4, 5}, 0},
      {"to bottom", 0, [](CMacroControlUI& p) { p.MoveActionToBottom(); }, {5, 6, 4}, 2},
      {"delete", 1, [](CMacroControlUI& p) { p.DeleteAction(); }, {4, 6}, -1},
      {"delete all", 1, [](CMacroControlUI& p) { p.DeleteAllActions(); }, {}, -1},
  };
  for (const Case& c : cases) {
    // Reloading restores the file order 4, 5, 6 before every case, so each case's move starts from
    // the same rows.
    panel_->LoadSelectedMacro();
    // Moves at the ends leave the order unchanged and keep the selection where it was. The delete
    // cases give -1 so their selection is not checked.
    Actions()->SelectItem(c.selected, false, false);
    c.move(*panel_);
    std::vector<int> buttons;
    // Order is read from each row's stored event, not from its displayed text.
    for (const Row& row : Rows()) buttons.push_back(row.event["Button"].asInt());
    EXPECT_EQ(buttons, c.buttons) << c.what;
    if (c.selectedAfter >= 0) {
      EXPECT_EQ(Actions()->GetCurSel(), c.selectedAfter) << c.what;
    }
  }
  // A moved row keeps its delay.
  panel_->LoadSelectedMacro();
  Actions()->SelectItem(2, false, false);
  panel_->MoveActionToTop();
  EXPECT_EQ(Rows()[0].delay, "3");
}

}  // namespace
}  // namespace velmora::panels::testing
