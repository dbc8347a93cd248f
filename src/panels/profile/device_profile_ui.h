// CDeviceProfileUI: the profile panel at the top of every device page ("DeviceProfileItem"). It
// holds the row of feature tabs that switch the page between lighting, key assignment, macros,
// the device settings, pointer settings and the headset's sound pages, and shows only the tabs
// the device's family has. A click on a tab reaches the main window as the tab's own
// "selectchanged", which turns the device page.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class COptionUI;
}

namespace velmora::panels {

inline constexpr const char* kDeviceProfileClass = "DeviceProfile";

// The feature tabs, numbered 1-8 for SelectTab in this order.
inline constexpr int kFeatureTabCount = 8;
inline constexpr std::array<std::string_view, kFeatureTabCount> kFeatureTabNames = {
    "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "7720_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};

// Whether each feature tab (1-8, at index 0-7) shows for a device type (1 keyboard, 2 mouse,
// 3 mouse pad, 4 and 5 the other pad and keyboard kinds, 7 headset); nothing for another type,
// whose tabs stay as the layout has them.
struct FeatureTabVisibility {
  bool known = false;
  std::array<bool, kFeatureTabCount> shown{};
};
FeatureTabVisibility FeatureTabsFor(int deviceType);

class CDeviceProfileUI : public toolkit::CHorizontalLayoutUI {
 public:
  std::string GetClass() const override { return kDeviceProfileClass; }
  void* GetInterface(std::string_view name) override;

  // Stores the device type and shows the tabs of its family.
  void SetDeviceType(int32_t type);
  int32_t GetDeviceType() const { return deviceType_; }
  // Selects feature tab n (1-8) and clears the other seven; any other n clears all eight. No
  // change notification is sent: the caller turns the page itself.
  void SelectTab(int n);
  // The selected tab (1-8), 0 when none is.
  int GetSelectedTab() const;

 private:
  // The tab of number n (1-8), looked up once by name and then kept; null when the layout
  // lacks it.
  toolkit::COptionUI* Tab(int n);

  int32_t deviceType_ = 0;
  std::array<toolkit::COptionUI*, kFeatureTabCount> tabs_{};
  bool tabsFound_ = false;
};

}  // namespace velmora::panels
