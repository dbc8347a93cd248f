// Headless UI tests: synthetic input on real layouts must produce the right notifications
// and control state.

#include <gtest/gtest.h>

#include "test_window.h"
#include "toolkit/controls/color_palette.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/combo_wnd.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/menu_window.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/tray_icon.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

using testing::TestWindow;

// Members are destroyed in reverse order of declaration, so the window goes before the host it was
// opened on.
class Interaction : public ::testing::Test {
 protected:
  // Opens a window on the layout and runs what the opening queued.
  TestWindow& Open(const std::string& body, int width = 400, int height = 300) {
    // The body is wrapped in a Window element. Assigning destroys any window opened earlier in the
    // test.
    window_ = std::make_unique<TestWindow>("<Window>" + body + "</Window>");
    EXPECT_TRUE(window_->Open(host_, width, height));
    // Queued work from opening, such as the windowinit notification, runs here before the test
    // acts.
    host_.Loop().RunPending();
    return *window_;
  }
  HeadlessWindow& Screen() { return *window_->Screen(); }

  HeadlessHost host_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(Interaction, ButtonClicksOnlyWhenReleasedInside) {
  TestWindow& w = Open(R"(<VerticalLayout name="root"><Button name="ok" height="40"/>
      <Button name="off" height="40" enabled="false"/><Control name="space"/></VerticalLayout>)");
  // The root gets windowinit once, when the queued work from opening runs.
  EXPECT_EQ(w.Count(kNotifyWindowInit, "root"), 1u);
  w.Click("ok");
  EXPECT_EQ(w.Count(kNotifyClick, "ok"), 1u);

  // The press is at (10,10) inside "ok", and the release is at y 200, over the "space" control
  // below both buttons.
  Screen().ButtonDown(10, 10);
  Screen().MouseMove(10, 200);  // dragged off the button
  Screen().ButtonUp(10, 200);
  EXPECT_EQ(w.Count(kNotifyClick, "ok"), 1u);

  // A disabled button gets no click even when pressed and released inside.
  w.Click("off");
  EXPECT_EQ(w.Count(kNotifyClick, "off"), 0u);

  // Focused by the first click, the button also answers Return.
  w.Click("ok");
  // Three clicks in all: the first click, the second click and Return. Setfocus stays at 1 because
  // the second click lands on a button that already has focus.
  Screen().KeyPress(keys::kReturn);
  EXPECT_EQ(w.Count(kNotifyClick, "ok"), 3u);
  EXPECT_EQ(w.Count(kNotifySetFocus, "ok"), 1u);
}

TEST_F(Interaction, OptionGroupsKeepOneSelected) {
  TestWindow& w = Open(R"(<VerticalLayout>
      <Option name="a" group="g" height="30" selected="true"/><Option name="b" group="g" height="30"/>
      <Option name="c" group="g" height="30"/><CheckBox name="check" height="30"/><Control/></VerticalLayout>)");
  // FindAs returns the control cast through the named interface; the pointers stay valid while
  // this window is open.
  auto* a = w.FindAs<COptionUI>("a", "Option");
  auto* b = w.FindAs<COptionUI>("b", "Option");
  w.Click("b");
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(w.Count(kNotifySelectChanged, "b"), 1u);
  // The option that loses its selection gets its own selectchanged, so each of the two options
  // reports once.
  EXPECT_EQ(w.Count(kNotifySelectChanged, "a"), 1u);  // the cleared one reports too
  EXPECT_EQ(w.Count(kNotifyClick, "b"), 1u);

  // Clicking the selected option of a group changes nothing and sends no notification.
  w.Click("b");  // a selected radio option stays selected
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(w.Count(kNotifySelectChanged, "b"), 1u);

  auto* check = w.FindAs<CCheckBoxUI>("check", "CheckBox");
  w.Click("check");
  EXPECT_TRUE(check->GetCheck());
  w.Click("check");
  EXPECT_FALSE(check->GetCheck());
  EXPECT_EQ(w.Count(kNotifySelectChanged, "check"), 2u);
  // The checkbox has no group, so toggling it leaves the group's selection as it was.
  EXPECT_TRUE(b->IsSelected());  // not in the group

  // The second argument turns off notification. The group is still updated, so b loses its
  // selection, but c sends no selectchanged.
  w.FindAs<COptionUI>("c", "Option")->Selected(true, false);  // quietly
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(w.Count(kNotifySelectChanged, "c"), 0u);
}

// The slider is 210 wide with a 10-wide thumb, so the thumb centre travels from x 5 to x 205.
TEST_F(Interaction, SliderReportsMovesWhileDraggingAndTheValueOnRelease) {
  TestWindow& w = Open(R"(<VerticalLayout><Slider name="s" height="20" width="210" min="0" max="100"
      thumbsize="10,10"/><Control/></VerticalLayout>)");
  auto* slider = w.FindAs<CSliderUI>("s", "Slider");
  const UiRect thumb = slider->GetThumbRect();
  EXPECT_EQ(thumb.left, 0);
  // The drag goes from the thumb centre to the far end in 4 steps. Each step sends a
  // movevaluechanged, and the release sends a single valuechanged.
  Screen().Drag(thumb.left + 5, 10, 205, 10, 4);
  EXPECT_EQ(slider->GetValue(), 100);
  EXPECT_EQ(w.Count(kNotifyMoveValueChanged, "s"), 4u);
  EXPECT_EQ(w.Count(kNotifyValueChanged, "s"), 1u);
  EXPECT_FALSE(slider->IsDragging());

  // x 105 lies halfway along the thumb centre's travel from 5 to 205, so the value becomes 50.
  Screen().Click(105, 10);  // a click on the track jumps to the middle
  EXPECT_EQ(slider->GetValue(), 50);
  EXPECT_EQ(w.Count(kNotifyValueChanged, "s"), 2u);

  // One wheel notch of 120 moves the value by one.
  Screen().Wheel(105, 10, 120);
  EXPECT_EQ(slider->GetValue(), 51);
  // Values set from code are clamped to max as well.
  slider->SetValue(500);
  EXPECT_EQ(slider->GetValue(), 100);
}

// A combo with three items, each with a text and userdata, followed by a filler control. Several
// tests below share it.
const char* const kComboLayout = R"(<VerticalLayout><Combo name="combo" height="24" width="200">
      <ListLabelElement name="i0" text="Zero" userdata="z" height="20"/>
      <ListLabelElement name="i1" text="One" userdata="o" height="20"/>
      <ListLabelElement name="i2" text="Two" userdata="t" height="20"/>
    </Combo><Control/></VerticalLayout>)";

TEST_F(Interaction, ComboOpensAListAndPicksAnItem) {
  TestWindow& w = Open(kComboLayout);
  auto* combo = w.FindAs<CComboUI>("combo", "Combo");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_TRUE(combo->SelectItem(0, false, false));
  w.Click("combo");
  ASSERT_TRUE(combo->IsDropped());
  // The drop-down list is a second host window; it is created as a tool window directly under the
  // 24-high combo.
  EXPECT_EQ(host_.Windows().size(), 2u);
  HeadlessWindow* popup = host_.TopWindow();
  ASSERT_NE(popup, &Screen());
  EXPECT_TRUE(popup->Options().toolWindow);
  EXPECT_EQ(popup->Bounds().top, 24);  // right under the combo

  // While the list is open, the items are moved into the pop-up, so their positions are in the
  // pop-up's coordinates.
  const UiRect item = combo->GetItemAt(2)->GetPos();  // in the pop-up's coordinates now
  popup->Click((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  host_.Loop().RunPending();
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(host_.Windows().size(), 1u);
  ASSERT_EQ(w.Count(kNotifyItemSelect, "combo"), 1u);
  // wParam is the new index. lParam is the previous selection: 0 here, set by SelectItem(0), and
  // -1 in the list test where nothing was selected before.
  EXPECT_EQ(w.Last(kNotifyItemSelect)->wParam, 2u);
  EXPECT_EQ(w.Last(kNotifyItemSelect)->lParam, 0);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->GetText(), "Two");
  EXPECT_EQ(combo->GetItemAt(combo->GetCurSel())->GetUserData(), "t");
  // Closing the pop-up returns the items to the main window's paint manager.
  EXPECT_EQ(combo->GetItemAt(2)->GetManager(), &w.GetPaintManager());  // the items came back
}

TEST_F(Interaction, ComboEscapeClosesWithoutChoosingAndKeysStep) {
  TestWindow& w = Open(kComboLayout);
  auto* combo = w.FindAs<CComboUI>("combo", "Combo");
  w.Click("combo");
  ASSERT_TRUE(combo->IsDropped());
  host_.TopWindow()->KeyPress(keys::kEscape);
  host_.Loop().RunPending();
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(w.Count(kNotifyItemSelect), 0u);

  // After Escape the combo keeps focus. With nothing selected, two Down presses step from no
  // selection to 0 and then to 1, sending one itemselect each.
  Screen().KeyPress(keys::kDown);  // focused combo steps through its items
  Screen().KeyPress(keys::kDown);
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(w.Count(kNotifyItemSelect), 2u);
  // An index out of range is refused, and the current selection is kept.
  EXPECT_FALSE(combo->SelectItem(7));
  EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(Interaction, ComboDestroyedWhileOpenTakesItsPopupAlong) {
  TestWindow& w = Open(kComboLayout);
  w.Click("combo");
  ASSERT_EQ(host_.Windows().size(), 2u);
  // Destroying the owner while the list is open must also close the pop-up. RunPending lets any
  // deferred closing finish.
  window_.reset();
  host_.Loop().RunPending();
  EXPECT_TRUE(host_.Windows().empty());
}

TEST_F(Interaction, EditTypesFiltersLimitsAndReportsFocus) {
  TestWindow& w = Open(R"(<VerticalLayout>
      <Edit name="num" height="24" numberonly="true" maxchar="4" minvalue="0" maxvalue="500"/>
      <Edit name="text" height="24"/><Button name="other" height="24"/><Control/></VerticalLayout>)");
  auto* edit = w.FindAs<CEditUI>("num", "Edit");
  w.Click("num");
  EXPECT_EQ(w.Count(kNotifySetFocus, "num"), 1u);
  // numberonly drops the letter, giving "123".
  Screen().TypeText("12a3");
  EXPECT_EQ(edit->GetText(), "123");
  Screen().TypeText("456");
  EXPECT_EQ(edit->GetText(), "1234");  // at most four characters
  // Both typing calls changed the text, so two textchanged notifications.
  EXPECT_EQ(w.Count(kNotifyTextChanged, "num"), 2u);
  Screen().KeyPress(keys::kBackSpace);
  EXPECT_EQ(edit->GetText(), "123");
  // Letters pasted over a selection are refused without deleting what was selected.
  host_.SetClipboardText("abc");
  Screen().KeyPress('a', kModControl);
  Screen().KeyPress('v', kModControl);
  EXPECT_EQ(edit->GetText(), "123");
  // The backspace made the third change. The refused paste sent no textchanged and kept the
  // selected text.
  EXPECT_EQ(w.Count(kNotifyTextChanged, "num"), 3u);
  Screen().KeyPress(keys::kEnd);
  Screen().TypeText("9");
  // The text is now "1239". Return sends a return notification from a plain Edit.
  Screen().KeyPress(keys::kReturn);
  EXPECT_EQ(w.Count(kNotifyReturn, "num"), 1u);

  w.Click("other");  // focus leaves: the value is brought into range before "killfocus"
  EXPECT_EQ(w.Count(kNotifyKillFocus, "num"), 1u);
  // 1239 is above maxvalue, so it is clamped to 500 on losing focus.
  EXPECT_EQ(edit->GetText(), "500");
}

TEST_F(Interaction, EditSelectionClipboardAndWideCharacters) {
  TestWindow& w =
      Open(R"(<VerticalLayout><Edit name="e" height="24"/><Control/></VerticalLayout>)");
  auto* edit = w.FindAs<CEditUI>("e", "Edit");
  w.Click("e");
  Screen().TypeText("ab\xE4\xB8\xAD");  // "ab中"
  Screen().KeyPress(keys::kBackSpace);
  // One backspace removes all three bytes of the last character, not just its last byte.
  EXPECT_EQ(edit->GetText(), "ab");  // the whole character went
  Screen().KeyPress(keys::kLeft, kModShift);
  int start = 0, end = 0;
  edit->GetSel(start, end);
  // Selection positions count characters. Shift+Left from the end of "ab" selects "b" as 1 to 2.
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  Screen().KeyPress('c', kModControl);
  EXPECT_EQ(host_.ClipboardText(), "b");
  Screen().KeyPress(keys::kHome);
  Screen().KeyPress('v', kModControl);
  // The copied "b" is pasted at the start, giving "bab".
  EXPECT_EQ(edit->GetText(), "bab");
  Screen().KeyPress('a', kModControl);
  // Select all and cut: the edit is emptied, and the clipboard gets all of it.
  Screen().KeyPress('x', kModControl);
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_EQ(host_.ClipboardText(), "bab");
  Screen().TypeText(
      "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5");  // Thai
  // The typed text is six characters in 18 bytes; Utf8Length counts characters.
  EXPECT_EQ(Utf8Length(edit->GetText()), 6u);
  // The host's caret rectangle sits after the typed text, to the right of the edit's left edge.
  const HostRect caret = Screen().Client().HostCaretRect();
  EXPECT_GT(caret.Height(), 0);
  EXPECT_GT(caret.left, edit->GetPos().left);
}

TEST_F(Interaction, EditPlacesTheCaretWhereClicked) {
  TestWindow& w = Open(
      R"(<VerticalLayout><Edit name="e" height="24" text="abcdefgh"/><Control/></VerticalLayout>)");
  auto* edit = w.FindAs<CEditUI>("e", "Edit");
  // A click just inside the left edge puts the caret before the first character, so "X" is
  // inserted at the start.
  Screen().Click(edit->GetPos().left + 1, 12);
  Screen().TypeText("X");
  EXPECT_EQ(edit->GetText(), "Xabcdefgh");
  // Positions 2 to 4 of "Xabcdefgh" cover "bc", which "--" replaces.
  edit->SetSel(2, 4);
  edit->ReplaceSel("--");
  EXPECT_EQ(edit->GetText(), "Xa--defgh");
}

TEST_F(Interaction, TabMovesTheFocusThroughVisibleEnabledStops) {
  TestWindow& w =
      Open(R"(<VerticalLayout><Edit name="r" height="24"/><Label name="passive" height="24"/>
      <Edit name="off" height="24" enabled="false"/><Container height="24" visible="false"><Edit name="hidden"/></Container>
      <Button name="g" height="24"/><Edit name="b" height="24"/><Control/></VerticalLayout>)");
  // Reports "(none)" when nothing has focus, so a failing check shows a name either way.
  auto focusName = [&w] {
    CControlUI* focus = w.GetPaintManager().GetFocus();
    return focus != nullptr ? focus->GetName() : std::string("(none)");
  };
  // Tab skips the label, the disabled edit and the edit inside the hidden container. Only r, g and
  // b take focus, in document order.
  Screen().KeyPress(keys::kTab);
  EXPECT_EQ(focusName(), "r");
  Screen().KeyPress(keys::kTab);
  EXPECT_EQ(focusName(), "g");
  Screen().KeyPress(keys::kTab);
  EXPECT_EQ(focusName(), "b");
  Screen().KeyPress(keys::kTab);
  EXPECT_EQ(focusName(), "r");  // wraps round
  Screen().KeyPress(keys::kLeftTab, kModShift);
  EXPECT_EQ(focusName(), "b");
  // r lost focus twice: on the second Tab and on the final Shift+Tab.
  EXPECT_EQ(w.Count(kNotifyKillFocus, "r"), 2u);
}

TEST_F(Interaction, RichEditWrapsAndTakesLineBreaks) {
  TestWindow& w = Open(
      R"(<VerticalLayout><RichEdit name="r" height="80" wantreturn="true" tipvalue="Type here"/>
      <RichEdit name="plain" height="40"/><Control/></VerticalLayout>)");
  auto* rich = w.FindAs<CRichEditUI>("r", "RichEdit");
  EXPECT_EQ(rich->GetTipValue(), "Type here");
  w.Click("r");
  Screen().TypeText("line one");
  // With wantreturn, Return inserts a newline into the text instead of sending a return
  // notification.
  Screen().KeyPress(keys::kReturn);
  Screen().TypeText("line two");
  EXPECT_EQ(rich->GetText(), "line one\nline two");
  EXPECT_EQ(w.Count(kNotifyReturn, "r"), 0u);
  w.Click("plain");
  // A RichEdit without wantreturn sends the return notification instead.
  Screen().KeyPress(keys::kReturn);
  EXPECT_EQ(w.Count(kNotifyReturn, "plain"), 1u);
}

TEST_F(Interaction, ListSelectsByClickKeysAndActivates) {
  // Eight 25-high label rows and one container row make 225 pixels of rows inside a 100-high list,
  // so the list can scroll.
  std::string body = R"(<List name="list" height="100" itemselectedbkcolor="#FF00FF00">)";
  for (int i = 0; i < 8; ++i)
    body += "<ListLabelElement name=\"row" + std::to_string(i) + "\" text=\"Row\" height=\"25\"/>";
  body +=
      R"(<ListContainerElement name="rich_row" height="25"><Label name="rich_label" text="x"/></ListContainerElement>)";
  body += "</List>";
  TestWindow& w = Open("<VerticalLayout>" + body + "<Control/></VerticalLayout>");
  auto* list = w.FindAs<CListUI>("list", "List");
  ASSERT_EQ(list->GetCount(), 9);
  w.Click("row2");
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(w.Count(kNotifyItemClick, "row2"), 1u);
  // The click sends itemclick from the row and itemselect from the list.
  ASSERT_EQ(w.Count(kNotifyItemSelect, "list"), 1u);
  EXPECT_EQ(w.Last(kNotifyItemSelect)->wParam, 2u);
  // -1 here is the previous selection, because nothing was selected before the click.
  EXPECT_EQ(w.Last(kNotifyItemSelect)->lParam, -1);

  Screen().KeyPress(keys::kDown);
  EXPECT_EQ(list->GetCurSel(), 3);
  // End jumps to the last item, index 8, and scrolls it into view.
  Screen().KeyPress(keys::kEnd);
  EXPECT_EQ(list->GetCurSel(), 8);
  EXPECT_GT(list->GetScrollPos().cy, 0);  // scrolled to show the last row
  // A press on a passive child of a container element selects the element.
  const UiPoint inner = w.Centre("rich_label");
  Screen().DoubleClick(inner.x, inner.y);
  EXPECT_EQ(w.Count(kNotifyItemActivate, "rich_row"), 1u);

  // After End the list sits at the bottom of its scroll range. One wheel notch up moves it 30
  // pixels back.
  Screen().Wheel(20, 50, 120);
  EXPECT_EQ(list->GetScrollPos().cy, list->GetScrollRange().cy - 30);
}

TEST_F(Interaction, MenuSendsItsCommandToTheOwner) {
  TestWindow& w = Open(R"(<VerticalLayout name="root"/>)");
  const char* menuXml = R"(<Window><Menu name="m" width="150">
      <MenuElement name="about_menu" text="About" height="24" userdata="a"/>
      <MenuElement name="light" text="Light" height="24" checkable="true"/>
      <MenuElement name="exit" text="Exit" height="24"/></Menu></Window>)";
  MenuCmd received;
  // The menu posts WM_MENUCLICK with a pointer to a MenuCmd in wParam. The handler copies it and
  // then frees it through the paint manager.
  w.onMessage = [&](uint32_t msg, UiWParam wParam, UiLParam) {
    if (msg != WM_MENUCLICK) return;
    auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
    received = *cmd;
    w.GetPaintManager().DeletePtr(cmd);
  };
  MenuCheckMap checks;
  // With right and bottom alignment, the point (300,300) becomes the pop-up's bottom-right corner,
  // as the next checks confirm.
  CMenuWnd* menu = CMenuWnd::CreateMenu(menuXml, {300, 300}, &w.GetPaintManager(), &checks,
                                        eMenuAlignment_Right | eMenuAlignment_Bottom);
  ASSERT_NE(menu, nullptr);
  HeadlessWindow* popup = host_.TopWindow();
  EXPECT_EQ(popup->Bounds().right, 300);
  EXPECT_EQ(popup->Bounds().bottom, 300);
  // Clicking the checkable item sends its command and toggles its check. The new state is stored
  // in the checks map under the item's name.
  popup->ClickCentre(menu->GetMenuRoot()->GetItemAt(1)->GetPos());
  host_.Loop().RunPending();
  EXPECT_EQ(received.szName, "light");
  EXPECT_TRUE(received.bChecked);
  EXPECT_TRUE(checks["light"]);
  EXPECT_EQ(host_.Windows().size(), 1u);  // the menu closed

  // A new menu built with the same checks map shows the stored check state.
  menu = CMenuWnd::CreateMenu(menuXml, {10, 10}, &w.GetPaintManager(), &checks);
  ASSERT_NE(menu, nullptr);
  auto* light =
      static_cast<CMenuElementUI*>(menu->GetMenuRoot()->GetItemAt(1)->GetInterface("MenuElement"));
  EXPECT_TRUE(light->IsChecked());  // the check map carried the state over
  host_.TopWindow()->ClickCentre(menu->GetMenuRoot()->GetItemAt(0)->GetPos());
  host_.Loop().RunPending();
  EXPECT_EQ(received.szName, "about_menu");
  EXPECT_EQ(received.szUserData, "a");
  EXPECT_EQ(received.szText, "About");

  CMenuWnd::CreateMenu(menuXml, {10, 10}, &w.GetPaintManager(), &checks);
  // Escape closes the menu without sending a command. The owner has still received only the two
  // earlier commands.
  host_.TopWindow()->KeyPress(keys::kEscape);  // closes with no command
  host_.Loop().RunPending();
  EXPECT_EQ(host_.Windows().size(), 1u);
  EXPECT_EQ(w.messages.size(), 2u);
}

// No onMessage handler is set here, so the posted MenuCmd is never freed by the test. It must be
// released when the window is destroyed.
TEST_F(Interaction, MenuCommandsNotCollectedByTheOwnerAreReleasedWithIt) {
  TestWindow& w = Open(R"(<VerticalLayout/>)");
  CMenuWnd* menu = CMenuWnd::CreateMenu("<Menu><MenuElement name=\"x\" height=\"20\"/></Menu>",
                                        {5, 5}, &w.GetPaintManager());
  ASSERT_NE(menu, nullptr);
  host_.TopWindow()->ClickCentre(menu->GetMenuRoot()->GetItemAt(0)->GetPos());
  host_.Loop().RunPending();
  ASSERT_EQ(w.messages.size(), 1u);
  window_.reset();  // LeakSanitizer fails the test if the record was not released
}

TEST_F(Interaction, ControlTimersArriveAsTimerNotifications) {
  TestWindow& w = Open(R"(<VerticalLayout><Label name="ticker"/></VerticalLayout>)");
  CControlUI* ticker = w.Find("ticker");
  // Timer id 7 fires every 100 ms on this control.
  ASSERT_TRUE(w.GetPaintManager().SetTimer(ticker, 7, 100));
  // 350 ms covers three 100 ms periods.
  host_.Loop().AdvanceBy(350);
  EXPECT_EQ(w.Count(kNotifyTimer, "ticker"), 3u);
  EXPECT_EQ(w.Last(kNotifyTimer)->wParam, 7u);
  EXPECT_TRUE(w.GetPaintManager().KillTimer(ticker, 7));
  host_.Loop().AdvanceBy(500);
  EXPECT_EQ(w.Count(kNotifyTimer, "ticker"), 3u);
  // Killing a timer that is already gone returns false.
  EXPECT_FALSE(w.GetPaintManager().KillTimer(ticker, 7));

  // A control that goes away takes its timers with it.
  w.GetPaintManager().SetTimer(ticker, 1, 10);
  // Removing the control must also cancel its timer, so no host timers remain.
  static_cast<CContainerUI*>(w.GetPaintManager().GetRoot())->Remove(ticker);
  host_.Loop().AdvanceBy(100);
  EXPECT_EQ(host_.Loop().TimerCount(), 0u);
}

TEST_F(Interaction, QueuedNotificationsOfADeletedControlAreDropped) {
  TestWindow& w = Open(R"(<VerticalLayout name="root"><Label name="gone"/></VerticalLayout>)");
  CControlUI* gone = w.Find("gone");
  // The last argument queues the notification, so it is delivered later by RunPending.
  w.GetPaintManager().SendNotify(gone, "custom", 1, 2, true);
  w.GetPaintManager().SendNotify(w.Find("root"), "custom", 3, 4, true);
  // The sender is removed while its notification is still queued. That notification is dropped,
  // and root's is still delivered.
  static_cast<CContainerUI*>(w.Find("root"))->Remove(gone);
  host_.Loop().RunPending();
  ASSERT_EQ(w.Count("custom"), 1u);
  EXPECT_EQ(w.Last("custom")->sender, "root");
}

TEST_F(Interaction, AControlRemovedByItsOwnClickHandlerSurvivesTheEvent) {
  TestWindow& w = Open(
      R"(<VerticalLayout name="root"><Button name="self_removing" height="30"/></VerticalLayout>)");
  // The handler removes the button that sent the click, while that click is still being handled.
  w.BindNotify(kNotifyClick, "self_removing", [&](TNotifyUI& msg) {
    static_cast<CContainerUI*>(w.Find("root"))->Remove(msg.pSender);
  });
  w.Click("self_removing");
  host_.Loop().RunPending();
  EXPECT_EQ(w.Find("self_removing"), nullptr);
}

class MainPagePump : public CNotifyPump {
 public:
  // Binds click notifications to a member function, so the pump collects the names of the controls
  // it was given.
  MainPagePump() { BindNotify(kNotifyClick, &MainPagePump::OnClick); }
  void OnClick(TNotifyUI& msg) { clicked.push_back(msg.pSender->GetName()); }
  std::vector<std::string> clicked;
};

TEST_F(Interaction, NotifyPumpRoutesByVirtualWindowAndControlName) {
  // Clicks from controls inside the layout marked "mainpage" go to the pump added under that name.
  TestWindow& w = Open(R"(<VerticalLayout><HorizontalLayout virtualwnd="mainpage" height="30">
      <Button name="page_btn"/></HorizontalLayout><Button name="plain" height="30"/>
      <Button name="special" height="30"/><Control/></VerticalLayout>)");
  MainPagePump page;
  ASSERT_TRUE(w.AddVirtualWnd("mainpage", &page));
  // Names are matched without regard to case, so "MAINPAGE" is refused as a duplicate.
  EXPECT_FALSE(w.AddVirtualWnd("MAINPAGE", &page));
  std::vector<std::string> general, special;
  w.BindNotify(kNotifyClick, [&](TNotifyUI& msg) { general.push_back(msg.pSender->GetName()); });
  w.BindNotify(kNotifyClick, "special",
               [&](TNotifyUI& msg) { special.push_back(msg.pSender->GetName()); });
  w.Click("page_btn");
  w.Click("plain");
  w.Click("special");
  EXPECT_EQ(page.clicked, std::vector<std::string>{"page_btn"});
  // Clicks handled by the pump or by a name-specific handler do not reach the general handler, so
  // it sees only "plain".
  EXPECT_EQ(general, std::vector<std::string>{"plain"});
  EXPECT_EQ(special, std::vector<std::string>{"special"});
  EXPECT_TRUE(w.RemoveVirtualWnd("mainpage"));
}

TEST_F(Interaction, CaptionDragMovesTheWindowButNotFromButtons) {
  TestWindow& w = Open(R"(<VerticalLayout><HorizontalLayout height="30"><Label name="title"/>
      <Button name="closebtn" width="30"/></HorizontalLayout><Control/></VerticalLayout>)");
  // A caption band 30 pixels high at the top of the window.
  w.GetPaintManager().SetCaptionRect({0, 0, 0, 30});
  const UiPoint title = w.Centre("title");
  Screen().ButtonDown(title.x, title.y);
  Screen().ButtonUp(title.x, title.y);
  // Pressing a passive label inside the caption asks the host to move the window.
  EXPECT_EQ(Screen().MoveRequests(), 1);
  w.Click("closebtn");
  // A button inside the caption keeps its click and asks for no move.
  EXPECT_EQ(Screen().MoveRequests(), 1);
  EXPECT_EQ(w.Count(kNotifyClick, "closebtn"), 1u);
  const UiPoint below{10, 100};
  // A press below the caption asks for no move.
  Screen().ButtonDown(below.x, below.y);
  EXPECT_EQ(Screen().MoveRequests(), 1);
}

TEST_F(Interaction, HoverShowsTheToolTipAfterADelay) {
  TestWindow& w = Open(
      R"(<VerticalLayout><Button name="tipped" height="30" tooltip="Settings"/><Control/></VerticalLayout>)");
  const UiPoint p = w.Centre("tipped");
  Screen().MouseMove(p.x, p.y);
  EXPECT_EQ(Screen().ToolTip(), "");
  // Hovering shows nothing at first; the tooltip appears after 450 ms of waiting.
  host_.Loop().AdvanceBy(450);
  EXPECT_EQ(Screen().ToolTip(), "Settings");
  EXPECT_EQ(w.GetPaintManager().GetCurrentToolTip(), "Settings");
  // Moving off the button hides the tooltip at once.
  Screen().MouseMove(p.x, 200);
  EXPECT_EQ(Screen().ToolTip(), "");
}

TEST_F(Interaction, ResizeSendsWindowSizeAndTrayClicksArriveAsMessages) {
  TestWindow& w = Open(R"(<VerticalLayout name="root"/>)");
  w.ResizeClient(500, 400);
  host_.Loop().RunPending();
  // A resize sends windowsize to the root, and the root is laid out to the new client size.
  EXPECT_EQ(w.Count(kNotifyWindowSize, "root"), 1u);
  EXPECT_EQ(w.Find("root")->GetPos(), (UiRect{0, 0, 500, 400}));

  CTrayIcon tray;
  ASSERT_TRUE(tray.CreateTrayIcon(&w, "icon.png", "VELMORA Q3 PRO"));
  ASSERT_EQ(host_.TrayIcons().size(), 1u);
  EXPECT_EQ(host_.TrayIcons()[0]->Tooltip(), "VELMORA Q3 PRO");
  // Activating the tray icon and opening its context menu each post one WM_TRAYICON, in that
  // order. Their lParam values tell the two apart.
  host_.TrayIcons()[0]->Activate();
  host_.TrayIcons()[0]->OpenContextMenu(5, 5);
  host_.Loop().RunPending();
  ASSERT_EQ(w.messages.size(), 2u);
  EXPECT_EQ(w.messages[0].msg, WM_TRAYICON);
  EXPECT_EQ(w.messages[0].lParam, 0x202);
  EXPECT_EQ(w.messages[1].lParam, 0x205);
  tray.DeleteTrayIcon();
  EXPECT_TRUE(host_.TrayIcons().empty());
}

TEST_F(Interaction, SystemCommandsAndCloseRequests) {
  TestWindow& w = Open(R"(<VerticalLayout name="root"/>)");
  w.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(Screen().GetState(), HeadlessWindow::State::Minimized);
  w.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
  EXPECT_EQ(Screen().GetState(), HeadlessWindow::State::Maximized);
  w.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_EQ(Screen().GetState(), HeadlessWindow::State::Normal);
  // RequestClose returns false because the window closes itself through a queued WM_CLOSE. The
  // window is still there until RunPending.
  EXPECT_FALSE(Screen().RequestClose());  // the window closes itself, through WM_CLOSE
  EXPECT_TRUE(w.IsWindow());
  host_.Loop().RunPending();
  EXPECT_FALSE(w.IsWindow());
  EXPECT_EQ(w.GetCloseCode(), 0);
}

// Where controls overlap, the click goes to the one drawn on top: among floating siblings the
// later one, and a floating control above any laid-out sibling (floats are painted last).
TEST_F(Interaction, OverlappingControlsGiveTheClickToTheUpperOne) {
  struct Case {
    const char* layout;
    const char* upper;
  };
  const Case cases[] = {
      {R"(<Button name="lower" float="true" pos="10,10,110,60"/>
          <Button name="upper" float="true" pos="50,30,150,80"/>)",
       "upper"},
      {R"(<Button name="upper" float="true" pos="0,0,200,100"/>
          <Button name="lower" height="100"/>)",
       "upper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    TestWindow& w = Open(std::string("<Container>") + c.layout + "</Container>");
    // (80,50) is inside both buttons in each case.
    Screen().Click(80, 50);  // inside both
    EXPECT_EQ(w.Count(kNotifyClick, c.upper), 1u);
    // Only one button may get the click, never both.
    EXPECT_EQ(w.Count(kNotifyClick), 1u);
  }
}

TEST_F(Interaction, ColourPalettePicksHueSaturationAndBrightness) {
  TestWindow& w =
      Open(R"(<VerticalLayout><ColorPalette name="pallet" width="361" height="120" barheight="16"/>
      <Control/></VerticalLayout>)");
  auto* palette = w.FindAs<CColorPaletteUI>("pallet", "ColorPalette");
  ASSERT_NE(palette, nullptr);
  // A colour set from code is reported back unchanged.
  palette->SetSelectColor(0xFF00FF00);
  EXPECT_EQ(palette->GetSelectColor(), 0xFF00FF00u);
  Screen().Click(0, 0);  // hue 0, full saturation, brightness kept at full: red
  EXPECT_EQ(palette->GetSelectColor(), 0xFFFF0000u);
  ASSERT_EQ(w.Count(kNotifyColorChanged, "pallet"), 1u);
  EXPECT_EQ(w.Last(kNotifyColorChanged)->wParam, 0xFFFF0000u);
  const UiRect rc = palette->GetPos();
  // The brightness bar runs along the bottom 16 pixels. Its left end gives black.
  Screen().Click(rc.left, rc.bottom - 2);  // the brightness bar, darkest end
  EXPECT_EQ(palette->GetSelectColor(), 0xFF000000u);
  // Dragging along the bar to its right end brings the brightness back to full, so the colour is
  // red again.
  Screen().Drag(rc.left, rc.bottom - 2, rc.right - 1, rc.bottom - 2, 3);
  EXPECT_EQ(palette->GetSelectColor(), 0xFFFF0000u);
  EXPECT_GE(w.Count(kNotifyColorChanged, "pallet"), 3u);
}

TEST_F(Interaction, CentredWindowsSitInTheMiddleOfTheWorkArea) {
  host_.SetScreenWorkArea({0, 0, 1000, 800});
  TestWindow& w = Open(R"(<VerticalLayout/>)", 400, 300);
  w.CenterWindow();
  // The work area is 1000x800 and the window 400x300: left = (1000-400)/2 = 300, top = (800-300)/2
  // = 250.
  EXPECT_EQ(w.GetWindowRect(), (UiRect{300, 250, 700, 550}));
  TestWindow child(R"(<Window><VerticalLayout/></Window>)");
  ASSERT_TRUE(child.Open(host_, 100, 100, &w));
  child.CenterWindow();  // over its visible parent
  // A child centres over its parent: the parent's centre (500,400) minus half of 100x100 gives
  // 450,350.
  EXPECT_EQ(child.GetWindowRect(), (UiRect{450, 350, 550, 450}));
}

}  // namespace
}  // namespace velmora::toolkit
