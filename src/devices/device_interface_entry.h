#pragma once

// The identity of one supported HID interface: family codes, interface kinds and the fixed row
// that discovery matches an interface against.
#include <cstdint>

namespace velmora::devices {

// Family codes of the supported products; the numbers are the device types the pages and the
// window messages carry.
enum class Family : uint16_t {
  Keyboard = 1,
  Mouse = 2,
  MousePad = 3,
  MouseReceiver = 6,
  Headset = 7,
  KeyboardReceiver = 9,
};

// What an interface carries: the command collection or the notification collection.
enum class InterfaceKind : uint16_t {
  Command = 0,
  Notification = 255,
};

// One supported HID interface. A product that exists both on its cable and through a receiver
// names the other form's product id as its partner; the partner row is the one of that product
// with the same kind.
struct DeviceInterfaceEntry {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t interfaceNumber = 0;   // from "&mi_" in the path
  uint16_t collectionNumber = 0;  // from "&col" in the path, 0 without
  Family family{};
  InterfaceKind kind = InterfaceKind::Command;
  uint16_t usagePage = 0;  // top-level usage page of the collection
  uint16_t usage = 0;      // top-level usage of the collection
  bool hasPartner = false;
  uint16_t partnerProduct = 0;
};

// Same device interface: every identifying field equal (the partner is ignored).
constexpr bool SameDeviceInterface(const DeviceInterfaceEntry& a, const DeviceInterfaceEntry& b) {
  return a.vendorId == b.vendorId && a.productId == b.productId &&
         a.interfaceNumber == b.interfaceNumber && a.collectionNumber == b.collectionNumber &&
         a.family == b.family && a.kind == b.kind && a.usagePage == b.usagePage &&
         a.usage == b.usage;
}

constexpr int FamilyCode(Family family) { return static_cast<int>(family); }

}  // namespace velmora::devices
