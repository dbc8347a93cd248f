// What the main window's dispatch hands to the profile panel's handlers.
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// Handlers of the current device's profile panel.
class ProfileRoutes {
 public:
  virtual ~ProfileRoutes() = default;

  virtual void NewProfile(devices::COrvaneUSBDevice& device) = 0;
  virtual void DeleteProfile(devices::COrvaneUSBDevice& device) = 0;
  virtual void ExportProfile(devices::COrvaneUSBDevice& device) = 0;
  virtual void ImportProfile(devices::COrvaneUSBDevice& device) = 0;
  virtual void CopyProfile(devices::COrvaneUSBDevice& device) = 0;
  virtual void ResetProfile(devices::COrvaneUSBDevice& device) = 0;
  virtual void SaveEditedName(devices::COrvaneUSBDevice& device) = 0;
  // "profile_fun_spread_btn": fold or unfold the panel.
  virtual void ToggleFolded(devices::COrvaneUSBDevice& device) = 0;
  // The device page now shows page (1 lighting ... 8 virtual surround).
  virtual void ShowPageNumber(devices::COrvaneUSBDevice& device, int page) = 0;
};

}  // namespace velmora::app
