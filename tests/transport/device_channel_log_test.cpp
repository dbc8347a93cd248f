// The exchange log: titles and the two 32-byte lines of each packet.
#include <gtest/gtest.h>

#include <tuple>

#include "channel_rig.h"
#include "platform/debug_output.h"
#include "transport/packet_log.h"

namespace velmora::transport::testing {
namespace {

// The second logged line of a 64-byte packet whose bytes 32 to 63 are all zero: four groups of
// four bytes separated by two spaces, with no trailing space.
constexpr const char* kZeroLine =
    "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  "
    "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00";

// Byte i holds i * 8 + 1, so the values run 0x01, 0x09, 0x11 up to 31 * 8 + 1 = 0xf9. The expected
// text shows lowercase hex, three spaces between the groups of the first sixteen bytes, two spaces
// before the second half, and two spaces between its groups.
TEST(PacketLog, LineFormatGroupsBytesByFour) {
  std::array<uint8_t, 32> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 8 + 1);
  EXPECT_EQ(FormatPacketLine(bytes),
            "01 09 11 19   21 29 31 39   41 49 51 59   61 69 71 79  "
            "81 89 91 99  a1 a9 b1 b9  c1 c9 d1 d9  e1 e9 f1 f9");
}

// BeginConfig makes one exchange on the default rig. The log gets the command's title and its two
// 32-byte lines, then the reply's title and its two lines.
TEST(PacketLog, LoggedExchangeWritesCommandAndReply) {
  ChannelRig rig;
  platform::DebugCapture capture;
  ASSERT_EQ(rig.channel.BeginConfig(), CommandResult::Ok);
  // The command packet starts 04 01 00 01 and the reply 04 00 00 01, so the two first lines differ
  // only in byte 1. The upper 32 bytes of both packets are zero.
  const std::vector<std::string> expected = {
      "命令",
      "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  "
      "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
      kZeroLine,
      "返回",
      "04 00 00 01   00 00 00 00   00 00 00 00   00 00 00 00  "
      "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
      kZeroLine,
  };
  EXPECT_EQ(capture.Lines(), expected);
}

// The device sends a full 64-byte reply of 0xCC with byte 3 set to 0x1C, but the caller asks for 6
// bytes. The logged reply therefore shows those 6 bytes followed by zeros, not the remaining 0xCC
// bytes.
TEST(PacketLog, ReplyIsLoggedToTheCallersLengthZeroPadded) {
  ChannelRig rig;
  rig.rawRequests = true;  // hand-made requests, unsealed
  rig.wired->SetResponder([](std::span<const uint8_t>) {
    Bytes full(64, 0xCC);
    full[3] = 0x1C;
    return std::vector<Bytes>{full};
  });
  platform::DebugCapture capture;
  const Bytes request = {4, 0, 0, 0x1C};
  Bytes reply(6);
  ASSERT_EQ(rig.channel.Exchange(request, reply, nullptr), CommandResult::Ok);
  const auto lines = capture.Lines();
  // There are two titles plus two lines per packet, so lines[4] is the first line of the reply.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4],
            "cc cc cc 1c   cc cc 00 00   00 00 00 00   00 00 00 00  "
            "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00");
  EXPECT_EQ(lines[5], kZeroLine);
}

// A failed write logs only the command. A missing reply still logs a reply title with its lines. A
// receiver's 0xAA answer logs both, although the command then fails.
TEST(PacketLog, WhatIsLoggedPerOutcome) {
  struct Case {
    const char* name;
    int kind;
    std::vector<Bytes> replies;
    bool writeFails;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"write fails: command only", kConnectionCable, {}, true, {"命令"}},
      {"no reply: command and empty reply", kConnectionCable, {}, false, {"命令", "返回"}},
      {"unreachable: command and reply",
       kConnectionReceiver,
       {MakeReply(0xAA)},
       false,
       {"命令", "返回"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ChannelRig rig(tc.kind);
    rig.active->SetResponder(nullptr);
    for (const Bytes& reply : tc.replies) rig.active->QueueReply(reply);
    if (tc.writeFails) rig.active->SetWriteStatus(platform::HidIoStatus::Failed);
    platform::DebugCapture capture;
    // Some scripts make the command fail; only what it logged is compared here.
    std::ignore = rig.channel.BeginConfig();
    std::vector<std::string> titles;
    for (const std::string& line : capture.Lines()) {
      if (line == "命令" || line == "返回") titles.push_back(line);
    }
    EXPECT_EQ(titles, tc.titles);
    // Every title is followed by exactly two packet lines, so the log holds three lines per title.
    EXPECT_EQ(capture.Lines().size(), tc.titles.size() * 3);
  }
}

}  // namespace
}  // namespace velmora::transport::testing
