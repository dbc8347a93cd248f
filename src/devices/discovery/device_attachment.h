// What the main window does, on its own thread, when the grab thread reports that a slot's
// interface appeared or vanished: find or create the device, attach it, switch it between
// cable and receiver, detach it.
#pragma once

#include <cstddef>
#include <string>

#include "devices/device_family_registry.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"

namespace velmora::devices {

// The UI side of discovery: the page, power indicator and selector entry of each device.
class DevicePageHost {
 public:
  virtual ~DevicePageHost() = default;
  // Builds the new device's power indicator, page and (hidden) selector entry from the skin
  // and puts them in place; configures the device with ConfigureNewDevice, its page, power
  // indicator and selector entry, then binds its page (BindPageControls). False when a layout
  // cannot be built: the device is then dropped.
  [[nodiscard]] virtual bool BuildDevicePage(COrvaneUSBDevice& device,
                                             const DeviceFamilyEntry& family,
                                             const InterfaceSlot& identity) = 0;
  // Shows the device's selector entry; it becomes the current device when no other entry was
  // visible.
  virtual void ShowEntry(COrvaneUSBDevice& device) = 0;
  // Hides the device's selector entry; when it was the current device the next visible entry
  // becomes current, and with no entry visible the "No_device_Link" state shows.
  virtual void HideEntry(COrvaneUSBDevice& device) = 0;
  // Refreshes the state that shows while no device is attached.
  virtual void RefreshNoDeviceState() = 0;
  // Main window message 3331 with the device's entry index and 1: back on its cable.
  virtual void SendBackOnCable(COrvaneUSBDevice& device) = 0;
};

// Configuration of a new device from its family's rows (device page and selector tables):
// layout path, the main window it posts its messages to, key and LED counts, device page row,
// power indicator flag, the settings document name, device folder, identity, family index and
// light configuration name.
void ConfigureNewDevice(COrvaneUSBDevice& device, const FamilyIdentity& family,
                        const InterfaceSlot& identity, const std::string& settingsName,
                        MainWindowLink* mainWindow);

// The handlers of messages 3090 and 3091. UI thread only.
class DeviceAttachment {
 public:
  static constexpr int kConnectionTimer = 1001;
  static constexpr uint32_t kConnectionDelayMs = 500;
  static constexpr uint32_t kReceiverConnectionDelayMs = 2000;
  static constexpr int kLinkQueryTries = 26;
  static constexpr uint32_t kLinkQueryPauseMs = 50;

  DeviceAttachment(MainWindowDevices& devices, DevicePageHost& host, std::string settingsName)
      : devices_(devices), host_(host), settingsName_(std::move(settingsName)) {}

  // Main window start-up: the keyboard and mouse pages exist before any device is seen, and
  // the no-device state shows.
  void CreateInitialDevices();
  // Message 3090: slot's interface appeared and was claimed.
  void OnInterfaceAppeared(size_t slot);
  // Message 3091: slot's interface vanished. Indexes outside the list are ignored.
  void OnInterfaceVanished(size_t slot);

  // The identity row of the device a slot belongs to: the cable command row of its product.
  static DeviceInterfaceEntry IdentityOf(const DeviceInterfaceEntry& slotEntry);

 private:
  COrvaneUSBDevice* FindOrCreate(const DeviceInterfaceEntry& home);
  COrvaneUSBDevice* Create(const DeviceInterfaceEntry& home);
  void AttachCommand(size_t slot, const InterfaceSlot& entry);
  void DetachCommand(size_t slot, const InterfaceSlot& entry);
  // Closes both command interfaces of the device, leaves its channel not open and hides its
  // selector entry.
  void DetachDevice(COrvaneUSBDevice& device);
  // True when the partner slot is present with a path and names slot back as its partner.
  bool PartnerHolds(size_t slot) const;
  // Moves device to its cable (toCable) or its receiver on path. When that interface does not
  // open, the device is detached.
  void SwitchConnection(COrvaneUSBDevice& device, const std::string& path, bool toCable);
  void QueryLinkAndStatus(COrvaneUSBDevice& device);
  static void StartConnectionTimer(COrvaneUSBDevice& device, uint32_t delayMs);

  MainWindowDevices& devices_;
  DevicePageHost& host_;
  std::string settingsName_;
};

}  // namespace velmora::devices
