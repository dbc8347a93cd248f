// Every injected fault as the host's command channel sees it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "channel_fixture.h"
#include "sim/factory_memory.h"
#include "transport/result_codes.h"

namespace velmora::sim {
namespace {

using testing::ChannelTest;
using testing::Pattern;
using transport::CommandResult;

// Drives the keyboard's channels into each fault the simulated products can inject and checks the
// result code, how many packets reached the firmware, and what memory ends up holding. Faults are
// queued on a product's injector and shaped by Times, OnCommand and After, which pick how many of
// the following commands they hit and which ones. Each test therefore arms its fault just before
// the call meant to meet it. Several tests then issue one more command to show that the fault was
// used up or that its effects last.
class ChannelFaultTest : public ChannelTest {
 protected:
  // This is the injector of cable_'s product; the receiver tests use their own product's injector
  // directly.
  FaultInjector& Faults() { return machine_.Product(ProductKind::Keyboard).Faults(); }
  // A 27-byte record at offset 0 fits in one cable packet.
  CommandResult ReadFirstParams(std::vector<uint8_t>& out) { return cable_.ReadParams(out, 0); }
};

TEST_F(ChannelFaultTest, ErrorStatusRepliesBecomeTheirResultCodes) {
  struct Case {
    uint8_t status;
    CommandResult result;
  };
  for (const Case c : {Case{0xFF, transport::CommandResult::ReplyStatusFF},
                       Case{0xFE, transport::CommandResult::ReplyStatusFE}}) {
    // Times(2) lets the fault hit both commands below. Once both loop rounds have used theirs up,
    // the closing BeginConfig gets Ok.
    Faults().Inject(Fault::ErrorStatus(c.status).Times(2));
    EXPECT_EQ(cable_.BeginConfig(), c.result) << int(c.status);
    std::vector<uint8_t> record(27);
    EXPECT_EQ(ReadFirstParams(record), c.result) << int(c.status);
  }
  EXPECT_EQ(cable_.BeginConfig(), CommandResult::Ok);
}

TEST_F(ChannelFaultTest, RefusedOrStalledWritesFailWithMinusOne) {
  // A refused write and a stalled one both end as WriteFailed. The firmware's zero BeginConfig
  // count afterwards shows that neither packet reached it.
  for (const Fault& fault : {Fault::FailWrite(), Fault::StallWrite()}) {
    Faults().Inject(fault);
    EXPECT_EQ(cable_.BeginConfig(), transport::CommandResult::WriteFailed) << int(fault.kind);
  }
  EXPECT_EQ(machine_.Firmware(ProductKind::Keyboard).CommandCount(kCommandBeginConfig), 0u);
  EXPECT_EQ(cable_.BeginConfig(), CommandResult::Ok);
}

TEST_F(ChannelFaultTest, MissingReplyGivesZero) {
  // The fault lasts one command: the first EndConfig gets NotDone and the second gets Ok.
  Faults().Inject(Fault::NoReply());
  EXPECT_EQ(cable_.EndConfig(), transport::CommandResult::NotDone);
  EXPECT_EQ(cable_.EndConfig(), CommandResult::Ok);
}

// A reply that arrives only after both of the host's reads timed out waits in the queue ahead
// of the next command's reply; the echo check must pass over it. The first command runs the
// no-reply path with the connection's time-outs, which the bus spends at once.
TEST_F(ChannelFaultTest, ALateReplyIsNeverTakenForTheNextCommandsReply) {
  struct Case {
    ProductKind kind;
    transport::CDeviceChannel* channel;
    uint32_t timeoutMs;
  };
  // Instant time-outs return at once but are still recorded, so the test can count the waits
  // without spending real time.
  machine_.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
  const auto params = Memory(MemoryArea::Parameters, 0, 27);
  // If the stored record were all zeros, the late reply could not be told apart from the real one.
  ASSERT_NE(params, std::vector<uint8_t>(27, 0)) << "the late reply must differ from the real one";
  // The time-out per read in milliseconds: 1000 on the cable and 5000 through the receiver.
  for (const Case& c : {Case{ProductKind::Keyboard, &cable_, 1000},
                        Case{ProductKind::KeyboardReceiver, &receiver_, 5000}}) {
    const std::string name(IdentityOf(c.kind).name);
    machine_.Product(c.kind).Faults().Inject(Fault::LateReply().OnCommand(kCommandBeginConfig));
    const size_t spentBefore = machine_.Bus()->SpentTimeouts().size();
    EXPECT_EQ(c.channel->BeginConfig(), transport::CommandResult::NotDone) << name;
    const auto spent = machine_.Bus()->SpentTimeouts();
    // Only the time-outs spent by this case are compared, by slicing after spentBefore, because
    // the keyboard case has already added two before the receiver case runs.
    EXPECT_EQ(std::vector<uint32_t>(spent.begin() + static_cast<std::ptrdiff_t>(spentBefore),
                                    spent.end()),
              std::vector<uint32_t>(2, c.timeoutMs))
        << name << ": two reads, each with the connection's time-out";
    std::vector<uint8_t> record(27);
    // The late BeginConfig reply is queued ahead of this one. Getting Ok and the stored record
    // shows that its echo made the channel skip it.
    EXPECT_EQ(c.channel->ReadParams(record, 0), CommandResult::Ok) << name;
    EXPECT_EQ(record, params) << name;
    EXPECT_EQ(c.channel->EndConfig(), CommandResult::Ok) << name;
    // No new time-out means that ReadParams and EndConfig were each answered without waiting.
    EXPECT_EQ(machine_.Bus()->SpentTimeouts().size(), spent.size())
        << name << ": nothing left to wait for";
  }
}

TEST_F(ChannelFaultTest, OneStrayReplyIsAbsorbedByTheEchoCheck) {
  // The stray reply echoes a different command and arrives before the real reply to ReadParams.
  Faults().Inject(Fault::StrayReply(kCommandStreamLightFrame).OnCommand(kCommandReadParams));
  std::vector<uint8_t> record(27);
  ASSERT_EQ(ReadFirstParams(record), CommandResult::Ok);
  EXPECT_EQ(record, Memory(MemoryArea::Parameters, 0, 27));
  // A single ReadParams in the log shows that the stray reply was passed over, not answered by
  // sending the command again.
  EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard),
            std::vector<uint8_t>({kCommandReadParams}));
}

TEST_F(ChannelFaultTest, TwoStrayRepliesYieldTheSecondReadAndLeaveTheRealReplyForTheNextCommand) {
  Faults().Inject(Fault::StrayReply(kCommandStreamLightFrame, 2).OnCommand(kCommandReadStatus));
  // The buffer is filled with 0x77 first, so zeros after the call can only have come from the
  // stray reply.
  std::vector<uint8_t> status(6, 0x77);
  EXPECT_EQ(cable_.ReadStatus(status, 0), CommandResult::Ok);
  EXPECT_EQ(status, std::vector<uint8_t>(6, 0x00)) << "the stray reply's data is taken";
  // The status reply still queued is the next command's first read; the echo check skips it.
  EXPECT_EQ(cable_.BeginConfig(), CommandResult::Ok);
}

TEST_F(ChannelFaultTest, AChunkedTransferStopsAtTheFirstFailingChunk) {
  ASSERT_EQ(cable_.SetDataSize(510), CommandResult::Ok);
  const auto keyMap = Pattern(510, 0x21);
  const auto before = Memory(MemoryArea::KeyMap, 0, 510);
  // After(3) lets three WriteKeyMap chunks through and fails the fourth.
  Faults().Inject(Fault::ErrorStatus(0xFE).OnCommand(kCommandWriteKeyMap).After(3));
  EXPECT_EQ(cable_.WriteKeyMap(keyMap, 0), transport::CommandResult::ReplyStatusFE);
  EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard).size(), 4u);
  const auto after = Memory(MemoryArea::KeyMap, 0, 510);
  // Three 56-byte chunks, 168 bytes, were written; the rest of the map must still equal the
  // snapshot taken before the call.
  EXPECT_TRUE(std::equal(keyMap.begin(), keyMap.begin() + 168, after.begin()))
      << "chunks sent stay written";
  EXPECT_TRUE(std::equal(before.begin() + 168, before.end(), after.begin() + 168));
}

TEST_F(ChannelFaultTest, UnplugDuringATransferEndsItAndLaterCommandsCannotWrite) {
  ASSERT_EQ(cable_.SetDataSize(510), CommandResult::Ok);
  // The path is saved before the call because an unplugged product's CommandPath is empty.
  const std::string path = machine_.Product(ProductKind::Keyboard).CommandPath();
  // After(2): the third chunk is sent and the product unplugs before it replies, so the log holds
  // three commands.
  Faults().Inject(Fault::UnplugBeforeReply().OnCommand(kCommandWriteKeyMap).After(2));
  EXPECT_EQ(cable_.WriteKeyMap(Pattern(510, 0x01), 0), transport::CommandResult::NotDone);
  EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard).size(), 3u);
  EXPECT_FALSE(machine_.Bus()->Exists(path));
  EXPECT_EQ(cable_.BeginConfig(), transport::CommandResult::WriteFailed);
}

TEST_F(ChannelFaultTest, ReceiverLosingItsDeviceMidTransferIsUnreachable) {
  ASSERT_EQ(receiver_.SetDataSize(510), CommandResult::Ok);
  auto& product = machine_.Product(ProductKind::KeyboardReceiver);
  // After(2): the third packet goes out and the link drops before its reply.
  product.Faults().Inject(Fault::UnlinkBeforeReply().OnCommand(kCommandWriteKeyMap).After(2));
  const auto before = Memory(MemoryArea::KeyMap, 0, 510);
  const auto keyMap = Pattern(510, 0x02);
  EXPECT_EQ(receiver_.WriteKeyMap(keyMap, 0), transport::CommandResult::ReceiverUnreachable);
  EXPECT_EQ(machine_.Log().Commands(ProductKind::KeyboardReceiver).size(), 3u);
  const auto after = Memory(MemoryArea::KeyMap, 0, 510);
  // Only two 24-byte chunks, 48 bytes, reached the keyboard; the third packet's data did not land.
  EXPECT_TRUE(std::equal(keyMap.begin(), keyMap.begin() + 48, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 48, before.end(), after.begin() + 48));
  EXPECT_FALSE(receiver_.QueryLink());
  // Relinking the product is enough for QueryLink to report true again.
  product.SetLinked(true);
  EXPECT_TRUE(receiver_.QueryLink());
}

TEST_F(ChannelFaultTest, ConcurrentLightFramesAndConfigurationKeepEveryPacketWellFormed) {
  std::atomic<bool> stop{false};
  const auto frame = Pattern(510, 0x09);
  std::thread lights([&] {
    // Frames only keep the channel busy; whether each got through is not the point.
    while (!stop.load()) std::ignore = cable_.StreamLightFrame(frame);
  });
  const auto& firmware = machine_.Firmware(ProductKind::Keyboard);
  // Waiting for the first frame to reach the firmware makes the BeginConfig calls overlap a
  // running stream; the five-second deadline keeps the wait from hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (firmware.CommandCount(kCommandStreamLightFrame) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  int succeeded = 0;
  for (int i = 0; i < 40; ++i) {
    if (cable_.BeginConfig() == CommandResult::Ok) ++succeeded;
  }
  stop = true;
  lights.join();
  EXPECT_GT(succeeded, 0);
  EXPECT_GT(firmware.CommandCount(kCommandStreamLightFrame), 0u);
  // Every entry the keyboard logged must be a command packet, so no packet came out malformed
  // while two threads shared cable_.
  for (const auto& e : machine_.Log().EntriesFor(ProductKind::Keyboard)) {
    EXPECT_TRUE(e.IsCommand());
  }
}

}  // namespace
}  // namespace velmora::sim
