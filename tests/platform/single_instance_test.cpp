// The single-instance lock: one holder at a time, released when its holder goes (also when
// the holder is killed), and refused where another user could plant or hold it.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/paths.h"

extern char** environ;

namespace velmora::platform {
namespace {

using Result = SingleInstanceLock::Result;

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest() {
    // A folder of this run's own: runs of the tests from two checkouts at once must not share
    // a lock file.
    std::string folder =
        (std::filesystem::path(::testing::TempDir()) /
         ("single_instance_" +
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".XXXXXX"))
            .string();
    if (mkdtemp(folder.data()) != nullptr) runtime_ = folder;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  ~SingleInstanceTest() override {
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }

  std::string LockPath() const { return JoinPath(RuntimeDir(), "test.lock"); }

  std::filesystem::path runtime_;
};

TEST_F(SingleInstanceTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
  {
    SingleInstanceLock first("test");
    ASSERT_EQ(first.Acquire(), Result::Acquired);
    EXPECT_TRUE(first.IsHeld());
    SingleInstanceLock second("test");
    EXPECT_EQ(second.Acquire(), Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
  }
  SingleInstanceLock later("test");
  EXPECT_EQ(later.Acquire(), Result::Acquired);
}

TEST_F(SingleInstanceTest, AKilledHolderLeavesNoLockBehind) {
  const std::string path = LockPath();
  // Another process holds the lock file: the flock tool, until it is killed. With --close the
  // lock is on flock's descriptor alone (its sleep holds none), so once flock has been reaped
  // the lock is gone.
  const char* argv[] = {"flock", "--close", path.c_str(), "sleep", "60", nullptr};
  pid_t holder = 0;
  // In a process group of its own, so that the kill below reaches flock and its sleep alike.
  posix_spawnattr_t attributes;
  ASSERT_EQ(posix_spawnattr_init(&attributes), 0);
  ASSERT_EQ(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP), 0);
  ASSERT_EQ(posix_spawnattr_setpgroup(&attributes, 0), 0);
  const int spawned =
      posix_spawnp(&holder, "flock", nullptr, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  ASSERT_EQ(spawned, 0);
  Result seen = Result::Acquired;
  for (int i = 0; i < 5000 && seen != Result::HeldElsewhere; ++i) {
    SingleInstanceLock probe("test");
    seen = probe.Acquire();
    if (seen != Result::HeldElsewhere) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(seen, Result::HeldElsewhere);

  kill(-holder, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  // flock's child may still be ending when flock has been reaped: until it closes the copy of
  // the descriptor it was forked with, the lock is still held. Once the group is gone it is free.
  Result next = Result::HeldElsewhere;
  for (int i = 0; i < 5000 && next == Result::HeldElsewhere; ++i) {
    SingleInstanceLock probe("test");
    next = probe.Acquire();
    if (next == Result::HeldElsewhere) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(next, Result::Acquired);
}

TEST_F(SingleInstanceTest, AFolderOthersCanWriteOrALinkedLockFileIsRefused) {
  const std::string folder = RuntimeDir();
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  SingleInstanceLock open("test");
  EXPECT_EQ(open.Acquire(), Result::Failed);

  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  const std::string elsewhere = (runtime_ / "elsewhere").string();
  ASSERT_EQ(symlink(elsewhere.c_str(), LockPath().c_str()), 0);
  SingleInstanceLock linked("test");
  EXPECT_EQ(linked.Acquire(), Result::Failed);
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

}  // namespace
}  // namespace velmora::platform
