// Timer requests a device's notification thread makes of its selector entry: they are carried
// to the UI thread, and dropped when the entry is gone by then.
#include <gtest/gtest.h>

#include <thread>

#include "selector_fixture.h"

namespace velmora::app {
namespace {

class DeviceEntryThreads : public ::testing::Test {
 protected:
  DeviceEntryThreads() : entry_(window_.AddEntry()), device_(window_.DeviceOf(0)) {}

  // The device's notification thread asks for the resynchronise timer and ends.
  void RequestFromNotificationThread() {
    std::thread notifications([this] { device_.RequestEntryTimer(kResynchroniseTimer, 50); });
    notifications.join();
  }

  testing::SelectorWindow window_;
  CDeviceOptionUI* entry_;
  testing::RecordingDevice& device_;
};

TEST_F(DeviceEntryThreads, ATimerRequestFromAnotherThreadRunsOnTheUiThread) {
  ASSERT_NE(entry_, nullptr);
  RequestFromNotificationThread();
  EXPECT_EQ(window_.host.Loop().TimerCount(), 0u);  // not started off the UI thread

  window_.host.Loop().AdvanceBy(100);
  EXPECT_EQ(device_.TimesOf("Resynchronise"), std::vector<uint64_t>{50});
}

TEST_F(DeviceEntryThreads, ARequestForAnEntryThatWentMeanwhileIsDropped) {
  ASSERT_NE(entry_, nullptr);
  RequestFromNotificationThread();
  entry_->SetDevice(nullptr);
  ASSERT_TRUE(window_.List()->Remove(entry_, true));
  delete entry_;

  window_.host.Loop().AdvanceBy(100);
  EXPECT_TRUE(device_.TimesOf("Resynchronise").empty());
  EXPECT_EQ(window_.host.Loop().TimerCount(), 0u);
}

}  // namespace
}  // namespace velmora::app
