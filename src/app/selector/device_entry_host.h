// What a device selector entry asks of the main window it sits in.
#pragma once

#include <cstdint>

#include "devices/discovery/device_messages.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// Main window message 3331: the wireless link of the device of selector entry wParam went
// down (lParam 0) or came back (lParam 1).
using devices::kWirelessStateMessage;

// The main window as the selector entries address it. Called on the UI thread.
class DeviceEntryHost {
 public:
  virtual ~DeviceEntryHost() = default;
  // Handles a main window message before returning (a send, not a post).
  virtual void SendMessage(uint32_t message, uint64_t wParam, int64_t lParam) = 0;
  // The mouse-hover flag the main window hands its devices: while it is set the selected
  // entry's frame timer redraws the device's light preview.
  [[nodiscard]] virtual bool IsDeviceHovered(const devices::COrvaneUSBDevice& device) const = 0;
  // Whether the device has read its settings from the hardware; power status reads start and
  // repeat only then.
  [[nodiscard]] virtual bool HasReadSettings(const devices::COrvaneUSBDevice& device) const = 0;
  // The device has just read its power status (battery notifications follow it).
  virtual void PowerStatusRead(devices::COrvaneUSBDevice&) {}
  // The entry's device has read its settings and profile and shows them: what it reports may
  // have changed.
  virtual void DeviceInitialised(devices::COrvaneUSBDevice& /*device*/) {}
};

}  // namespace velmora::app
