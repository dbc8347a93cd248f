// The supported-interface table the families' rows make up, and the slot list built from it.

#include "devices/supported_interfaces.h"

#include <gtest/gtest.h>

namespace velmora::devices {
namespace {

// Vendor, product, interface, collection, family code, kind, usage page, usage, partner row
// (-1 for none), in slot order.
struct ExpectedRow {
  uint16_t vendor, product, interfaceNumber, collection;
  int family, kind;
  uint16_t usagePage, usage;
  int partner;
};

// Each keyboard or mouse product has two rows: collection 4 on usage page 0xFF1C with kind 0, and
// collection 3 on usage page 0x000C with kind 255. Products 0x505B and 0x5088 point at each
// other's matching rows, as do 0x221C and 0x221D. Product 0x1004 and the single 0x0C76 row have no
// partner.
constexpr ExpectedRow kExpected[] = {
    {0x320F, 0x505B, 1, 4, 1, 0, 0xFF1C, 0x92, 2},
    {0x320F, 0x505B, 1, 3, 1, 255, 0x000C, 0x01, 3},
    {0x320F, 0x5088, 1, 4, 9, 0, 0xFF1C, 0x92, 0},
    {0x320F, 0x5088, 1, 3, 9, 255, 0x000C, 0x01, 1},
    {0x320F, 0x221C, 1, 4, 2, 0, 0xFF1C, 0x92, 6},
    {0x320F, 0x221C, 1, 3, 2, 255, 0x000C, 0x01, 7},
    {0x320F, 0x221D, 1, 4, 6, 0, 0xFF1C, 0x92, 4},
    {0x320F, 0x221D, 1, 3, 6, 255, 0x000C, 0x01, 5},
    {0x320F, 0x1004, 1, 4, 3, 0, 0xFF1C, 0x92, -1},
    {0x320F, 0x1004, 1, 3, 3, 255, 0x000C, 0x01, -1},
    {0x0C76, 0x1630, 3, 0, 7, 0, 0x000C, 0x01, -1},
};

// Searching with a row's own identifying fields must return that row's index, so no earlier row
// may match first.
TEST(SupportedInterfaces, FamiliesMakeUpTheTableInSlotOrderWithPartnersByProduct) {
  // The table must have exactly as many rows as expected, or the indexed loop would miss rows or
  // read past kExpected.
  ASSERT_EQ(std::size(kExpected), kSupportedInterfaceCount);
  for (size_t i = 0; i < kSupportedInterfaceCount; ++i) {
    const DeviceInterfaceEntry& row = SupportedInterfaces()[i];
    const ExpectedRow& e = kExpected[i];
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(row.vendorId, e.vendor);
    EXPECT_EQ(row.productId, e.product);
    EXPECT_EQ(row.interfaceNumber, e.interfaceNumber);
    EXPECT_EQ(row.collectionNumber, e.collection);
    EXPECT_EQ(FamilyCode(row.family), e.family);
    EXPECT_EQ(static_cast<int>(row.kind), e.kind);
    EXPECT_EQ(row.usagePage, e.usagePage);
    EXPECT_EQ(row.usage, e.usage);
    EXPECT_EQ(row.hasPartner, e.partner >= 0);
    EXPECT_EQ(PartnerRow(row), e.partner);
    EXPECT_EQ(FindSupportedInterface(e.vendor, e.product, e.interfaceNumber, e.collection,
                                     e.usagePage, e.usage),
              static_cast<int>(i));
  }
}

// Changing one identifying field of row 0 gives -1: first the usage page of its sibling
// collection, then interface 2. The headset row fails with collection 1 because its own collection
// is 0.
TEST(SupportedInterfaces, AMatchNeedsEveryIdentifyingField) {
  const ExpectedRow& k = kExpected[0];
  EXPECT_EQ(
      FindSupportedInterface(k.vendor, k.product, k.interfaceNumber, k.collection, 0x000C, k.usage),
      -1)
      << "usage page of another collection";
  EXPECT_EQ(FindSupportedInterface(k.vendor, k.product, 2, k.collection, k.usagePage, k.usage), -1);
  EXPECT_EQ(FindSupportedInterface(0x0C76, 0x1630, 3, 1, 0x000C, 0x01), -1)
      << "the headset path has no collection number";
}

// A fresh slot list has one slot per table row, in row order, with the same entry, not present and
// with an empty path. PartnerOf returns an optional holding the partner row's index.
TEST(InterfaceSlotList, StartsAsAMissingCopyOfTheTableAndFindsPartnersByProduct) {
  InterfaceSlotList slots;
  ASSERT_EQ(slots.Size(), kSupportedInterfaceCount);
  for (size_t i = 0; i < slots.Size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_TRUE(SameDeviceInterface(slots[i].entry, SupportedInterfaces()[i]));
    EXPECT_FALSE(slots[i].present);
    EXPECT_TRUE(slots[i].devicePath.empty());
    const auto partner = slots.PartnerOf(i);
    EXPECT_EQ(partner ? static_cast<int>(*partner) : -1, kExpected[i].partner);
  }
  // Marking slot 2 of this list leaves a newly built list untouched, so each list keeps its own
  // copy of the table.
  slots[2].present = true;
  slots[2].devicePath = "virtual:3#vid_320f&pid_5088&mi_01&col04";
  EXPECT_FALSE(InterfaceSlotList()[2].present) << "the fixed table keeps no run-time state";
}

// SameDeviceInterface does not look at hasPartner or partnerProduct, but a different kind or
// family makes the entries differ.
TEST(SupportedInterfaces, SameInterfaceIgnoresThePartner) {
  DeviceInterfaceEntry a = SupportedInterfaces()[0];
  DeviceInterfaceEntry b = a;
  b.hasPartner = false;
  b.partnerProduct = 0;
  EXPECT_TRUE(SameDeviceInterface(a, b));
  b.kind = InterfaceKind::Notification;
  EXPECT_FALSE(SameDeviceInterface(a, b));
  b = a;
  b.family = Family::KeyboardReceiver;
  EXPECT_FALSE(SameDeviceInterface(a, b));
}

}  // namespace
}  // namespace velmora::devices
