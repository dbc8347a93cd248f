/*
 * Builds the compile-time catalogue of simulated products and answers lookups on it. Each row is
 * written by hand with kind, family, version, name, interface models and memory owner, then passed
 * through WithTableRows, which adds vendor, product, command interface, collection numbers and the
 * receiver flag from the supported-interface table. Two static_asserts check the rows at compile
 * time: each kind appears once, and memory ownership is consistent. IdentityOf, IsReceiver and
 * ReceiverOf then scan the rows in order.
 */
#include "sim/product_catalog.h"

#include "devices/supported_interfaces.h"
#include "sim/collection_tables.h"
#include "sim/factory_memory.h"
#include "sim/report_descriptors.h"

namespace velmora::sim {
namespace {

using devices::Family;
using devices::InterfaceKind;

// Each model pairs a descriptor builder with its collection builder; rows share these four by
// value.
constexpr InterfaceModel kBootKeyboard{BootKeyboardDescriptor, BootKeyboardCollections};
constexpr InterfaceModel kBootMouse{BootMouseDescriptor, BootMouseCollections};
constexpr InterfaceModel kCommandInterface{CommandInterfaceDescriptor, CommandInterfaceCollections};
constexpr InterfaceModel kHeadsetInterface{HeadsetDescriptor, HeadsetCollections};

// Fills the fields the supported-interface table gives: vendor and product, the command
// interface and its collections (a family without a notification row has one collection).
constexpr ProductIdentity WithTableRows(ProductIdentity id) {
  const auto& rows = devices::kSupportedInterfaces;
  const auto& command =
      rows[static_cast<size_t>(devices::FindFamilyRow(id.family, InterfaceKind::Command))];
  // A negative result means the family has no notification row; the command row stands in, so
  // notificationCollection equals commandCollection.
  const int notificationRow = devices::FindFamilyRow(id.family, InterfaceKind::Notification);
  const auto& notification =
      notificationRow < 0 ? command : rows[static_cast<size_t>(notificationRow)];
  id.vendorId = command.vendorId;
  id.productId = command.productId;
  id.commandInterface = static_cast<uint8_t>(command.interfaceNumber);
  id.commandCollection = command.collectionNumber;
  id.notificationCollection = notification.collectionNumber;
  // The product counts as a receiver when its family's identity names that same family as its
  // receiver family.
  id.receiver = devices::FindFamilyIdentity(id.family)->receiverFamily == id.family;
  return id;
}

// clang-format off
constexpr ProductIdentity kCatalogue[] = {
    WithTableRows({.kind = ProductKind::Keyboard, .family = Family::Keyboard, .version = 0x0102,
                   .name = "keyboard", .boot = kBootKeyboard, .command = kCommandInterface,
                   .memoryOf = ProductKind::Keyboard, .factoryMemory = KeyboardFactoryMemory}),
    WithTableRows({.kind = ProductKind::KeyboardReceiver, .family = Family::KeyboardReceiver,
                   .version = 0x0100, .name = "keyboard receiver", .boot = kBootKeyboard,
                   .command = kCommandInterface, .memoryOf = ProductKind::Keyboard}),
    WithTableRows({.kind = ProductKind::Mouse, .family = Family::Mouse, .version = 0x0105,
                   .name = "mouse", .boot = kBootMouse, .command = kCommandInterface,
                   .memoryOf = ProductKind::Mouse, .factoryMemory = MouseFactoryMemory,
                   .battery = true}),
    WithTableRows({.kind = ProductKind::MouseReceiver, .family = Family::MouseReceiver,
                   .version = 0x0100, .name = "mouse receiver", .boot = kBootMouse,
                   .command = kCommandInterface, .memoryOf = ProductKind::Mouse}),
    WithTableRows({.kind = ProductKind::MousePad, .family = Family::MousePad, .version = 0x0101,
                   .name = "mouse pad", .boot = kBootKeyboard, .command = kCommandInterface,
                   .memoryOf = ProductKind::MousePad, .factoryMemory = MousePadFactoryMemory}),
    WithTableRows({.kind = ProductKind::Headset, .family = Family::Headset, .version = 0x0200,
                   .name = "headset", .command = kHeadsetInterface, .lightOutputReports = true,
                   .memoryOf = ProductKind::Headset, .factoryMemory = HeadsetFactoryMemory,
                   .battery = true}),
};
// clang-format on

constexpr bool EveryProductOnce() {
  for (ProductKind kind : kAllProducts) {
    int rows = 0;
    // Zero rows and duplicate rows both fail the check for that kind.
    for (const ProductIdentity& id : kCatalogue) rows += id.kind == kind ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
// With each of the six kinds found once and the sizes equal, no extra rows can exist.
static_assert(std::size(kCatalogue) == kAllProducts.size() && EveryProductOnce(),
              "one catalogue row per product");

// A product holds its own memory unless it is a receiver, which reaches one a product holds.
constexpr bool MemoriesHeld() {
  for (const ProductIdentity& id : kCatalogue) {
    // Fails when a receiver holds its own memory or a non-receiver points elsewhere; the keyboard
    // receiver has memoryOf Keyboard and receiver true, so false == true fails the test and the
    // row passes.
    if ((id.memoryOf == id.kind) == id.receiver) return false;
    for (const ProductIdentity& owner : kCatalogue) {
      // The product named by memoryOf must hold its own memory, so a command never reaches memory
      // through two hops.
      if (owner.kind == id.memoryOf && owner.memoryOf != owner.kind) return false;
    }
  }
  return true;
}
static_assert(MemoriesHeld(), "a product's commands reach a memory its owner holds");

}  // namespace

const ProductIdentity& IdentityOf(ProductKind kind) {
  for (const ProductIdentity& id : kCatalogue) {
    if (id.kind == kind) return id;
  }
  // Only reached for a value outside the listed kinds, since the static_assert puts each listed
  // kind in a row.
  return kCatalogue[0];
}

bool IsReceiver(ProductKind kind) { return IdentityOf(kind).receiver; }

std::optional<ProductKind> ReceiverOf(ProductKind kind) {
  // The device whose memory kind reaches: Mouse and MouseReceiver both give Mouse, and the
  // MouseReceiver row then matches; Headset has no receiver row, giving nullopt.
  const ProductKind device = IdentityOf(kind).memoryOf;
  for (const ProductIdentity& id : kCatalogue) {
    if (id.receiver && id.memoryOf == device) return id.kind;
  }
  return std::nullopt;
}

}  // namespace velmora::sim
