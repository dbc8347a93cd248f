/*
 * Runs the device selector in the main window. Entries are looked up by position in the container
 * named kSelectorListName on every call rather than cached, so indexes follow the container's
 * current order. Selecting an entry switches its bound tab page, sub-page and power indicator
 * page, then recounts the visible entries to drive the no-device notice, multi-device mode and the
 * synchronisation toggles. Hiding the selected entry closes child windows, ends an edit lock and
 * moves the selection to the first other visible entry, and wireless state messages are routed to
 * hiding or showing.
 */
#include "app/selector/device_selection.h"

#include <algorithm>
#include <tuple>

#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection_links.h"
#include "devices/usb_device.h"
#include "platform/debug_output.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/paint_manager.h"

namespace velmora::app {
namespace {

// Logged when a device's wireless link dropped.
constexpr const char* kLinkDroppedLog = "2.4gcesvdfherhue 1";

}  // namespace

// devices and steps may be null, and each use checks them.
DeviceSelection::DeviceSelection(toolkit::CPaintManagerUI& manager, SelectorDevices* devices,
                                 DeviceHidingSteps* steps)
    : manager_(manager), devices_(devices), steps_(steps) {}

// Null when the list is missing or not a container; EntryCount is then 0 and every loop below does
// nothing.
toolkit::CContainerUI* DeviceSelection::SelectorList() const {
  toolkit::CControlUI* list = manager_.FindControl(kSelectorListName);
  return list != nullptr ? static_cast<toolkit::CContainerUI*>(list->GetInterface("Container"))
                         : nullptr;
}

int DeviceSelection::EntryCount() const {
  const toolkit::CContainerUI* list = SelectorList();
  return list != nullptr ? list->GetCount() : 0;
}

// Null when the list is missing, has no item at the index, or the item is not a device entry.
CDeviceOptionUI* DeviceSelection::EntryAt(int index) const {
  const toolkit::CContainerUI* list = SelectorList();
  toolkit::CControlUI* item = list != nullptr ? list->GetItemAt(index) : nullptr;
  return item != nullptr ? static_cast<CDeviceOptionUI*>(item->GetInterface(kDeviceOptionClass))
                         : nullptr;
}

int DeviceSelection::CountVisibleEntries() const {
  int visible = 0;
  for (int i = 0; i < EntryCount(); ++i) {
    const CDeviceOptionUI* entry = EntryAt(i);
    if (entry != nullptr && entry->IsEntryVisible()) ++visible;
  }
  return visible;
}

// A selected entry without a device is skipped.
devices::COrvaneUSBDevice* DeviceSelection::CurrentDevice() const {
  for (int i = 0; i < EntryCount(); ++i) {
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry != nullptr && entry->GetDevice() != nullptr && entry->IsEntrySelected()) {
      return entry->GetDevice();
    }
  }
  return nullptr;
}

toolkit::CTabLayoutUI* DeviceSelection::TabLayoutNamed(const std::string& name) const {
  toolkit::CControlUI* control = manager_.FindControl(name);
  return control != nullptr
             ? static_cast<toolkit::CTabLayoutUI*>(control->GetInterface("TabLayout"))
             : nullptr;
}

void DeviceSelection::SelectTab(const std::string& name, int index) {
  // A page that does not exist leaves the tab as it is.
  if (toolkit::CTabLayoutUI* tabs = TabLayoutNamed(name)) std::ignore = tabs->SelectItem(index);
}

void DeviceSelection::ShowSubPage(CDeviceOptionUI& entry) {
  // The selected device's power indicator (battery and charge) beside the selector.
  SelectTab(kPowerTabName, std::max(entry.GetPowerPageIndex(), 0));
  toolkit::CControlUI* subPage = manager_.FindControl(entry.GetSubPageName());
  if (subPage == nullptr) return;
  // A negative sub-page index hides the sub-page instead of choosing a page in it.
  if (entry.GetSubPageIndex() < 0) {
    subPage->SetVisible(false);
    return;
  }
  subPage->SetVisible(true);
  SelectTab(entry.GetSubPageName(), entry.GetSubPageIndex());
}

// visible sets the entry's visibility; select true switches to the entry's pages and selects its
// icon, while false clears the icon's selection.
void DeviceSelection::SelectDeviceEntry(int index, bool visible, bool select) {
  if (CDeviceOptionUI* entry = EntryAt(index)) {
    entry->SetVisible(visible);
    if (select) {
      SelectTab(entry->GetBoundPageName(), entry->GetBoundPageIndex());
      ShowSubPage(*entry);
      entry->OnPageShown();
    }
    entry->SelectEntry(select);
  }

  // After any change the visible entries and their selected synchronisation toggles are counted
  // again.
  int visibleCount = 0;
  int synchronised = 0;
  for (int i = 0; i < EntryCount(); ++i) {
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry == nullptr || !entry->IsEntryVisible()) continue;
    ++visibleCount;
    if (entry->IsSynchroSelected()) ++synchronised;
  }

  toolkit::CControlUI* notice = manager_.FindControl(kNoDeviceNoticeName);
  // With nothing visible the notice shows and both tab layouts fall back to page 0.
  if (visibleCount == 0) {
    if (notice != nullptr) notice->SetVisible(true);
    SelectTab(kPowerTabName, 0);
    SelectTab(kDeviceTabName, 0);
  } else if (notice != nullptr) {
    notice->SetVisible(false);
  }
  // Two or more visible entries turn multi-device mode on; one or none turns it off and takes
  // every device out of synchronisation.
  SetMultiDeviceMode(visibleCount >= 2);
  // Synchronisation needs at least two toggled visible entries. With 0 or 1 every toggle, hidden
  // entries included, is cleared: e.g. 3 visible with 1 toggled clears all 3.
  if (synchronised < 2) {
    for (int i = 0; i < EntryCount(); ++i) {
      if (CDeviceOptionUI* entry = EntryAt(i)) entry->ResetSynchro(false);
    }
  }
}

void DeviceSelection::OnDeviceEntrySelected() {
  for (int i = 0; i < EntryCount(); ++i) {
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry == nullptr || !entry->IsEntrySelected()) continue;
    selectedIndex_ = i;
    selectedKind_ = entry->GetDeviceKind();
    selectedSubKind_ = entry->GetSubKind();
    // The icon is bound to the device's page: a click on it opens that page.
    SelectTab(entry->GetBoundPageName(), entry->GetBoundPageIndex());
    ShowSubPage(*entry);
    entry->OnPageShown();
    return;
  }
}

// No wrap-around: nothing happens when no entry is selected or no visible entry comes before the
// selected one.
void DeviceSelection::SelectPreviousDevice() {
  int lastVisible = -1;
  for (int i = 0; i < EntryCount(); ++i) {
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry == nullptr) continue;
    if (entry->IsEntrySelected()) {
      if (lastVisible >= 0) SelectDeviceEntry(lastVisible, true, true);
      return;
    }
    if (entry->IsEntryVisible()) lastVisible = i;
  }
}

// No wrap-around: the first visible entry after the selected one, else nothing.
void DeviceSelection::SelectNextDevice() {
  bool passedSelected = false;
  for (int i = 0; i < EntryCount(); ++i) {
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry == nullptr) continue;
    if (passedSelected && entry->IsEntryVisible()) {
      SelectDeviceEntry(i, true, true);
      return;
    }
    if (entry->IsEntrySelected()) passedSelected = true;
  }
}

void DeviceSelection::HideDeviceEntry(int index) {
  CDeviceOptionUI* entry = EntryAt(index);
  if (entry == nullptr) return;
  int other = -1;
  // Only a visible, selected entry needs these steps; any other entry is just hidden.
  if (entry->IsEntryVisible() && entry->IsEntrySelected()) {
    if (steps_ != nullptr) steps_->CloseChildWindows();
    if (editLocked_) {
      if (steps_ != nullptr) {
        steps_->RemoveInputHook();
        steps_->StopMacroRecording();
      }
      // The edit ended with its device: the selector must not stay locked for the device
      // selected next.
      SetEditLock(true, false);
    }
    // The first other visible entry in list order, which may come before the hidden one.
    for (int i = 0; i < EntryCount() && other < 0; ++i) {
      const CDeviceOptionUI* candidate = EntryAt(i);
      if (i != index && candidate != nullptr && candidate->IsEntryVisible()) other = i;
    }
  }
  // Hidden first, so the recount in SelectDeviceEntry no longer sees it; when no other entry is
  // visible that recount shows the notice.
  SelectDeviceEntry(index, false, false);
  if (other >= 0) SelectDeviceEntry(other, true, true);
}

// The page at the selected entry's bound index in its bound tab layout, or null when nothing is
// selected.
toolkit::CControlUI* DeviceSelection::SelectedPage() const {
  for (int i = 0; i < EntryCount(); ++i) {
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry == nullptr || !entry->IsEntrySelected()) continue;
    const toolkit::CTabLayoutUI* tabs = TabLayoutNamed(entry->GetBoundPageName());
    return tabs != nullptr ? tabs->GetItemAt(entry->GetBoundPageIndex()) : nullptr;
  }
  return nullptr;
}

void DeviceSelection::SetEditLock(bool lockSelector, bool locked) {
  toolkit::CControlUI* page = SelectedPage();
  auto enable = [](toolkit::CControlUI* control, bool enabled) {
    if (control != nullptr) control->SetEnabled(enabled);
  };
  // lockSelector true also locks the list, every entry, the previous and next buttons and the
  // profile panel; false touches only the page's key-edit buttons.
  if (lockSelector) {
    enable(SelectorList(), !locked);
    for (int i = 0; i < EntryCount(); ++i) enable(EntryAt(i), !locked);
    enable(manager_.FindControl(kSelectPreviousName), !locked);
    enable(manager_.FindControl(kSelectNextName), !locked);
    if (page != nullptr) enable(page->FindSubControl(kProfilePanelName), !locked);
  }
  if (page != nullptr) {
    for (const char* name : kKeyEditButtonNames) enable(page->FindSubControl(name), !locked);
  }
  // editLocked_ follows the last call even when lockSelector is false.
  editLocked_ = locked;
}

void DeviceSelection::OnWirelessStateChanged(int index, bool online) {
  if (!online) {
    HideDeviceEntry(index);
    platform::DebugOutput(kLinkDroppedLog);
    return;
  }
  const CDeviceOptionUI* entry = EntryAt(index);
  // An already visible entry is left alone. A hidden one reappears, and is selected only when no
  // entry is visible, e.g. when the only device comes back.
  if (entry == nullptr || entry->IsEntryVisible()) return;
  SelectDeviceEntry(index, true, CountVisibleEntries() == 0);
}

void DeviceSelection::SetMultiDeviceMode(bool several) {
  if (devices_ == nullptr) return;
  for (devices::COrvaneUSBDevice* device : devices_->Devices()) {
    if (device == nullptr) continue;
    devices_->SetSeveralDevices(*device, several);
    if (!several) devices_->LeaveSynchronisation(*device);
  }
}

}  // namespace velmora::app
