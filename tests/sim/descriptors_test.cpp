// The simulated products must look to the program exactly as the supported-interface
// table expects: identities, collection numbers, usages and report lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bus_fixture.h"
#include "devices/supported_interfaces.h"
#include "platform/hid_descriptor.h"
#include "sim/collection_tables.h"
#include "sim/report_descriptors.h"
#include "transport/hid_path_parse.h"

namespace velmora::sim {
namespace {

using testing::BusTest;

// Parses each simulated report descriptor with the platform parser and checks the result against
// hand-written expectations and against the collection tables the simulated firmware routes by.
// Parsed collections are compared by position, so the parser's order must follow each table's
// order. The bus tests then enumerate every listed path, open it and look it up in the
// supported-interface table. They also check that each product's command and notification paths
// are among the paths the bus lists.
TEST(SimulatedDescriptors, ParseIntoTheExpectedTopLevelCollections) {
  // One expected top-level collection: its usage page, its usage, and its input and output report
  // byte lengths.
  struct Expected {
    uint16_t page, usage, inputLength, outputLength;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> descriptor;
    std::vector<Expected> collections;
  };
  // The command interface yields four collections in this order; its third, on page 0x000C, is the
  // one the notification test below reads as the consumer collection.
  const Case cases[] = {
      {"boot keyboard", BootKeyboardDescriptor(), {{0x0001, 0x0006, 9, 2}}},
      {"boot mouse", BootMouseDescriptor(), {{0x0001, 0x0002, 5, 0}}},
      {"command interface",
       CommandInterfaceDescriptor(),
       {{0x0001, 0x0006, 16, 0},
        {0x0001, 0x0080, 2, 0},
        {0x000C, 0x0001, 3, 0},
        {0xFF1C, 0x0092, 64, 64}}},
      {"headset", HeadsetDescriptor(), {{0x000C, 0x0001, 64, 64}}},
  };
  for (const auto& c : cases) {
    std::vector<platform::HidPreparsedData> parsed;
    ASSERT_TRUE(platform::ParseReportDescriptor(c.descriptor, parsed)) << c.name;
    ASSERT_EQ(parsed.size(), c.collections.size()) << c.name;
    for (size_t i = 0; i < parsed.size(); ++i) {
      const auto& caps = parsed[i].Caps();
      EXPECT_EQ(caps.usagePage, c.collections[i].page) << c.name << " collection " << i + 1;
      EXPECT_EQ(caps.usage, c.collections[i].usage) << c.name << " collection " << i + 1;
      EXPECT_EQ(caps.inputReportByteLength, c.collections[i].inputLength)
          << c.name << " collection " << i + 1;
      EXPECT_EQ(caps.outputReportByteLength, c.collections[i].outputLength)
          << c.name << " collection " << i + 1;
    }
  }
}

// The host's parse of each descriptor must agree with the collection table the firmware
// routes by: usages, report byte lengths (the longest report of each direction, as Windows
// reports them) and which collection owns each report id.
TEST(SimulatedDescriptors, HostParseAgreesWithTheFirmwaresCollectionTables) {
  struct Case {
    const char* name;
    std::vector<uint8_t> descriptor;
    std::vector<platform::VirtualCollection> tables;
  };
  const Case cases[] = {
      {"boot keyboard", BootKeyboardDescriptor(), BootKeyboardCollections()},
      {"boot mouse", BootMouseDescriptor(), BootMouseCollections()},
      {"command interface", CommandInterfaceDescriptor(), CommandInterfaceCollections()},
      {"headset", HeadsetDescriptor(), HeadsetCollections()},
  };
  for (const auto& c : cases) {
    std::vector<platform::HidPreparsedData> parsed;
    ASSERT_TRUE(platform::ParseReportDescriptor(c.descriptor, parsed)) << c.name;
    ASSERT_EQ(parsed.size(), c.tables.size()) << c.name;
    for (size_t i = 0; i < parsed.size(); ++i) {
      const auto& table = c.tables[i];
      const auto& caps = parsed[i].Caps();
      // The expected lengths are the maximum over the table's reports; for example, reports of 9
      // and 64 input bytes give 64.
      uint16_t input = 0, output = 0;
      for (const auto& report : table.reports) {
        input = std::max(input, report.inputLength);
        output = std::max(output, report.outputLength);
        // Each report id of table i must be found in parsed collection i and in no other.
        for (size_t j = 0; j < parsed.size(); ++j) {
          EXPECT_EQ(parsed[j].HasReportId(report.id), i == j)
              << c.name << ": report " << int(report.id) << " in collection " << j + 1;
        }
      }
      EXPECT_EQ(caps.usagePage, table.usagePage) << c.name << " collection " << i + 1;
      EXPECT_EQ(caps.usage, table.usage) << c.name << " collection " << i + 1;
      EXPECT_EQ(caps.inputReportByteLength, input) << c.name << " collection " << i + 1;
      EXPECT_EQ(caps.outputReportByteLength, output) << c.name << " collection " << i + 1;
    }
  }
}

TEST(SimulatedDescriptors, NotificationArrayYieldsTheCodeAsItsFirstUsage) {
  std::vector<platform::HidPreparsedData> parsed;
  ASSERT_TRUE(platform::ParseReportDescriptor(CommandInterfaceDescriptor(), parsed));
  // The third collection of the command interface, the consumer one on page 0x000C.
  const auto& consumer = parsed[2];
  // The array covers the whole 16-bit usage space, as the device family declares it.
  const auto buttons = consumer.ButtonCaps(platform::HidReportType::Input);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].usageMin, 0x0000);
  EXPECT_EQ(buttons[0].usageMax, 0xFFFF);
  // One code taken from the notification test and one near the top of the 16-bit range; both lie
  // inside the array's range of 0x0000 to 0xFFFF.
  for (const uint16_t code : {0x1123, 0xFFF0}) {
    // The report id byte comes first, then the code with its low byte first.
    const uint8_t report[] = {kNotificationReportId, static_cast<uint8_t>(code),
                              static_cast<uint8_t>(code >> 8)};
    uint16_t usages[4] = {};
    // Passed in as the capacity of usages; on return it holds the number of usages found.
    uint32_t count = 4;
    ASSERT_EQ(platform::HidpGetUsages(platform::HidReportType::Input, 0x000C, 0, usages, &count,
                                      consumer, report),
              platform::HidpStatus::Success);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(usages[0], code);
  }
}

TEST_F(BusTest, PathsListTheElevenSupportedInterfacesWithTheirTableIdentities) {
  std::vector<std::string> paths;
  ASSERT_TRUE(machine_.Bus()->EnumeratePaths(paths));
  std::set<int> rows;
  for (const auto& path : paths) {
    auto c = machine_.Bus()->Open(path, {});
    ASSERT_TRUE(c) << path;
    const auto& caps = c->PreparsedData().Caps();
    // The lookup uses the device's vendor and product ids, the interface and collection numbers
    // parsed from the path, and the collection's usage page and usage.
    const int row = devices::FindSupportedInterface(
        c->Attributes().vendorId, c->Attributes().productId, transport::ParseInterfaceNumber(path),
        transport::ParseCollectionNumber(path), caps.usagePage, caps.usage);
    // A negative row means the interface is not in the table, so it is skipped; a matched row must
    // not come up twice.
    if (row >= 0) {
      EXPECT_TRUE(rows.insert(row).second) << "row " << row << " twice: " << path;
    }
  }
  // Together with the uniqueness check, this means every supported row is matched by exactly one
  // listed path.
  EXPECT_EQ(rows.size(), devices::kSupportedInterfaceCount);
}

TEST_F(BusTest, ProductPathsAreTheOnesTheBusLists) {
  std::vector<std::string> paths;
  ASSERT_TRUE(machine_.Bus()->EnumeratePaths(paths));
  const std::set<std::string> listed(paths.begin(), paths.end());
  for (ProductKind kind : kAllProducts) {
    EXPECT_TRUE(listed.count(machine_.Product(kind).CommandPath()))
        << machine_.Product(kind).CommandPath();
    EXPECT_TRUE(listed.count(machine_.Product(kind).NotificationPath())) << IdentityOf(kind).name;
  }
  const std::string keyboard = machine_.Product(ProductKind::Keyboard).CommandPath();
  // Only the part of the path from '#' on is compared.
  EXPECT_EQ(keyboard.substr(keyboard.find('#')), "#vid_320f&pid_505b&mi_01&col04");
  machine_.Unplug(ProductKind::Mouse);
  // An unplugged product reports an empty command path.
  EXPECT_TRUE(machine_.Product(ProductKind::Mouse).CommandPath().empty());
}

}  // namespace
}  // namespace velmora::sim
