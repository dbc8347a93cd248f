/*
 * Checks a receiver firmware placed in front of a keyboard firmware. When linked, the receiver
 * passes requests on and the keyboard's own reply comes back. When unlinked, every command gets
 * the unreachable reply and never reaches the keyboard. The link query is always answered by the
 * receiver itself. The keyboard firmware is held through a shared pointer, so the tests can count
 * the commands that actually reached it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "packet_builder.h"
#include "sim/device_firmware.h"
#include "sim/factory_memory.h"
#include "sim/receiver_firmware.h"

namespace velmora::sim {
namespace {

using testing::Request;

class ReceiverTest : public ::testing::Test {
 protected:
  std::shared_ptr<DeviceFirmware> keyboard_ =
      std::make_shared<DeviceFirmware>(KeyboardFactoryMemory());
  // Declared after keyboard_, so keyboard_ is already built when the receiver is given it. Both
  // hold the same firmware, so CommandCount sees exactly what the receiver forwarded.
  ReceiverFirmware receiver_{keyboard_};
};

TEST_F(ReceiverTest, LinkedReceiverPassesRequestsToItsDevice) {
  const Packet reply = receiver_.Respond(Request(kCommandReadDeviceInfo, 24, 0));
  EXPECT_EQ(reply[kPacketCommandOffset], kCommandReadDeviceInfo);
  EXPECT_EQ(reply[kPacketDataOffset + kInfoKeyCountByte], kKeyboardKeyCount);
  EXPECT_EQ(keyboard_->CommandCount(kCommandReadDeviceInfo), 1u);
}

TEST_F(ReceiverTest, UnlinkedReceiverAnswersEveryCommandWith0xAAAndReachesNothing) {
  receiver_.SetLinked(false);
  for (uint8_t command : {kCommandBeginConfig, kCommandReadDeviceInfo, kCommandWriteParams,
                          kCommandStreamLightFrame}) {
    const Packet reply = receiver_.Respond(Request(command, 1, 0, {7}));
    EXPECT_EQ(reply[kPacketCommandOffset], kReplyReceiverUnreachable) << int(command);
    // The unreachable reply is still sealed, so a host that checks checksums accepts it as a real
    // answer.
    EXPECT_TRUE(ChecksumMatches(reply));
    EXPECT_EQ(keyboard_->CommandCount(command), 0u);
  }
}

TEST_F(ReceiverTest, QueryLinkReportsTheLinkStateInDataByte8) {
  struct Case {
    bool linked;
    uint8_t mark;
  };
  // Unlinked, the data byte is zero rather than the link-up mark.
  for (const Case c : {Case{true, kLinkUp}, Case{false, 0x00}}) {
    receiver_.SetLinked(c.linked);
    const Packet reply = receiver_.Respond(Request(kCommandQueryLink));
    EXPECT_EQ(reply[kPacketCommandOffset], kCommandQueryLink);
    EXPECT_EQ(reply[kPacketStatusOffset], kStatusOk);
    EXPECT_EQ(reply[kPacketDataOffset], c.mark) << "linked " << c.linked;
  }
  // Neither link state forwards the query, so the keyboard never sees it.
  EXPECT_EQ(keyboard_->CommandCount(kCommandQueryLink), 0u);
}

}  // namespace
}  // namespace velmora::sim
