// What the main window tells the capture program when it finds one: a start that got lost is
// sent again by the next SetCapturing, also when the program before it had been told to start.
#include <gtest/gtest.h>

#include <vector>

#include "app/music/audio_daemon.h"
#include "platform/message_bus.h"

namespace velmora::app {
namespace {

class AudioDaemonStartTest : public ::testing::Test {
 protected:
  // Every message the daemon sends; a start is refused while loseStarts_ is set.
  AudioDaemon daemon_{{.send =
                           [this](const platform::BusMessage& message) {
                             if (message.wParam == kDaemonStart && loseStarts_) return false;
                             sent_.push_back(message.wParam);
                             return true;
                           },
                       .programPath = {},
                       .launchFailed = {},
                       .isRunning = {},
                       .onStep = {}}};
  bool loseStarts_ = false;
  std::vector<int64_t> sent_;
};

TEST_F(AudioDaemonStartTest, AFoundProgramWhoseStartGotLostIsToldAgain) {
  daemon_.Find();  // the first program: hello, reset, start
  EXPECT_EQ(sent_, (std::vector<int64_t>{kDaemonHello, kDaemonReset, kDaemonStart}));
  daemon_.SetCapturing(true);  // it was told already
  EXPECT_EQ(sent_.size(), 3u);

  // A restarted program is found, but its start does not arrive.
  sent_.clear();
  loseStarts_ = true;
  daemon_.Find();
  EXPECT_EQ(sent_, (std::vector<int64_t>{kDaemonHello, kDaemonReset}));
  loseStarts_ = false;
  daemon_.SetCapturing(true);
  EXPECT_EQ(sent_, (std::vector<int64_t>{kDaemonHello, kDaemonReset, kDaemonStart}));
  daemon_.SetCapturing(true);
  EXPECT_EQ(sent_.size(), 3u);
}

}  // namespace
}  // namespace velmora::app
