// Packet framing and chunk layout of every command on both connections.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <tuple>

#include "channel_rig.h"
#include "platform/clock.h"
#include "transport/command_packet.h"

namespace velmora::transport::testing {
namespace {

// Bytes counting 1, 2, 3, … as uint8_t, so the value 0 first appears at index 255 and each index
// below that can be recognised by its value.
Bytes Sequence(size_t n) {
  Bytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  return bytes;
}

// Bytes 1 and 2 read as one little-endian value.
uint16_t StoredChecksum(const Bytes& p) { return static_cast<uint16_t>(p[1] | (p[2] << 8)); }

TEST(DeviceChannelFraming, BeginConfigPacketBytes) {
  ChannelRig rig;
  ASSERT_EQ(rig.channel.BeginConfig(), CommandResult::Ok);
  // Report ID 4, command 1 at byte 3, and a stored checksum of 1 for a packet whose bytes 3 to 63
  // are that command and zeros.
  Bytes expected(64, 0);
  expected[0] = 0x04;
  expected[1] = 0x01;
  expected[3] = 0x01;
  ASSERT_EQ(rig.wired->Written().size(), 1u);
  EXPECT_EQ(rig.wired->Written()[0], expected);
}

TEST(DeviceChannelFraming, ExchangePadsShortAndCutsLongRequests) {
  ChannelRig rig;
  // These requests carry no checksum, so the rig's destructor has to skip its checksum check.
  rig.rawRequests = true;  // hand-made requests, unsealed
  const Bytes shortRequest = {4, 0, 0, 0x1C, 1, 2, 3, 0};
  Bytes longRequest = Sequence(70);
  longRequest[3] = 0x1C;
  Bytes reply(64);
  EXPECT_EQ(rig.channel.Exchange(shortRequest, reply, nullptr), CommandResult::Ok);
  EXPECT_EQ(rig.channel.Exchange(longRequest, reply, nullptr), CommandResult::Ok);
  // Exchange writes exactly 64 bytes: the 8-byte request gains 56 zeros and the 70-byte one loses
  // its last 6.
  const auto written = rig.wired->Written();
  ASSERT_EQ(written.size(), 2u);
  Bytes paddedShort = shortRequest;
  paddedShort.resize(64, 0);
  EXPECT_EQ(written[0], paddedShort);
  EXPECT_EQ(written[1], Bytes(longRequest.begin(), longRequest.begin() + 64));
}

struct LayoutCase {
  const char* name;
  int kind;
  std::function<CommandResult(CDeviceChannel&)> command;
  std::vector<ChunkHeader> expected;
};

TEST(DeviceChannelFraming, ChunkLayoutPerCommandAndConnection) {
  const Bytes data510 = Sequence(510);
  const Bytes data100 = Sequence(100);
  const Bytes data60 = Sequence(60);
  const Bytes data30 = Sequence(30);
  // Data chunks hold 56 bytes on a cable and 24 through a receiver, and the offset advances by
  // each chunk's length. For example, 510 bytes on a cable go as nine chunks of 56 (504 bytes) and
  // one of 6, and 71 bytes read from base 128 go as 24 at 128, 24 at 152 and 23 at 176. Colour
  // table index 2, with tables of 512 bytes, starts at offset 1024.
  const LayoutCase cases[] = {
      {"BeginConfig", kConnectionCable, [](auto& c) { return c.BeginConfig(); }, {{0x01, 0, 0}}},
      {"EndConfig", kConnectionReceiver, [](auto& c) { return c.EndConfig(); }, {{0x02, 0, 0}}},
      {"AnnounceLightControl",
       kConnectionCable,
       [](auto& c) { return c.AnnounceLightControl(); },
       {{0x1C, 0, 0}}},
      {"ReadDeviceInfo cable",
       kConnectionCable,
       [](auto& c) {
         DeviceInfoRecord r;
         return c.ReadDeviceInfo(r);
       },
       {{0x03, 34, 0}}},
      {"ReadDeviceInfo receiver",
       kConnectionReceiver,
       [](auto& c) {
         // Through a receiver the 34-byte record needs two chunks, of 24 and 10 bytes.
         DeviceInfoRecord r;
         return c.ReadDeviceInfo(r);
       },
       {{0x03, 24, 0}, {0x03, 10, 24}}},
      {"WriteKeyMap 510 cable",
       kConnectionCable,
       [&](auto& c) {
         EXPECT_EQ(c.SetDataSize(510), CommandResult::Ok);
         return c.WriteKeyMap(data510, 0);
       },
       {{9, 56, 0},
        {9, 56, 56},
        {9, 56, 112},
        {9, 56, 168},
        {9, 56, 224},
        {9, 56, 280},
        {9, 56, 336},
        {9, 56, 392},
        {9, 56, 448},
        {9, 6, 504}}},
      {"ReadKeyMap 100 receiver",
       kConnectionReceiver,
       [](auto& c) {
         Bytes out(100);
         EXPECT_EQ(c.SetDataSize(100), CommandResult::Ok);
         return c.ReadKeyMap(out);
       },
       {{7, 24, 0}, {7, 24, 24}, {7, 24, 48}, {7, 24, 72}, {7, 4, 96}}},
      {"ReadLedMap is a third of the data size",
       kConnectionCable,
       [](auto& c) {
         // With a data size of 510 the LED map is 170 bytes: three chunks of 56 and one of 2.
         Bytes out(170);
         EXPECT_EQ(c.SetDataSize(510), CommandResult::Ok);
         return c.ReadLedMap(out);
       },
       {{0x1B, 56, 0}, {0x1B, 56, 56}, {0x1B, 56, 112}, {0x1B, 2, 168}}},
      {"ReadParams from a base",
       kConnectionReceiver,
       [](auto& c) {
         Bytes out(71);
         return c.ReadParams(out, 128);
       },
       {{5, 24, 128}, {5, 24, 152}, {5, 23, 176}}},
      {"WriteParams exact multiple",
       kConnectionCable,
       [&](auto& c) { return c.WriteParams(std::span(data510).first(112), 0); },
       {{6, 56, 0}, {6, 56, 56}}},
      {"WriteColorTable offset from table index",
       kConnectionCable,
       [&](auto& c) { return c.WriteColorTable(data60, 2, 512); },
       {{0x0B, 56, 1024}, {0x0B, 4, 1080}}},
      {"WriteMacroData receiver",
       kConnectionReceiver,
       [&](auto& c) { return c.WriteMacroData(data30); },
       {{0x15, 24, 0}, {0x15, 6, 24}}},
      {"WriteShootData 56 on the receiver too",
       kConnectionReceiver,
       [&](auto& c) { return c.WriteShootData(data100); },
       {{0x17, 56, 0}, {0x17, 44, 56}}},
      {"ReadStatus length argument",
       kConnectionCable,
       [](auto& c) {
         Bytes out(6);
         // The 6-byte buffer's length becomes the single chunk's length field.
         return c.ReadStatus(out, 0);
       },
       {{0x1A, 6, 0}}},
      {"StreamLightFrame cable",
       kConnectionCable,
       [&](auto& c) { return c.StreamLightFrame(data60); },
       {{0x12, 56, 0}, {0x12, 4, 56}}},
      {"StreamLightFrame receiver sends nothing",
       kConnectionReceiver,
       [&](auto& c) { return c.StreamLightFrame(data60); },
       {}},
      {"QueryLink on a cable sends nothing",
       kConnectionCable,
       [](auto& c) { return c.QueryLink() ? CommandResult::Ok : CommandResult::NotDone; },
       {}},
      {"QueryLink through a receiver",
       kConnectionReceiver,
       [](auto& c) {
         // The link answer of the echoing connection is not the point here, only the packet.
         std::ignore = c.QueryLink();
         // Returns Ok whatever QueryLink answered, so only the written 0xAA packet is checked.
         return CommandResult::Ok;
       },
       {{0xAA, 0, 0}}},
  };
  for (const LayoutCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ChannelRig rig(tc.kind);
    // Each case gets a fresh rig, so packets from earlier cases never mix in.
    ASSERT_EQ(rig.opened, HidResult::Done);
    EXPECT_EQ(tc.command(rig.channel), CommandResult::Ok);
    const auto written = rig.active->Written();
    EXPECT_EQ(Headers(written), tc.expected);
    // Every packet is 64 bytes long, with report ID 4, byte 7 zero and a checksum that matches its
    // contents.
    for (const Bytes& packet : written) {
      EXPECT_EQ(packet.size(), 64u);
      EXPECT_EQ(packet[0], 4);
      EXPECT_EQ(packet[7], 0);
      EXPECT_EQ(StoredChecksum(packet), PacketChecksum(std::span<const uint8_t, 64>(packet)));
    }
    // The other interface stays silent.
    auto& other = rig.active == rig.wired ? rig.receiver : rig.wired;
    EXPECT_TRUE(other->Written().empty());
  }
}

TEST(DeviceChannelFraming, WrittenChunksCarryTheirDataAndShortChunksKeepStaleBytes) {
  ChannelRig rig;
  const Bytes data = Sequence(60);
  ASSERT_EQ(rig.channel.WriteParams(data, 0), CommandResult::Ok);
  const auto written = rig.wired->Written();
  ASSERT_EQ(written.size(), 2u);
  // Chunk data starts at byte 8, after the 8-byte header.
  EXPECT_EQ(Bytes(written[0].begin() + 8, written[0].end()),
            Bytes(data.begin(), data.begin() + 56));
  // Second chunk: 4 new bytes, then the first chunk's bytes 4..55 still in the buffer.
  Bytes expectedTail(data.begin() + 56, data.end());
  // The packet buffer is not cleared between chunks, so the bytes after the 4 new ones are left
  // over from the first chunk.
  expectedTail.insert(expectedTail.end(), data.begin() + 4, data.begin() + 56);
  EXPECT_EQ(Bytes(written[1].begin() + 8, written[1].end()), expectedTail);
}

TEST(DeviceChannelFraming, ReadsAssembleChunksAtTheirPositions) {
  for (int kind : {kConnectionCable, kConnectionReceiver}) {
    SCOPED_TRACE(kind);
    ChannelRig rig(kind);
    // Values 1 to 255 and then wrapping, with 0x34 and 0x12 planted at 32 and 33 so that the
    // record's tail reads 0x1234 little-endian.
    Bytes memory = Sequence(300);
    memory[32] = 0x34;
    memory[33] = 0x12;
    rig.active->SetResponder(EchoFromMemory(memory));
    DeviceInfoRecord info;
    ASSERT_EQ(rig.channel.ReadDeviceInfo(info), CommandResult::Ok);
    // Byte(5) is memory[5] = 6, and Word(9) joins memory[9] = 10 and memory[10] = 11, low byte
    // first.
    EXPECT_EQ(info.Byte(5), 6);
    EXPECT_EQ(info.Word(9), 0x0B0A);
    EXPECT_EQ(info.tail, 0x1234);
    // Only 34 bytes are read, so index 34 stays 0 although memory[34] holds 35.
    EXPECT_EQ(info.Byte(34), 0);

    Bytes params(71);
    ASSERT_EQ(rig.channel.ReadParams(params, 128), CommandResult::Ok);
    // Chunks land at their offsets: the 71 bytes read from 128 equal memory[128..199).
    EXPECT_EQ(params, Bytes(memory.begin() + 128, memory.begin() + 199));
  }
}

TEST(DeviceChannelFraming, EndConfigIsSentTenMillisecondsAfterTheCall) {
  // A manual clock at 1000 ms; the write hook reads it at the moment EndConfig's packet is
  // written.
  platform::ManualClock clock(1000);
  platform::ScopedClockOverride useClock(clock);
  ChannelRig rig;
  uint64_t writtenAt = 0;
  rig.wired->SetWriteHook([&] { writtenAt = clock.NowMs(); });
  ASSERT_EQ(rig.channel.EndConfig(), CommandResult::Ok);
  // 1010 shows a 10 ms wait before the write, while BeginConfig's packet is written with the clock
  // unchanged.
  EXPECT_EQ(writtenAt, 1010u);
  ASSERT_EQ(rig.channel.BeginConfig(), CommandResult::Ok);
  EXPECT_EQ(writtenAt, 1010u);  // no pause before other commands
}

}  // namespace
}  // namespace velmora::transport::testing
