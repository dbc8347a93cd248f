// The watch on a well-known name: it reports the name's state at the start and every owner
// that comes and goes.

#include "platform/bus_name_watch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "bus_inbox.h"
#include "platform/message_bus.h"

namespace velmora::platform {
namespace {

// Records every owned/unowned report the watch hands its handler, under a mutex because the
// handler may run on another thread while the test waits; each report wakes WaitFor.
class OwnerChanges {
 public:
  BusNameWatch::Handler Handler() {
    return [this](bool owned) {
      std::lock_guard lock(mutex_);
      changes_.push_back(owned);
      changed_.notify_all();
    };
  }
  // Compares the whole sequence, so a missing or extra report (say {false, false}) keeps it
  // waiting until kEventually and then returns false.
  bool WaitFor(const std::vector<bool>& expected) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, testing::kEventually, [&] { return changes_ == expected; });
  }
  std::vector<bool> Changes() {
    std::lock_guard lock(mutex_);
    return changes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> changes_;
};

TEST(BusNameWatch, ReportsTheOwnerComingAndGoing) {
  OwnerChanges changes;
  auto watch = BusNameWatch::Start("io.github.velmora.Q7Pro.Watched", changes.Handler());
  ASSERT_TRUE(watch);
  // The first report is the name's state at the start: nobody owns it yet.
  ASSERT_TRUE(changes.WaitFor({false}));
  auto owner =
      MessageBus::Connect("io.github.velmora.Q7Pro.Watched", WindowObjectPath("Watched"), nullptr);
  ASSERT_TRUE(owner);
  EXPECT_TRUE(changes.WaitFor({false, true}));
  // Dropping the owning connection frees the name, which the watch reports as false.
  owner.reset();
  EXPECT_TRUE(changes.WaitFor({false, true, false})) << changes.Changes().size();
}

TEST(BusNameWatch, RefusesWhatIsNoWellKnownName) {
  // ":1.7" is a connection's unique name, not a well-known one, so Start fails before a handler is
  // needed.
  EXPECT_FALSE(BusNameWatch::Start(":1.7", nullptr));
  EXPECT_FALSE(BusNameWatch::Start("not a name", nullptr));
}

}  // namespace
}  // namespace velmora::platform
