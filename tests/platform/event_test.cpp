#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/critical_section.h"

namespace velmora::platform {
namespace {

TEST(Event, AutoResetReleasesOneWaitThenClears) {
  Event e(Event::ResetMode::Auto);
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
  Event e(Event::ResetMode::Manual, true);
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));
  e.Reset();
  EXPECT_FALSE(e.Wait(0));
}

TEST(Event, WaitAnyReturnsFirstSignalledInListOrder) {
  Event a, b, c;
  b.Set();
  c.Set();
  EXPECT_EQ(Event::WaitAny({&a, &b, &c}, 0), 1);
  EXPECT_EQ(Event::WaitAny({&a, &b, &c}, 0), 2);
  EXPECT_EQ(Event::WaitAny({&a, &b, &c}, 10), -1);
}

TEST(Event, InfiniteWaitIsReleasedFromAnotherThread) {
  Event cancel(Event::ResetMode::Auto), done(Event::ResetMode::Auto);
  std::atomic<int> woken{-2};
  std::thread waiter([&] { woken = Event::WaitAny({&cancel, &done}, kInfinite); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(woken.load(), -2);
  done.Set();
  waiter.join();
  EXPECT_EQ(woken.load(), 1);
}

TEST(Event, TimedWaitTimesOutAfterRoughlyTheTimeout) {
  Event e;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(e.Wait(50));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(50));
  EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
}

// How often the calling thread gave up its CPU to wait, as the kernel counts it.
long VoluntarySwitchesOfThisThread() {
  std::ifstream status("/proc/thread-self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// A thread waiting for its own events sleeps while other threads set theirs: a program whose
// frame threads set events hundreds of times a second would otherwise wake every waiting thread
// as often.
TEST(Event, ASetWakesOnlyTheThreadsWaitingForThatEvent) {
  Event mine(Event::ResetMode::Auto), stop(Event::ResetMode::Auto), others(Event::ResetMode::Auto);
  std::atomic<long> before{-1}, after{-1};
  std::atomic<bool> waiting{false};
  std::thread waiter([&] {
    before = VoluntarySwitchesOfThisThread();
    waiting = true;
    while (Event::WaitAny({&stop, &mine}, kInfinite) != 0) {
    }
    after = VoluntarySwitchesOfThisThread();
  });
  while (!waiting) std::this_thread::yield();
  for (int set = 0; set < 200; ++set) {
    others.Set();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  stop.Set();
  waiter.join();
  ASSERT_GE(before.load(), 0);
  // Its own stop, and a few for the start of the wait: not one for each of the 200 sets.
  EXPECT_LT(after.load() - before.load(), 20);
}

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads) {
  CriticalSection cs;
  cs.Enter();
  cs.Enter();
  std::atomic<bool> otherGotIt{true};
  std::thread other([&] { otherGotIt = cs.TryEnter(); });
  other.join();
  EXPECT_FALSE(otherGotIt.load());
  cs.Leave();
  cs.Leave();
  std::thread later([&] {
    otherGotIt = cs.TryEnter();
    if (otherGotIt) cs.Leave();
  });
  later.join();
  EXPECT_TRUE(otherGotIt.load());
}

}  // namespace
}  // namespace velmora::platform
