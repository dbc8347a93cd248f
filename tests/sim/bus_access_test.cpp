// Open flags on the virtual bus: each transfer needs the access hidraw would need for it.

#include <gtest/gtest.h>

#include "bus_fixture.h"

namespace velmora::sim {
namespace {

using platform::HidIoStatus;
using platform::HidOpenFlags;
using testing::BusTest;
using testing::Request;

// A connection opened with no access still opens and shows its caps, but each transfer needs the
// matching flag, and SetOutputReport works with either read or write.
TEST_F(BusTest, TransfersNeedTheAccessTheConnectionWasOpenedWith) {
  struct Case {
    const char* name;
    HidOpenFlags flags;
    HidIoStatus write, read;
    bool controlPipe;
  };
  const Case cases[] = {
      {"no access (probe)", {}, HidIoStatus::Failed, HidIoStatus::Failed, false},
      {"read only", {.read = true}, HidIoStatus::Failed, HidIoStatus::Ok, true},
      {"write only", {.write = true}, HidIoStatus::Ok, HidIoStatus::Failed, true},
      {"read and write", {.read = true, .write = true}, HidIoStatus::Ok, HidIoStatus::Ok, true},
  };
  SimulatedProduct& headset = machine_.Product(ProductKind::Headset);
  const std::array<uint8_t, HeadsetLightState::kReportSize> light{HeadsetLightState::kReportId,
                                                                  0x22, 0xAA, 0, 9};
  for (const Case& c : cases) {
    // Cleared for each case, so the log count below covers only this case's transfers.
    machine_.Log().Clear();
    auto connection = machine_.Bus()->Open(headset.CommandPath(), c.flags);
    ASSERT_TRUE(connection) << c.name;
    EXPECT_EQ(connection->PreparsedData().Caps().usagePage, 0x000C)
        << c.name << ": identity and caps stay visible";
    EXPECT_EQ(Write(*connection, Request(kCommandBeginConfig)), c.write) << c.name;
    // Queued so the read has a report waiting; a failed read then comes from the flags, not from
    // an empty queue.
    ASSERT_TRUE(headset.SendNotification(0x401));
    HidIoStatus read;
    Read(*connection, &read);
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(connection->SetOutputReport(light), c.controlPipe) << c.name;
    // One log entry for each transfer that got through: read only gives 0 + 1 = 1, read and write
    // 1 + 1 = 2, and the probe gives 0.
    const size_t reached = (c.write == HidIoStatus::Ok ? 1u : 0u) + (c.controlPipe ? 1u : 0u);
    EXPECT_EQ(machine_.Log().EntriesFor(ProductKind::Headset).size(), reached)
        << c.name << ": refused reports never reach the device";
  }
}

}  // namespace
}  // namespace velmora::sim
