// The main window's device selection over the selector entries of "device_select_layout".
#pragma once

#include <string>

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class CContainerUI;
class CControlUI;
class CPaintManagerUI;
class CTabLayoutUI;
}  // namespace velmora::toolkit

namespace velmora::app {

class CDeviceOptionUI;
class DeviceHidingSteps;
class SelectorDevices;

// Controls of the main window the selection works on.
inline constexpr const char* kSelectorListName = "device_select_layout";
inline constexpr const char* kDeviceTabName = "device_switch";
inline constexpr const char* kPowerTabName = "device_power_switch";
inline constexpr const char* kNoDeviceNoticeName = "No_device_Link";
inline constexpr const char* kSelectPreviousName = "device_select_prev";
inline constexpr const char* kSelectNextName = "device_select_next";
// Controls of a device's page the edit lock reaches: its profile panel and the key assignment
// panel's save, cancel and save-to-profile buttons.
inline constexpr const char* kProfilePanelName = "DeviceProfileItem";
inline constexpr const char* kKeyEditButtonNames[] = {"key_butt_keysave", "key_butt_keycancel",
                                                      "key_butt_prosave"};

// Which selector entry is selected, and what selecting, stepping through and hiding entries
// does to the device tabs, the no-device notice, multi-device mode and synchronisation. An
// index is a place in "device_select_layout"; places that hold no entry are skipped. The
// controls are found by name in the manager's window each time. UI thread only.
class DeviceSelection {
 public:
  // devices and steps may be null: multi-device mode and the hiding steps then do nothing.
  DeviceSelection(toolkit::CPaintManagerUI& manager, SelectorDevices* devices,
                  DeviceHidingSteps* steps);

  // Shows or hides the entry at index; with select, opens its page and sub-page and selects
  // it (otherwise clears its selection). Then brings the notice, multi-device mode and
  // synchronisation in line with the visible entries.
  void SelectDeviceEntry(int index, bool visible, bool select);
  // The "selectchanged" handler of "device_select": records the first selected entry and opens
  // its page and sub-page.
  void OnDeviceEntrySelected();
  // "device_select_prev" and "device_select_next": the nearest visible entry before or after
  // the selected one; nothing at either end.
  void SelectPreviousDevice();
  void SelectNextDevice();
  // Hides the entry of a device that went out of reach; when it was the visible selected one,
  // closes its child windows, ends a locked edit (input hook, macro recording, edit lock) and
  // selects another visible entry.
  void HideDeviceEntry(int index);
  // The edit lock of key editing and macro recording. With lockSelector, locks (or unlocks)
  // the device selector (its entries and the previous and next buttons) and the selected
  // device's profile panel; in any case disables the selected device's key edit buttons while
  // locked and enables them otherwise. The state is remembered either way.
  void SetEditLock(bool lockSelector, bool locked);
  [[nodiscard]] bool IsEditLocked() const { return editLocked_; }
  // Main window message 3331 for the entry at index.
  void OnWirelessStateChanged(int index, bool online);
  // Tells every device's lighting panel whether several devices are present; a single device
  // also leaves synchronisation.
  void SetMultiDeviceMode(bool several);

  // The entry at index; null for a place outside the list or one that holds no entry.
  CDeviceOptionUI* EntryAt(int index) const;
  // Places in the list (0 when there is no list).
  int EntryCount() const;
  // The device of the first selected entry that has a device; null when none.
  devices::COrvaneUSBDevice* CurrentDevice() const;

  // The entry recorded by OnDeviceEntrySelected (-1 before one was), its kind and sub-kind.
  int SelectedIndex() const { return selectedIndex_; }
  int SelectedKind() const { return selectedKind_; }
  int SelectedSubKind() const { return selectedSubKind_; }

 private:
  toolkit::CContainerUI* SelectorList() const;
  // The tab layout of that name; null when there is none.
  toolkit::CTabLayoutUI* TabLayoutNamed(const std::string& name) const;
  // Selects page index of the tab layout of that name, when there is one.
  void SelectTab(const std::string& name, int index);
  // Hides the entry's sub-page control for a negative sub-page index, otherwise shows it and
  // selects that page in it.
  void ShowSubPage(CDeviceOptionUI& entry);
  int CountVisibleEntries() const;
  // The page of "device_switch" the selected entry is bound to; null when none is selected.
  toolkit::CControlUI* SelectedPage() const;

  toolkit::CPaintManagerUI& manager_;
  SelectorDevices* devices_;
  DeviceHidingSteps* steps_;
  int selectedIndex_ = -1;
  int selectedKind_ = 0;
  int selectedSubKind_ = 0;
  bool editLocked_ = false;
};

}  // namespace velmora::app
