// The watch over the real velmora-audio-record on a private session bus, with a stand-in for
// the main window that owns the program's name: the watch starts the capture program and finds
// it, starts it again when it was killed or stopped sending blocks, never runs two, and the
// stop sequence ends it.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/app_identity.h"
#include "app/music/audio_daemon.h"
#include "platform/message_bus.h"
#include "private_bus.h"

namespace velmora::app {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls `done` every 20 ms for at most `limit`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class CaptureWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmora-aw-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The capture program's lock lives in the runtime folder: the test's own.
    runtime_.emplace("XDG_RUNTIME_DIR", folder_.c_str());
    window_ = platform::MessageBus::Connect(
        kBusName, kMainWindowObjectPath, [this](const platform::BusMessage& message) {
          daemon_.NoteBlock(message.dataKind, message.data);
          if (message.dataKind == 1) {
            ++blocks_;
            lastBlock_ = Clock::now().time_since_epoch().count();
          }
        });
    ASSERT_NE(window_, nullptr);
    watch_ = std::thread([this] { daemon_.Watch(exit_); });
  }
  void TearDown() override {
    exit_.Set();
    if (watch_.joinable()) watch_.join();
    daemon_.Stop();
    if (const pid_t last = daemon_.LaunchedProcess(); last > 0) {
      // The quit message ends it; a program that did not end is ended here.
      EXPECT_TRUE(WaitUntil([&] { return ::kill(last, 0) != 0 || Reaped(last); }, 3000ms));
      ::kill(last, SIGKILL);
    }
    window_.reset();
    runtime_.reset();
    std::filesystem::remove_all(folder_);
  }
  static bool Reaped(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }

  // Waits for the watch's launch number `launches` to be found and to send blocks.
  bool WaitForBlocksOfLaunch(int launches, std::chrono::milliseconds limit) {
    const int64_t since = Clock::now().time_since_epoch().count();
    return WaitUntil(
        [&] {
          return daemon_.Launches() == launches && daemon_.IsKnown() && lastBlock_.load() > since;
        },
        limit);
  }

  std::string folder_;
  std::optional<platform::testing::ScopedEnvironment> runtime_;
  AudioDaemon daemon_{{.send =
                           [this](const platform::BusMessage& message) {
                             return window_->PostTo(kAudioRecordBusName, kAudioRecordObjectPath,
                                                    message);
                           },
                       .programPath = VELMORA_AUDIO_RECORD,
                       .launchFailed = [this](platform::Event&) { ++launchFailures_; },
                       .isRunning = {},
                       // As the main window does at each step: the keyboard wants capture.
                       .onStep = [this] { daemon_.SetCapturing(true); }}};
  std::unique_ptr<platform::MessageBus> window_;
  platform::Event exit_{platform::Event::ResetMode::Manual};
  std::thread watch_;
  std::atomic<int> blocks_{0};
  std::atomic<int64_t> lastBlock_{0};
  std::atomic<int> launchFailures_{0};
};

TEST_F(CaptureWatchTest, ACrashedOrHungCaptureProgramIsStartedAgainOnceAndNeverTwice) {
  ASSERT_TRUE(WaitForBlocksOfLaunch(1, 10s));
  EXPECT_TRUE(AudioDaemon::IsCaptureProgramRunning());

  // A second program started by hand finds the lock held and ends; the watch starts none.
  const std::string second = std::string(VELMORA_AUDIO_RECORD) + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(second.c_str())), 3);

  const struct {
    const char* what;
    int signal;
    std::chrono::milliseconds atLeast, atMost;
  } faults[] = {
      // Killed: started again with the watch's next step (about a second).
      {"crash", SIGKILL, 0ms, 2500ms},
      // Stopped: blocks stop while it says it runs; after the hang time it is ended. The
      // time counts from the last block, which came up to a block period before the stop.
      {"hang", SIGSTOP, kCaptureHangTime - 100ms, kCaptureHangTime + 3000ms},
  };
  int launches = 1;
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.what);
    const pid_t old = daemon_.LaunchedProcess();
    ASSERT_GT(old, 0);
    const auto at = Clock::now();
    ASSERT_EQ(::kill(old, fault.signal), 0);
    ++launches;
    ASSERT_TRUE(WaitUntil([&] { return daemon_.Launches() == launches; }, 15s));
    const auto restarted = Clock::now() - at;
    EXPECT_GE(restarted, fault.atLeast);
    EXPECT_LE(restarted, fault.atMost);
    ASSERT_TRUE(WaitForBlocksOfLaunch(launches, 10s))
        << "launches " << daemon_.Launches() << ", known " << daemon_.IsKnown() << ", blocks "
        << blocks_.load();
    EXPECT_NE(daemon_.LaunchedProcess(), old);
    EXPECT_NE(::kill(old, 0), 0) << "the old capture program still runs";
  }
  // A few more steps of the watch start nothing more.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(daemon_.Launches(), launches);
  EXPECT_EQ(launchFailures_.load(), 0);
}

TEST_F(CaptureWatchTest, AProgramThatCannotBeStartedIsReportedAndTriedAgain) {
  exit_.Set();
  watch_.join();
  exit_.Reset();
  AudioDaemon missing({.send = {},
                       .programPath = folder_ + "/no-such-program",
                       .launchFailed = [this](platform::Event&) { ++launchFailures_; },
                       .isRunning = {},
                       .onStep = {}});
  std::thread watch([&] { missing.Watch(exit_); });
  EXPECT_TRUE(WaitUntil([&] { return launchFailures_.load() >= 2; }, 5s));
  exit_.Set();
  watch.join();
  EXPECT_EQ(missing.Launches(), 0);
  EXPECT_FALSE(missing.IsKnown());
}

}  // namespace
}  // namespace velmora::app
