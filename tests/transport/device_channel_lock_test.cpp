// A command holds its lock for its whole transfer, and a caller holding the sequence lock
// keeps other threads' commands out of a BeginConfig ... EndConfig sequence.
//
// The transfer runs on an idle-priority thread and a status reader on a normal thread, both
// on one CPU: the reader runs the moment it can, so each time the transfer writes a packet
// the reader is let go for one status read, and it gets in wherever the command lock is
// free. Its packets land between the chunks if the lock is let go between them.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>
#include <tuple>

#include "channel_rig.h"

namespace velmora::transport::testing {
namespace {

constexpr uint8_t kCommandReadStatus = 0x1A;

// One CPU this process may run on.
int SomeAllowedCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) return cpu;
  }
  return -1;
}

// Pins the calling thread to cpu and gives it the policy; false when the system refuses.
bool PinAndSchedule(int cpu, int policy) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_param param{};
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0 &&
         pthread_setschedparam(pthread_self(), policy, &param) == 0;
}

// Runs the transfer with the reader let go once per packet the transfer writes; returns the
// packets in the order they were written.
std::vector<Bytes> RunAgainstStatusReader(ChannelRig& rig, const std::function<void()>& transfer) {
  const int cpu = SomeAllowedCpu();
  EXPECT_GE(cpu, 0);
  // One token per packet of the transfer, and a last one that ends the reader once it has
  // made a read for each.
  std::counting_semaphore<> go(0);
  std::atomic<int> released{0};
  std::atomic<std::thread::id> transferThread{};
  rig.wired->SetWriteHook([&] {
    if (std::this_thread::get_id() != transferThread.load()) return;
    ++released;
    go.release();
  });
  std::atomic<bool> readerScheduled{false};
  std::binary_semaphore readerReady(0);
  std::thread reader([&] {
    readerScheduled = PinAndSchedule(cpu, SCHED_OTHER);
    readerReady.release();
    for (int reads = 0;; ++reads) {
      go.acquire();
      if (reads == released.load()) break;
      std::array<uint8_t, 6> status{};
      // The reader's only job is to compete for the lock; its status answer is not looked at.
      std::ignore = rig.channel.ReadStatus(status, 0);
    }
  });
  readerReady.acquire();  // the reader waits on its CPU before the transfer starts
  std::thread writer([&] {
    EXPECT_TRUE(PinAndSchedule(cpu, SCHED_IDLE));
    transferThread = std::this_thread::get_id();
    transfer();
  });
  writer.join();
  go.release();
  reader.join();
  EXPECT_TRUE(readerScheduled);
  rig.wired->SetWriteHook(nullptr);
  return rig.wired->Written();
}

// Positions of the first and last packet not written by the reader, and whether a status
// packet lies between them.
bool StatusPacketInside(const std::vector<Bytes>& packets, size_t& statusPackets) {
  size_t first = packets.size(), last = 0;
  statusPackets = 0;
  for (size_t i = 0; i < packets.size(); ++i) {
    if (packets[i][3] == kCommandReadStatus) {
      ++statusPackets;
      continue;
    }
    first = std::min(first, i);
    last = i;
  }
  for (size_t i = first; i < last; ++i) {
    if (packets[i][3] == kCommandReadStatus) return true;
  }
  return false;
}

TEST(CommandLock, NoForeignPacketComesBetweenTheChunksOfAKeyMapWrite) {
  ChannelRig rig;
  ASSERT_EQ(rig.opened, HidResult::Done);
  ASSERT_EQ(rig.channel.SetDataSize(510), CommandResult::Ok);
  const Bytes keyMap(510, 0x5A);
  CommandResult result = CommandResult::NotDone;
  const std::vector<Bytes> packets =
      RunAgainstStatusReader(rig, [&] { result = rig.channel.WriteKeyMap(keyMap, 0); });
  EXPECT_EQ(result, CommandResult::Ok);
  size_t statusPackets = 0;
  EXPECT_FALSE(StatusPacketInside(packets, statusPackets));
  EXPECT_EQ(packets.size(), 20u);  // the reader made one read per chunk
}

TEST(CommandLock, SequenceLockKeepsOtherCommandsOutOfAConfigurationSequence) {
  ChannelRig rig;
  ASSERT_EQ(rig.opened, HidResult::Done);
  ASSERT_EQ(rig.channel.SetDataSize(510), CommandResult::Ok);
  const Bytes keyMap(510, 0x5A);
  const std::vector<Bytes> packets = RunAgainstStatusReader(rig, [&] {
    const CommandSequenceLock sequence(rig.channel);
    EXPECT_EQ(rig.channel.BeginConfig(), CommandResult::Ok);
    EXPECT_EQ(rig.channel.WriteKeyMap(keyMap, 0), CommandResult::Ok);
    EXPECT_EQ(rig.channel.EndConfig(), CommandResult::Ok);
  });
  size_t statusPackets = 0;
  EXPECT_FALSE(StatusPacketInside(packets, statusPackets));
  EXPECT_EQ(packets.size(), 24u);
}

}  // namespace
}  // namespace velmora::transport::testing
