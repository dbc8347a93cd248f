// Hot-plug on the virtual bus: what the bus lists and what opens as products are plugged,
// unplugged, moved between cable and receiver, lose their link or declare a wrong usage.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devices/supported_interfaces.h"
#include "hotplug_fixture.h"

namespace velmora::sim {
namespace {

using testing::DataOf;
using testing::HotplugTest;
using testing::ListedInterface;
using testing::Request;
using Kinds = std::set<ProductKind>;

// Shorthands for the four product kinds the cases name most.
constexpr ProductKind kKeyboard = ProductKind::Keyboard;
constexpr ProductKind kKeyboardReceiver = ProductKind::KeyboardReceiver;
constexpr ProductKind kMouse = ProductKind::Mouse;
constexpr ProductKind kMouseReceiver = ProductKind::MouseReceiver;

// Each case acts on the machine and checks what the action returned, which products are listed,
// and how each listed one answers ReadParams. It also checks that every path seen earlier and now
// gone can no longer be found or opened.
TEST_F(HotplugTest, PlugUnplugMoveAndLinkChangeWhatTheBusListsAndWhatOpens) {
  struct Case {
    const char* name;
    // A plain function pointer. The unary + turns each captureless lambda into one, and calls
    // whose result is not checked are paired with true through the comma operator.
    bool (*act)(SimulatedMachine&);
    bool carriedOut;
    Kinds listed;
    Kinds unlinked;  // listed receivers that answer 0xAA
  };
  // One machine goes through the cases in order.
  const Case cases[] = {
      {"keyboard plugged",
       +[](SimulatedMachine& m) { return m.Plug(kKeyboard), true; },
       true,
       {kKeyboard},
       {}},
      {"keyboard moved to its receiver",
       +[](SimulatedMachine& m) { return m.MoveToReceiver(kKeyboard); },
       true,
       {kKeyboardReceiver},
       {}},
      {"keyboard's link lost",
       +[](SimulatedMachine& m) { return m.SetReceiverLinked(kKeyboardReceiver, false); },
       true,
       {kKeyboardReceiver},
       {kKeyboardReceiver}},
      {"link regained, named by the device",
       +[](SimulatedMachine& m) { return m.SetReceiverLinked(kKeyboard, true); },
       true,
       {kKeyboardReceiver},
       {}},
      {"keyboard back on its cable, named by the receiver",
       +[](SimulatedMachine& m) { return m.MoveToCable(kKeyboardReceiver); },
       true,
       {kKeyboard},
       {}},
      {"mouse moved to its receiver while on neither",
       +[](SimulatedMachine& m) { return m.MoveToReceiver(kMouse); },
       true,
       {kKeyboard, kMouseReceiver},
       {}},
      {"mouse pad has no receiver to move to",
       +[](SimulatedMachine& m) { return m.MoveToReceiver(ProductKind::MousePad); },
       false,
       {kKeyboard, kMouseReceiver},
       {}},
      {"headset has no link to lose",
       +[](SimulatedMachine& m) { return m.SetReceiverLinked(ProductKind::Headset, false); },
       false,
       {kKeyboard, kMouseReceiver},
       {}},
      {"receiver plugged while its keyboard is on the cable",
       +[](SimulatedMachine& m) { return m.Plug(kKeyboardReceiver), true; },
       true,
       {kKeyboard, kKeyboardReceiver, kMouseReceiver},
       {kKeyboardReceiver}},
      {"keyboard unplugged",
       +[](SimulatedMachine& m) { return m.Unplug(kKeyboard), true; },
       true,
       {kKeyboardReceiver, kMouseReceiver},
       {kKeyboardReceiver}},
  };
  std::set<std::string> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The move and link calls accept either the device or its receiver. For a product with no
    // receiver, such as the pad or the headset, they return false and the listing stays as it was.
    EXPECT_EQ(c.act(machine_), c.carriedOut);
    EXPECT_EQ(ListedProducts(), c.listed);
    std::set<std::string> listed;
    for (ProductKind kind : c.listed) {
      // A listed product must also report itself plugged.
      EXPECT_TRUE(machine_.Product(kind).Plugged()) << IdentityOf(kind).name;
      for (const ListedInterface& i : Listed(kind)) listed.insert(i.path);
      // A receiver that is unlinked, for example one plugged while its keyboard is on the cable,
      // answers kReplyReceiverUnreachable in the command byte. Linked ones echo ReadParams.
      const uint8_t expected =
          c.unlinked.count(kind) ? uint8_t{kReplyReceiverUnreachable} : uint8_t{kCommandReadParams};
      EXPECT_EQ(ReadParamsReplyCommand(kind), expected) << IdentityOf(kind).name;
    }
    // A path listed in an earlier case but not now must be unreachable every way: the existence
    // check, a probe opened without access, and the fixture's OpenPath.
    for (const std::string& path : seen) {
      if (listed.count(path)) continue;
      EXPECT_FALSE(machine_.Bus()->Exists(path)) << path;
      EXPECT_FALSE(machine_.Bus()->Open(path, {})) << "a probe opens a gone path: " << path;
      EXPECT_FALSE(OpenPath(path)) << path;
    }
    // Paths that reappear in later cases stay in seen, and that does no harm because listed paths
    // are skipped.
    seen.insert(listed.begin(), listed.end());
  }
}

// A parameter byte written through one form of the product must read back through the other, in
// both directions.
TEST_F(HotplugTest, AMovedDeviceKeepsItsMemory) {
  for (const ProductKind device : {kKeyboard, kMouse}) {
    SCOPED_TRACE(IdentityOf(device).name);
    // Keyboard and mouse both have receivers, so the dereference holds for this loop.
    const ProductKind receiver = *ReceiverOf(device);
    machine_.Plug(device);
    auto cable = OpenCommand(device);
    ASSERT_TRUE(cable);
    // Byte 3 of the parameters is set to 0x21 over the cable.
    EXPECT_EQ(Exchange(*cable, Request(kCommandWriteParams, 1, 3, {0x21}))[kPacketStatusOffset],
              kStatusOk);
    ASSERT_TRUE(machine_.MoveToReceiver(device));
    auto wireless = OpenCommand(receiver);
    ASSERT_TRUE(wireless);
    EXPECT_EQ(DataOf(Exchange(*wireless, Request(kCommandReadParams, 1, 3)), 1),
              std::vector<uint8_t>{0x21});
    EXPECT_EQ(Exchange(*wireless, Request(kCommandWriteParams, 1, 3, {0x42}))[kPacketStatusOffset],
              kStatusOk);
    ASSERT_TRUE(machine_.MoveToCable(device));
    cable = OpenCommand(device);
    ASSERT_TRUE(cable);
    // Back on the cable, the device shows the 0x42 written through the receiver.
    EXPECT_EQ(DataOf(Exchange(*cable, Request(kCommandReadParams, 1, 3)), 1),
              std::vector<uint8_t>{0x42});
    // The firmware reached through the receiver holds the same byte.
    EXPECT_EQ(machine_.Firmware(receiver).Snapshot(MemoryArea::Parameters)[3], 0x42);
    machine_.Unplug(device);
  }
}

// Interface, collection, usage page and usage of each listed path, in that order.
using Shape = std::vector<std::array<uint16_t, 4>>;

// Sorting makes the comparison ignore listing order. The arrays order by interface, then
// collection, then usage page and usage.
Shape ShapeOf(const std::vector<ListedInterface>& listed) {
  Shape shape;
  for (const ListedInterface& i : listed) {
    shape.push_back({i.interfaceNumber, i.collectionNumber, i.usagePage, i.usage});
  }
  std::sort(shape.begin(), shape.end());
  return shape;
}

TEST_F(HotplugTest, EveryProductListsItsDeclaredInterfacesAfterMovesAndReplugs) {
  // Moves, a misdeclared headset plug and replugs come first, so the checks show that none of them
  // leaves a product listing anything but its declared interfaces.
  machine_.PlugAll();
  ASSERT_TRUE(machine_.MoveToReceiver(kKeyboard));
  ASSERT_TRUE(machine_.MoveToCable(kKeyboardReceiver));
  ASSERT_TRUE(machine_.MoveToReceiver(kMouse));
  machine_.Unplug(ProductKind::Headset);
  ASSERT_TRUE(machine_.PlugMisdeclared(ProductKind::Headset, {0xFF00, 0x01}));
  machine_.Unplug(ProductKind::Headset);
  machine_.PlugAll();
  // In the first test, a keyboard receiver plugged while its keyboard is on the cable answers as
  // unlinked. This call makes it answer ReadParams, as the loop below requires.
  ASSERT_TRUE(machine_.SetReceiverLinked(kKeyboard, true));

  const Shape keyboardLike = {{0, 0, 0x01, 0x06},
                              {1, 1, 0x01, 0x06},
                              {1, 2, 0x01, 0x80},
                              {1, 3, 0x0C, 0x01},
                              {1, 4, 0xFF1C, 0x92}};
  // Differs from keyboardLike only in interface 0's usage, 0x02 instead of 0x06.
  const Shape mouseLike = {{0, 0, 0x01, 0x02},
                           {1, 1, 0x01, 0x06},
                           {1, 2, 0x01, 0x80},
                           {1, 3, 0x0C, 0x01},
                           {1, 4, 0xFF1C, 0x92}};
  const std::map<ProductKind, Shape> expected = {
      {kKeyboard, keyboardLike},
      {kKeyboardReceiver, keyboardLike},
      {kMouse, mouseLike},
      {kMouseReceiver, mouseLike},
      {ProductKind::MousePad, keyboardLike},
      {ProductKind::Headset, {{3, 0, 0x0C, 0x01}}},
  };
  // Each supported row may be matched by one listed path only, and all products together must
  // match every row.
  std::set<int> rows;
  for (const auto& [kind, shape] : expected) {
    const auto listed = Listed(kind);
    EXPECT_EQ(ShapeOf(listed), shape) << IdentityOf(kind).name;
    for (const ListedInterface& i : listed) {
      const int row = devices::FindSupportedInterface(IdentityOf(kind).vendorId,
                                                      IdentityOf(kind).productId, i.interfaceNumber,
                                                      i.collectionNumber, i.usagePage, i.usage);
      // Paths that match no row are allowed; only the matches are collected.
      if (row >= 0) {
        EXPECT_TRUE(rows.insert(row).second) << i.path;
      }
    }
    EXPECT_EQ(ReadParamsReplyCommand(kind), kCommandReadParams) << IdentityOf(kind).name;
  }
  EXPECT_EQ(rows.size(), devices::kSupportedInterfaceCount);
}

// The usage pages of every input and output control of a collection, in the parser's order.
std::vector<uint16_t> ControlPages(const platform::HidPreparsedData& collection) {
  std::vector<uint16_t> pages;
  // Input comes before output, and within each, button controls come before value controls, so two
  // collections compare by the order of their pages.
  for (const auto type : {platform::HidReportType::Input, platform::HidReportType::Output}) {
    for (const auto& cap : collection.ButtonCaps(type)) pages.push_back(cap.usagePage);
    for (const auto& cap : collection.ValueCaps(type)) pages.push_back(cap.usagePage);
  }
  return pages;
}

// Misdeclaring changes only the command collection's top-level usage. Its path, report lengths,
// inner control pages and firmware stay the same, but it stops matching its supported row. A
// normal replug brings the declared usage back.
TEST_F(HotplugTest, AMisdeclaredCommandCollectionListsItsWrongUsageAndMatchesNoRow) {
  struct Case {
    const char* name;
    ProductKind kind;
    CollectionUsage usage;
  };
  const Case cases[] = {
      {"keyboard, wrong usage page", kKeyboard, {0xFF00, 0x92}},
      {"mouse receiver, wrong usage", kMouseReceiver, {0xFF1C, 0x01}},
      {"headset, its one collection on the vendor page", ProductKind::Headset, {0xFF1C, 0x92}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProductIdentity& id = IdentityOf(c.kind);
    // The product's command row gives the interface and collection to look for and the usage
    // expected after a normal replug.
    const auto& commandRow = devices::kSupportedInterfaces[static_cast<size_t>(
        devices::FindProductRow(id.vendorId, id.productId, devices::InterfaceKind::Command))];
    // Rows are counted by product id alone, giving the number of collections that match when
    // everything is declared correctly.
    const auto declaredRows =
        std::count_if(devices::kSupportedInterfaces.begin(), devices::kSupportedInterfaces.end(),
                      [&id](const auto& row) { return row.productId == id.productId; });
    machine_.Plug(c.kind);
    // Opened while the product is declared correctly and kept as the reference for report lengths
    // and control pages.
    auto declared = machine_.Bus()->Open(machine_.Product(c.kind).CommandPath(), {});
    ASSERT_TRUE(declared);
    machine_.Unplug(c.kind);

    ASSERT_TRUE(machine_.PlugMisdeclared(c.kind, c.usage));
    // A second misdeclared plug is refused while the product is still plugged.
    EXPECT_FALSE(machine_.PlugMisdeclared(c.kind, c.usage)) << "it is plugged already";
    long matched = 0;
    for (const ListedInterface& i : Listed(c.kind)) {
      const int row = devices::FindSupportedInterface(id.vendorId, id.productId, i.interfaceNumber,
                                                      i.collectionNumber, i.usagePage, i.usage);
      matched += row >= 0 ? 1 : 0;
      // Only the command collection's path is checked further.
      if (i.interfaceNumber != commandRow.interfaceNumber ||
          i.collectionNumber != commandRow.collectionNumber)
        continue;
      EXPECT_EQ(i.path, machine_.Product(c.kind).CommandPath());
      EXPECT_EQ(i.usagePage, c.usage.usagePage);
      EXPECT_EQ(i.usage, c.usage.usage);
      EXPECT_LT(row, 0) << "the command row must not match";
    }
    // Every other collection still matches, so exactly one declared row goes unmatched.
    EXPECT_EQ(matched, declaredRows - 1) << "only the command collection changed";

    auto misdeclared = OpenCommand(c.kind);
    ASSERT_TRUE(misdeclared);
    const auto& was = declared->PreparsedData();
    const auto& is = misdeclared->PreparsedData();
    // Report lengths and control pages equal those of the declared collection; only the top-level
    // usage differs.
    EXPECT_EQ(is.Caps().inputReportByteLength, was.Caps().inputReportByteLength);
    EXPECT_EQ(is.Caps().outputReportByteLength, was.Caps().outputReportByteLength);
    EXPECT_EQ(ControlPages(is), ControlPages(was)) << "controls inside keep their pages";
    // The firmware still answers through the misdeclared collection.
    EXPECT_EQ(Exchange(*misdeclared, Request(kCommandBeginConfig))[kPacketStatusOffset], kStatusOk);

    machine_.Unplug(c.kind);
    // A normal plug brings back the declared usage page and usage.
    machine_.Plug(c.kind);
    auto again = machine_.Bus()->Open(machine_.Product(c.kind).CommandPath(), {});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->PreparsedData().Caps().usagePage, commandRow.usagePage);
    EXPECT_EQ(again->PreparsedData().Caps().usage, commandRow.usage);
    machine_.Unplug(c.kind);
  }
}

}  // namespace
}  // namespace velmora::sim
