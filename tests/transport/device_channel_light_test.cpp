// Light-frame streaming: dropped while a logged exchange runs, never sent through a receiver.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "channel_rig.h"
#include "platform/debug_output.h"
#include "transport/packet_log.h"

namespace velmora::transport::testing {
namespace {

// Holds the first writes made on a connection until the test lets each one go.
class WriteGates {
 public:
  // Gate n blocks the n-th write (counting from 0) on the connection until Release(n), and writes
  // past count go straight through. Each gate's promises serve only once, so WaitEntered and
  // Release are each called at most once per index.
  explicit WriteGates(ScriptedConnection& connection, size_t count) : gates_(count) {
    connection.SetWriteHook([this] {
      // The atomic counter gives writes from different threads distinct gates.
      const size_t n = calls_++;
      if (n >= gates_.size()) return;
      gates_[n].entered.set_value();
      gates_[n].release.get_future().wait();
    });
  }
  void WaitEntered(size_t n) { gates_[n].entered.get_future().wait(); }
  void Release(size_t n) { gates_[n].release.set_value(); }

 private:
  struct Gate {
    std::promise<void> entered;
    std::promise<void> release;
  };
  std::vector<Gate> gates_;
  std::atomic<size_t> calls_{0};
};

size_t CountCommand(const std::vector<Bytes>& packets, uint8_t command) {
  size_t n = 0;
  // Byte 3 of a packet is its command.
  for (const Bytes& p : packets) n += p[3] == command;
  return n;
}

TEST(LightFrameStream, ChunksAreDroppedWhileALoggedExchangeRuns) {
  ChannelRig rig;
  WriteGates gates(*rig.wired, 1);
  platform::DebugCapture capture;
  // BeginConfig runs on its own thread and stays inside its write until gate 0 is released,
  // keeping the channel busy in the meantime.
  std::thread config([&] { EXPECT_EQ(rig.channel.BeginConfig(), CommandResult::Ok); });
  gates.WaitEntered(0);
  EXPECT_TRUE(rig.channel.IsBusy());
  const Bytes frame(100, 0x40);
  // A 100-byte frame is two cable chunks (56 and 44 bytes); both are dropped and logged, yet the
  // call still returns Ok.
  EXPECT_EQ(rig.channel.StreamLightFrame(frame), CommandResult::Ok);
  EXPECT_EQ(capture.Count(kLogLightDropped), 2u);
  gates.Release(0);
  config.join();
  EXPECT_FALSE(rig.channel.IsBusy());
  EXPECT_EQ(CountCommand(rig.wired->Written(), 0x12), 0u);
}

TEST(LightFrameStream, StaysBusyUntilTheLastOverlappingLoggedExchangeEnds) {
  // A colour-table exchange starts and ends inside the write of a configuration exchange
  // (the locks are re-entrant): when it ends, the configuration exchange still runs.
  ChannelRig rig;
  platform::DebugCapture capture;
  const Bytes table(10, 1);
  const Bytes frame(10, 0x40);
  CommandResult nestedResult = CommandResult::NotDone;
  CommandResult frameResult = CommandResult::NotDone;
  bool busyAfterNested = false;
  std::atomic<int> writes{0};
  // The hook runs inside BeginConfig's first write, and the counter keeps the nested writes it
  // causes from re-entering it.
  rig.wired->SetWriteHook([&] {
    if (writes++ != 0) return;
    nestedResult = rig.channel.WriteColorTable(table, 0, 512);
    busyAfterNested = rig.channel.IsBusy();
    frameResult = rig.channel.StreamLightFrame(frame);
  });
  EXPECT_EQ(rig.channel.BeginConfig(), CommandResult::Ok);
  EXPECT_EQ(nestedResult, CommandResult::Ok);
  // The nested exchange has ended but BeginConfig's has not, so the channel is still busy.
  EXPECT_TRUE(busyAfterNested);
  EXPECT_EQ(frameResult, CommandResult::Ok);
  // A 10-byte frame is one chunk, so one drop is logged.
  EXPECT_EQ(capture.Count(kLogLightDropped), 1u);
  EXPECT_FALSE(rig.channel.IsBusy());
  EXPECT_EQ(CountCommand(rig.wired->Written(), 0x12), 0u);
}

TEST(LightFrameStream, OnACableChunksGoQuietlyWithStatusChecks) {
  struct Case {
    const char* name;
    uint8_t replyCommand;
    uint8_t status;
    CommandResult expected;
  };
  // A reply echoing a different command is still accepted, while an FE or FF status becomes the
  // result and stops the 60-byte frame after the first of its two chunks.
  const Case cases[] = {
      {"accepted", 0x12, 0, CommandResult::Ok},
      {"no echo check", 0x05, 0, CommandResult::Ok},
      {"status FE", 0x12, 0xFE, CommandResult::ReplyStatusFE},
      {"status FF", 0x12, 0xFF, CommandResult::ReplyStatusFF},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ChannelRig rig;
    rig.wired->SetResponder([&](std::span<const uint8_t>) {
      return std::vector<Bytes>{MakeReply(tc.replyCommand, tc.status)};
    });
    platform::DebugCapture capture;
    const Bytes frame(60, 3);
    EXPECT_EQ(rig.channel.StreamLightFrame(frame), tc.expected);
    // Cable streaming writes no log lines, even on a failing status.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(rig.wired->Written().size(), tc.expected == CommandResult::Ok ? 2u : 1u);
  }
}

TEST(LightFrameStream, ThroughAReceiverNothingIsSentAndNothingLogged) {
  ChannelRig rig(kConnectionReceiver);
  platform::DebugCapture capture;
  const Bytes frame(200, 9);
  // Returns Ok although none of the 200 bytes is written on either connection.
  EXPECT_EQ(rig.channel.StreamLightFrame(frame), CommandResult::Ok);
  EXPECT_TRUE(rig.receiver->Written().empty());
  EXPECT_TRUE(rig.wired->Written().empty());
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace velmora::transport::testing
