#include "panels/profile/device_profile_ui.h"

#include "toolkit/controls/option.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

// Tab numbers 1-8 as bits (bit n-1).
constexpr uint32_t Bit(int n) { return 1u << (n - 1); }
constexpr uint32_t kAllTabs = (1u << kFeatureTabCount) - 1;
constexpr uint32_t kHeadsetTabs = Bit(6) | Bit(7) | Bit(8);
// Tab 7: the headset's voice changer, a mouse's shooting patterns.
constexpr int kShootingTab = 7;
constexpr uint32_t kPadHides = Bit(2) | Bit(3) | Bit(4) | Bit(5);

}  // namespace

FeatureTabVisibility FeatureTabsFor(int deviceType) {
  uint32_t shown = 0;
  switch (deviceType) {
    case 1:  // keyboard: no pointer settings
      shown = kAllTabs & ~kHeadsetTabs & ~Bit(5);
      break;
    case 2:  // mouse: every tab it has a page for; tab 7 turns to its shooting patterns
      shown = (kAllTabs & ~kHeadsetTabs) | Bit(kShootingTab);
      break;
    case 3:  // mouse pad and the other pad kind: lighting only
    case 4:
      shown = kAllTabs & ~kHeadsetTabs & ~kPadHides;
      break;
    case 5:  // lighting and settings
      shown = kAllTabs & ~kHeadsetTabs & ~(Bit(2) | Bit(3) | Bit(5));
      break;
    case 7:  // headset: lighting and its three sound pages
      shown = (kAllTabs & ~kPadHides) | kHeadsetTabs;
      break;
    default:
      return {};
  }
  FeatureTabVisibility visibility{.known = true};
  for (int n = 1; n <= kFeatureTabCount; ++n) visibility.shown[n - 1] = (shown & Bit(n)) != 0;
  return visibility;
}

void* CDeviceProfileUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kDeviceProfileClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

toolkit::COptionUI* CDeviceProfileUI::Tab(int n) {
  if (n < 1 || n > kFeatureTabCount) return nullptr;
  if (!tabsFound_) {
    for (int k = 0; k < kFeatureTabCount; ++k) {
      toolkit::CControlUI* control = FindSubControl(std::string(kFeatureTabNames[k]));
      tabs_[k] = control != nullptr
                     ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                     : nullptr;
    }
    tabsFound_ = true;
  }
  return tabs_[n - 1];
}

void CDeviceProfileUI::SetDeviceType(int32_t type) {
  deviceType_ = type;
  const FeatureTabVisibility visibility = FeatureTabsFor(type);
  if (!visibility.known) return;
  for (int n = 1; n <= kFeatureTabCount; ++n) {
    if (toolkit::COptionUI* tab = Tab(n)) tab->SetVisible(visibility.shown[n - 1]);
  }
  // The page a mouse shows for tab 7 is its shooting pattern panel, the headset's its voice
  // changer: the tab is named after what it shows.
  if (toolkit::COptionUI* tab = Tab(kShootingTab)) {
    const char* text = type == 2 ? "%[feature_tab_shooting_text]" : "%[feature_tab_voice_text]";
    tab->SetText(text);
    tab->SetToolTip(text);
  }
}

void CDeviceProfileUI::SelectTab(int n) {
  for (int k = 1; k <= kFeatureTabCount; ++k) {
    if (toolkit::COptionUI* tab = Tab(k)) tab->Selected(k == n, false);
  }
}

int CDeviceProfileUI::GetSelectedTab() const {
  for (int k = 0; k < kFeatureTabCount; ++k) {
    if (tabs_[k] != nullptr && tabs_[k]->IsSelected()) return k + 1;
  }
  return 0;
}

}  // namespace velmora::panels
