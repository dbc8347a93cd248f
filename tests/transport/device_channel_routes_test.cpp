// How each command reaches the interface: the lock it holds, the time-outs of its writes and
// reads, and the flags the channel opens its interfaces with.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <tuple>

#include "channel_rig.h"

namespace velmora::transport::testing {
namespace {

enum class Lock { Command, LightStream };

struct RouteCase {
  const char* name;
  uint8_t code;
  Lock lock;
  std::function<CommandResult(CDeviceChannel&)> command;
};

std::vector<RouteCase> Routes() {
  static const Bytes data(100, 1);
  return {
      {"BeginConfig", 0x01, Lock::Command, [](auto& c) { return c.BeginConfig(); }},
      {"EndConfig", 0x02, Lock::Command, [](auto& c) { return c.EndConfig(); }},
      {"ReadDeviceInfo", 0x03, Lock::Command,
       [](auto& c) {
         DeviceInfoRecord r;
         return c.ReadDeviceInfo(r);
       }},
      {"ReadParams", 0x05, Lock::Command,
       [](auto& c) {
         Bytes o(10);
         return c.ReadParams(o, 0);
       }},
      {"WriteParams", 0x06, Lock::Command, [](auto& c) { return c.WriteParams(data, 0); }},
      {"ReadKeyMap", 0x07, Lock::Command,
       [](auto& c) {
         Bytes o(512);
         return c.ReadKeyMap(o);
       }},
      {"WriteKeyMap", 0x09, Lock::Command,
       [](auto& c) {
         Bytes d(512);
         return c.WriteKeyMap(d, 0);
       }},
      {"WriteColorTable", 0x0B, Lock::LightStream,
       [](auto& c) { return c.WriteColorTable(data, 0, 512); }},
      {"StreamLightFrame", 0x12, Lock::LightStream,
       [](auto& c) { return c.StreamLightFrame(data); }},
      {"WriteMacroData", 0x15, Lock::Command, [](auto& c) { return c.WriteMacroData(data); }},
      {"WriteShootData", 0x17, Lock::Command, [](auto& c) { return c.WriteShootData(data); }},
      {"ReadStatus", 0x1A, Lock::Command,
       [](auto& c) {
         Bytes o(6);
         return c.ReadStatus(o, 0);
       }},
      {"ReadLedMap", 0x1B, Lock::Command,
       [](auto& c) {
         Bytes o(170);
         return c.ReadLedMap(o);
       }},
      {"AnnounceLightControl", 0x1C, Lock::Command,
       [](auto& c) { return c.AnnounceLightControl(); }},
      {"QueryLink", 0xAA, Lock::Command,
       [](auto& c) { return c.QueryLink() ? CommandResult::Ok : CommandResult::NotDone; }},
  };
}

// True when another thread cannot take the lock now.
bool HeldElsewhere(platform::CriticalSection& lock) {
  return std::async(std::launch::async,
                    [&] {
                      if (!lock.TryEnter()) return true;
                      lock.Leave();
                      return false;
                    })
      .get();
}

TEST(CommandRoutes, EachCommandHoldsItsOwnLockAndTheExchangeLockWhileItWrites) {
  for (const RouteCase& tc : Routes()) {
    SCOPED_TRACE(tc.name);
    // Through a receiver for the link query (a cable sends nothing); light frames only go
    // out on a cable.
    ChannelRig rig(tc.code == 0xAA ? kConnectionReceiver : kConnectionCable);
    bool command = false, lightStream = false, exchange = false;
    bool seen = false;
    rig.active->SetWriteHook([&] {
      if (seen) return;
      seen = true;
      command = HeldElsewhere(rig.channel.CommandLock());
      lightStream = HeldElsewhere(rig.channel.LightStreamLock());
      exchange = HeldElsewhere(rig.channel.ExchangeLock());
    });
    // Only the locks held while the command writes are looked at, not its result.
    std::ignore = tc.command(rig.channel);
    ASSERT_TRUE(seen);
    EXPECT_EQ(rig.active->Written().at(0)[3], tc.code);
    EXPECT_EQ(command, tc.lock == Lock::Command);
    EXPECT_EQ(lightStream, tc.lock == Lock::LightStream);
    EXPECT_TRUE(exchange);
  }
}

TEST(CommandRoutes, WritesAndReadsWaitOneSecondOnACableAndFiveThroughAReceiver) {
  for (int kind : {kConnectionCable, kConnectionReceiver}) {
    const uint32_t expected = kind == kConnectionCable ? 1000 : 5000;
    for (const RouteCase& tc : Routes()) {
      SCOPED_TRACE(std::string(tc.name) + (kind == kConnectionCable ? " cable" : " receiver"));
      ChannelRig rig(kind);
      // The first reply echoes another command, so the logged exchanges read twice.
      if (tc.code != 0x12) rig.active->QueueReply(MakeReply(0x77));
      // The time-outs the command's transfers use are the point here, not its result.
      std::ignore = tc.command(rig.channel);
      const bool sends = !(kind == kConnectionCable && tc.code == 0xAA) &&
                         !(kind == kConnectionReceiver && tc.code == 0x12);
      ASSERT_EQ(rig.active->WriteTimeouts().empty(), !sends);
      for (uint32_t t : rig.active->WriteTimeouts()) {
        EXPECT_EQ(t, expected);
      }
      for (uint32_t t : rig.active->ReadTimeouts()) {
        EXPECT_EQ(t, expected);
      }
      if (sends && tc.code != 0x12) {
        EXPECT_GE(rig.active->ReadTimeouts().size(), 2u);
      }
    }
  }
}

TEST(CommandRoutes, InterfacesOpenForReadAndWriteOverlappedAndShared) {
  for (int kind : {kConnectionCable, kConnectionReceiver}) {
    ChannelRig rig(kind);
    ASSERT_EQ(rig.opened, HidResult::Done);
    const auto flags = rig.backend->OpenedFlags();
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_TRUE(flags[0].read);
    EXPECT_TRUE(flags[0].write);
    EXPECT_TRUE(flags[0].overlapped);
    EXPECT_FALSE(flags[0].exclusive);
  }
}

}  // namespace
}  // namespace velmora::transport::testing
