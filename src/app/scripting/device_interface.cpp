// io.github.velmora.Q7Pro.Device: what a connected device is and reports.
#include <string>

#include "app/scripting/api_feature.h"
#include "devices/family_identities.h"
#include "devices/usb_device.h"

namespace velmora::app {
namespace {

platform::BusProperties DeviceProperties(devices::COrvaneUSBDevice& device) {
  const devices::FamilyIdentity* family =
      devices::FindFamilyIdentity(device.GetIdentity().entry.family);
  return {
      {"Family", std::string(DeviceFamilyName(device))},
      {"Name", std::string(family != nullptr ? family->displayName : "")},
      {"Connection", std::string(device.IsReceiverConnection() ? "receiver" : "cable")},
      // The families do not report these to the program yet.
      {"FirmwareVersion", std::string()},
      {"BatteryLevel", int32_t{-1}},
      {"Charging", false},
      {"ActiveProfile", device.GetProfileName()},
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
    case devices::DeviceKind::Unknown:
      break;
  }
  return "device";
}

extern const ApiFeature kDeviceFeature;
const ApiFeature kDeviceFeature = {.interface = "io.github.velmora.Q7Pro.Device",
                                   .onManager = false,
                                   .properties = &DeviceProperties,
                                   .call = nullptr};

}  // namespace velmora::app
