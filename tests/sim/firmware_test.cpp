/*
 * Drives DeviceFirmware through Respond the way a host would. Each Request builds a command
 * packet, and the reply echoes the header and carries a status byte and a checksum. For reads, the
 * reply also holds the chunk taken from the matching memory area. Areas come from the factory
 * images, so their sizes decide which addresses are accepted, and a refused write leaves memory as
 * it was. Snapshot returns an area's contents and Load writes into one directly. InConfig,
 * LightControlAnnounced and CommandCount expose state kept from one request to the next.
 */
#include <gtest/gtest.h>

#include "packet_builder.h"
#include "sim/device_firmware.h"
#include "sim/factory_memory.h"

namespace velmora::sim {
namespace {

using testing::DataOf;
using testing::Request;

// gtest builds a new fixture for each test, so every test starts from unmodified keyboard factory
// memory.
class FirmwareTest : public ::testing::Test {
 protected:
  DeviceFirmware keyboard_{KeyboardFactoryMemory()};
};

TEST_F(FirmwareTest, RepliesEchoTheRequestHeaderAndCarryAValidChecksum) {
  // The address goes out little-endian: 0x0119 comes back as 0x19 followed by 0x01.
  const Packet reply = keyboard_.Respond(Request(kCommandReadKeyMap, 5, 0x0119));
  EXPECT_EQ(reply[0], kCommandReportId);
  EXPECT_EQ(reply[kPacketCommandOffset], kCommandReadKeyMap);
  EXPECT_EQ(reply[kPacketLengthOffset], 5);
  EXPECT_EQ(reply[kPacketAddressOffset], 0x19);
  EXPECT_EQ(reply[kPacketAddressOffset + 1], 0x01);
  EXPECT_EQ(reply[kPacketStatusOffset], kStatusOk);
  EXPECT_TRUE(ChecksumMatches(reply));
}

TEST_F(FirmwareTest, StatusOfEachKindOfRequest) {
  struct Case {
    const char* what;
    Packet request;
    uint8_t status;
  };
  // The bounds traced here: a 34-byte information read from 0 passes, but 10 bytes from 30 reach
  // byte 40 and fail. A key map write of 2 at 510 ends at 512 and passes, while 3 bytes end at 513
  // and fail. A colour table chunk at 7 * 512 passes and one at 8 * 512 is refused. A 57-byte
  // chunk is more than a packet holds, and an unknown command gets 0xFE instead of 0xFF.
  const Case cases[] = {
      {"begin", Request(kCommandBeginConfig), kStatusOk},
      {"end", Request(kCommandEndConfig), kStatusOk},
      {"announce", Request(kCommandAnnounceLightControl), kStatusOk},
      {"information in one chunk", Request(kCommandReadDeviceInfo, 34, 0), kStatusOk},
      {"information past its end", Request(kCommandReadDeviceInfo, 10, 30), kReplyStatusFF},
      {"chunk longer than a packet holds", Request(kCommandReadKeyMap, 57, 0), kReplyStatusFF},
      {"key map write at its last bytes", Request(kCommandWriteKeyMap, 2, 510, {1, 2}), kStatusOk},
      {"key map write past its end", Request(kCommandWriteKeyMap, 3, 510, {1, 2, 3}),
       kReplyStatusFF},
      {"colour table 7 of 8", Request(kCommandWriteColorTable, 4, 7 * 512, {1, 2, 3, 4}),
       kStatusOk},
      {"colour table 8 of 8", Request(kCommandWriteColorTable, 4, 8 * 512, {1, 2, 3, 4}),
       kReplyStatusFF},
      {"status", Request(kCommandReadStatus, 6, 0), kStatusOk},
      {"unknown command", Request(0x42), kReplyStatusFE},
  };
  for (const auto& c : cases) {
    // The case's label names the failing row in the message.
    EXPECT_EQ(keyboard_.Respond(c.request)[kPacketStatusOffset], c.status) << c.what;
  }
}

TEST_F(FirmwareTest, WritesStoreTheChunkAndReadsReturnIt) {
  // Writing at 25 and then reading 6 bytes from 24 makes the read straddle the write by one byte
  // on each side, so stored[24] and stored[29] show that the neighbours kept their values.
  keyboard_.Respond(Request(kCommandWriteParams, 4, 25, {0xDE, 0xAD, 0xBE, 0xEF}));
  const Packet reply = keyboard_.Respond(Request(kCommandReadParams, 6, 24));
  const auto stored = keyboard_.Snapshot(MemoryArea::Parameters);
  EXPECT_EQ(DataOf(reply, 6),
            std::vector<uint8_t>({stored[24], 0xDE, 0xAD, 0xBE, 0xEF, stored[29]}));
  EXPECT_EQ(stored[25], 0xDE);
}

TEST_F(FirmwareTest, FailedWriteLeavesMemoryUntouched) {
  const auto before = keyboard_.Snapshot(MemoryArea::KeyMap);
  // Four bytes from 510 would end at 514, past the key map's end. The whole write is refused, not
  // truncated, so the snapshot is unchanged.
  keyboard_.Respond(Request(kCommandWriteKeyMap, 4, 510, {9, 9, 9, 9}));
  EXPECT_EQ(keyboard_.Snapshot(MemoryArea::KeyMap), before);
}

TEST_F(FirmwareTest, ReadRepliesZeroTheBytesAfterTheChunk) {
  const Packet reply = keyboard_.Respond(Request(kCommandReadKeyMap, 3, 0));
  // Only 3 data bytes were asked for, so everything after them up to kPacketSize must be zero.
  for (size_t i = kPacketDataOffset + 3; i < kPacketSize; ++i) EXPECT_EQ(reply[i], 0) << i;
}

TEST_F(FirmwareTest, ConfigurationBracketAndLightControlAreTracked) {
  EXPECT_FALSE(keyboard_.InConfig());
  keyboard_.Respond(Request(kCommandBeginConfig));
  EXPECT_TRUE(keyboard_.InConfig());
  keyboard_.Respond(Request(kCommandEndConfig));
  EXPECT_FALSE(keyboard_.InConfig());
  EXPECT_FALSE(keyboard_.LightControlAnnounced());
  keyboard_.Respond(Request(kCommandAnnounceLightControl));
  EXPECT_TRUE(keyboard_.LightControlAnnounced());
  // Begin was sent exactly once in this test, so its count is 1.
  EXPECT_EQ(keyboard_.CommandCount(kCommandBeginConfig), 1u);
}

TEST_F(FirmwareTest, QueryLinkOnTheDeviceItselfAnswersLinked) {
  // Asked directly rather than through a receiver, the device reports kLinkUp in the first data
  // byte.
  const Packet reply = keyboard_.Respond(Request(kCommandQueryLink));
  EXPECT_EQ(reply[kPacketCommandOffset], kCommandQueryLink);
  EXPECT_EQ(reply[kPacketDataOffset], kLinkUp);
}

TEST(FirmwareAreas, AProductWithoutAnAreaRefusesItsCommands) {
  // The headset's factory memory has no key map or light-frame area, so those commands get 0xFF
  // even for 3-byte chunks. A parameter read of 27 bytes at 50, ending at 77, still fits.
  DeviceFirmware headset{HeadsetFactoryMemory()};
  EXPECT_EQ(headset.Respond(Request(kCommandReadKeyMap, 3, 0))[kPacketStatusOffset],
            kReplyStatusFF);
  EXPECT_EQ(
      headset.Respond(Request(kCommandStreamLightFrame, 3, 0, {1, 2, 3}))[kPacketStatusOffset],
      kReplyStatusFF);
  EXPECT_EQ(headset.Respond(Request(kCommandReadParams, 27, 50))[kPacketStatusOffset], kStatusOk);
}

TEST(FirmwareAreas, LoadOutsideTheAreaIsRefused) {
  DeviceFirmware pad{MousePadFactoryMemory()};
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_TRUE(pad.Load(MemoryArea::Status, 12, bytes));
  // Four bytes at 12 end at 16 and load, but from 13 they would end at 17, so the pad's status
  // area is exactly 16 bytes.
  EXPECT_FALSE(pad.Load(MemoryArea::Status, 13, bytes));
  // The pad has no key map area, so even a load at offset 0 fails.
  EXPECT_FALSE(pad.Load(MemoryArea::KeyMap, 0, bytes));
}

}  // namespace
}  // namespace velmora::sim
