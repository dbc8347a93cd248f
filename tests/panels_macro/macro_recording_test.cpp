// Recording from live input with a virtual clock: the delay rule of the three time modes, the
// repeat filters, the four placements, the 4000-row limit and the click on the stop button.
#include "macro_panel_fixture.h"
#include "platform/clock.h"

namespace velmora::panels::testing {
namespace {

using platform::kKeyMessageDown;
using platform::kKeyMessageUp;

// SetUp opens the panel and adds one new macro, so every test records into a fresh, selected,
// empty macro.
class MacroRecordingTest : public MacroPanelTest {
 protected:
  void SetUp() override {
    MacroPanelTest::SetUp();
    OpenPanel();
    ASSERT_FALSE(panel_->AddNewMacro().empty());
  }
  // Press and Release send a key down or key up record for the scan code at the given placement,
  // appending by default.
  void Press(uint32_t scan, RecordPlacement placement = RecordPlacement::Append) {
    panel_->RecordKeyEvent(placement, kKeyMessageDown, Key(scan));
  }
  void Release(uint32_t scan, RecordPlacement placement = RecordPlacement::Append) {
    panel_->RecordKeyEvent(placement, kKeyMessageUp, Key(scan));
  }
  // Advances only the manual clock; no real time passes.
  void Wait(uint64_t ms) { clock_.Advance(ms); }

  // The clock starts at 1000 ms. clockGuard_ is declared after clock_, so it is built after it and
  // destroyed before it, and the override never outlives the clock it points to.
  platform::ManualClock clock_{1000};
  platform::ScopedClockOverride clockGuard_{clock_};
};

// The recording starts at 1000, the first press comes at 1040, the repeats come at 1100–1340 and
// the release at 1341. The down row therefore gets 1341 − 1040 = 301. The release has no following
// action and keeps 0.
TEST_F(MacroRecordingTest, RealTimeGivesEachActionTheTimeUntilTheNext) {
  panel_->StartRecording(RecordTimeMode::RealTime);
  // While recording, the start button is hidden, the stop button is shown, and the action edit tab
  // is disabled.
  EXPECT_FALSE(Control("macro_btn_starredio")->IsVisible());
  EXPECT_TRUE(Control("macro_btn_stopredio")->IsVisible());
  EXPECT_FALSE(Control("macro_tab_macroaction_edit")->IsEnabled());
  Wait(40);
  Press(kScanA);
  // Auto-repeat while the key is held adds nothing.
  for (int i = 0; i < 5; ++i) {
    Wait(60);
    Press(kScanA);
  }
  Wait(1);
  Release(kScanA);
  panel_->StopRecording();
  EXPECT_TRUE(Control("macro_btn_starredio")->IsVisible());
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/4/10/\"301\"", "up/4/10/\"0\""}));
  EXPECT_EQ(Rows()[0].delay, "301");
  EXPECT_EQ(Rows()[0].name, "keyboard_key_A");
  EXPECT_EQ(Rows()[1].delay, "0");
  // Saving writes every delay as a decimal string.
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  const Json::Value saved = profiles::ReadJsonFile(dir_ + panel_->GetSelectedMacroGuid() + ".mac");
  EXPECT_EQ(saved["Events"][0]["Delay"], Json::Value("301"));
  EXPECT_EQ(saved["Events"][1]["Delay"], Json::Value("0"));
  EXPECT_EQ(saved["Version"].asInt(), 64);
}

// The only row holds the integer 0, shown unquoted. When the release arrives, the first row's
// delay is filled in as the string "0", and the new last row also gets "0".
TEST_F(MacroRecordingTest, TheFirstRowOfAListHoldsAnIntegerZeroUntilSaved) {
  panel_->StartRecording(RecordTimeMode::NoTime);
  Press(kScanLeftShift);
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/2/9/0"}));
  EXPECT_EQ(Rows()[0].name, "keyboard_key_LShift");
  Wait(500);
  Release(kScanLeftShift);
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/2/9/\"0\"", "up/2/9/\"0\""}));
}

// 70000 is above the 16-bit limit, so StartRecording writes 65535 back into the edit box and uses
// it as the fixed delay.
TEST_F(MacroRecordingTest, FixedTimeClampsTheEditAndUsesItForEveryAction) {
  SetText("macro_fixed_time_edit", "70000");
  panel_->StartRecording(RecordTimeMode::FixedTime);
  EXPECT_EQ(Control("macro_fixed_time_edit")->GetText(), "65535");
  EXPECT_EQ(panel_->GetFixedDelay(), 65535u);
  Press(kScanA);
  Release(kScanA);
  Press(kScanB);
  Release(kScanB);
  panel_->StopRecording();
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  // Every one of the four rows gets the fixed delay, including the last, unlike real-time mode.
  for (const Row& row : Rows()) {
    EXPECT_EQ(row.delay, "65535");
    EXPECT_EQ(row.event["Delay"], Json::Value("65535"));
  }
  EXPECT_EQ(Rows().size(), 4u);
}

// The 200000 ms gap is capped at the same 65535 maximum as the fixed delay.
TEST_F(MacroRecordingTest, RealTimePausesAreHeldAt65535) {
  panel_->StartRecording(RecordTimeMode::RealTime);
  Press(kScanA);
  Wait(200000);
  Release(kScanA);
  EXPECT_EQ(Rows()[0].delay, "65535");
}

TEST_F(MacroRecordingTest, PlacementsPutActionsBeforeAfterOrIntoTheSelectedRow) {
  // Start from a saved list "A down, A up".
  panel_->StartRecording(RecordTimeMode::NoTime);
  Press(kScanA);
  Release(kScanA);
  panel_->StopRecording();
  struct Case {
    const char* what;
    RecordPlacement placement;
    int selected;
    std::vector<std::string> events;
    int selectedAfter;
  };
  // Inserting before a row shifts the selection so that it stays on the row it was on. Inserting
  // after a row selects the new row. ReplaceKey changes only the key (Button 5) and keeps "up".
  // With nothing selected, no row is added by any placement.
  const Case cases[] = {
      {"before row 0",
       RecordPlacement::InsertBefore,
       0,
       {"down/5/10/0", "down/4/10/\"0\"", "up/4/10/\"0\""},
       1},
      {"before row 1",
       RecordPlacement::InsertBefore,
       1,
       {"down/4/10/\"0\"", "down/5/10/\"0\"", "up/4/10/\"0\""},
       2},
      {"after row 0",
       RecordPlacement::InsertAfter,
       0,
       {"down/4/10/\"0\"", "down/5/10/\"0\"", "up/4/10/\"0\""},
       1},
      {"replace row 1", RecordPlacement::ReplaceKey, 1, {"down/4/10/\"0\"", "up/5/10/\"0\""}, 1},
      {"before, nothing selected",
       RecordPlacement::InsertBefore,
       -1,
       {"down/4/10/\"0\"", "up/4/10/\"0\""},
       -1},
      {"after, nothing selected",
       RecordPlacement::InsertAfter,
       -1,
       {"down/4/10/\"0\"", "up/4/10/\"0\""},
       -1},
      {"replace, nothing selected",
       RecordPlacement::ReplaceKey,
       -1,
       {"down/4/10/\"0\"", "up/4/10/\"0\""},
       -1},
  };
  ASSERT_TRUE(panel_->SaveSelectedMacro());
  for (const Case& c : cases) {
    // Reloading the saved macro returns each case to the same two rows, "A down, A up".
    panel_->LoadSelectedMacro();
    Actions()->SelectItem(c.selected, false, false);
    panel_->StartRecording(RecordTimeMode::NoTime);
    Press(kScanB, c.placement);
    panel_->StopRecording();
    EXPECT_EQ(Events(), c.events) << c.what;
    EXPECT_EQ(Actions()->GetCurSel(), c.selectedAfter) << c.what;
    // Without the reset, the next case's B down would be dropped as a repeat of this one.
    ResetRepeatFilters();
  }
  // ReplaceKey shows the new key and keeps the row's action and delay.
  panel_->LoadSelectedMacro();
  Actions()->SelectItem(0, false, false);
  Rows();
  // Called after StopRecording, ReplaceKey still rewrites row 0. It takes LShift's Button 2 and
  // Type 9 but keeps the row's "down" action and its "0" delay.
  panel_->RecordKeyEvent(RecordPlacement::ReplaceKey, kKeyMessageDown, Key(kScanLeftShift));
  EXPECT_EQ(Rows()[0].name, "keyboard_key_LShift");
  EXPECT_EQ(Events()[0], "down/2/9/\"0\"");
}

TEST_F(MacroRecordingTest, LaterEventsOfAnInsertFollowTheFirst) {
  panel_->StartRecording(RecordTimeMode::NoTime);
  Press(kScanA);
  Release(kScanA);
  Actions()->SelectItem(0, false, false);
  ResetRepeatFilters();
  // The B down goes after row 0. The B up then follows the B down instead of going after row 0
  // again, giving A down, B down, B up, A up.
  Press(kScanB, RecordPlacement::InsertAfter);
  Release(kScanB, RecordPlacement::InsertAfter);
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/4/10/\"0\"", "down/5/10/\"0\"",
                                                "up/5/10/\"0\"", "up/4/10/\"0\""}));
  Actions()->SelectItem(0, false, false);
  // Both A events go before the original first row, in order, at rows 0 and 1.
  Press(kScanA, RecordPlacement::InsertBefore);
  Release(kScanA, RecordPlacement::InsertBefore);
  // The row inserted at 0 holds the integer 0 until the next action gives it its delay.
  EXPECT_EQ(Events()[0], "down/4/10/\"0\"");
  EXPECT_EQ(Events()[1], "up/4/10/\"0\"");
  EXPECT_EQ(Events()[2], "down/4/10/\"0\"");
}

TEST_F(MacroRecordingTest, RecordingStopsAddingRowsAt4000) {
  std::string events;
  // Builds 4000 identical events joined by commas, straight into the selected macro's file without
  // a save.
  for (int i = 0; i < 4000; ++i)
    events += std::string(i ? "," : "") + R"({"Action":"up","Button":4,"Type":10,"Delay":"1"})";
  WriteFile(panel_->GetSelectedMacroGuid() + ".mac", "{\"Events\":[" + events + "]}");
  panel_->LoadSelectedMacro();
  ASSERT_EQ(Actions()->GetCount(), 4000);
  panel_->StartRecording(RecordTimeMode::RealTime);
  // Both the appended press and the insert after row 10 are dropped once the list holds 4000 rows.
  Press(kScanA);
  Actions()->SelectItem(10, false, false);
  Press(kScanB, RecordPlacement::InsertAfter);
  EXPECT_EQ(Actions()->GetCount(), 4000);
  // The menu and the move buttons are not limited.
  panel_->InsertMouseAction(0x201, 0);
  EXPECT_EQ(Actions()->GetCount(), 4001);
}

TEST_F(MacroRecordingTest, TheStopClickIsNotRecordedButOtherClicksAre) {
  panel_->StartRecording(RecordTimeMode::NoTime);
  Settle();
  // The stop button's centre in screen coordinates is the window origin plus the midpoint of the
  // control's rectangle.
  const toolkit::UiRect stop = Control("macro_btn_stopredio")->GetPos();
  const toolkit::HostRect window = Screen().Bounds();
  platform::LowLevelMouseRecord onStop;
  onStop.x = window.left + (stop.left + stop.right) / 2;
  onStop.y = window.top + (stop.top + stop.bottom) / 2;
  platform::LowLevelMouseRecord elsewhere;
  elsewhere.x = window.left + 5;
  elsewhere.y = window.top + 5;
  panel_->RecordMouseEvent(RecordPlacement::Append, 0x201, elsewhere);
  panel_->RecordMouseEvent(RecordPlacement::Append, 0x202, elsewhere);
  panel_->RecordMouseEvent(RecordPlacement::Append, 0x201, onStop);
  panel_->RecordMouseEvent(RecordPlacement::Append, 0x202, onStop);
  // Only the pair near the window's top-left corner is recorded; both the down and the up on the
  // stop button are dropped.
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/1/1/\"0\"", "up/1/1/\"0\""}));
  EXPECT_EQ(Rows()[0].name, "mouse_key_left");
}

TEST_F(MacroRecordingTest, MouseButtonsAndExtraButtonsMapToTheirBits) {
  struct Case {
    uint32_t message;
    uint32_t extra;
    const char* event;  // empty: dropped
  };
  // Message 0x204/0x205 records Button 2, 0x207/0x208 records 4, and 0x20B/0x20C records 8 or 16
  // depending on the extra value 1 or 2. Extra value 3, 0x20A and 0x200 record nothing.
  const Case cases[] = {
      {0x204, 0, "down/2/1"},  {0x205, 0, "up/2/1"},  {0x207, 0, "down/4/1"}, {0x208, 0, "up/4/1"},
      {0x20B, 2, "down/16/1"}, {0x20C, 2, "up/16/1"}, {0x20B, 1, "down/8/1"}, {0x20C, 1, "up/8/1"},
      {0x20B, 3, ""},          {0x20A, 0, ""},        {0x200, 0, ""},
  };
  panel_->StartRecording(RecordTimeMode::NoTime);
  for (const Case& c : cases) {
    panel_->DeleteAllActions();
    ResetRepeatFilters();
    platform::LowLevelMouseRecord record;
    record.x = -1000;
    // The extra-button number is carried in the high 16 bits of mouseData.
    record.mouseData = c.extra << 16;
    panel_->RecordMouseEvent(RecordPlacement::Append, c.message, record);
    const std::vector<std::string> events = Events();
    if (*c.event == '\0') {
      EXPECT_TRUE(events.empty()) << c.message;
    } else {
      ASSERT_EQ(events.size(), 1u) << c.message;
      // Cutting at the last '/' drops the delay field, so only Action/Button/Type are compared.
      EXPECT_EQ(events[0].substr(0, events[0].rfind('/')), c.event) << c.message;
    }
  }
  // A repeated message is recorded once.
  panel_->DeleteAllActions();
  ResetRepeatFilters();
  platform::LowLevelMouseRecord record;
  record.x = -1000;
  panel_->RecordMouseEvent(RecordPlacement::Append, 0x204, record);
  // The identical second message is filtered as a repeat.
  panel_->RecordMouseEvent(RecordPlacement::Append, 0x204, record);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(MacroRecordingTest, KeysOutsideTheCaptureTableAreDropped) {
  panel_->StartRecording(RecordTimeMode::NoTime);
  // Neither the down nor the up of a scan code missing from the table adds a row.
  Press(0x7F);
  Release(0x7F);
  EXPECT_TRUE(Events().empty());
  // Right Ctrl is the extended scan code of left Ctrl.
  panel_->RecordKeyEvent(RecordPlacement::Append, kKeyMessageDown, Key(0x1D, true));
  EXPECT_EQ(Events(), (std::vector<std::string>{"down/16/9/0"}));
}

TEST_F(MacroRecordingTest, TheScrollWaitsForTheTimer) {
  panel_->StartRecording(RecordTimeMode::NoTime);
  // 60 press/release pairs give 120 rows, more than the list shows at once, so it can scroll.
  for (int i = 0; i < 60; ++i) {
    Press(kScanA);
    Release(kScanA);
  }
  Settle();
  const int before = Actions()->GetScrollPos().cy;
  // The list reaches the end of its scroll range only after the host loop is advanced by
  // kMacroScrollDelayMs.
  host_.Loop().AdvanceBy(kMacroScrollDelayMs);
  Settle();
  EXPECT_GT(Actions()->GetScrollPos().cy, before);
  EXPECT_EQ(Actions()->GetScrollPos().cy, Actions()->GetScrollRange().cy);
}

}  // namespace
}  // namespace velmora::panels::testing
