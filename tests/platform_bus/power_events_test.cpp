// Sleep and wake from logind on a private system bus: a stand-in for logind hands out
// inhibitors as pipes and announces sleep and wake; the program's side must call back in order
// and let go of its inhibitor only after the sleep callback returned.
#include "platform/power_events.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bus_inbox.h"
#include "logind_stand_in.h"
#include "platform/debug_output.h"
#include "private_bus.h"

namespace velmora::platform {
namespace {

using testing::kEventually;
using testing::LogindStandIn;

// True when every writing end of the pipe is closed.
bool WriterClosed(int readFd, int timeoutMs) {
  pollfd entry{.fd = readFd, .events = POLLIN, .revents = 0};
  return poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLHUP) != 0;
}

// What the program saw of sleep and wake, and whether its inhibitor was still held each time.
class SleepLog {
 public:
  struct Entry {
    bool sleeping;
    bool inhibitorHeld;
    bool operator==(const Entry&) const = default;
  };

  PowerEvents::Handler Handler(LogindStandIn& logind) {
    return [this, &logind](bool sleeping) {
      // The inhibitor being looked at is the last one logind handed out.
      const int readEnd = logind.ReadEnd(logind.Requests().size() - 1);
      const bool held = readEnd >= 0 && !WriterClosed(readEnd, 0);
      std::lock_guard lock(mutex_);
      entries_.push_back({sleeping, held});
      changed_.notify_all();
    };
  }
  std::vector<Entry> WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kEventually, [&] { return entries_.size() >= count; });
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

void PrintTo(const SleepLog::Entry& e, std::ostream* os) {
  *os << "{sleeping " << e.sleeping << ", inhibitor held " << e.inhibitorHeld << "}";
}

constexpr int kEventuallyMs = 10000;

TEST(PowerEvents, SleepAndWakeArriveInOrderAndTheInhibitorGoesOnlyAfterTheSleepCallback) {
  LogindStandIn logind;
  ASSERT_TRUE(logind.Start());
  SleepLog log;
  PowerEvents power(log.Handler(logind));
  ASSERT_TRUE(power.Start());

  const std::array<std::string, 4> request = {"sleep", "VELMORA Q7 PRO",
                                              "Switch the device lighting off", "delay"};
  ASSERT_EQ(logind.Requests().size(), 1u);
  EXPECT_EQ(logind.Requests()[0], request);
  const int first = logind.ReadEnd(0);
  EXPECT_FALSE(WriterClosed(first, 0));

  logind.EmitPrepareForSleep(true);
  EXPECT_EQ(log.WaitFor(1), std::vector<SleepLog::Entry>({{true, true}}));
  EXPECT_TRUE(WriterClosed(first, kEventuallyMs)) << "the inhibitor was kept over the sleep";

  logind.EmitPrepareForSleep(false);
  EXPECT_EQ(log.WaitFor(2), std::vector<SleepLog::Entry>({{true, true}, {false, false}}));
  // Awake again: a new inhibitor, held until the program stops.
  const int second = logind.ReadEnd(1);
  ASSERT_GE(second, 0);
  EXPECT_EQ(logind.Requests()[1], request);
  EXPECT_FALSE(WriterClosed(second, 0));

  logind.EmitPrepareForSleep(true);
  EXPECT_EQ(log.WaitFor(3),
            std::vector<SleepLog::Entry>({{true, true}, {false, false}, {true, true}}));
  EXPECT_TRUE(WriterClosed(second, kEventuallyMs));
  logind.EmitPrepareForSleep(false);
  ASSERT_GE(logind.ReadEnd(2), 0);

  power.Stop();
  EXPECT_TRUE(WriterClosed(logind.ReadEnd(2), kEventuallyMs)) << "stopping keeps the inhibitor";
  EXPECT_EQ(logind.Requests().size(), 3u);
}

TEST(PowerEvents, WithoutASystemBusOrLogindStartFailsWithOneLine) {
  struct Case {
    const char* what;
    bool busThere;
  };
  for (const Case& c : {Case{"no system bus", false}, Case{"no logind on the bus", true}}) {
    std::unique_ptr<testing::ScopedEnvironment> noBus;
    if (!c.busThere) {
      noBus = std::make_unique<testing::ScopedEnvironment>("DBUS_SYSTEM_BUS_ADDRESS",
                                                           testing::kNoBusAddress);
    }
    DebugCapture capture;
    int calls = 0;
    PowerEvents power([&](bool) { ++calls; });
    EXPECT_FALSE(power.Start()) << c.what;
    EXPECT_EQ(capture.Lines().size(), 1u) << c.what;
    power.Stop();
    EXPECT_EQ(calls, 0) << c.what;
  }
}

}  // namespace
}  // namespace velmora::platform
