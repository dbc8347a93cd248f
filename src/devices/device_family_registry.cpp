/*
 * Ties each family identity to factory functions that make its device object and its profile
 * document, and looks families up by code. FindDeviceFamily resolves the code to an identity
 * first. It then matches table entries by that identity's address, so each entry must refer to the
 * very identity object FindFamilyIdentity returns.
 */
#include "devices/device_family_registry.h"

#include <array>
#include <string>

#include "devices/headset/headset_device.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "devices/mousepad/mousepad_device.h"
#include "profiles/hd7720_profiledata.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/mouse_profiledata.h"

namespace velmora::devices {
namespace {

// Each instantiation is an ordinary function, so its address fits the plain function-pointer
// factory types.
template <typename Device>
std::unique_ptr<COrvaneUSBDevice> MakeDevice() {
  return std::make_unique<Device>();
}

template <typename Profile>
std::unique_ptr<profiles::CBasicProfiledata> MakeProfile() {
  return std::make_unique<Profile>();
}

// The array's size follows kFamilyIdentities. Because each entry's identity is a reference, having
// more or fewer rows than identities does not compile.
const std::array<DeviceFamilyEntry, kFamilyIdentities.size()> kFamilies = {{
    {kKeyboardIdentity, MakeDevice<COrvaneKeyboardDevice>,
     MakeProfile<profiles::CKeyboardProfiledata>},
    {kMouseIdentity, MakeDevice<COrvaneMouseDevice>, MakeProfile<profiles::CMouseProfiledata>},
    {kMousePadIdentity, MakeDevice<COrvaneMousePadDevice>,
     MakeProfile<profiles::CBasicProfiledata>},
    {kHeadsetIdentity, MakeDevice<COrvaneHD7720Device>, MakeProfile<profiles::CHd7720Profiledata>},
}};

}  // namespace

std::span<const DeviceFamilyEntry> DeviceFamilies() { return kFamilies; }

const DeviceFamilyEntry* FindDeviceFamily(Family family) {
  const FamilyIdentity* identity = FindFamilyIdentity(family);
  for (const DeviceFamilyEntry& entry : kFamilies) {
    // An unknown code gives a null identity, which matches no entry's address, so the result is
    // nullptr.
    if (&entry.identity == identity) return &entry;
  }
  return nullptr;
}

std::string FamilyDisplayName(Family family) {
  const FamilyIdentity* identity = FindFamilyIdentity(family);
  if (identity == nullptr) return "unknown family";
  std::string name(identity->displayName);
  // A receiver code such as KeyboardReceiver gets the suffix; the cable code gets the plain name.
  if (identity->receiverFamily == family) name += " through receiver";
  return name;
}

}  // namespace velmora::devices
