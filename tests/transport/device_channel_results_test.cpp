// Echo matching, status bytes and the result codes of the command channel.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "channel_rig.h"
#include "platform/debug_output.h"

namespace velmora::transport::testing {
namespace {

using platform::HidIoStatus;

// One scripted run of BeginConfig: the connection kind, the replies waiting in the queue, how the
// write completes, and the expected result.
struct ReplyCase {
  const char* name;
  int kind;
  std::vector<Bytes> replies;  // queued before the command; no responder
  HidIoStatus writeStatus;
  CommandResult expected;
  size_t expectedReadsConsumed;  // replies taken from the queue
};

// The numbers are the protocol's and are what logs show, so a renumbered result would
// mislead. Only Ok and Done count as success.
TEST(DeviceChannelResults, ResultsKeepTheProtocolNumbers) {
  // Each result paired with its protocol number. The loop checks that Succeeded is true only where
  // the number is 1.
  const std::pair<CommandResult, int> commands[] = {
      {CommandResult::Ok, 1},
      {CommandResult::NotDone, 0},
      {CommandResult::WriteFailed, -1},
      {CommandResult::ReceiverUnreachable, -101},
      {CommandResult::ReplyStatusFF, -102},
      {CommandResult::ReplyStatusFE, -103},
      {CommandResult::BadKeyMapBank, -201},
  };
  for (const auto& [result, number] : commands) {
    EXPECT_EQ(ResultNumber(result), number);
    EXPECT_EQ(Succeeded(result), number == 1) << number;
  }
  // The HID results use their own numbering: Done is 1 and Failed is 0.
  EXPECT_EQ(ResultNumber(HidResult::Done), 1);
  EXPECT_EQ(ResultNumber(HidResult::Failed), 0);
  EXPECT_TRUE(Succeeded(HidResult::Done));
  EXPECT_FALSE(Succeeded(HidResult::Failed));
}

// BeginConfig sends code 0x01, so MakeReply(0x01) echoes it. A reply echoing 0x12 belongs to
// another command and counts as stray. The cases show that a stray first reply leads to one more
// read and never more, and that the status byte is checked only on a reply that was accepted.
TEST(DeviceChannelResults, ReplyScriptsGiveTheirResultCodes) {
  const Bytes match = MakeReply(0x01);
  const Bytes stray = MakeReply(0x12);
  const ReplyCase cases[] = {
      {"matching echo", kConnectionCable, {match}, HidIoStatus::Ok, CommandResult::Ok, 1},
      {"status FE although the command matched",
       kConnectionCable,
       {MakeReply(0x01, 0xFE)},
       HidIoStatus::Ok,
       CommandResult::ReplyStatusFE,
       1},
      {"status FF",
       kConnectionReceiver,
       {MakeReply(0x01, 0xFF)},
       HidIoStatus::Ok,
       CommandResult::ReplyStatusFF,
       1},
      {"other status bytes pass",
       kConnectionCable,
       {MakeReply(0x01, 0x01)},
       HidIoStatus::Ok,
       CommandResult::Ok,
       1},
      {"stray reply then match",
       kConnectionCable,
       {stray, match},
       HidIoStatus::Ok,
       CommandResult::Ok,
       2},
      {"two non-matching replies: result of the second read",
       kConnectionCable,
       {stray, stray, match},
       HidIoStatus::Ok,
       CommandResult::Ok,
       2},
      {"non-matching then silence",
       kConnectionCable,
       {stray},
       HidIoStatus::Ok,
       CommandResult::NotDone,
       1},
      {"no reply at all", kConnectionCable, {}, HidIoStatus::Ok, CommandResult::NotDone, 0},
      {"status is only looked at after a read result of 1",
       kConnectionCable,
       {MakeReply(0x12, 0xFF)},
       HidIoStatus::Ok,
       CommandResult::NotDone,
       1},
      {"write fails",
       kConnectionCable,
       {match},
       HidIoStatus::Failed,
       CommandResult::WriteFailed,
       0},
      {"write times out",
       kConnectionReceiver,
       {match},
       HidIoStatus::TimedOut,
       CommandResult::WriteFailed,
       0},
      {"receiver answers 0xAA",
       kConnectionReceiver,
       {MakeReply(0xAA), match},
       HidIoStatus::Ok,
       CommandResult::ReceiverUnreachable,
       1},
      {"0xAA on a cable is just a stray reply",
       kConnectionCable,
       {MakeReply(0xAA), match},
       HidIoStatus::Ok,
       CommandResult::Ok,
       2},
      {"receiver: stray then 0xAA",
       kConnectionReceiver,
       {stray, MakeReply(0xAA)},
       HidIoStatus::Ok,
       CommandResult::ReceiverUnreachable,
       2},
  };
  // The responder is cleared so that only the queued replies answer, which makes the number of
  // reads visible in what stays queued.
  for (const ReplyCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ChannelRig rig(tc.kind);
    rig.active->SetResponder(nullptr);
    rig.active->SetWriteStatus(tc.writeStatus);
    for (const Bytes& reply : tc.replies) rig.active->QueueReply(reply);
    EXPECT_EQ(rig.channel.BeginConfig(), tc.expected);
    // One write is made in every case, including the failing and timed-out ones, so a failed write
    // is not retried.
    EXPECT_EQ(rig.active->Written().size(), 1u);
    // What is left in the queue shows how many reads were made.
    rig.active->SetResponder(nullptr);
    size_t left = 0;
    Bytes sink(64);
    size_t n = 0;
    while (rig.active->Read(sink, n, 0) == HidIoStatus::Ok) ++left;
    // Replies consumed are those queued minus those still readable. For example, stray and match
    // queued with none left gives 2.
    EXPECT_EQ(tc.replies.size() - left, tc.expectedReadsConsumed);
  }
}

// The stray reply carries 56 bytes of 0xEE. ReadStatus (code 0x1A) must copy its 6 bytes from the
// reply that echoes 0x1A, not from the first reply read.
TEST(DeviceChannelResults, ReadDataComesFromTheMatchingReply) {
  ChannelRig rig;
  rig.wired->SetResponder(nullptr);
  const Bytes strayData(56, 0xEE);
  const Bytes goodData = {1, 2, 3, 4, 5, 6};
  rig.wired->QueueReply(MakeReply(0x12, 0, strayData));
  rig.wired->QueueReply(MakeReply(0x1A, 0, goodData));
  Bytes status(6);
  ASSERT_EQ(rig.channel.ReadStatus(status, 0), CommandResult::Ok);
  EXPECT_EQ(status, goodData);
}

// The responder marks only the second packet with status FE. The transfer returns ReplyStatusFE
// after two writes instead of sending the rest of the 100 bytes.
TEST(DeviceChannelResults, ChunkedTransferStopsAtTheFirstFailingChunk) {
  ChannelRig rig(kConnectionReceiver);
  int chunk = 0;
  rig.receiver->SetResponder([&](std::span<const uint8_t> request) {
    return std::vector<Bytes>{MakeReply(request[3], ++chunk == 2 ? 0xFE : 0)};
  });
  const Bytes data(100, 7);
  EXPECT_EQ(rig.channel.WriteMacroData(data), CommandResult::ReplyStatusFE);
  EXPECT_EQ(rig.receiver->Written().size(), 2u);
}

// With no reply, both reads return NotDone and leave the caller's data as it was. The params keep
// 0x55 and info byte 5 keeps 9.
TEST(DeviceChannelResults, FailedReadLeavesTheDestinationUntouched) {
  ChannelRig rig;
  rig.wired->SetResponder(nullptr);
  Bytes params(10, 0x55);
  EXPECT_EQ(rig.channel.ReadParams(params, 0), CommandResult::NotDone);
  EXPECT_EQ(params, Bytes(10, 0x55));
  DeviceInfoRecord info;
  info.bytes[5] = 9;
  EXPECT_EQ(rig.channel.ReadDeviceInfo(info), CommandResult::NotDone);
  EXPECT_EQ(info.Byte(5), 9);
}

// Replies queued before QueryLink and whether it should report a link.
struct LinkCase {
  const char* name;
  std::vector<Bytes> replies;
  bool expected;
};

// QueryLink is true only for an accepted 0xAA reply whose first data byte is 0xFF and whose status
// is neither FE nor FF. A stray reply before it is skipped by the second read.
TEST(DeviceChannelResults, QueryLinkThroughAReceiver) {
  const Bytes linked = {0xFF};
  const Bytes asleep = {0x00};
  const LinkCase cases[] = {
      {"linked", {MakeReply(0xAA, 0, linked)}, true},
      {"not linked", {MakeReply(0xAA, 0, asleep)}, false},
      {"status FE", {MakeReply(0xAA, 0xFE, linked)}, false},
      {"status FF", {MakeReply(0xAA, 0xFF, linked)}, false},
      {"no reply", {}, false},
      {"stray then linked", {MakeReply(0x12, 0, linked), MakeReply(0xAA, 0, linked)}, true},
  };
  for (const LinkCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ChannelRig rig(kConnectionReceiver);
    rig.receiver->SetResponder(nullptr);
    for (const Bytes& reply : tc.replies) rig.receiver->QueueReply(reply);
    EXPECT_EQ(rig.channel.QueryLink(), tc.expected);
  }
}

// On a cable the link is reported as present without any write, which the failing write status
// would otherwise expose.
TEST(DeviceChannelResults, QueryLinkOnACableIsTrueWithoutSending) {
  ChannelRig rig;
  rig.wired->SetWriteStatus(HidIoStatus::Failed);
  EXPECT_TRUE(rig.channel.QueryLink());
  EXPECT_TRUE(rig.wired->Written().empty());
}

// The default is 512. A request above 512 returns NotDone and keeps the previous size, here 300.
TEST(DeviceChannelResults, SetDataSizeRefusesMoreThan512) {
  CDeviceChannel channel;
  EXPECT_EQ(channel.DataSize(), 512);
  EXPECT_EQ(channel.SetDataSize(300), CommandResult::Ok);
  EXPECT_EQ(channel.SetDataSize(513), CommandResult::NotDone);
  EXPECT_EQ(channel.DataSize(), 300);
  EXPECT_EQ(channel.SetDataSize(512), CommandResult::Ok);
  EXPECT_EQ(channel.DataSize(), 512);
}

// Every command of the channel, with its result on a closed channel on a cable and through a
// receiver: a light frame through a receiver and a link query on a cable never look at the
// connection, so they succeed without sending.
struct CommandCase {
  // The result expected when the channel is closed or suspended, for a cable and for a receiver.
  const char* name;
  std::function<CommandResult(CDeviceChannel&)> command;
  CommandResult closedCable;
  CommandResult closedReceiver;
};

// The data vector is static, so the lambdas can use it without capturing it and it outlives this
// call. QueryLink's bool is mapped to Ok or NotDone to fit the shared function type.
std::vector<CommandCase> AllCommands() {
  static const Bytes data(100, 1);
  constexpr CommandResult Ok = CommandResult::Ok;
  constexpr CommandResult NotDone = CommandResult::NotDone;
  return {
      {"BeginConfig", [](auto& c) { return c.BeginConfig(); }, NotDone, NotDone},
      {"EndConfig", [](auto& c) { return c.EndConfig(); }, NotDone, NotDone},
      {"ReadDeviceInfo",
       [](auto& c) {
         DeviceInfoRecord r;
         return c.ReadDeviceInfo(r);
       },
       NotDone, NotDone},
      {"ReadParams",
       [](auto& c) {
         Bytes o(10);
         return c.ReadParams(o, 0);
       },
       NotDone, NotDone},
      {"WriteParams", [](auto& c) { return c.WriteParams(data, 0); }, NotDone, NotDone},
      {"ReadKeyMap",
       [](auto& c) {
         Bytes o(512);
         return c.ReadKeyMap(o);
       },
       NotDone, NotDone},
      {"WriteKeyMap",
       [](auto& c) {
         Bytes d(512);
         return c.WriteKeyMap(d, 0);
       },
       NotDone, NotDone},
      {"WriteColorTable", [](auto& c) { return c.WriteColorTable(data, 0, 512); }, NotDone,
       NotDone},
      {"StreamLightFrame", [](auto& c) { return c.StreamLightFrame(data); }, NotDone, Ok},
      {"WriteMacroData", [](auto& c) { return c.WriteMacroData(data); }, NotDone, NotDone},
      {"WriteShootData", [](auto& c) { return c.WriteShootData(data); }, NotDone, NotDone},
      {"ReadStatus",
       [](auto& c) {
         Bytes o(6);
         return c.ReadStatus(o, 0);
       },
       NotDone, NotDone},
      {"ReadLedMap",
       [](auto& c) {
         Bytes o(170);
         return c.ReadLedMap(o);
       },
       NotDone, NotDone},
      {"AnnounceLightControl", [](auto& c) { return c.AnnounceLightControl(); }, NotDone, NotDone},
      {"QueryLink",
       [](auto& c) { return c.QueryLink() ? CommandResult::Ok : CommandResult::NotDone; }, Ok,
       NotDone},
  };
}

// Every command is run for each connection kind in both the closed and the suspended state.
// Nothing may be written on either interface, nothing may be logged, and the channel must not be
// left busy.
TEST(DeviceChannelResults, ClosedOrSuspendedChannelSendsAndLogsNothing) {
  for (int kind : {kConnectionCable, kConnectionReceiver}) {
    for (const char* state : {"closed", "suspended"}) {
      for (const CommandCase& tc : AllCommands()) {
        SCOPED_TRACE(std::string(state) + " " + tc.name + " kind " + std::to_string(kind));
        // A new rig per command, so one command's state cannot affect the next.
        ChannelRig rig(kind);
        if (std::string(state) == "closed")
          rig.channel.SetOpen(false);
        else
          rig.channel.SetSuspended(true);
        platform::DebugCapture capture;
        EXPECT_EQ(tc.command(rig.channel),
                  kind == kConnectionCable ? tc.closedCable : tc.closedReceiver);
        EXPECT_TRUE(rig.wired->Written().empty());
        EXPECT_TRUE(rig.receiver->Written().empty());
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_FALSE(rig.channel.IsBusy());
      }
    }
  }
}

// CloseInterface closes the channel and its wired interface and cancels the interface's pending
// transfers. A later command returns NotDone without writing.
TEST(DeviceChannelResults, ClosingTheInterfaceEndsTheChannelsTraffic) {
  ChannelRig rig;
  ASSERT_TRUE(rig.channel.IsOpen());
  rig.channel.CloseInterface();
  EXPECT_FALSE(rig.channel.IsOpen());
  EXPECT_FALSE(rig.channel.Wired().IsOpen());
  EXPECT_TRUE(rig.wired->Cancelled());
  EXPECT_EQ(rig.channel.BeginConfig(), CommandResult::NotDone);
  EXPECT_TRUE(rig.wired->Written().empty());
}

// A receiver rig reports wireless with 24 bytes per packet and leaves the wired interface closed.
TEST(DeviceChannelResults, OpenInterfaceSelectsTheConnection) {
  ChannelRig rig(kConnectionReceiver);
  EXPECT_TRUE(rig.channel.IsWireless());
  EXPECT_EQ(rig.channel.PayloadPerPacket(), 24);
  EXPECT_TRUE(rig.channel.Receiver().IsOpen());
  EXPECT_FALSE(rig.channel.Wired().IsOpen());
  // A new channel is closed, not wireless, and starts at 24 bytes per packet.
  CDeviceChannel fresh;
  EXPECT_FALSE(fresh.IsOpen());
  EXPECT_FALSE(fresh.IsWireless());
  EXPECT_EQ(fresh.PayloadPerPacket(), 24);
  // An unknown path fails and the channel stays closed. Opening the wired path on a cable then
  // switches to 56 bytes per packet.
  EXPECT_EQ(fresh.OpenInterface(kConnectionCable, "virtual:9#vid_0000&pid_0000&mi_00"),
            HidResult::Failed);
  EXPECT_FALSE(fresh.IsOpen());
  EXPECT_EQ(fresh.OpenInterface(kConnectionCable, kWiredPath), HidResult::Done);
  EXPECT_TRUE(fresh.IsOpen());
  EXPECT_FALSE(fresh.IsWireless());
  EXPECT_EQ(fresh.PayloadPerPacket(), 56);
}

// Re-opening an interface on a path that no longer opens: the channel is open afterwards
// only when the interface in use still is, so commands report "nothing sent" and not -1.
TEST(DeviceChannelResults, FailedReopenLeavesTheChannelClosedWhenItsInterfaceIsGone) {
  // The channel stays open only when the failed reopen targeted the other connection kind. A cable
  // in use survives a failed receiver reopen, and BeginConfig then sends one packet on the cable.
  constexpr const char* kGone = "virtual:9#vid_0000&pid_0000&mi_00";
  struct Case {
    int inUse, reopened;
    bool openAfter;
  };
  for (const Case tc : {Case{kConnectionCable, kConnectionCable, false},
                        Case{kConnectionReceiver, kConnectionReceiver, false},
                        Case{kConnectionCable, kConnectionReceiver, true}}) {
    SCOPED_TRACE(std::to_string(tc.inUse) + " reopened " + std::to_string(tc.reopened));
    ChannelRig rig(tc.inUse);
    ASSERT_EQ(rig.opened, HidResult::Done);
    EXPECT_EQ(rig.channel.OpenInterface(tc.reopened, kGone), HidResult::Failed);
    EXPECT_EQ(rig.channel.IsOpen(), tc.openAfter);
    EXPECT_EQ(rig.channel.BeginConfig(), tc.openAfter ? CommandResult::Ok : CommandResult::NotDone);
    EXPECT_EQ(rig.active->Written().size(), tc.openAfter ? 1u : 0u);
  }
}

// Only key map bank 0 is accepted. Buffers shorter than the key map's 512 or the LED map's 170
// bytes, and a 57-byte status buffer, are refused before anything is written.
TEST(DeviceChannelResults, RefusedArgumentsSendNothing) {
  ChannelRig rig;
  const Bytes keyMap(512);
  Bytes shortBuffer(100);
  Bytes tooLong(57);
  EXPECT_EQ(rig.channel.WriteKeyMap(keyMap, 1), CommandResult::BadKeyMapBank);
  EXPECT_EQ(rig.channel.WriteKeyMap(keyMap, -1), CommandResult::BadKeyMapBank);
  EXPECT_EQ(rig.channel.WriteKeyMap(shortBuffer, 0), CommandResult::NotDone);
  EXPECT_EQ(rig.channel.ReadKeyMap(shortBuffer), CommandResult::NotDone);
  EXPECT_EQ(rig.channel.ReadLedMap(std::span(shortBuffer).first(10)), CommandResult::NotDone);
  EXPECT_EQ(rig.channel.ReadStatus(tooLong, 0), CommandResult::NotDone);
  EXPECT_TRUE(rig.wired->Written().empty());
  rig.channel.SetOpen(false);
  // The bank is checked before the open state, so bank 2 on a closed channel still gives
  // BadKeyMapBank and not NotDone.
  EXPECT_EQ(rig.channel.WriteKeyMap(keyMap, 2), CommandResult::BadKeyMapBank);
}

// The reply is 64 bytes of 0xAB and echoes request code 1. A 2-byte buffer gets just two bytes. A
// 100-byte buffer gets 64 bytes, reports 64 transferred, and keeps 0x11 from index 64 on.
TEST(DeviceChannelResults, ReplyBufferIsNeverOverrun) {
  ChannelRig rig;
  const Bytes request = {4, 1, 0, 1};
  rig.wired->SetResponder([](std::span<const uint8_t>) {
    Bytes full(64, 0xAB);
    full[3] = 1;
    return std::vector<Bytes>{full};
  });
  Bytes small(2, 0);
  EXPECT_EQ(rig.channel.Exchange(request, small, nullptr), CommandResult::Ok);
  EXPECT_EQ(small, (Bytes{0xAB, 0xAB}));
  Bytes large(100, 0x11);
  size_t transferred = 0;
  EXPECT_EQ(rig.channel.Exchange(request, large, &transferred), CommandResult::Ok);
  EXPECT_EQ(transferred, 64u);
  EXPECT_EQ(large[63], 0xAB);
  EXPECT_EQ(large[64], 0x11);
}

// The receiver and the cable are both open and the connection is set back to the receiver.
// ExchangeQuiet still writes on the cable, accepts a reply echoing 0x55 for request 0x12, and logs
// nothing.
TEST(DeviceChannelResults, ExchangeQuietUsesTheCableAndSkipsTheEchoCheck) {
  ChannelRig rig(kConnectionReceiver);
  rig.rawRequests = true;  // hand-made requests, unsealed
  ASSERT_EQ(rig.channel.OpenInterface(kConnectionCable, kWiredPath), HidResult::Done);
  rig.channel.SetConnection(kConnectionReceiver);
  rig.wired->SetResponder(
      [](std::span<const uint8_t>) { return std::vector<Bytes>{MakeReply(0x55, 0)}; });
  platform::DebugCapture capture;
  const Bytes request = {4, 0, 0, 0x12};
  Bytes reply(64);
  EXPECT_EQ(rig.channel.ExchangeQuiet(request, reply, nullptr), CommandResult::Ok);
  EXPECT_EQ(reply[3], 0x55);
  EXPECT_EQ(rig.wired->Written().size(), 1u);
  EXPECT_TRUE(rig.receiver->Written().empty());
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace velmora::transport::testing
