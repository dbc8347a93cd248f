// CDeviceProfileUI: the profile panel at the top of every device page ("DeviceProfileItem"). It
// holds the row of feature tabs that switch the page between lighting, key assignment, macros,
// the device settings, pointer settings and the headset's sound pages, and shows only the tabs
// the device's family has. A click on a tab reaches the main window as the tab's own
// "selectchanged", which turns the device page.
//
// On the right it shows the user's profiles in "device_profile_combo"; "profile_fun_spread_btn"
// unfolds the profile tools ("profile_menu_layout": the name edit and its save button, add,
// delete, copy, import, export, reset) over the tab row. The profile operations are the
// profile store's (profiles/profile_store.h), so the panel, the device API and velmora-ctl
// follow the same rules; after each the drop-down shows the list as it is on disk.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devices/device_links.h"
#include "profiles/profile_store.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class COptionUI;
class CComboUI;
}  // namespace velmora::toolkit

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

// The panel's controls, by name.
inline constexpr const char* kProfileComboName = "device_profile_combo";
inline constexpr const char* kProfileNameEditName = "device_profile_name_edit";
inline constexpr const char* kProfileMenuName = "profile_menu_layout";
inline constexpr const char* kProfileTabsName = "profile_tabs_layout";
// The height of a drop-down item.
inline constexpr int kProfileItemHeight = 30;

class CDeviceProfileUI : public toolkit::CHorizontalLayoutUI, public devices::ProfilePanelLink {
 public:
  std::string GetClass() const override { return kDeviceProfileClass; }
  void* GetInterface(std::string_view name) override;

  // ----- Profiles -----
  // The device data folder and the family's default document; the panel's store works there.
  void SetFolders(const std::string& dataFolder, const std::string& defaultDocument);
  // Reads the list (made whole, see LoadProfileList), fills the drop-down and selects the
  // list's selected profile without notification.
  void LoadProfileList();
  // Selects drop-down item index (notifying "itemselect" only when notify is set), shows its
  // name in the name edit and makes it the list's selected profile; its UUID becomes the
  // selected UUID.
  void SelectProfile(int index, bool notify);
  // The drop-down's selection; -1 when none or without the drop-down.
  int GetSelectedIndex() const;
  const std::string& GetSelectedUUID() const { return selectedUuid_; }
  std::string GetNameText() const;
  void SetNameText(const std::string& name);
  void ShowMenu(bool shown);
  bool IsMenuShown() const;
  // The number of profiles on disk, and the document path of profile index ("" for none).
  int GetProfileCount() const;
  std::string GetProfilePathAt(int index) const;
  // The UUID of profile index on disk ("" for none).
  std::string GetUUIDAt(int index) const;
  // The operations on the selected profile; the drop-down is filled again afterwards. Add,
  // copy and import keep the selection; delete selects the profile before the deleted one
  // with notification, so the main window switches the device to it.
  profiles::ProfileOutcome AddProfile(std::string_view name = {});
  profiles::ProfileOutcome CopyProfile();
  profiles::ProfileOutcome DeleteProfile();
  // 0 the name is taken, 1 renamed, 2 blank, -1 not written.
  int RenameProfile(const std::string& name);
  profiles::ProfileImportProblem ImportProfile(const std::string& path);
  [[nodiscard]] bool ExportProfile(const std::string& path) const;
  profiles::ProfileChange ResetProfile();
  // The same on profile index rather than the selected one (the device API names profiles).
  // Deleting the profile the device runs selects another one with notification.
  profiles::ProfileOutcome CopyProfileAt(int index);
  profiles::ProfileOutcome DeleteProfileAt(int index);
  int RenameProfileAt(int index, const std::string& name);
  [[nodiscard]] bool ExportProfileAt(int index, const std::string& path) const;
  profiles::ProfileChange ResetProfileAt(int index);
  // Import with the outcome's index of the new profile.
  profiles::ProfileStore::ImportOutcome ImportProfileFile(const std::string& path);
  // The store the panel works on; null before SetFolders.
  profiles::ProfileStore* Store() { return store_ ? &*store_ : nullptr; }

  // devices::ProfilePanelLink: the list changed on disk (another road, or the device's own
  // notice): the drop-down shows it again, keeping the selected profile where it still is.
  void ReloadProfileList() override;
  // The device switched to its profile number on its own: the panel selects that profile with
  // notification, so the device applies it as if chosen here. Nothing for a number the list
  // has no profile for, or the profile already selected.
  void DeviceSwitchedProfile(int number) override;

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
  toolkit::CComboUI* Combo() const;
  // Fills the drop-down with the list's names, in order.
  void FillCombo(const profiles::ProfileList& list);

  int32_t deviceType_ = 0;
  std::optional<profiles::ProfileStore> store_;
  std::string selectedUuid_;
  std::array<toolkit::COptionUI*, kFeatureTabCount> tabs_{};
  bool tabsFound_ = false;
};

}  // namespace velmora::panels
