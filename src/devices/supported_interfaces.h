#pragma once

// The supported-interface table (every family's interface rows, one family after the other)
// and the main window's slot list, which starts as a copy of it and adds the run-time state.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/device_interface_entry.h"
#include "devices/family_identities.h"

namespace velmora::devices {

inline constexpr size_t kSupportedInterfaceCount = [] {
  size_t count = 0;
  for (const FamilyIdentity* identity : kFamilyIdentities) count += identity->interfaces.size();
  return count;
}();
static_assert(kSupportedInterfaceCount == 11, "keyboard 4, mouse 4, mouse pad 2, headset 1");

// The fixed table of supported interfaces, in slot order.
inline constexpr std::array<DeviceInterfaceEntry, kSupportedInterfaceCount> kSupportedInterfaces =
    [] {
      std::array<DeviceInterfaceEntry, kSupportedInterfaceCount> table{};
      size_t next = 0;
      for (const FamilyIdentity* identity : kFamilyIdentities) {
        for (const DeviceInterfaceEntry& row : identity->interfaces) table[next++] = row;
      }
      return table;
    }();

constexpr std::span<const DeviceInterfaceEntry, kSupportedInterfaceCount> SupportedInterfaces() {
  return kSupportedInterfaces;
}

// The row whose vendor, product, interface and collection numbers, usage page and usage all
// equal the given ones; -1 when none does.
constexpr int FindSupportedInterface(uint16_t vendorId, uint16_t productId,
                                     uint16_t interfaceNumber, uint16_t collectionNumber,
                                     uint16_t usagePage, uint16_t usage) {
  for (size_t i = 0; i < kSupportedInterfaces.size(); ++i) {
    const DeviceInterfaceEntry& r = kSupportedInterfaces[i];
    if (r.vendorId == vendorId && r.productId == productId &&
        r.interfaceNumber == interfaceNumber && r.collectionNumber == collectionNumber &&
        r.usagePage == usagePage && r.usage == usage) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The row of the given product and kind; -1 when none.
constexpr int FindProductRow(uint16_t vendorId, uint16_t productId, InterfaceKind kind) {
  for (size_t i = 0; i < kSupportedInterfaces.size(); ++i) {
    const DeviceInterfaceEntry& r = kSupportedInterfaces[i];
    if (r.vendorId == vendorId && r.productId == productId && r.kind == kind) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The first row of the given family and kind; -1 when none.
constexpr int FindFamilyRow(Family family, InterfaceKind kind) {
  for (size_t i = 0; i < kSupportedInterfaces.size(); ++i) {
    if (kSupportedInterfaces[i].family == family && kSupportedInterfaces[i].kind == kind) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The partner row of a row: the partner product's row of the same kind; -1 without partner.
constexpr int PartnerRow(const DeviceInterfaceEntry& row) {
  return row.hasPartner ? FindProductRow(row.vendorId, row.partnerProduct, row.kind) : -1;
}

// Every partner exists in the other form (cable and receiver families differ) and names this
// row's product back.
constexpr bool PartnersPairUp() {
  for (const DeviceInterfaceEntry& row : kSupportedInterfaces) {
    if (!row.hasPartner) continue;
    const int partner = PartnerRow(row);
    if (partner < 0) return false;
    const DeviceInterfaceEntry& other = kSupportedInterfaces[static_cast<size_t>(partner)];
    if (!other.hasPartner || other.partnerProduct != row.productId) return false;
    if (other.family == row.family) return false;
  }
  return true;
}
static_assert(PartnersPairUp(), "a partner product has a row of the same kind naming it back");

// One slot of the main window's slot list: a table row and whether an interface is attached
// to it, with that interface's path.
struct InterfaceSlot {
  DeviceInterfaceEntry entry;
  bool present = false;
  std::string devicePath;  // empty while not present
};

// The slot list: one slot per table row, in table order, all missing.
class InterfaceSlotList {
 public:
  InterfaceSlotList();

  size_t Size() const { return slots_.size(); }
  InterfaceSlot& operator[](size_t index) { return slots_[index]; }
  const InterfaceSlot& operator[](size_t index) const { return slots_[index]; }
  // The partner's slot index (same order as the table); nullopt without partner.
  std::optional<size_t> PartnerOf(size_t index) const;

 private:
  std::vector<InterfaceSlot> slots_;
};

}  // namespace velmora::devices
