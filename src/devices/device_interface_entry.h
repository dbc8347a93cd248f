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

// The kind of device a family code names, the same on the cable and through the receiver:
// 1 and 9 keyboard, 2 and 6 mouse, 3 mouse pad, 7 headset. Pages, routes and synchronised
// lighting ask for the kind, never for the code, so a device reached through its receiver is
// treated as the device it is.
enum class DeviceKind : int { Unknown = 0, Keyboard = 1, Mouse = 2, MousePad = 3, Headset = 7 };

constexpr DeviceKind DeviceKindOf(Family family) {
  switch (family) {
    case Family::Keyboard:
    case Family::KeyboardReceiver:
      return DeviceKind::Keyboard;
    case Family::Mouse:
    case Family::MouseReceiver:
      return DeviceKind::Mouse;
    case Family::MousePad:
      return DeviceKind::MousePad;
    case Family::Headset:
      return DeviceKind::Headset;
  }
  return DeviceKind::Unknown;
}

// The kind of a device type (a family code); Unknown for a number that is no family code.
constexpr DeviceKind DeviceKindOf(int familyCode) {
  return DeviceKindOf(static_cast<Family>(familyCode));
}

// The kind's number, as the lighting panel and the selector count kinds.
constexpr int KindNumber(DeviceKind kind) { return static_cast<int>(kind); }

}  // namespace velmora::devices
