// ProfileHandlers: what the profile panel's buttons do on a device page (new, delete, copy,
// rename, import, export, reset, the tools button), and the switch of profile that follows a
// choice in "device_profile_combo" (timer 1055). Import and export go through the desktop's
// file dialogs (the toolkit host's, which use the desktop portal where one runs); a refused
// file or a change that could not be saved is told in a message box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch/profile_routes.h"
#include "profiles/profile_store.h"
#include "toolkit/core/host.h"

namespace velmora::panels {
class CDeviceProfileUI;
}

namespace velmora::app {

class MainWindowActions;

// The profile panel of a device's page; null before the page is built.
panels::CDeviceProfileUI* ProfilePanelOf(devices::COrvaneUSBDevice& device);

// The name of the profile the device runs, as its panel lists it; the document's name when
// the list has no such profile.
std::string ActiveProfileName(devices::COrvaneUSBDevice& device);

// The filter of the profile file dialogs.
inline constexpr const char* kProfileDialogFilter = "Profile Files(*.json)|*.json;";

class ProfileHandlers : public ProfileRoutes {
 public:
  using FileChooser =
      std::function<std::string(bool save, const toolkit::FileDialogOptions& options)>;
  using DeviceList = std::function<std::vector<devices::COrvaneUSBDevice*>()>;
  // Told after a device switched to another profile, by whatever road: the device and the
  // profile's name.
  using SwitchListener =
      std::function<void(devices::COrvaneUSBDevice& device, const std::string& name)>;

  // Tells the user the text of a language key; without one, the window's message box does.
  using Notice = std::function<void(std::string_view textKey)>;

  void SetWindow(MainWindowActions* window) { window_ = window; }
  void SetNotice(Notice notice) { notice_ = std::move(notice); }
  // Asks the user the question of a language key, true when confirmed; without one, the
  // window's message box asks.
  using Confirm = std::function<bool(std::string_view textKey)>;
  void SetConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetDeviceList(DeviceList devices) { devices_ = std::move(devices); }
  void AddSwitchListener(SwitchListener listener) { listeners_.push_back(std::move(listener)); }

  void NewProfile(devices::COrvaneUSBDevice& device) override;
  void DeleteProfile(devices::COrvaneUSBDevice& device) override;
  void ExportProfile(devices::COrvaneUSBDevice& device) override;
  void ImportProfile(devices::COrvaneUSBDevice& device) override;
  void CopyProfile(devices::COrvaneUSBDevice& device) override;
  void ResetProfile(devices::COrvaneUSBDevice& device) override;
  void SaveEditedName(devices::COrvaneUSBDevice& device) override;
  void ToggleFolded(devices::COrvaneUSBDevice& device) override;
  void ShowPageNumber(devices::COrvaneUSBDevice& device, int page) override;

  // Timer 1055: every device whose panel now shows another profile than the device runs
  // (chosen in the drop-down, left by a delete, or switched on the device itself) switches to
  // it. Without a device list, the current device alone.
  void SwitchChosenProfiles();
  // Switches device to profile index of its panel at once (the device API's road) and tells
  // the switch listeners; nothing is shown to the user. nullopt when the device has no panel
  // or no such profile, else the macro upload's result (see SwitchDeviceProfile).
  std::optional<int> SwitchTo(devices::COrvaneUSBDevice& device, int index);
  // Resets profile index of the device's panel; the device applies it again when it runs it.
  // The upload's result is in upload (0 when the device did not apply it).
  profiles::ProfileChange ResetAndApply(devices::COrvaneUSBDevice& device, int index, int& upload);

 private:
  int Switch(devices::COrvaneUSBDevice& device, panels::CDeviceProfileUI& panel, int index);
  void TellUploadResult(int result) const;
  void Tell(std::string_view textKey) const;
  bool Ask(std::string_view textKey) const;
  std::string ChooseFile(bool save, const toolkit::FileDialogOptions& options) const;

  MainWindowActions* window_ = nullptr;
  FileChooser chooseFile_;
  Notice notice_;
  Confirm confirm_;
  DeviceList devices_;
  std::vector<SwitchListener> listeners_;
};

}  // namespace velmora::app
