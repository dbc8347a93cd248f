#include "app/device_pages.h"

#include <utility>

#include "app/headset/headset_handlers.h"
#include "app/key_button_binding.h"
#include "app/selector/device_icon_table.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "app/selector/mp_device_power_ui.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/keys/key_vocabulary.h"
#include "devices/mouse/mouse_device.h"
#include "panels/controls/select_panel_ui.h"
#include "panels/keyset/key_set_control_ui.h"
#include "panels/lighting/light_control_ui.h"
#include "panels/macro/macro_control_ui.h"
#include "panels/profile/device_profile_ui.h"
#include "panels/shooting/shoot_control_ui.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/container.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {

std::string ResourceLanguageTexts::Text(const std::string& key) const {
  const std::string text = toolkit::CResourceManager::GetInstance().GetText(key);
  return text.empty() ? key : text;
}
namespace {

toolkit::CContainerUI* ContainerNamed(toolkit::CPaintManagerUI& manager, const char* name) {
  toolkit::CControlUI* control = manager.FindControl(name);
  return control != nullptr
             ? static_cast<toolkit::CContainerUI*>(control->GetInterface("Container"))
             : nullptr;
}

// The page's lighting panel.
constexpr const char* kLightingPanelName = "LightControlItem";
// A mouse page's shooting pattern panel.
constexpr const char* kShootPanelName = "ShootControlItem";

// The panel starts on pattern 0, bullet 0, its files made complete from the defaults.
void BindShootPanel(devices::COrvaneMouseDevice& mouse, toolkit::CControlUI& page) {
  toolkit::CControlUI* item = page.FindSubControl(kShootPanelName);
  auto* panel =
      item != nullptr
          ? static_cast<panels::CShootControlUI*>(item->GetInterface(panels::kShootControlClass))
          : nullptr;
  if (panel == nullptr) return;
  panel->SetShootUserFolder(mouse.UserDataFolder());
  panel->SetShootDefaultFolder(mouse.DefaultDataFolder());
  panel->InitShootPanel();
  panel->SelectPattern(0);
  panel->SelectBullet(0);
  mouse.SetShootPanel(panel);
}

// The page's key assignment panel (keyboards and mice).
constexpr const char* kKeyAssignPanelName = "KeySetControlItem";
// The page's macro editor (keyboards and mice).
constexpr const char* kMacroPanelName = "MacroControlItem";

// The macro editor shows the macros of the device's data folder; the key assignment panel
// offers the same macros, in the same order.
void BindMacroPanel(devices::COrvaneUSBDevice& device, toolkit::CControlUI& page,
                    devices::KeyAssignPanelLink* keyAssignPanel) {
  toolkit::CControlUI* item = page.FindSubControl(kMacroPanelName);
  auto* panel =
      item != nullptr
          ? static_cast<panels::CMacroControlUI*>(item->GetInterface(panels::kMacroControlClass))
          : nullptr;
  if (panel == nullptr) return;
  panel->SetDataFolder(device.UserDataFolder());
  panel->LoadMacroList();
  if (keyAssignPanel != nullptr) keyAssignPanel->SetMacroNames(panel->GetMacroNames());
  if (auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(&device))
    keyboard->SetMacroPanel(panel);
  else if (auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device))
    mouse->SetMacroPanel(panel);
}

// The texts of the program's current language, as the skin's controls show them.
class ResourceLanguageTexts : public devices::LanguageTexts {
 public:
  std::string Text(const std::string& key) const override {
    return toolkit::CResourceManager::GetInstance().GetText(key);
  }
};

const ResourceLanguageTexts kLanguageTexts;

}  // namespace

// What was built for one device: its page as device logic sees it, and its selector entry.
struct DevicePages::Built {
  std::unique_ptr<ToolkitPage> page;
  std::unique_ptr<ToolkitPage> indicator;
  CDeviceOptionUI* entry = nullptr;
};

DevicePages::DevicePages(toolkit::CPaintManagerUI& manager,
                         toolkit::IDialogBuilderCallback* controls, DeviceSelection& selection,
                         devices::MainWindowDevices& devices, devices::UiThreadLink& uiThread,
                         std::string settingsName)
    : manager_(manager),
      controls_(controls),
      selection_(selection),
      devices_(devices),
      uiThread_(uiThread),
      settingsName_(std::move(settingsName)) {
  devices_.SetCurrentDeviceSource([this] { return selection_.CurrentDevice(); });
}

DevicePages::~DevicePages() { devices_.SetCurrentDeviceSource(nullptr); }

void DevicePages::ForgetDevices() {
  for (auto& [device, built] : built_) {
    if (built->entry != nullptr) built->entry->SetDevice(nullptr);
  }
  built_.clear();
  if (observer_ != nullptr) observer_->DevicesForgotten();
}

toolkit::CControlUI* DevicePages::Build(const std::string& layout, toolkit::CControlUI* parent) {
  toolkit::CDialogBuilder builder;
  builder.KeepInsideSkin();
  return builder.Create(layout, "", controls_, &manager_, parent);
}

bool DevicePages::BuildDevicePage(devices::COrvaneUSBDevice& device,
                                  const devices::DeviceFamilyEntry& family,
                                  const devices::InterfaceSlot& identity) {
  toolkit::CContainerUI* indicators = ContainerNamed(manager_, kPowerTabName);
  toolkit::CContainerUI* pages = ContainerNamed(manager_, kDeviceTabName);
  toolkit::CContainerUI* entries = ContainerNamed(manager_, kSelectorListName);
  if (indicators == nullptr || pages == nullptr || entries == nullptr) return false;

  // Each part is built on its own first, so a failure leaves the window as it was.
  toolkit::CControlUI* indicator = Build(kPowerIndicatorLayout, nullptr);
  toolkit::CControlUI* page = Build(std::string(family.identity.page.layout), nullptr);
  toolkit::CControlUI* entryControl = Build(kDeviceOptionLayout, nullptr);
  auto* entry = entryControl != nullptr
                    ? static_cast<CDeviceOptionUI*>(entryControl->GetInterface(kDeviceOptionClass))
                    : nullptr;
  if (indicator == nullptr || page == nullptr || entry == nullptr) {
    delete indicator;
    delete page;
    delete entryControl;
    return false;
  }

  auto built = std::make_unique<Built>();
  indicators->Add(indicator);
  built->indicator = std::make_unique<ToolkitPage>(indicator);
  devices_.AddPowerIndicator(built->indicator->Root());

  devices::ConfigureNewDevice(device, family.identity, identity, settingsName_, mainWindow_);
  pages->Add(page);
  // Every device of a family gets a page from the same layout: its choices (light direction,
  // polling rate, ...) must not clear those of another device's page.
  toolkit::ScopeOptionGroups(*page, "page" + std::to_string(++pagesBuilt_));
  built->page = std::make_unique<ToolkitPage>(page);
  device.SetPage(built->page->Root());
  device.SetLanguageTexts(&kLanguageTexts);
  device.SetUiThread(&uiThread_);
  device.SetFrameThreadEnabled(true);
  device.SetLanguageTexts(&languageTexts_);
  auto* powerIndicator =
      static_cast<CMpDevicePowerUI*>(indicator->GetInterface(kPowerIndicatorClass));
  if (powerIndicator != nullptr)
    powerIndicator->SetIndicatorFamily(devices::FamilyCode(family.identity.cableFamily), 0);
  device.SetPowerIndicator(built->indicator->Root(), powerIndicator);
  device.BindPageControls();
  // A headset's sound panels say which of their controls can work on this machine.
  ShowHeadsetAudioAvailability(device);
  BindDeviceButtons(device);
  // The lighting panel lays itself out for the family and is filled by the device.
  if (toolkit::CControlUI* item = page->FindSubControl(kLightingPanelName)) {
    if (auto* panel =
            static_cast<panels::CLightControlUI*>(item->GetInterface(panels::kLightControlClass))) {
      panel->SetLightKind(devices::FamilyCode(family.identity.cableFamily));
      device.SetLightingPanel(panel);
    }
  }

  // A mouse's shooting pattern panel edits the pattern files of the mouse's data folder.
  if (auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device))
    BindShootPanel(*mouse, *page);
  // The key assignment panel offers the functions of the family; assignments are named on the
  // page with the program's vocabulary and the keyboard picture with the user's layout.
  panels::CKeySetControlUI* keyAssignPanel = nullptr;
  if (toolkit::CControlUI* item = page->FindSubControl(kKeyAssignPanelName)) {
    if (auto* panel = static_cast<panels::CKeySetControlUI*>(
            item->GetInterface(panels::kKeySetControlClass))) {
      panel->SetDeviceKind(devices::FamilyCode(family.identity.cableFamily));
      device.SetKeyAssignPanel(panel);
      keyAssignPanel = panel;
    }
  }
  BindMacroPanel(device, *page, keyAssignPanel);
  device.SetKeyLabelSource(&devices::TheKeyVocabulary());
  device.SetKeyLegendSource(keyLegends_);

  // The profile panel shows the feature tabs of the family, lighting first, and the user's
  // profiles of the device's data folder; the device runs the selected one.
  if (toolkit::CControlUI* item = page->FindSubControl(kProfilePanelName)) {
    if (auto* panel = static_cast<panels::CDeviceProfileUI*>(
            item->GetInterface(panels::kDeviceProfileClass))) {
      panel->SetDeviceType(device.GetDeviceType());
      panel->SetFolders(device.UserDataFolder(), device.DefaultProfilePath());
      panel->LoadProfileList();
      panel->SelectTab(1);
      if (!panel->GetSelectedUUID().empty()) device.SetSettingsName(panel->GetSelectedUUID());
      device.SetProfilePanel(panel);
    }
  }

  entries->Add(entry);
  entry->SetVisible(false);
  // An entry added while the selector is locked for an edit stays locked with it.
  entry->SetEnabled(entries->IsEnabled());
  entry->SetEntryHost(this);
  ConfigureEntry(*entry, device, family.identity, pages->GetCount() - 1, *page);
  entry->SetPowerPage(indicators->GetItemIndex(indicator));
  built->entry = entry;
  built_[&device] = std::move(built);
  return true;
}

void DevicePages::ConfigureEntry(CDeviceOptionUI& entry, devices::COrvaneUSBDevice& device,
                                 const devices::FamilyIdentity& family, int pageIndex,
                                 toolkit::CControlUI& page) {
  const int kind = devices::FamilyCode(family.cableFamily);
  entry.ShowSynchroOption(false);
  entry.SetEntryGroup(kEntryGroupName);
  entry.BindPage(kDeviceTabName, pageIndex);
  entry.SetSubPage(std::string(family.entry.tabHeader), family.entry.subPageIndex);
  entry.SetDeviceKind(kind, family.entry.subKind);
  // The entry names its device in the interface language, by the icon set's language key.
  const DeviceIconSet* icons = FindDeviceIcons(kind, family.entry.subKind);
  entry.SetEntryName(icons != nullptr && *icons->tooltipKey != '\0'
                         ? std::string("%[") + icons->tooltipKey + "]"
                         : std::string(family.displayName));
  entry.SetDevice(&device);
  // The device's light preview is the picture its light buttons sit in.
  entry.SetLinkedView(page.FindSubControlByClass(panels::kSelectPanelClass));
}

CDeviceOptionUI* DevicePages::EntryOf(const devices::COrvaneUSBDevice& device) const {
  const auto found = built_.find(&device);
  return found != built_.end() ? found->second->entry : nullptr;
}

int DevicePages::VisibleEntryCount() const {
  int visible = 0;
  for (int i = 0; i < selection_.EntryCount(); ++i) {
    if (CDeviceOptionUI* entry = selection_.EntryAt(i);
        entry != nullptr && entry->IsEntryVisible()) {
      ++visible;
    }
  }
  return visible;
}

void DevicePages::ShowEntry(devices::COrvaneUSBDevice& device) {
  CDeviceOptionUI* entry = EntryOf(device);
  if (entry == nullptr) return;
  const bool noneVisible = VisibleEntryCount() == 0;
  selection_.SelectDeviceEntry(entry->EntryIndex(), true, noneVisible);
  if (observer_ != nullptr) observer_->EntryShown(device);
}

void DevicePages::HideEntry(devices::COrvaneUSBDevice& device) {
  CDeviceOptionUI* entry = EntryOf(device);
  if (entry == nullptr) return;
  const int index = entry->EntryIndex();
  const bool wasCurrent = entry->IsEntrySelected();
  selection_.SelectDeviceEntry(index, false, false);
  if (observer_ != nullptr) observer_->EntryHidden(device);
  if (!wasCurrent) return;
  // The next visible entry becomes current, wrapping round to the first.
  const int count = selection_.EntryCount();
  for (int step = 1; step < count; ++step) {
    const int other = (index + step) % count;
    CDeviceOptionUI* candidate = selection_.EntryAt(other);
    if (candidate != nullptr && candidate->IsEntryVisible()) {
      selection_.SelectDeviceEntry(other, true, true);
      return;
    }
  }
}

void DevicePages::RefreshNoDeviceState() {
  if (toolkit::CControlUI* notice = manager_.FindControl(kNoDeviceNoticeName)) {
    notice->SetVisible(VisibleEntryCount() == 0);
  }
}

void DevicePages::SendBackOnCable(devices::COrvaneUSBDevice& device) {
  if (CDeviceOptionUI* entry = EntryOf(device)) {
    SendMessage(devices::kWirelessStateMessage, static_cast<uint64_t>(entry->EntryIndex()), 1);
  }
}

void DevicePages::SendMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (message == devices::kWirelessStateMessage) {
    const int index = static_cast<int>(wParam);
    selection_.OnWirelessStateChanged(index, lParam != 0);
    // A device behind its receiver shows and hides with its link: whoever follows the entries
    // (the device API) is told as for a cable device.
    CDeviceOptionUI* entry = selection_.EntryAt(index);
    devices::COrvaneUSBDevice* device = entry != nullptr ? entry->GetDevice() : nullptr;
    if (observer_ != nullptr && device != nullptr) {
      if (entry->IsEntryVisible())
        observer_->EntryShown(*device);
      else
        observer_->EntryHidden(*device);
    }
  }
}

bool DevicePages::IsDeviceHovered(const devices::COrvaneUSBDevice& device) const {
  return device.IsHovered();
}

void DevicePages::DeviceInitialised(devices::COrvaneUSBDevice& device) {
  // The headset's card may have come or gone since the page was built.
  ShowHeadsetAudioAvailability(device);
  if (observer_ != nullptr) observer_->DevicesMayHaveChanged();
}

bool DevicePages::HasReadSettings(const devices::COrvaneUSBDevice& device) const {
  return device.IsPowerIndicatorShown() && !device.IsStatusReadSuppressed();
}

}  // namespace velmora::app
