// What a device does when the user's profile changes under it: it takes the profile document
// of the new profile, shows it on its page and sends it to the device, with the macros its
// keys play.
#pragma once

#include <string>

namespace velmora::devices {

class COrvaneUSBDevice;

// The device runs the profile whose document is "<uuid>.Json" in its data folder: it reads the
// document again, forgets key assignments to macros that no longer exist, shows the profile,
// writes its parameter record, uploads the macros its keys use, sends a keyboard's custom
// colours and writes the key assignments. Returns the macro upload's result (0 done or nothing
// to do, -1 the image could not be made, n > 0 that many actions too many for the memory; the
// key assignments are then not written).
[[nodiscard]] int SwitchDeviceProfile(COrvaneUSBDevice& device, const std::string& uuid);

// The device applies its current profile document again after it was reset: reload, show,
// parameter record, then the macros and key assignments as a switch does. Same result.
[[nodiscard]] int ReapplyDeviceProfile(COrvaneUSBDevice& device);

}  // namespace velmora::devices
