// Every command of the protocol through the host's command channel against the simulator:
// exact packets on the wire, memory reached, result codes.

#include <gtest/gtest.h>

#include <functional>

#include "channel_fixture.h"
#include "sim/factory_memory.h"
#include "transport/result_codes.h"

namespace velmora::sim {
namespace {

using testing::ChannelTest;
using testing::ExpectedBare;
using testing::ExpectedChunks;
using testing::Pattern;
using transport::CDeviceChannel;
using transport::CommandResult;

// Drives each command of a host channel against the simulated machine and checks three things per
// call: the result code, the exact packets the product logged, and the firmware memory or state
// the command reached. The fixture opens cable_ on the keyboard's cable collection and receiver_
// on the keyboard receiver's. Data written through one channel is read back through the other and
// compared with the keyboard's firmware memory, so both are expected to reach the same memory.
// Expected packets come from ExpectedChunks and ExpectedBare, and each test starts with an empty
// log or clears it, so SentExactly compares only that test's own traffic.
constexpr size_t kCableChunk = 56;
// Payload bytes per packet are 56 on the cable and 24 through the receiver, so one transfer needs
// more packets through the receiver: 510 bytes are 10 cable packets but 22 receiver packets (21 ×
// 24 = 504, then 6).
constexpr size_t kReceiverChunk = 24;

TEST_F(ChannelTest, ArgumentlessCommandsSendTheirBarePacket) {
  struct Case {
    const char* name;
    // A std::function built from a member-function pointer, so each case is called with the
    // channel as its argument, here cable_.
    std::function<CommandResult(CDeviceChannel&)> call;
    uint8_t command;
  };
  const Case cases[] = {
      {"BeginConfig", &CDeviceChannel::BeginConfig, kCommandBeginConfig},
      {"EndConfig", &CDeviceChannel::EndConfig, kCommandEndConfig},
      {"AnnounceLightControl", &CDeviceChannel::AnnounceLightControl, kCommandAnnounceLightControl},
  };
  for (const auto& c : cases) {
    // Clearing the log per case lets SentExactly see only that call's single packet.
    machine_.Log().Clear();
    EXPECT_EQ(c.call(cable_), CommandResult::Ok) << c.name;
    // Only EndConfig is checked for its state change; BeginConfig's is checked after the loop.
    if (c.command == kCommandEndConfig) {
      EXPECT_FALSE(machine_.Firmware(ProductKind::Keyboard).InConfig());
    }
    EXPECT_TRUE(SentExactly(ProductKind::Keyboard,
                            std::vector<testing::PacketBytes>{ExpectedBare(c.command)}))
        << c.name;
  }
  // The loop ran AnnounceLightControl last, so the LightControlAnnounced check below relies on
  // state left by that case, not on this BeginConfig.
  machine_.Log().Clear();
  ASSERT_EQ(cable_.BeginConfig(), CommandResult::Ok);
  // The BeginConfig packet is spelled out byte by byte instead of through ExpectedBare, so a fault
  // shared by the helper and the channel would still show here; all 64 bytes are compared, the
  // trailing zeros included.
  testing::PacketBytes beginConfig(64, 0);
  beginConfig[0] = 0x04;
  beginConfig[1] = 0x01;
  beginConfig[3] = 0x01;
  EXPECT_TRUE(SentExactly(ProductKind::Keyboard, std::vector<testing::PacketBytes>{beginConfig}));
  EXPECT_TRUE(machine_.Firmware(ProductKind::Keyboard).LightControlAnnounced());
  EXPECT_TRUE(machine_.Firmware(ProductKind::Keyboard).InConfig());
}

TEST_F(ChannelTest, DeviceInformationIsOneChunkOnTheCableAndTwoThroughTheReceiver) {
  struct Case {
    CDeviceChannel* channel;
    ProductKind product;
    size_t chunk;
    size_t packets;
  };
  for (const Case& c : {Case{&cable_, ProductKind::Keyboard, kCableChunk, 1},
                        Case{&receiver_, ProductKind::KeyboardReceiver, kReceiverChunk, 2}}) {
    transport::DeviceInfoRecord info;
    ASSERT_EQ(c.channel->ReadDeviceInfo(info), CommandResult::Ok);
    EXPECT_EQ(info.Byte(kInfoKeyCountByte), kKeyboardKeyCount);
    EXPECT_EQ(info.Word(32), 0x0102);
    EXPECT_TRUE(SentExactly(c.product,
                            ExpectedChunks(kCommandReadDeviceInfo, kInformationSize, c.chunk, 0)));
    // Restates the packet count directly: the record fits one 56-byte cable chunk but needs two
    // 24-byte receiver chunks.
    EXPECT_EQ(Sent(c.product).size(), c.packets);
  }
}

TEST_F(ChannelTest, ParameterRecordRoundTripAtAProfileOffset) {
  const auto record = Pattern(kKeyboardRecordSize, 0x30);
  // Offset of the third record. Records sit kKeyboardRecordStride apart, and the offset travels in
  // each packet's address field.
  const uint16_t base = 2 * kKeyboardRecordStride;
  ASSERT_EQ(cable_.WriteParams(record, base), CommandResult::Ok);
  std::vector<uint8_t> back(kKeyboardRecordSize);
  // The record is read back through receiver_ rather than cable_, so equality shows that both
  // connections address the same parameter memory.
  ASSERT_EQ(receiver_.ReadParams(back, base), CommandResult::Ok);
  EXPECT_EQ(back, record);
  EXPECT_EQ(Memory(MemoryArea::Parameters, base, record.size()), record);
  EXPECT_TRUE(SentExactly(ProductKind::Keyboard, ExpectedChunks(kCommandWriteParams, record.size(),
                                                                kCableChunk, base, record)));
  EXPECT_TRUE(SentExactly(ProductKind::KeyboardReceiver,
                          ExpectedChunks(kCommandReadParams, record.size(), kReceiverChunk, base)));
}

TEST_F(ChannelTest, KeyMapOf510BytesTakesTenCablePacketsAndReadsBackThroughTheReceiver) {
  const auto keyMap = Pattern(510, 0x11);
  // The data size is set on each channel separately. The receiver read below takes its chunk count
  // from this setting, not from its 512-byte buffer.
  ASSERT_EQ(cable_.SetDataSize(510), CommandResult::Ok);
  ASSERT_EQ(receiver_.SetDataSize(510), CommandResult::Ok);
  ASSERT_EQ(cable_.WriteKeyMap(keyMap, 0), CommandResult::Ok);
  const auto sent = Sent(ProductKind::Keyboard);
  EXPECT_TRUE(SentExactly(ProductKind::Keyboard,
                          ExpectedChunks(kCommandWriteKeyMap, 510, kCableChunk, 0, keyMap)));
  // 510 bytes at 56 per packet: nine full packets cover 504 bytes, so the tenth carries 6 bytes at
  // address 504. The next two checks read those values from its length field and its little-endian
  // address field.
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent.back()[kPacketLengthOffset], 6);
  EXPECT_EQ(sent.back()[kPacketAddressOffset] | (sent.back()[kPacketAddressOffset + 1] << 8), 504);
  // The buffer is two bytes larger than the data size. Only its first 510 bytes are compared,
  // because ReadKeyMap's packets cover 510 bytes.
  std::vector<uint8_t> back(512);
  ASSERT_EQ(receiver_.ReadKeyMap(back), CommandResult::Ok);
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 510), keyMap);
  EXPECT_TRUE(SentExactly(ProductKind::KeyboardReceiver,
                          ExpectedChunks(kCommandReadKeyMap, 510, kReceiverChunk, 0)));
}

TEST_F(ChannelTest, KeyMapBankOtherThanZeroIsRefusedBeforeSending) {
  // Bank 1 is rejected inside the channel itself; the empty log shows that no packet was sent.
  EXPECT_EQ(cable_.WriteKeyMap(Pattern(512, 0), 1), transport::CommandResult::BadKeyMapBank);
  EXPECT_EQ(machine_.Log().Size(), 0u);
}

TEST_F(ChannelTest, LedMapReadsADataSizeThirdOfTheKeyMapSize) {
  ASSERT_EQ(cable_.SetDataSize(510), CommandResult::Ok);
  // With a data size of 510 the LED map is 510 / 3 = 170 bytes, read as three 56-byte packets and
  // one packet of 2.
  std::vector<uint8_t> leds(170);
  ASSERT_EQ(cable_.ReadLedMap(leds), CommandResult::Ok);
  EXPECT_EQ(leds, Memory(MemoryArea::LedMap, 0, 170));
  EXPECT_TRUE(
      SentExactly(ProductKind::Keyboard, ExpectedChunks(kCommandReadLedMap, 170, kCableChunk, 0)));
}

TEST_F(ChannelTest, ColourTableLandsAtItsTableOffset) {
  const auto table = Pattern(510, 0x42);
  // The expected packets start at address 1024, which equals 2 × kColorTableSize only while that
  // size is 512.
  ASSERT_EQ(cable_.WriteColorTable(table, 2, kColorTableSize), CommandResult::Ok);
  EXPECT_EQ(Memory(MemoryArea::ColorTables, 2 * kColorTableSize, table.size()), table);
  EXPECT_TRUE(SentExactly(ProductKind::Keyboard,
                          ExpectedChunks(kCommandWriteColorTable, 510, kCableChunk, 1024, table)));
}

TEST_F(ChannelTest, LightFrameStreamsOnTheCableAndIsNeverSentThroughTheReceiver) {
  const auto frame = Pattern(510, 0x07);
  ASSERT_EQ(cable_.StreamLightFrame(frame), CommandResult::Ok);
  EXPECT_EQ(Memory(MemoryArea::LightFrame, 0, frame.size()), frame);
  EXPECT_TRUE(SentExactly(ProductKind::Keyboard,
                          ExpectedChunks(kCommandStreamLightFrame, 510, kCableChunk, 0, frame)));
  // Through the receiver the stream call still reports Ok, yet it logs no packet, so the result
  // alone does not show whether a frame was sent.
  EXPECT_EQ(receiver_.StreamLightFrame(frame), CommandResult::Ok);
  EXPECT_TRUE(Sent(ProductKind::KeyboardReceiver).empty());
}

TEST_F(ChannelTest, MacroImageLandsInTheMacroArea) {
  const auto image = Pattern(300, 0xAA);
  ASSERT_EQ(receiver_.WriteMacroData(image), CommandResult::Ok);
  EXPECT_EQ(Memory(MemoryArea::Macro, 0, image.size()), image);
  EXPECT_TRUE(SentExactly(ProductKind::KeyboardReceiver,
                          ExpectedChunks(kCommandWriteMacroData, 300, kReceiverChunk, 0, image)));
}

TEST_F(ChannelTest, ShootingImageGoesIn56ByteChunksOnBothConnections) {
  // Mouse channels are opened here because the fixture opens only keyboard channels; Open picks
  // the receiver connection for MouseReceiver.
  CDeviceChannel mouse, mouseReceiver;
  ASSERT_TRUE(Open(mouse, ProductKind::Mouse));
  ASSERT_TRUE(Open(mouseReceiver, ProductKind::MouseReceiver));
  const auto image = Pattern(2920, 0x05);
  ASSERT_EQ(mouse.WriteShootData(image), CommandResult::Ok);
  ASSERT_EQ(mouseReceiver.WriteShootData(image), CommandResult::Ok);
  // Both mouse connections use the 56-byte chunk, unlike the keyboard receiver's 24.
  const auto expected = ExpectedChunks(kCommandWriteShootData, 2920, 56, 0, image);
  // 2920 bytes at 56 per packet: 52 full packets carry 2912 bytes, which leaves 8 bytes for the
  // 53rd.
  ASSERT_EQ(expected.size(), 53u);
  EXPECT_EQ(expected.back()[kPacketLengthOffset], 8);
  EXPECT_TRUE(SentExactly(ProductKind::Mouse, expected));
  EXPECT_TRUE(SentExactly(ProductKind::MouseReceiver, expected));
  // Memory is read from the mouse firmware; the mouse receiver's write is shown only by its
  // packets.
  EXPECT_EQ(Memory(MemoryArea::Shooting, 0, image.size(), ProductKind::Mouse), image);
}

TEST_F(ChannelTest, StatusIsReadInOnePacketFromItsOffset) {
  std::vector<uint8_t> status(6);
  ASSERT_EQ(cable_.ReadStatus(status, 0), CommandResult::Ok);
  EXPECT_EQ(status, Memory(MemoryArea::Status, 0, 6));
  EXPECT_TRUE(
      SentExactly(ProductKind::Keyboard, ExpectedChunks(kCommandReadStatus, 6, kCableChunk, 0)));
  CDeviceChannel headset;
  ASSERT_TRUE(Open(headset, ProductKind::Headset));
  ASSERT_EQ(headset.ReadStatus(status, 0), CommandResult::Ok);
  // The headset's status is compared with fixed bytes rather than with a memory snapshot.
  EXPECT_EQ(status, std::vector<uint8_t>({100, 0, 0, 0, 1, 0}));
}

TEST_F(ChannelTest, QueryLinkAsksOnlyTheReceiver) {
  // The cable channel answers true without sending anything. Only the receiver connection puts a
  // query on the wire.
  EXPECT_TRUE(cable_.QueryLink());
  EXPECT_TRUE(Sent(ProductKind::Keyboard).empty());
  EXPECT_TRUE(receiver_.QueryLink());
  // Unlinking the simulated receiver is what turns the second query false; both queries still send
  // the same bare packet.
  machine_.Product(ProductKind::KeyboardReceiver).SetLinked(false);
  EXPECT_FALSE(receiver_.QueryLink());
  EXPECT_TRUE(SentExactly(ProductKind::KeyboardReceiver,
                          {ExpectedBare(kCommandQueryLink), ExpectedBare(kCommandQueryLink)}));
}

TEST_F(ChannelTest, EveryCommandThroughAnUnlinkedReceiverIsUnreachableAfterOnePacket) {
  machine_.Product(ProductKind::KeyboardReceiver).SetLinked(false);
  // SetDataSize still returns Ok with the link down, so the chunked cases below run with 510
  // bytes.
  ASSERT_EQ(receiver_.SetDataSize(510), CommandResult::Ok);
  std::vector<uint8_t> buffer(512);
  // One 510-byte view serves all the cases, and first(n) trims it to each command's size, for
  // example 27 for a parameter record and 6 for status.
  const auto block = std::span(buffer).first(510);
  transport::DeviceInfoRecord info;
  struct Case {
    const char* name;
    std::function<CommandResult()> call;
  };
  const Case cases[] = {
      {"BeginConfig", [&] { return receiver_.BeginConfig(); }},
      {"EndConfig", [&] { return receiver_.EndConfig(); }},
      {"ReadDeviceInfo", [&] { return receiver_.ReadDeviceInfo(info); }},
      {"ReadParams", [&] { return receiver_.ReadParams(block.first(27), 0); }},
      {"WriteParams", [&] { return receiver_.WriteParams(block.first(27), 0); }},
      {"ReadKeyMap", [&] { return receiver_.ReadKeyMap(buffer); }},
      {"WriteKeyMap", [&] { return receiver_.WriteKeyMap(block, 0); }},
      {"WriteColorTable", [&] { return receiver_.WriteColorTable(block, 0, 512); }},
      {"WriteMacroData", [&] { return receiver_.WriteMacroData(block); }},
      {"WriteShootData", [&] { return receiver_.WriteShootData(block); }},
      {"ReadStatus", [&] { return receiver_.ReadStatus(block.first(6), 0); }},
      {"ReadLedMap", [&] { return receiver_.ReadLedMap(block.first(170)); }},
      {"AnnounceLightControl", [&] { return receiver_.AnnounceLightControl(); }},
  };
  for (const auto& c : cases) {
    machine_.Log().Clear();
    EXPECT_EQ(c.call(), transport::CommandResult::ReceiverUnreachable) << c.name;
    // Every command stops after its first packet, the chunked ones included, so no later chunk is
    // tried once ReceiverUnreachable comes back.
    EXPECT_EQ(Sent(ProductKind::KeyboardReceiver).size(), 1u) << c.name;
  }
  // Nothing reached the keyboard firmware itself: its BeginConfig count stays 0.
  EXPECT_EQ(machine_.Firmware(ProductKind::Keyboard).CommandCount(kCommandBeginConfig), 0u);
}

}  // namespace
}  // namespace velmora::sim
