// How the custom controls answer input: notifications and state.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "panels/controls/device_key_button_ui.h"
#include "panels/controls/hand_img_button_ui.h"
#include "panels/controls/hand_img_select_button_ui.h"
#include "panels/controls/redio_macro_button_ui.h"
#include "panels/controls/select_panel_ui.h"
#include "panels_fixture.h"
#include "toolkit/core/paint_manager.h"

namespace velmora::panels {
namespace {

using testing::PanelsWindow;
using toolkit::HostCursor;
using toolkit::UiPoint;

// Adds nothing to PanelsWindow; the tests use its Open, Find, Screen, InjectLeft and host_ as they
// are.
class Input : public PanelsWindow {};

// Three key buttons and a control of another class on a 300 x 200 panel.
constexpr const char* kKeyPanel = R"(<SelectPanel name="device_key_light" bkcolor="#FF101217">
    <DeviceKeyButton name="key_0" float="true" pos="10,10,40,40"/>
    <DeviceKeyButton name="key_1" float="true" pos="50,10,80,40"/>
    <DeviceKeyButton name="key_2" float="true" pos="10,100,40,130"/>
    <Control name="other" float="true" pos="150,150,180,180"/></SelectPanel>)";

// One drag, given by its start and end points, and the names of the keys that must still be
// selected after it.
struct BandCase {
  const char* what;
  UiPoint from, to;
  std::set<std::string> selected;
};

// Every key starts selected, so each case shows both what the band selects and what it clears.
// "dragged up and left" covers 5..90 x 5..50, which touches key_0 (10..40) and key_1 (50..80) but
// not key_2 at y 100..130, so a band drawn backwards still works. "only the other control" touches
// just the plain Control, so all three keys clear.
TEST_F(Input, RubberBandSelectsTheKeysItTouchesAndClearsTheOthers) {
  const BandCase cases[] = {
      {"one key", {5, 5}, {45, 45}, {"key_0"}},
      {"dragged up and left", {90, 50}, {5, 5}, {"key_0", "key_1"}},
      {"over every key", {5, 140}, {85, 5}, {"key_0", "key_1", "key_2"}},
      {"touching none", {200, 60}, {250, 90}, {}},
      {"only the other control", {145, 145}, {190, 190}, {}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& w = Open(kKeyPanel);
    std::vector<CDeviceKeyButtonUI*> keys;
    for (const char* name : {"key_0", "key_1", "key_2"}) {
      keys.push_back(Find<CDeviceKeyButtonUI>(name, kDeviceKeyButtonClass));
      ASSERT_NE(keys.back(), nullptr);
      keys.back()->SetKeySelected(true);
    }
    Screen().Drag(c.from.x, c.from.y, c.to.x, c.to.y);
    for (CDeviceKeyButtonUI* key : keys) {
      EXPECT_EQ(key->IsKeySelected(), c.selected.contains(key->GetName())) << key->GetName();
    }
    // Exactly one select-end notice per drag, even when the band touches no key.
    EXPECT_EQ(w.Count(toolkit::kNotifyClickSelectEnd, "device_key_light"), 1u);
  }
}

TEST_F(Input, RubberBandNeedsAMoveAndAnEnabledPanel) {
  auto& w = Open(kKeyPanel);
  auto* panel = Find<CSelectPanelUI>("device_key_light", kSelectPanelClass);
  auto* key = Find<CDeviceKeyButtonUI>("key_0", kDeviceKeyButtonClass);
  ASSERT_NE(panel, nullptr);
  key->SetKeySelected(true);
  // Without a move there is no band: the selection stays as it was and no notice is sent.
  Screen().Click(200, 60);  // press and release without moving
  EXPECT_TRUE(key->IsKeySelected());
  EXPECT_EQ(w.Count(toolkit::kNotifyClickSelectEnd), 0u);

  Screen().MouseMove(5, 5);
  Screen().ButtonDown(5, 5);
  Screen().MouseMove(45, 45);
  EXPECT_TRUE(panel->IsDragging());
  // Pressing at (5,5) with the pointer at (45,45) gives 5,5,46,46. The right and bottom edges lie
  // one past the pointer, so the pixel under the pointer is inside the band.
  EXPECT_EQ(panel->SelectionRect(), (toolkit::UiRect{5, 5, 46, 46}));
  Screen().ButtonUp(45, 45);
  EXPECT_FALSE(panel->IsDragging());

  // The count stays at 1, the notice from the drag just before, because a disabled panel starts no
  // band.
  panel->SetEnabled(false);
  Screen().Drag(200, 60, 5, 5);
  EXPECT_EQ(w.Count(toolkit::kNotifyClickSelectEnd), 1u);
}

// The mouse's picture: a button that takes the pointer itself and two lights that leave it to
// the panel; only the lights take part in the selection.
constexpr const char* kLightPanel = R"(<SelectPanel name="mouse_device_key_light"
    selectprefix="light_0_" bkcolor="#FF101217">
    <DeviceKeyButton name="key_0" float="true" pos="10,10,40,40"/>
    <DeviceKeyButton name="light_0_0" float="true" pos="60,10,70,20" mouse="false"/>
    <DeviceKeyButton name="light_0_1" float="true" pos="80,10,90,20" mouse="false"/>
  </SelectPanel>)";

// selectprefix limits the selection to controls named light_0_*, so key_0 keeps its mark in every
// case. A click at (85,15) lands inside light_0_1 (80..90 x 10..20): it selects that light alone,
// clears light_0_0 and sends one notice. A click on empty panel space, or on key_0 (which takes
// the pointer itself), changes nothing and sends no notice.
TEST_F(Input, AClickOnALightSelectsItAloneAndThePrefixLeavesTheOtherButtonsAlone) {
  struct Case {
    const char* what;
    UiPoint from, to;  // the same point for a click
    std::set<std::string> selected;
    size_t notices;
  };
  const Case cases[] = {
      {"click on a light", {85, 15}, {85, 15}, {"key_0", "light_0_1"}, 1},
      {"band over everything", {5, 5}, {95, 45}, {"key_0", "light_0_0", "light_0_1"}, 1},
      {"click beside the lights", {150, 100}, {150, 100}, {"key_0", "light_0_0"}, 0},
      {"click on the button", {20, 20}, {20, 20}, {"key_0", "light_0_0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& w = Open(kLightPanel);
    std::vector<CDeviceKeyButtonUI*> keys;
    for (const char* name : {"key_0", "light_0_0", "light_0_1"}) {
      keys.push_back(Find<CDeviceKeyButtonUI>(name, kDeviceKeyButtonClass));
      ASSERT_NE(keys.back(), nullptr);
    }
    keys[0]->SetKeySelected(true);  // the picked button keeps its mark throughout
    keys[1]->SetKeySelected(true);
    // Equal points mean a click: the pointer is moved there first and then clicked in place;
    // otherwise the case is a drag.
    if (c.from == c.to) {
      Screen().MouseMove(c.from.x, c.from.y);
      Screen().Click(c.from.x, c.from.y);
    } else {
      Screen().Drag(c.from.x, c.from.y, c.to.x, c.to.y);
    }
    for (CDeviceKeyButtonUI* key : keys) {
      EXPECT_EQ(key->IsKeySelected(), c.selected.contains(key->GetName())) << key->GetName();
    }
    EXPECT_EQ(w.Count(toolkit::kNotifyClickSelectEnd, "mouse_device_key_light"), c.notices);
  }
}

// Runs once with the key enabled and once disabled.
TEST_F(Input, KeyButtonDoubleClickSendsDbclickOnlyWhenEnabled) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    auto& w = Open(R"(<VerticalLayout><DeviceKeyButton name="key_3" float="true"
        pos="10,10,40,40" enabled=")" +
                   std::string(enabled ? "true" : "false") + R"("/></VerticalLayout>)");
    auto* key = Find<CDeviceKeyButtonUI>("key_3", kDeviceKeyButtonClass);
    ASSERT_NE(key, nullptr);
    Screen().Click(20, 20);
    // The single click comes first and the double click follows at the same point. Only an enabled
    // key sends one dbclick notice, shows as pushed and takes focus.
    InjectLeft(toolkit::HostInputType::DoubleClick, 20, 20);
    EXPECT_EQ(w.Count(toolkit::kNotifyDbClick, "key_3"), enabled ? 1u : 0u);
    EXPECT_EQ((key->GetButtonState() & toolkit::UISTATE_PUSHED) != 0, enabled);
    EXPECT_EQ(key->IsFocused(), enabled);
    // The pushed state lasts until the button is released.
    Screen().ButtonUp(20, 20);  // the release ends the press
    EXPECT_EQ(key->GetButtonState() & toolkit::UISTATE_PUSHED, 0u);
  }
}

// clicks and deletes are the expected counts of click and hand-delete notices from the one click
// or double click.
struct DeleteCase {
  const char* what;
  bool allowed;
  int dpi;
  UiPoint at;
  bool twice;  // a double click
  size_t clicks, deletes;
};

// A 100 x 100 button at the origin: its delete zone is 70..90 x 71..91 at 96 DPI and
// 140..180 x 142..182 at 192 DPI.
TEST_F(Input, HandImageButtonDeletesFromItsZoneOnlyWhenAllowed) {
  // (70,71) deletes but (90,91) clicks, so the zone includes its left and top edges and excludes
  // its right and bottom ones. At 192 DPI the zone doubles to 140..180 x 142..182, so (145,145)
  // deletes. A double click in the zone gives two deletes and no click. When deleting is not
  // allowed, a press in the zone is an ordinary click.
  const DeleteCase cases[] = {
      {"zone, allowed", true, 96, {80, 80}, false, 0, 1},
      {"zone corner, allowed", true, 96, {70, 71}, false, 0, 1},
      {"just past the zone, allowed", true, 96, {90, 91}, false, 1, 0},
      {"elsewhere, allowed", true, 96, {30, 30}, false, 1, 0},
      {"zone, disallowed", false, 96, {80, 80}, false, 1, 0},
      {"elsewhere, disallowed", false, 96, {30, 30}, false, 1, 0},
      {"scaled zone, allowed", true, 192, {145, 145}, false, 0, 1},
      {"double click in the zone", true, 96, {80, 80}, true, 0, 2},
      {"double click elsewhere", true, 96, {30, 30}, true, 2, 0},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& w = Open(R"(<VerticalLayout><HandImgButton name="hand" float="true"
        pos="0,0,100,100"/></VerticalLayout>)",
                   300, 250, c.dpi);
    auto* hand = Find<CHandImgButtonUI>("hand", kHandImgButtonClass);
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->IsDeleteAllowed());  // disallowed until told otherwise
    hand->SetDeleteAllowed(c.allowed);
    if (c.twice) {
      Screen().DoubleClick(c.at.x, c.at.y);
    } else {
      Screen().Click(c.at.x, c.at.y);
    }
    EXPECT_EQ(w.Count(toolkit::kNotifyClick, "hand"), c.clicks);
    EXPECT_EQ(w.Count(kNotifyHandDelete, "hand"), c.deletes);
    // Whatever the case, the button is no longer pushed once the press is over.
    EXPECT_EQ(hand->GetButtonState() & toolkit::UISTATE_PUSHED, 0u);
  }
}

// The press at (80,80) is in the delete zone, but the release at (200,150) is outside the button,
// so neither a click nor a delete is sent.
TEST_F(Input, HandImageButtonReleasedOutsideDoesNothing) {
  auto& w = Open(R"(<VerticalLayout><HandImgButton name="hand" float="true"
      pos="0,0,100,100"/></VerticalLayout>)");
  Find<CHandImgButtonUI>("hand", kHandImgButtonClass)->SetDeleteAllowed(true);
  Screen().Drag(80, 80, 200, 150);
  EXPECT_EQ(w.Count(toolkit::kNotifyClick), 0u);
  EXPECT_EQ(w.Count(kNotifyHandDelete), 0u);
}

// The hot image shows only while the pointer is inside the zone: (89,90) is hot and (95,95) is
// not. Leaving the button returns to the normal image.
TEST_F(Input, HandImageButtonShowsTheHotDeleteImageOverTheZone) {
  Open(R"(<VerticalLayout><HandImgButton name="hand" float="true" pos="0,0,100,100"
      deletenormalimage="del_normal.png" deletehotimage="del_hot.png"/></VerticalLayout>)");
  auto* hand = Find<CHandImgButtonUI>("hand", kHandImgButtonClass);
  ASSERT_NE(hand, nullptr);
  const struct {
    UiPoint at;
    const char* image;
  } moves[] = {{{30, 30}, "del_normal.png"}, {{80, 80}, "del_hot.png"},
               {{89, 90}, "del_hot.png"},    {{95, 95}, "del_normal.png"},
               {{75, 75}, "del_hot.png"},    {{200, 150}, "del_normal.png"}};  // left the button
  for (const auto& move : moves) {
    Screen().MouseMove(move.at.x, move.at.y);
    EXPECT_EQ(hand->GetCurrentDeleteImage(), move.image) << move.at.x << "," << move.at.y;
  }
}

// Both classes are read through their "Button" interface, so one check covers each of them.
TEST_F(Input, HandImageButtonsReportEnterAndLeave) {
  for (const char* type : {"HandImgButton", "HandImgSelectButton"}) {
    SCOPED_TRACE(type);
    auto& w = Open(std::string("<VerticalLayout><") + type +
                   R"( name="hand" float="true" pos="0,0,100,100"/></VerticalLayout>)");
    auto* hand = static_cast<toolkit::CButtonUI*>(w.Find("hand")->GetInterface("Button"));
    // The pointer starts outside the button, so the next move is a real entry.
    Screen().MouseMove(200, 150);
    Screen().MouseMove(30, 30);
    EXPECT_EQ(w.Count(toolkit::kNotifyMouseEnter, "hand"), 1u);
    EXPECT_NE(hand->GetButtonState() & toolkit::UISTATE_HOT, 0u);
    Screen().MouseMove(40, 40);
    Screen().MouseMove(200, 150);
    // The second move inside the button adds no enter notice: there is one enter per entry, and
    // leaving sends one leave and clears the hot state.
    EXPECT_EQ(w.Count(toolkit::kNotifyMouseEnter, "hand"), 1u);
    EXPECT_EQ(w.Count(toolkit::kNotifyMouseLeave, "hand"), 1u);
    EXPECT_EQ(hand->GetButtonState() & toolkit::UISTATE_HOT, 0u);
  }
}

// Each value parses to its own ButtonCursor. Only hand, IBeam, wait, sizewe and sizens change the
// host cursor; cross, sizenesw and no parse but still show the arrow. "pointer" is not in the
// table and stays the arrow. Moving out of the button always restores the arrow.
TEST_F(Input, HandImageSelectButtonShowsItsCursor) {
  const struct {
    const char* value;
    ButtonCursor cursor;
    HostCursor shown;
  } cases[] = {
      {"hand", ButtonCursor::Hand, HostCursor::Hand},
      {"IBeam", ButtonCursor::IBeam, HostCursor::IBeam},
      {"wait", ButtonCursor::Wait, HostCursor::Wait},
      {"sizewe", ButtonCursor::SizeWE, HostCursor::SizeWE},
      {"sizens", ButtonCursor::SizeNS, HostCursor::SizeNS},
      {"cross", ButtonCursor::Cross, HostCursor::Arrow},
      {"sizenesw", ButtonCursor::SizeNESW, HostCursor::Arrow},
      {"no", ButtonCursor::No, HostCursor::Arrow},
      {"pointer", ButtonCursor::Arrow, HostCursor::Arrow},  // not a name: stays the arrow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Open(std::string(R"(<VerticalLayout><HandImgSelectButton name="pick" float="true"
        pos="0,0,100,100" cursor=")") +
         c.value + R"("/></VerticalLayout>)");
    auto* pick = Find<CHandImgSelectButtonUI>("pick", kHandImgSelectButtonClass);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->GetButtonCursor(), c.cursor);
    Screen().MouseMove(200, 150);
    Screen().MouseMove(50, 50);
    EXPECT_EQ(Screen().Cursor(), c.shown);
    Screen().MouseMove(200, 150);
    EXPECT_EQ(Screen().Cursor(), HostCursor::Arrow);
  }
  // Every name of the table reads back as its own entry.
  std::set<ButtonCursor> seen;
  // Every entry is found again by its own name and has the same cursor. The set counts 14 distinct
  // cursor values across the table.
  for (const ButtonCursorEntry& entry : ButtonCursorTable()) {
    ASSERT_TRUE(FindButtonCursor(entry.name).has_value());
    EXPECT_EQ(FindButtonCursor(entry.name)->cursor, entry.cursor);
    seen.insert(entry.cursor);
  }
  EXPECT_EQ(seen.size(), 14u);
}

// The hand image is a strip of 40-pixel frames: normal 0..40, hot 40..80, pushed 80..120 and
// disabled 120..160. At 144 DPI the source rectangle still uses the 40 x 30 size from pos.
TEST_F(Input, HandImageSelectButtonDrawsThePictureOfItsState) {
  Open(R"(<VerticalLayout><HandImgSelectButton name="pick" float="true" pos="0,0,40,30"
      handimage="hand.png"/></VerticalLayout>)",
       300, 200, 144);
  auto* pick = Find<CHandImgSelectButtonUI>("pick", kHandImgSelectButtonClass);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->HandImageString(), "file='hand.png' source='0,0,40,30'");
  Screen().MouseMove(10, 10);
  EXPECT_EQ(pick->HandImageString(), "file='hand.png' source='40,0,80,30'");
  Screen().ButtonDown(10, 10);
  EXPECT_EQ(pick->HandImageString(), "file='hand.png' source='80,0,120,30'");
  Screen().ButtonUp(10, 10);
  pick->SetEnabled(false);
  EXPECT_EQ(pick->HandImageString(), "file='hand.png' source='120,0,160,30'");
}

// Each interval moves the fade by 20: down from 235 to 95, then 80 where the low end stops it,
// then up to 240, then 255 where the top stops it, then down again. While blinking, the normal
// image is the res string carrying the current fade.
TEST_F(Input, MacroButtonBlinksBetweenFullAndLowFade) {
  auto& w = Open(R"(<VerticalLayout><RedioMacroButton name="record" float="true"
      pos="0,0,40,40" normalimage="rec_idle.png" redioimage="rec.png"/></VerticalLayout>)");
  auto* record = Find<CRedioMacroButtonUI>("record", kRedioMacroButtonClass);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->StartBlink());
  EXPECT_FALSE(record->StartBlink());  // already blinking
  const int expected[] = {235, 215, 195, 175, 155, 135, 115, 95,  80,  100,
                          120, 140, 160, 180, 200, 220, 240, 255, 235, 215};
  for (const int fade : expected) {
    host_.Loop().AdvanceBy(CRedioMacroButtonUI::kBlinkIntervalMs);
    EXPECT_EQ(record->GetFade(), fade);
    EXPECT_EQ(record->GetNormalImage(), "res='rec.png' fade='" + std::to_string(fade) + "'");
  }
  // Stopping restores the idle image, the fade stays at its last value 215 even after 500 ms, and
  // no timer notice reaches the window.
  record->StopBlink();
  EXPECT_EQ(record->GetNormalImage(), "rec_idle.png");
  host_.Loop().AdvanceBy(500);
  EXPECT_EQ(record->GetFade(), 215);
  EXPECT_EQ(w.Count(toolkit::kNotifyTimer), 0u);

  // A button outside any window cannot start blinking.
  CRedioMacroButtonUI detached;
  EXPECT_FALSE(detached.StartBlink());  // no window, no timer
}

}  // namespace
}  // namespace velmora::panels
