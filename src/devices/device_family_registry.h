#pragma once

// The device family registry: for each family its identity (interface rows, names, settings
// document, selector row) with the classes that serve it, its device object and its profile
// document. Adding a family is its identity in family_identities.h and one line here.
#include <memory>
#include <span>

#include "devices/family_identities.h"
#include "profiles/basic_profiledata.h"

namespace velmora::devices {

class COrvaneUSBDevice;

using DeviceFactory = std::unique_ptr<COrvaneUSBDevice> (*)();
using ProfileFactory = std::unique_ptr<profiles::CBasicProfiledata> (*)();

struct DeviceFamilyEntry {
  const FamilyIdentity& identity;
  DeviceFactory makeDevice;    // nullptr while the family has no device class
  ProfileFactory makeProfile;  // the profile document class of the family
};

// Every family, in the order of kFamilyIdentities (slot order).
std::span<const DeviceFamilyEntry> DeviceFamilies();

// The family whose cable or receiver code is family; nullptr for none.
const DeviceFamilyEntry* FindDeviceFamily(Family family);

// "keyboard", or "keyboard through receiver" for the receiver code; "unknown family" for a
// code of no family.
std::string FamilyDisplayName(Family family);

}  // namespace velmora::devices
