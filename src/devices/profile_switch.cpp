#include "devices/profile_switch.h"

#include <tuple>

#include "devices/keyboard/keyboard_device.h"
#include "devices/usb_device.h"

namespace velmora::devices {
namespace {

// Changes made from the program are written as profile slot 0 with value 0.
constexpr int kParameterSlot = 0;
constexpr int kParameterValue = 0;

// The macros the profile's keys play, a keyboard's custom colours and the key assignments.
int SendKeysAndMacros(COrvaneUSBDevice& device) {
  const int upload = device.UploadMacros(device.ListMacroKeys());
  if (auto* keyboard = dynamic_cast<COrvaneKeyboardDevice*>(&device)) {
    // A keyboard out of reach gets its colours with the next write.
    std::ignore = keyboard->WriteCustomColourTable();
  }
  // Keys that would play macros the memory could not take are not pointed at them.
  if (upload > 0) return upload;
  // A device out of reach gets its key map when it is next initialised.
  std::ignore = device.WriteProfileKeyAssignments(0);
  return upload;
}

}  // namespace

int SwitchDeviceProfile(COrvaneUSBDevice& device, const std::string& uuid) {
  device.SetSettingsName(uuid);
  std::ignore = device.ReloadProfile();  // a family without a document has nothing to reload
  device.PruneMacroAssignments();
  device.ShowProfile();
  // A device out of reach keeps the profile in its document and gets it with the next write.
  std::ignore = device.WriteParameterRecord(kParameterSlot, kParameterValue);
  return SendKeysAndMacros(device);
}

int ReapplyDeviceProfile(COrvaneUSBDevice& device) {
  std::ignore = device.ReloadProfile();
  device.ShowProfile();
  std::ignore = device.WriteParameterRecord(kParameterSlot, kParameterValue);
  return SendKeysAndMacros(device);
}

}  // namespace velmora::devices
