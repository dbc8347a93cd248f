// io.github.velmora.Q7Pro.Device: what a connected device is and reports.
#include <cstdio>
#include <string>

#include "app/profile/profile_handlers.h"
#include "app/scripting/api_feature.h"
#include "devices/family_identities.h"
#include "devices/usb_device.h"
#include "transport/device_channel.h"
#include "transport/hid_device.h"

namespace velmora::app {
namespace {

// The firmware version as the interface in use announces it ("V0102"), as the update window
// shows a device's current version; empty when the interface gives none.
std::string FirmwareVersionText(devices::COrvaneUSBDevice& device) {
  // The version is taken from the HID connection in use: the receiver when the device is linked
  // through one, otherwise the cable.
  transport::CDeviceChannel& channel = device.Channel();
  const transport::CHidDevice& hid =
      device.IsReceiverConnection() ? channel.Receiver() : channel.Wired();
  const uint16_t version = hid.Attributes().versionNumber;
  // A version of 0 is treated as none reported, and the property becomes an empty string.
  if (version == 0) return {};
  char text[8];
  // Four lowercase hex digits with leading zeros: 0x0102 gives "V0102". "V", four digits and the
  // terminator fit the 8 bytes.
  std::snprintf(text, sizeof text, "V%04x", static_cast<unsigned>(version));
  return text;
}

platform::BusProperties DeviceProperties(devices::COrvaneUSBDevice& device) {
  // For a family without an identity, Name is an empty string.
  const devices::FamilyIdentity* family =
      devices::FindFamilyIdentity(device.GetIdentity().entry.family);
  const devices::COrvaneUSBDevice::BatteryReport battery = device.GetBatteryReport();
  // Each value is read fresh on every call. BatteryLevel goes out as a signed 32-bit number and
  // Charging as a boolean.
  return {
      {"Family", std::string(DeviceFamilyName(device))},
      {"Name", std::string(family != nullptr ? family->displayName : "")},
      {"Connection", std::string(device.IsReceiverConnection() ? "receiver" : "cable")},
      {"FirmwareVersion", FirmwareVersionText(device)},
      {"BatteryLevel", int32_t{battery.level}},
      {"Charging", battery.charging},
      {"ActiveProfile", ActiveProfileName(device)},
  };
}

}  // namespace

std::string_view DeviceFamilyName(const devices::COrvaneUSBDevice& device) {
  switch (device.GetDeviceKind()) {
    case devices::DeviceKind::Keyboard:
      return "keyboard";
    case devices::DeviceKind::Mouse:
      return "mouse";
    case devices::DeviceKind::MousePad:
      return "pad";
    case devices::DeviceKind::Headset:
      return "headset";
    // Unknown breaks out to the fallback name "device" below.
    case devices::DeviceKind::Unknown:
      break;
  }
  return "device";
}

extern const ApiFeature kDeviceFeature;
// This interface has only properties and no methods. With appliesTo left null, every device gets
// it.
const ApiFeature kDeviceFeature = {.interface = "io.github.velmora.Q7Pro.Device",
                                   .onManager = false,
                                   .properties = &DeviceProperties,
                                   .managerProperties = nullptr,
                                   .call = nullptr};

}  // namespace velmora::app
