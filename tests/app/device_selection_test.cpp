// The main window's device selection: stepping through entries, hiding entries, the no-device
// notice, a wireless device dropping out while selected and coming back, sub-pages,
// multi-device mode and synchronisation.
#include "app/selector/device_selection.h"

#include <gtest/gtest.h>

#include "platform/debug_output.h"
#include "selector_fixture.h"
#include "toolkit/controls/tab_layout.h"

namespace velmora::app {
namespace {

using testing::SelectorWindow;
using Indices = std::vector<int>;

TEST(DeviceSelection, PreviousStepsBackToTheFirstEntryAndStopsThere) {
  SelectorWindow window;
  // The device tab page of entry i is i + 1, so selecting entry 1 at the next step shows page 2.
  ASSERT_NE(window.AddEntry(1), nullptr);
  ASSERT_NE(window.AddEntry(2), nullptr);
  window.selection.SelectDeviceEntry(1, true, true);
  EXPECT_EQ(window.SelectedEntries(), Indices{1});
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 2);

  // Previous moves to entry 0 and its page 1, and the selected index and kind follow the new
  // entry.
  window.selection.SelectPreviousDevice();
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 1);
  EXPECT_EQ(window.selection.SelectedIndex(), 0);
  EXPECT_EQ(window.selection.SelectedKind(), 1);

  // At the first entry Previous changes nothing; it does not wrap round to the last entry.
  window.selection.SelectPreviousDevice();
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 1);
}

TEST(DeviceSelection, PreviousAndNextSkipHiddenEntries) {
  SelectorWindow window;
  for (int i = 0; i < 5; ++i) ASSERT_NE(window.AddEntry(), nullptr);
  // With entries 1, 3 and 4 hidden, only entries 0 and 2 can be selected.
  window.Entry(1)->SetVisible(false);
  window.Entry(3)->SetVisible(false);
  window.Entry(4)->SetVisible(false);
  window.selection.SelectDeviceEntry(0, true, true);

  struct Step {
    bool next;
    int selected;
  };
  // Next from 0 skips hidden 1 to reach 2; Next again finds only hidden 3 and 4 and stays on 2;
  // Previous skips 1 back to 0; Previous again stays on 0.
  for (const Step& step : {Step{true, 2}, Step{true, 2}, Step{false, 0}, Step{false, 0}}) {
    if (step.next) {
      window.selection.SelectNextDevice();
    } else {
      window.selection.SelectPreviousDevice();
    }
    EXPECT_EQ(window.SelectedEntries(), Indices{step.selected});
  }
  // After the last step the device tab is back on entry 0's page 1.
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 1);
}

TEST(DeviceSelection, HidingTheLastVisibleEntryShowsTheNoDeviceNotice) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(), nullptr);
  window.selection.SelectDeviceEntry(0, true, true);
  EXPECT_FALSE(window.Find(kNoDeviceNoticeName)->IsVisible());
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 1);

  // Hiding the selected and only visible entry clears the selection and current device, turns the
  // device and power tabs to page 0, shows the notice and closes child windows as the only
  // recorded step.
  window.selection.HideDeviceEntry(0);
  EXPECT_TRUE(window.Find(kNoDeviceNoticeName)->IsVisible());
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 0);
  EXPECT_EQ(window.TabSelection(kPowerTabName), 0);
  EXPECT_FALSE(window.Entry(0)->IsEntryVisible());
  EXPECT_TRUE(window.SelectedEntries().empty());
  EXPECT_EQ(window.selection.CurrentDevice(), nullptr);
  EXPECT_EQ(window.steps.steps, (std::vector<std::string>{"CloseChildWindows"}));
}

TEST(DeviceSelection, HidingOutsideTheListOrAnUnselectedEntryLeavesTheWindowAlone) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(), nullptr);
  ASSERT_NE(window.AddEntry(), nullptr);
  window.selection.SelectDeviceEntry(0, true, true);
  window.selection.SetEditLock(true, true);
  // Indices -1, 2 and 99 lie outside the two-entry list and are ignored.
  for (int index : {-1, 2, 99}) window.selection.HideDeviceEntry(index);
  EXPECT_TRUE(window.Entry(0)->IsEntryVisible());
  EXPECT_TRUE(window.Entry(1)->IsEntryVisible());

  // Hiding an entry that is not selected keeps the selection and current device and runs no window
  // steps.
  window.selection.HideDeviceEntry(1);
  EXPECT_FALSE(window.Entry(1)->IsEntryVisible());
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  EXPECT_EQ(window.selection.CurrentDevice(), &window.DeviceOf(0));
  EXPECT_TRUE(window.steps.steps.empty());
}

TEST(DeviceSelection, AWirelessDeviceDroppingOutWhileSelectedHandsTheSelectionOver) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(1), nullptr);
  CDeviceOptionUI* mouse = window.AddEntry(2);
  ASSERT_NE(mouse, nullptr);
  testing::RecordingDevice& mouseDevice = window.DeviceOf(1);
  mouseDevice.Connect(true);
  window.selection.SelectDeviceEntry(1, true, true);
  window.selection.SetEditLock(true, true);  // a macro was being recorded
  platform::DebugCapture log;

  // With the link down, the first link check at 500 virtual ms hides the selected mouse entry.
  mouseDevice.linked = false;
  mouse->StartDevicePolling();
  window.host.Loop().AdvanceBy(500);
  EXPECT_FALSE(mouse->IsEntryVisible());
  EXPECT_FALSE(mouse->IsEntrySelected());
  // The window steps run in this order: child windows close, the input hook is removed, then the
  // macro recording stops.
  EXPECT_EQ(window.steps.steps, (std::vector<std::string>{"CloseChildWindows", "RemoveInputHook",
                                                          "StopMacroRecording"}));
  // The recording ended with its device: the selector is free again for the next device.
  EXPECT_FALSE(window.selection.IsEditLocked());
  EXPECT_TRUE(window.Find(kSelectorListName)->IsEnabled());
  EXPECT_TRUE(window.Entry(0)->FindSubControl(kSelectOptionName)->IsEnabled());
  // The selection passes to the remaining visible entry 0 and its page 1.
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  EXPECT_EQ(window.TabSelection(kDeviceTabName), 1);
  EXPECT_EQ(window.selection.CurrentDevice(), &window.DeviceOf(0));
  EXPECT_TRUE(log.Contains("2.4gcesvdfherhue 1"));

  mouseDevice.linked = true;
  // The check at 3500 (500 + 3000) finds the link back, shows the entry and initialises the device
  // then, but leaves the selection on entry 0.
  window.host.Loop().AdvanceBy(3000);
  EXPECT_TRUE(mouse->IsEntryVisible());
  EXPECT_FALSE(mouse->IsEntrySelected());
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  EXPECT_EQ(mouseDevice.TimesOf("Initialise"), std::vector<uint64_t>{3500});
}

TEST(DeviceSelection, ADeviceComingBackWhenNoneIsVisibleIsSelected) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(2), nullptr);
  // Hiding the only entry leaves nothing visible.
  window.selection.HideDeviceEntry(0);
  // The returning device is shown and selected because no other entry is visible, and the notice
  // goes away.
  window.selection.OnWirelessStateChanged(0, true);
  EXPECT_TRUE(window.Entry(0)->IsEntryVisible());
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  EXPECT_FALSE(window.Find(kNoDeviceNoticeName)->IsVisible());
}

TEST(DeviceSelection, SelectingShowsTheSubPageOrHidesItWhenNoneWasSet) {
  SelectorWindow window;
  // The third argument is the sub-page index; -1 leaves none set, so selecting this entry hides
  // its sub-page tab.
  ASSERT_NE(window.AddEntry(1, 0, -1), nullptr);
  ASSERT_NE(window.AddEntry(3, 1, 2), nullptr);

  window.selection.SelectDeviceEntry(0, true, true);
  EXPECT_FALSE(window.Find("device_sub_1")->IsVisible());

  // Hiding the sub-page beforehand shows that the selection itself makes it visible again and
  // turns it to index 2.
  window.Find("device_sub_2")->SetVisible(false);
  window.selection.SelectDeviceEntry(1, true, true);
  EXPECT_TRUE(window.Find("device_sub_2")->IsVisible());
  EXPECT_EQ(window.TabSelection("device_sub_2"), 2);
  EXPECT_EQ(window.selection.SelectedIndex(), 1);
  EXPECT_EQ(window.selection.SelectedKind(), 3);
  EXPECT_EQ(window.selection.SelectedSubKind(), 1);
}

TEST(DeviceSelection, AClickOnAnEntrysIconOpensThatDevicesPage) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(1), nullptr);
  ASSERT_NE(window.AddEntry(3), nullptr);
  window.selection.SelectDeviceEntry(0, true, true);
  ASSERT_EQ(window.TabSelection(kDeviceTabName), 1);
  // What a click does: the icon's option selects itself and reports "selectchanged".
  for (const int clicked : {1, 0, 1}) {
    window.Entry(clicked)->SelectEntry(true);
    EXPECT_EQ(window.SelectedEntries(), Indices{clicked});
    // Each click turns the device tab to the clicked entry's page, its index plus 1.
    EXPECT_EQ(window.TabSelection(kDeviceTabName), clicked + 1) << "entry " << clicked;
    EXPECT_EQ(window.selection.SelectedIndex(), clicked);
  }
}

// The controls the edit lock reaches, enabled or not: the selector list, every entry's icon
// and synchronisation toggle, the previous and next buttons, and the profile panel and key edit
// buttons of the selected device's page (page 1) and of another device's page (page 2).
struct LockedControls {
  // Each field is true only when every control in its group is enabled; selector covers the list,
  // both step buttons and each entry's two options.
  bool selector, profile, keyButtons, otherPage;
  friend bool operator==(const LockedControls&, const LockedControls&) = default;
};

// Reads page 1 (the selected device's) and page 2 (the other device's) from the device tab;
// otherPage ANDs page 2's key buttons and profile panel.
LockedControls EnabledControls(SelectorWindow& window) {
  bool selector = window.Find(kSelectorListName)->IsEnabled() &&
                  window.Find(kSelectPreviousName)->IsEnabled() &&
                  window.Find(kSelectNextName)->IsEnabled();
  for (int i = 0; i < window.selection.EntryCount(); ++i) {
    for (const char* name : {kSelectOptionName, kSynchroOptionName})
      selector = selector && window.Entry(i)->FindSubControl(name)->IsEnabled();
  }
  auto page = [&](int index) {
    auto* tabs =
        static_cast<toolkit::CTabLayoutUI*>(window.Find(kDeviceTabName)->GetInterface("TabLayout"));
    return tabs->GetItemAt(index);
  };
  bool keyButtons = true, otherPage = true;
  for (const char* name : kKeyEditButtonNames) {
    keyButtons = keyButtons && page(1)->FindSubControl(name)->IsEnabled();
    otherPage = otherPage && page(2)->FindSubControl(name)->IsEnabled();
  }
  otherPage = otherPage && page(2)->FindSubControl(kProfilePanelName)->IsEnabled();
  return {selector, page(1)->FindSubControl(kProfilePanelName)->IsEnabled(), keyButtons, otherPage};
}

TEST(DeviceSelection, TheEditLockLocksTheSelectorAndTheSelectedDevicesPanels) {
  struct Case {
    bool lockSelector, locked;
    LockedControls enabled;
  };
  // Each case starts from the opposite state, set with the selector. Key editing reaches the
  // key buttons only and leaves the selector and the profile panel as they were; a macro
  // recording also locks those. The state is remembered; another device's page is left alone.
  for (const Case& c :
       {Case{true, true, {false, false, false, true}}, Case{true, false, {true, true, true, true}},
        Case{false, true, {true, true, false, true}},
        Case{false, false, {false, false, true, true}}}) {
    SCOPED_TRACE(std::to_string(c.lockSelector) + "," + std::to_string(c.locked));
    SelectorWindow window;
    ASSERT_NE(window.AddEntry(1), nullptr);
    ASSERT_NE(window.AddEntry(2), nullptr);
    window.selection.SelectDeviceEntry(0, true, true);
    // The first call sets the opposite lock with the selector included, so each case starts from
    // the other state.
    window.selection.SetEditLock(true, !c.locked);
    // For example {false, true}: the first call unlocks everything, then only the key buttons
    // lock, giving {true, true, false, true}; {false, false} starts fully locked and frees only
    // the key buttons, giving {false, false, true, true}.
    window.selection.SetEditLock(c.lockSelector, c.locked);
    EXPECT_EQ(window.selection.IsEditLocked(), c.locked);
    EXPECT_EQ(EnabledControls(window), c.enabled);
  }
}

TEST(DeviceSelection, ALockedSelectorKeepsItsSelectionAgainstClicks) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(1), nullptr);
  ASSERT_NE(window.AddEntry(2), nullptr);
  window.selection.SelectDeviceEntry(0, true, true);
  window.selection.SetEditLock(true, true);
  // What a click on the other icon does: it activates the option.
  EXPECT_FALSE(window.Entry(1)->FindSubControl(kSelectOptionName)->Activate());
  EXPECT_EQ(window.SelectedEntries(), Indices{0});
  // Once unlocked the same activation goes through and moves the selection.
  window.selection.SetEditLock(true, false);
  EXPECT_TRUE(window.Entry(1)->FindSubControl(kSelectOptionName)->Activate());
  EXPECT_EQ(window.SelectedEntries(), Indices{1});
}

TEST(DeviceSelection, OneVisibleDeviceEndsMultiDeviceModeAndSynchronisation) {
  SelectorWindow window;
  ASSERT_NE(window.AddEntry(1), nullptr);
  ASSERT_NE(window.AddEntry(2), nullptr);
  for (int i = 0; i < 2; ++i) {
    // Both entries get a visible, selected toggle before the selection.
    window.Entry(i)->ShowSynchroOption(true);
    window.Entry(i)->ResetSynchro(true);
  }
  // Selecting with two visible entries tells both devices, in entry order, that several devices
  // are shown.
  window.selection.SelectDeviceEntry(0, true, true);
  testing::RecordingDevices& devices = window.devices;
  using Shown = std::vector<std::pair<devices::COrvaneUSBDevice*, bool>>;
  EXPECT_EQ(devices.severalShown,
            (Shown{{&window.DeviceOf(0), true}, {&window.DeviceOf(1), true}}));
  EXPECT_TRUE(devices.leftSynchronisation.empty());
  EXPECT_TRUE(window.Entry(0)->IsSynchroSelected());
  EXPECT_TRUE(window.Entry(1)->IsSynchroSelected());

  devices.severalShown.clear();
  // Hiding entry 1 leaves one visible device: both devices are told false, both leave
  // synchronisation in entry order, and both toggles are cleared, the hidden entry's included.
  window.selection.HideDeviceEntry(1);
  EXPECT_EQ(devices.severalShown,
            (Shown{{&window.DeviceOf(0), false}, {&window.DeviceOf(1), false}}));
  EXPECT_EQ(devices.leftSynchronisation,
            (std::vector<devices::COrvaneUSBDevice*>{&window.DeviceOf(0), &window.DeviceOf(1)}));
  EXPECT_FALSE(window.Entry(0)->IsSynchroSelected());
  EXPECT_FALSE(window.Entry(1)->IsSynchroSelected());
}

}  // namespace
}  // namespace velmora::app
