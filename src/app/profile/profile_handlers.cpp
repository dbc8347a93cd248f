/*
 * Carries out the profile panel's actions on a device through the CDeviceProfileUI found by
 * ProfilePanelOf. Outcomes are reported through Tell and Ask, which prefer the injected notice_
 * and confirm_ callbacks over the main window's message boxes. File choice goes through
 * chooseFile_ and gives an empty path when none is set. A switch selects the profile in the panel,
 * switches the device by the profile's UUID and then notifies every switch listener. Reset and
 * switch report the macro upload result through TellUploadResult.
 */
#include "app/profile/profile_handlers.h"

#include <tuple>

#include "app/dispatch/main_window_actions.h"
#include "app/formatted_text.h"
#include "app/language_keys.h"
#include "devices/profile_switch.h"
#include "devices/usb_device.h"
#include "panels/profile/device_profile_ui.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

toolkit::FileDialogOptions ProfileDialog(std::string_view titleKey, const std::string& name) {
  toolkit::FileDialogOptions options;
  // The dialog title comes from the language key; the filter is always kProfileDialogFilter.
  options.title = toolkit::CResourceManager::GetInstance().GetText(std::string(titleKey));
  options.filter = kProfileDialogFilter;
  options.initialName = name;
  return options;
}

bool Failed(const profiles::ProfileOutcome& outcome) {
  // Only NotWritten counts as a failure to report; every other outcome stays silent.
  return outcome.change == profiles::ProfileChange::NotWritten;
}

}  // namespace

panels::CDeviceProfileUI* ProfilePanelOf(devices::COrvaneUSBDevice& device) {
  // dynamic_cast yields null when the device's panel is missing or is of another type.
  return dynamic_cast<panels::CDeviceProfileUI*>(device.GetProfilePanel());
}

std::string ActiveProfileName(devices::COrvaneUSBDevice& device) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  if (panel != nullptr && panel->Store() != nullptr) {
    for (const profiles::ProfileEntry& entry : panel->Store()->Load().entries) {
      // The device's settings name is compared with each entry's uuid; the matching entry supplies
      // the display name.
      if (entry.uuid == device.GetSettingsName()) return entry.name;
    }
  }
  return device.GetSettingsName();
}

std::string ProfileHandlers::ChooseFile(bool save,
                                        const toolkit::FileDialogOptions& options) const {
  // Without a chooser, every caller reads the empty path as a cancelled dialog.
  return chooseFile_ ? chooseFile_(save, options) : std::string();
}

void ProfileHandlers::Tell(std::string_view textKey) const {
  // An empty key, such as an import outcome with no text, shows nothing.
  if (textKey.empty()) return;
  if (notice_) {
    notice_(textKey);
    return;
  }
  // A notice has nothing to confirm.
  if (window_ != nullptr)
    std::ignore = window_->ShowMessageBox(std::string(textKey), MessageBoxButtons::Notice);
}

bool ProfileHandlers::Ask(std::string_view textKey) const {
  if (confirm_) return confirm_(textKey);
  // Without a confirmer or a window the answer is no, so actions that need confirmation, such as
  // reset, do nothing.
  return window_ != nullptr &&
         window_->ShowMessageBox(std::string(textKey), MessageBoxButtons::Question) ==
             kMessageBoxConfirmed;
}

void ProfileHandlers::TellUploadResult(int result) const {
  // A result of -1 is a macro write failure. A positive result is the count shown in the
  // memory-full text, and it is shown only through the window, never through notice_. Zero and
  // other negative values are silent.
  if (result == -1) Tell(kMessageMacroWriteFailed);
  if (result > 0 && window_ != nullptr) {
    const std::string format =
        toolkit::CResourceManager::GetInstance().GetText(std::string(kMessageMacroMemoryFull));
    std::ignore =
        window_->ShowMessageText(FormatOneInteger(format, result), MessageBoxButtons::Notice);
  }
}

void ProfileHandlers::NewProfile(devices::COrvaneUSBDevice& device) {
  // A full list takes no more profiles; the button does nothing then.
  if (panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
      panel && Failed(panel->AddProfile()))
    Tell(kProfileNotWritten);
}

void ProfileHandlers::DeleteProfile(devices::COrvaneUSBDevice& device) {
  if (panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
      panel && Failed(panel->DeleteProfile()))
    Tell(kProfileNotWritten);
}

void ProfileHandlers::CopyProfile(devices::COrvaneUSBDevice& device) {
  if (panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
      panel && Failed(panel->CopyProfile()))
    Tell(kProfileNotWritten);
}

void ProfileHandlers::SaveEditedName(devices::COrvaneUSBDevice& device) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  if (panel == nullptr) return;
  const std::string text = panel->GetNameText();
  // An empty name box is ignored rather than passed to RenameProfile.
  if (text.empty()) return;
  // RenameProfile returns an int that is read as a RenameResult; only a successful rename stays
  // silent.
  switch (static_cast<profiles::RenameResult>(panel->RenameProfile(text))) {
    case profiles::RenameResult::Blank:
      Tell(kMessageNameBlank);
      break;
    case profiles::RenameResult::Taken:
      Tell(kMessageNameTaken);
      break;
    case profiles::RenameResult::NotWritten:
      Tell(kProfileNotWritten);
      break;
    case profiles::RenameResult::Renamed:
      break;
  }
}

void ProfileHandlers::ImportProfile(devices::COrvaneUSBDevice& device) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  // Import needs a selected profile, and an empty path means the dialog was cancelled.
  if (panel == nullptr || panel->GetSelectedIndex() < 0) return;
  const std::string path = ChooseFile(false, ProfileDialog(kProfileImportTitle, ""));
  if (path.empty()) return;
  Tell(profiles::ProfileImportTextKey(panel->ImportProfile(path)));
}

void ProfileHandlers::ExportProfile(devices::COrvaneUSBDevice& device) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  if (panel == nullptr || panel->GetSelectedIndex() < 0) return;
  const std::string path =
      ChooseFile(true, ProfileDialog(kProfileExportTitle, panel->GetNameText() + ".json"));
  if (path.empty()) return;
  if (!panel->ExportProfile(path)) Tell(kProfileExportFailed);
}

void ProfileHandlers::ResetProfile(devices::COrvaneUSBDevice& device) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  // The question is asked only once a panel and a selection exist.
  if (panel == nullptr || panel->GetSelectedIndex() < 0 || !Ask(kMessageRestoreDefaults)) return;
  int upload = 0;
  if (ResetAndApply(device, panel->GetSelectedIndex(), upload) ==
      profiles::ProfileChange::NotWritten) {
    Tell(kProfileNotWritten);
    return;
  }
  // The upload result is reported only when the reset did not end in NotWritten.
  TellUploadResult(upload);
}

profiles::ProfileChange ProfileHandlers::ResetAndApply(devices::COrvaneUSBDevice& device, int index,
                                                       int& upload) {
  upload = 0;
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  if (panel == nullptr) return profiles::ProfileChange::NotDone;
  const profiles::ProfileChange change = panel->ResetProfileAt(index);
  // Only a completed reset of the profile the device runs is applied again, matched by comparing
  // its UUID with the settings name; otherwise upload stays 0.
  if (change == profiles::ProfileChange::Done &&
      panel->GetUUIDAt(index) == device.GetSettingsName())
    upload = devices::ReapplyDeviceProfile(device);
  return change;
}

void ProfileHandlers::ToggleFolded(devices::COrvaneUSBDevice& device) {
  if (panels::CDeviceProfileUI* panel = ProfilePanelOf(device))
    panel->ShowMenu(!panel->IsMenuShown());
}

void ProfileHandlers::ShowPageNumber(devices::COrvaneUSBDevice& device, int page) {
  if (panels::CDeviceProfileUI* panel = ProfilePanelOf(device)) panel->SelectTab(page);
}

int ProfileHandlers::Switch(devices::COrvaneUSBDevice& device, panels::CDeviceProfileUI& panel,
                            int index) {
  // The panel selects the profile first, so GetSelectedUUID and GetNameText below refer to the new
  // profile.
  panel.SelectProfile(index, false);
  const int upload = devices::SwitchDeviceProfile(device, panel.GetSelectedUUID());
  const std::string name = panel.GetNameText();
  // Listeners run after the device switch, and each receives the panel's name text.
  for (const SwitchListener& listener : listeners_) listener(device, name);
  return upload;
}

void ProfileHandlers::SwitchChosenProfiles() {
  std::vector<devices::COrvaneUSBDevice*> devices;
  if (devices_) {
    devices = devices_();
  } else if (window_ != nullptr && window_->GetCurrentDevice() != nullptr) {
    devices.push_back(window_->GetCurrentDevice());
  }
  for (devices::COrvaneUSBDevice* device : devices) {
    panels::CDeviceProfileUI* panel = device != nullptr ? ProfilePanelOf(*device) : nullptr;
    if (panel == nullptr) continue;
    const int index = panel->GetSelectedIndex();
    const std::string uuid = panel->GetUUIDAt(index);
    // Devices whose chosen profile has no UUID or is already running are skipped, so repeated
    // timer ticks do nothing.
    if (!uuid.empty() && uuid != device->GetSettingsName())
      TellUploadResult(Switch(*device, *panel, index));
  }
}

std::optional<int> ProfileHandlers::SwitchTo(devices::COrvaneUSBDevice& device, int index) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  // Unlike SwitchChosenProfiles, this tells the user no upload result; an empty UUID at index
  // means there is no such profile.
  if (panel == nullptr || panel->GetUUIDAt(index).empty()) return std::nullopt;
  return Switch(device, *panel, index);
}

}  // namespace velmora::app
