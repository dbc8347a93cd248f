// The feature tabs of the profile panel at the top of each device page, over the real skin:
// which tabs each family shows, and that a click on a tab turns the device's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "panels/profile/device_profile_ui.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

// The tabs each device type shows, by number (1-8); the types without a rule keep the layout's.
TEST(FeatureTabs, EachDeviceTypeShowsItsFamilysTabs) {
  struct Case {
    int type;
    std::vector<int> shown;
  };
  // Type 6 has no rule and is checked at the end with the unknown types.
  const Case cases[] = {
      {1, {1, 2, 3, 4}},        // keyboard: no pointer settings
      {2, {1, 2, 3, 4, 5, 7}},  // mouse: 7 is its shooting patterns
      {3, {1}},                 // mouse pad
      {4, {1}},                 //
      {5, {1, 4}},              //
      {7, {1, 6, 7, 8}},        // headset
  };
  for (const Case& c : cases) {
    const panels::FeatureTabVisibility tabs = panels::FeatureTabsFor(c.type);
    ASSERT_TRUE(tabs.known) << c.type;
    // The mask is turned into tab numbers counted from 1, so tab n is shown[n - 1].
    std::vector<int> shown;
    for (int n = 1; n <= panels::kFeatureTabCount; ++n) {
      if (tabs.shown[n - 1]) shown.push_back(n);
    }
    EXPECT_EQ(shown, c.shown) << "type " << c.type;
  }
  // These have no rule: known is false and the layout's own tabs stay.
  for (const int type : {0, 6, 8, -1}) EXPECT_FALSE(panels::FeatureTabsFor(type).known) << type;
}

class FeatureTabsTest : public testing::SkinWindowTest {
 protected:
  // One keyboard, one mouse and one mouse pad, so each list in the page test holds exactly one
  // device.
  void SetUp() override {
    for (const ProductKind product :
         {ProductKind::Keyboard, ProductKind::Mouse, ProductKind::MousePad})
      machine_.Plug(product);
    ASSERT_NO_FATAL_FAILURE(StartWindow(BasicServices()));
    ASSERT_NO_FATAL_FAILURE(Discover());
  }

  // Returns nullptr on an empty list so the caller's assert stops the case rather than reading
  // devices[0].
  devices::COrvaneUSBDevice* Only(devices::DeviceList list) {
    const auto devices = window_->Devices().Devices(list);
    EXPECT_EQ(devices.size(), 1u);
    return devices.empty() ? nullptr : devices[0];
  }
  // Walks forward up to 6 steps, then back up to 12, which covers the list from wherever the first
  // walk stopped; both walks are bounded, so a device that is never reached fails the assert
  // instead of looping.
  void Select(devices::COrvaneUSBDevice* device) {
    for (int i = 0; i < 6 && window_->GetCurrentDevice() != device; ++i)
      window_->SelectNextDevice();
    for (int i = 0; i < 12 && window_->GetCurrentDevice() != device; ++i)
      window_->SelectPreviousDevice();
    ASSERT_EQ(window_->GetCurrentDevice(), device);
  }
  // The profile panel of the page that holds the device's "device_function_switch".
  panels::CDeviceProfileUI* PanelOf(toolkit::CControlUI* page) {
    // A page without a profile panel gives nullptr, which the test reports with the page's name.
    toolkit::CControlUI* item = page->FindSubControl("DeviceProfileItem");
    return item != nullptr ? static_cast<panels::CDeviceProfileUI*>(
                                 item->GetInterface(panels::kDeviceProfileClass))
                           : nullptr;
  }
  // The device's page: the entry in "device_switch" its selection shows.
  toolkit::CControlUI* PageOf(devices::COrvaneUSBDevice* device) {
    Select(device);
    // After Select, the current entry of device_switch is the device's page.
    auto* pages = static_cast<toolkit::CTabLayoutUI*>(
        window_->GetPaintManager().FindControl("device_switch")->GetInterface("TabLayout"));
    return pages->GetItemAt(pages->GetCurSel());
  }
};

TEST_F(FeatureTabsTest, EachPageShowsItsTabsAndATabClickTurnsThePage) {
  struct Case {
    devices::DeviceList list;
    std::vector<std::string> shown;
    // The tab clicked, and the page of "device_function_switch" it shows.
    std::vector<std::pair<std::string, int>> clicks;
  };
  // Each click in a list turns to a different page from the one before, so a missed turn would
  // show as a stale page; the mouse's magic_Op_tab is the exception, staying on page 0 after
  // deng_Op_tab.
  const Case cases[] = {
      {devices::DeviceList::Keyboards,
       {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"},
       {{"system_Op_tab", 3}, {"macro_Op_tab", 1}, {"deng_Op_tab", 0}}},
      {devices::DeviceList::Mice,
       {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab",
        "magic_Op_tab"},
       {{"system_Op_tab", 3},
        {"cursor_Op_tab", 2},
        {"macro_Op_tab", 1},
        {"deng_Op_tab", 0},
        {"magic_Op_tab", 0}}},
      {devices::DeviceList::MousePads, {"deng_Op_tab"}, {}},
  };
  for (const Case& c : cases) {
    devices::COrvaneUSBDevice* device = Only(c.list);
    ASSERT_NE(device, nullptr);
    toolkit::CControlUI* page = PageOf(device);
    ASSERT_NE(page, nullptr);
    panels::CDeviceProfileUI* panel = PanelOf(page);
    ASSERT_NE(panel, nullptr) << page->GetName();
    EXPECT_EQ(panel->GetDeviceType(), device->GetDeviceType());
    std::vector<std::string> shown;
    // Walking kFeatureTabNames keeps the shown list in that fixed order, which the expected lists
    // follow.
    for (const std::string_view name : panels::kFeatureTabNames) {
      toolkit::CControlUI* tab = panel->FindSubControl(std::string(name));
      // Every one of the names must exist in the panel, whether hidden or not.
      ASSERT_NE(tab, nullptr) << name;
      if (tab->IsVisible()) shown.push_back(std::string(name));
    }
    EXPECT_EQ(shown, c.shown) << page->GetName();
    EXPECT_EQ(panel->GetSelectedTab(), 1) << "lighting first";

    auto* pages = static_cast<toolkit::CTabLayoutUI*>(
        page->FindSubControl("device_function_switch")->GetInterface("TabLayout"));
    for (const auto& [tab, expected] : c.clicks) {
      auto* option =
          static_cast<toolkit::COptionUI*>(panel->FindSubControl(tab)->GetInterface("Option"));
      // The loop is run after the click so any work the click posted has turned the page before
      // the page is read.
      ASSERT_TRUE(option->Activate()) << tab;
      host_.Loop().RunPending();
      EXPECT_EQ(pages->GetCurSel(), expected) << page->GetName() << " " << tab;
      EXPECT_TRUE(option->IsSelected());
    }
    // 0 lies outside the tab numbers 1 to 8 used above.
    panel->SelectTab(0);
    EXPECT_EQ(panel->GetSelectedTab(), 0) << "any other number clears all eight";
  }
}

}  // namespace
}  // namespace velmora::app
