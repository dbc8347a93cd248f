// Every injected fault, seen as raw transfers on the virtual bus.

#include <gtest/gtest.h>

#include "bus_fixture.h"

namespace velmora::sim {
namespace {

using platform::HidIoStatus;
using testing::BusTest;
using testing::Request;

// Opens the keyboard's command collection before each test; the ASSERT in SetUp stops the test
// when that open fails.
class BusFaultTest : public BusTest {
 protected:
  void SetUp() override {
    BusTest::SetUp();
    keyboard_ = OpenCommand(ProductKind::Keyboard);
    ASSERT_TRUE(keyboard_);
  }
  SimulatedProduct& Product() { return machine_.Product(ProductKind::Keyboard); }
  std::shared_ptr<platform::HidConnection> keyboard_;
};

TEST_F(BusFaultTest, ErrorStatusRepliesEchoTheCommandWithoutCarryingItOut) {
  for (uint8_t status : {uint8_t{0xFF}, uint8_t{0xFE}}) {
    // Each injected fault is used once: two injections answer two requests with the error status,
    // and the third request at the end succeeds.
    Product().Faults().Inject(Fault::ErrorStatus(status).OnCommand(kCommandWriteKeyMap));
    const Packet reply = Exchange(*keyboard_, Request(kCommandWriteKeyMap, 1, 0, {0x55}));
    EXPECT_EQ(reply[kPacketCommandOffset], kCommandWriteKeyMap);
    EXPECT_EQ(reply[kPacketStatusOffset], status);
    // The write was echoed but not done: key map byte 0 never becomes 0x55.
    EXPECT_NE(machine_.Firmware(ProductKind::Keyboard).Snapshot(MemoryArea::KeyMap)[0], 0x55);
  }
  EXPECT_EQ(Exchange(*keyboard_, Request(kCommandWriteKeyMap, 1, 0, {0x55}))[kPacketStatusOffset],
            kStatusOk);
}

TEST_F(BusFaultTest, StrayRepliesComeBeforeTheRealOne) {
  // Two stray replies for the light-frame command are queued before the real reply, so only the
  // third read is the echo of ReadParams.
  Product().Faults().Inject(Fault::StrayReply(kCommandStreamLightFrame, 2));
  ASSERT_EQ(Write(*keyboard_, Request(kCommandReadParams, 1, 0)), HidIoStatus::Ok);
  EXPECT_EQ(Read(*keyboard_)[kPacketCommandOffset], kCommandStreamLightFrame);
  EXPECT_EQ(Read(*keyboard_)[kPacketCommandOffset], kCommandStreamLightFrame);
  EXPECT_EQ(Read(*keyboard_)[kPacketCommandOffset], kCommandReadParams);
}

TEST_F(BusFaultTest, AStrayReplyNeverEchoesTheRequest) {
  Product().Faults().Inject(Fault::StrayReply(kCommandBeginConfig));
  ASSERT_EQ(Write(*keyboard_, Request(kCommandBeginConfig)), HidIoStatus::Ok);
  // A stray reply carries some other command byte even when it is aimed at BeginConfig; the real
  // echo follows it.
  EXPECT_NE(Read(*keyboard_)[kPacketCommandOffset], kCommandBeginConfig);
  EXPECT_EQ(Read(*keyboard_)[kPacketCommandOffset], kCommandBeginConfig);
}

TEST_F(BusFaultTest, NoReplyLeavesTheReadToTimeOut) {
  Product().Faults().Inject(Fault::NoReply());
  ASSERT_EQ(Write(*keyboard_, Request(kCommandBeginConfig)), HidIoStatus::Ok);
  HidIoStatus status;
  Read(*keyboard_, &status);
  EXPECT_EQ(status, HidIoStatus::TimedOut);
  // The log still shows the command, so only the reply was dropped.
  EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard),
            std::vector<uint8_t>({kCommandBeginConfig}));
}

TEST_F(BusFaultTest, WriteFaultsFailOrStallTheWrite) {
  struct Case {
    Fault fault;
    HidIoStatus status;
  };
  // A failed write gives Failed and a stalled one gives TimedOut; neither reaches the firmware, as
  // the zero count after both shows.
  for (const Case& c : {Case{Fault::FailWrite(), HidIoStatus::Failed},
                        Case{Fault::StallWrite(), HidIoStatus::TimedOut}}) {
    Product().Faults().Inject(c.fault);
    EXPECT_EQ(Write(*keyboard_, Request(kCommandBeginConfig)), c.status);
    HidIoStatus status;
    Read(*keyboard_, &status);
    EXPECT_EQ(status, HidIoStatus::TimedOut) << "a refused write is never answered";
  }
  EXPECT_EQ(machine_.Firmware(ProductKind::Keyboard).CommandCount(kCommandBeginConfig), 0u);
}

TEST_F(BusFaultTest, UnplugBeforeReplyTakesTheWriteThenTheProductIsGone) {
  const std::string path = Product().CommandPath();
  Product().Faults().Inject(Fault::UnplugBeforeReply());
  // The write succeeds, then the unplug turns the pending read into Failed and removes the command
  // path from the bus.
  EXPECT_EQ(Write(*keyboard_, Request(kCommandBeginConfig)), HidIoStatus::Ok);
  HidIoStatus status;
  Read(*keyboard_, &status);
  EXPECT_EQ(status, HidIoStatus::Failed);
  EXPECT_FALSE(Product().Plugged());
  EXPECT_FALSE(machine_.Bus()->Exists(path));
  machine_.Plug(ProductKind::Keyboard);
  // A new connection on the replugged keyboard answers normally.
  auto again = OpenCommand(ProductKind::Keyboard);
  ASSERT_TRUE(again);
  EXPECT_EQ(Exchange(*again, Request(kCommandBeginConfig))[kPacketStatusOffset], kStatusOk);
}

TEST_F(BusFaultTest, BadChecksumsAreRefusedUnlessRefusalIsSwitchedOffAndCountedEitherWay) {
  Packet bad = Request(kCommandWriteParams, 1, 3, {0x09});
  // Flipping one bit of byte 1 makes the packet's checksum wrong.
  bad[1] ^= 0x01;
  EXPECT_EQ(Exchange(*keyboard_, bad)[kPacketStatusOffset], kReplyStatusFF);
  EXPECT_NE(machine_.Firmware(ProductKind::Keyboard).Snapshot(MemoryArea::Parameters)[3], 0x09);
  Product().SetRejectBadChecksum(false);
  // The packet is still not resealed, so this second bad checksum is accepted once refusal is off,
  // and parameter 3 becomes 0x0A.
  bad[kPacketDataOffset] = 0x0A;
  EXPECT_EQ(Exchange(*keyboard_, bad)[kPacketStatusOffset], kStatusOk);
  EXPECT_EQ(machine_.Firmware(ProductKind::Keyboard).Snapshot(MemoryArea::Parameters)[3], 0x0A);
  EXPECT_EQ(Product().BadChecksums(), 2u);
  // Tells TearDown's log check to expect the two bad reports sent here.
  expectedBadChecksums_ = 2;
}

}  // namespace
}  // namespace velmora::sim
