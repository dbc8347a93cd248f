// The family registry: every family's settings document, profile class and device object.

#include "devices/device_family_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "devices/keyboard/keyboard_device.h"
#include "devices/supported_interfaces.h"
#include "platform/source_tree.h"
#include "profiles/hd7720_profiledata.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/mouse_profiledata.h"

namespace velmora::devices {
namespace {

// The trailing slash lets a document name be appended straight onto the folder.
std::string SourceDefaultData() { return velmora::platform::SourceTreeDir() + "/DefaultData/"; }

// The expected facts for one family: display name, selector row, and the dynamic type of the
// profile object its factory makes.
struct FamilyCase {
  Family family;
  const char* displayName;
  int selectorRow;
  const std::type_info& profileClass;
};

// The mouse pad's factory makes the base profile class itself; family code 4 is absent from this
// table and is used as the unknown code below.
const FamilyCase kFamilyCases[] = {
    {Family::Keyboard, "keyboard", 1, typeid(profiles::CKeyboardProfiledata)},
    {Family::KeyboardReceiver, "keyboard through receiver", 1,
     typeid(profiles::CKeyboardProfiledata)},
    {Family::Mouse, "mouse", 0, typeid(profiles::CMouseProfiledata)},
    {Family::MouseReceiver, "mouse through receiver", 0, typeid(profiles::CMouseProfiledata)},
    {Family::MousePad, "mouse pad", 2, typeid(profiles::CBasicProfiledata)},
    {Family::Headset, "headset", 3, typeid(profiles::CHd7720Profiledata)},
};

TEST(DeviceFamilyRegistry, EveryFamilyCodeFindsItsNamesProfileClassAndSettingsDocument) {
  for (const FamilyCase& c : kFamilyCases) {
    SCOPED_TRACE(c.displayName);
    const DeviceFamilyEntry* entry = FindDeviceFamily(c.family);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FamilyDisplayName(c.family), c.displayName);
    EXPECT_EQ(entry->identity.selectorRow, c.selectorRow);
    ASSERT_NE(entry->makeProfile, nullptr);
    // The profile is taken through a base-class reference so typeid reports the dynamic type the
    // factory actually made.
    const auto profile = entry->makeProfile();
    const profiles::CBasicProfiledata& made = *profile;
    EXPECT_EQ(typeid(made), c.profileClass);
    // The device finds its settings document as <folder name>.Json in DefaultData/.
    EXPECT_EQ(std::string(entry->identity.defaultDocument),
              std::string(entry->identity.folderName) + ".Json");
    // The document must exist in the source tree and must read through the made profile into a
    // non-null entry.
    const std::string document = SourceDefaultData() + std::string(entry->identity.defaultDocument);
    ASSERT_TRUE(std::filesystem::is_regular_file(document)) << document;
    EXPECT_FALSE(profile->ReadEntry(document).isNull()) << document;
  }
  // An unknown family code gives no entry, and its display name falls back to "unknown family".
  EXPECT_EQ(FindDeviceFamily(static_cast<Family>(4)), nullptr);
  EXPECT_EQ(FamilyDisplayName(static_cast<Family>(4)), "unknown family");
}

// Walking the families in order, each with its interfaces in order, must reproduce
// SupportedInterfaces() row by row with none left over, and every interface's family code must
// find this same entry.
TEST(DeviceFamilyRegistry, FamiliesAreInSlotOrderAndOwnTheirInterfaceRows) {
  size_t row = 0;
  for (const DeviceFamilyEntry& entry : DeviceFamilies()) {
    for (const DeviceInterfaceEntry& own : entry.identity.interfaces) {
      // Asserting before indexing stops the walk if the families list more interfaces than the
      // supported table holds.
      ASSERT_LT(row, kSupportedInterfaceCount);
      EXPECT_TRUE(SameDeviceInterface(own, SupportedInterfaces()[row])) << "row " << row;
      EXPECT_EQ(FindDeviceFamily(own.family), &entry) << "row " << row;
      ++row;
    }
  }
  EXPECT_EQ(row, kSupportedInterfaceCount);
}

// The keyboard's device factory must make a COrvaneKeyboardDevice whose type code, folder name and
// family index all match the registry entry's identity.
TEST(DeviceFamilyRegistry, TheKeyboardFactoryMakesAKeyboardOfItsIdentity) {
  const DeviceFamilyEntry* entry = FindDeviceFamily(Family::Keyboard);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->makeDevice, nullptr);
  const auto device = entry->makeDevice();
  ASSERT_NE(dynamic_cast<COrvaneKeyboardDevice*>(device.get()), nullptr);
  EXPECT_EQ(device->GetDeviceType(), FamilyCode(Family::Keyboard));
  EXPECT_EQ(device->GetDeviceFolderName(), entry->identity.folderName);
  EXPECT_EQ(device->GetFamilyIndex(), entry->identity.familyIndex);
}

}  // namespace
}  // namespace velmora::devices
