// The device worker threads: stopping with bounded waits, the notification threads over the
// simulated products, and the light thread's gates.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "devices/keyboard/keyboard_device.h"
#include "devices/worker_thread.h"
#include "eventually.h"
#include "keyboard_rig.h"
#include "platform/debug_output.h"

namespace velmora::devices {
namespace {

// The exact debug lines a stop writes: kStoppedText when the thread ended within the wait,
// kTimedOutText when the wait ran out; the tests count and search for these lines.
constexpr const char* kStoppedText = "线程退出：：对象处于激发状态\n";
constexpr const char* kTimedOutText = "线程退出：：对象处于非激发状态，超时\n";

// Collects the work the device's threads hand to the UI thread; the test runs it as the UI.
class QueuedUiThread : public UiThreadLink {
 public:
  // Post runs on the device threads; the mutex guards the queue, and the notification wakes
  // WaitForPosted.
  void Post(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    arrived_.notify_all();
  }
  // Waits (bounded, so a fault fails instead of hanging) until that much work was posted.
  bool WaitForPosted(size_t atLeast) {
    std::unique_lock lock(mutex_);
    // The predicate form rechecks the count after every wakeup and gives false if the count is
    // still short after 10 s.
    return arrived_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return work_.size() >= atLeast; });
  }
  // Runs the work posted so far, as the UI thread's loop would.
  void RunAll() {
    // The queue is swapped out under the lock and run outside it, so work that posts more work
    // does not deadlock, and anything it posts waits for the next batch.
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(work_);
    }
    for (auto& item : work) item();
  }
  // Gives false without running anything if fewer than atLeast items arrive in time.
  bool RunPosted(size_t atLeast = 1) {
    if (!WaitForPosted(atLeast)) return false;
    RunAll();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> work_;
};

struct TimerRequest {
  int timerId;
  uint32_t intervalMs;
  // The defaulted equality lets EXPECT_EQ compare whole vectors of requests.
  bool operator==(const TimerRequest&) const = default;
};

// Records the timer requests the UI-thread work makes instead of starting timers, so the tests can
// compare them.
class RecordingEntry : public SelectorEntryLink {
 public:
  void StartDeviceTimer(int timerId, uint32_t intervalMs) override {
    timers.push_back({timerId, intervalMs});
  }
  std::vector<TimerRequest> timers;
};

using testing::Eventually;

// The thread polls its exit event every 1 ms, so a 1000 ms stop finds it gone and logs
// kStoppedText once; a second Stop reports NotRunning, and a second StopDeviceThread adds no log
// line.
TEST(WorkerThreadTest, StopEndsAThreadThatHeedsItsExitEvent) {
  platform::DebugCapture log;
  WorkerThread worker;
  std::atomic<int> loops{0};
  worker.Start([&](platform::Event& exit) {
    while (!exit.Wait(1)) ++loops;
  });
  // Waiting for one loop makes sure the thread is running before it is stopped.
  ASSERT_TRUE(Eventually([&] { return loops.load() > 0; }));
  StopDeviceThread(worker, 1000);
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(log.Count(kStoppedText), 1u);
  EXPECT_EQ(worker.Stop(1000), StopOutcome::NotRunning);
  StopDeviceThread(worker, 1000);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// The thread ignores its exit event, so the 10 ms wait runs out and the worker stops counting it
// as running. The thread itself runs on until released, and only the worker's destruction waits
// for it.
TEST(WorkerThreadTest, ALateThreadIsAbandonedNotKilledAndJoinedWhenItsOwnerGoes) {
  platform::DebugCapture log;
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
  {
    WorkerThread worker;
    worker.Start([&](platform::Event&) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      finished = true;
    });
    StopDeviceThread(worker, 10);
    EXPECT_TRUE(log.Contains(kTimedOutText));
    EXPECT_FALSE(worker.IsRunning());
    // A new thread may start while the late one runs on.
    std::atomic<bool> second{false};
    worker.Start([&](platform::Event& exit) {
      second = true;
      exit.Wait(platform::kInfinite);
    });
    ASSERT_TRUE(Eventually([&] { return second.load(); }));
    EXPECT_EQ(worker.Stop(1000), StopOutcome::Finished);
    // Stopping the second thread did not wait for the first one, which is still spinning.
    EXPECT_FALSE(finished);
    // Released inside the scope, so the destructor's wait for the abandoned thread can return.
    release = true;
  }
  // The owner's destruction waited for the abandoned thread.
  EXPECT_TRUE(finished);
}

// A family whose light step once takes longer than the light thread's stop wait and then
// reads the family's own state.
class SlowStepDevice : public COrvaneUSBDevice {
 public:
  // Stopping here, before state_ is destroyed, keeps the late step from outliving the member it
  // reads; the base destructor runs only after the derived members are gone.
  ~SlowStepDevice() override { StopWorkerThreads(); }
  std::atomic<bool> stepping{false};

 protected:
  bool RunLightLoop() override {
    // exchange lets only the first call sleep; every later call returns false at once.
    if (stepping.exchange(true)) return false;
    // 1200 ms is longer than the light thread's stop wait, so the stop logs kTimedOutText.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // The step reads its own member after the stop wait has run out, so it needs the device to
    // still be whole.
    return state_.find('t') == std::string::npos;
  }

 private:
  std::string state_ = std::string(64, 's');
};

// reset runs the destructor while the slow step sleeps: the stop wait times out, yet destruction
// does not finish until the step has returned.
TEST(DeviceLifetimeTest, AThreadPastItsStopWaitEndsBeforeItsDeviceIsDestroyed) {
  platform::DebugCapture log;
  auto device = std::make_unique<SlowStepDevice>();
  // The channel is marked open so the light thread steps at all.
  device->Channel().SetOpen(true);
  device->StartLightThread();
  ASSERT_TRUE(Eventually([&] { return device->stepping.load(); }));
  device.reset();
  EXPECT_TRUE(log.Contains(kTimedOutText));
}

class DeviceThreadsTest : public testing::KeyboardRig {
 protected:
  // The device posts its work to the queue, and timer requests go to the recorder, so the tests
  // run the UI side themselves.
  DeviceThreadsTest() {
    keyboard_.SetUiThread(&ui_);
    keyboard_.SetSelectorEntry(&entry_);
  }

  sim::SimulatedProduct& Product(sim::ProductKind kind) { return machine_.Product(kind); }

  QueuedUiThread ui_;
  RecordingEntry entry_;
};

// Wired codes 0x401 and 0x402 and receiver code 0x401 each request timer 1002 at 50 ms; only 0x402
// also raises the profile-list-changed flag.
TEST_F(DeviceThreadsTest, NotificationCodesBecomeWorkForTheUiThread) {
  struct Case {
    sim::ProductKind product;
    int kind;
    uint16_t code;
    bool listChanged;
    std::vector<TimerRequest> timers;
  };
  const Case cases[] = {
      {sim::ProductKind::Keyboard, COrvaneUSBDevice::kNotifyWired, 0x401, false, {{1002, 50}}},
      {sim::ProductKind::Keyboard, COrvaneUSBDevice::kNotifyWired, 0x402, true, {{1002, 50}}},
      {sim::ProductKind::KeyboardReceiver,
       COrvaneUSBDevice::kNotifyReceiver,
       0x401,
       false,
       {{1002, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << std::hex << c.code);
    // The flag is shared by all cases, so each case resets it and the recorded timers before
    // sending its code.
    ProfileListChangedFlag() = false;
    entry_.timers.clear();
    machine_.Plug(c.product);
    keyboard_.AttachNotification(Product(c.product).NotificationPath(), c.kind);
    ASSERT_TRUE(keyboard_.IsNotificationOpen(c.kind));
    ASSERT_TRUE(Product(c.product).SendNotification(c.code));
    // The timer request and the flag appear only once the UI side has run the posted work.
    ASSERT_TRUE(ui_.RunPosted());
    EXPECT_EQ(entry_.timers, c.timers);
    EXPECT_EQ(ProfileListChangedFlag().load(), c.listChanged);
    // Detaching closes the interface, so the next case attaches afresh.
    keyboard_.DetachNotification(c.kind);
    EXPECT_FALSE(keyboard_.IsNotificationOpen(c.kind));
  }
}

// A profile switch made on the device becomes active once the UI work runs; it requests no timer
// and tells the panel the new number once.
TEST_F(DeviceThreadsTest, AProfileChangeMadeOnTheKeyboardIsHandledOnTheUiThread) {
  struct SwitchedPanel : ProfilePanelLink {
    void ReloadProfileList() override {}
    void DeviceSwitchedProfile(int number) override { numbers.push_back(number); }
    std::vector<int> numbers;
  } panel;
  keyboard_.SetProfilePanel(&panel);
  OpenCable();
  keyboard_.Initialise();
  keyboard_.AttachNotification(Product(sim::ProductKind::Keyboard).NotificationPath(),
                               COrvaneUSBDevice::kNotifyWired);
  ASSERT_TRUE(machine_.SwitchProfileOnDevice(sim::ProductKind::Keyboard, 2));
  ASSERT_TRUE(ui_.RunPosted());
  EXPECT_EQ(keyboard_.GetActiveProfile(), 2);
  EXPECT_TRUE(entry_.timers.empty());
  // The profile panel follows the switch made on the keyboard.
  EXPECT_EQ(panel.numbers, std::vector<int>{2});
  // The panel is a local, so the keyboard is cleared of the pointer before the panel goes out of
  // scope.
  keyboard_.SetProfilePanel(nullptr);
}

TEST_F(DeviceThreadsTest, WorkPostedForADeviceDestroyedBeforeItRunsIsDropped) {
  // A posted close destroys a device while work its notification thread posted still waits in
  // the same batch of the UI thread's loop.
  machine_.Plug(sim::ProductKind::Keyboard);
  auto device = std::make_unique<COrvaneKeyboardDevice>();
  device->SetUiThread(&ui_);
  device->SetSelectorEntry(&entry_);
  device->AttachNotification(Product(sim::ProductKind::Keyboard).NotificationPath(),
                             COrvaneUSBDevice::kNotifyWired);
  ASSERT_TRUE(Product(sim::ProductKind::Keyboard).SendNotification(0x401));  // timer request
  ASSERT_TRUE(machine_.SwitchProfileOnDevice(sim::ProductKind::Keyboard, 2));
  // Both items are queued before the device is destroyed; RunAll then runs them, but they record
  // no timer.
  ASSERT_TRUE(ui_.WaitForPosted(2));
  device.reset();
  ui_.RunAll();
  EXPECT_TRUE(entry_.timers.empty());
}

// A read with no timeout must still end when the interface is detached, so the stop finishes
// within its wait rather than timing out.
TEST_F(DeviceThreadsTest, DetachingEndsANotificationReadBlockedWithoutTimeOut) {
  platform::DebugCapture log;
  machine_.Plug(sim::ProductKind::Keyboard);
  keyboard_.AttachNotification(Product(sim::ProductKind::Keyboard).NotificationPath(),
                               COrvaneUSBDevice::kNotifyWired);
  // Give the thread time to block in its read (the outcome does not depend on it).
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  keyboard_.DetachNotification(COrvaneUSBDevice::kNotifyWired);
  EXPECT_TRUE(log.Contains(kStoppedText));
  EXPECT_FALSE(log.Contains(kTimedOutText));
  EXPECT_TRUE(log.Contains("MS 设备同步线程设定退出"));
}

// After an unplug, stopping still finishes within the wait and leaves the notification interface
// closed.
TEST_F(DeviceThreadsTest, UnplugWhileANotificationReadBlocksLeavesTheThreadStoppable) {
  platform::DebugCapture log;
  machine_.Plug(sim::ProductKind::Keyboard);
  keyboard_.AttachNotification(Product(sim::ProductKind::Keyboard).NotificationPath(),
                               COrvaneUSBDevice::kNotifyWired);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  machine_.Unplug(sim::ProductKind::Keyboard);
  keyboard_.StopWorkerThreads();
  EXPECT_FALSE(log.Contains(kTimedOutText));
  EXPECT_FALSE(keyboard_.IsNotificationOpen(COrvaneUSBDevice::kNotifyWired));
}

// Each of the 200 rounds sends a report while the read is waiting and then detaches at once, so
// the detach often overlaps the unpacking of that report.
TEST_F(DeviceThreadsTest, DetachingWhileNotificationsArriveFinishesTheReportBeingUnpacked) {
  // A report that arrives as the interface is detached is unpacked while the detach closes
  // the interface; the close must not free the items and descriptor data under the unpack.
  platform::DebugCapture log;
  machine_.Plug(sim::ProductKind::Keyboard);
  const std::string path = Product(sim::ProductKind::Keyboard).NotificationPath();
  for (int i = 0; i < 200; ++i) {
    keyboard_.AttachNotification(path, COrvaneUSBDevice::kNotifyWired);
    // A pending transfer means the thread's read is posted, so the report is received rather than
    // dropped.
    ASSERT_TRUE(Eventually([&] { return machine_.Bus()->WaitingTransfers() > 0; }));
    ASSERT_TRUE(Product(sim::ProductKind::Keyboard).SendNotification(0x401));
    keyboard_.DetachNotification(COrvaneUSBDevice::kNotifyWired);
  }
  EXPECT_FALSE(log.Contains(kTimedOutText));
  // Reports were read, not only cancelled.
  ui_.RunAll();
  // A non-empty timer list after running the posted work shows at least one report was unpacked
  // into UI work.
  EXPECT_FALSE(entry_.timers.empty());
}

TEST_F(DeviceThreadsTest, LightThreadStepsOnlyWhileTheChannelIsOpenAndLightIsNotPaused) {
  platform::DebugCapture log;
  OpenCable();
  keyboard_.Initialise();
  keyboard_.SetLightThreadEnabled(true);
  profiles::LightInfoRecord spectrum;
  spectrum.selectItem = 4;  // colour cycle: every step changes the colours
  spectrum.light = 24;
  spectrum.speed = 4;
  // The record is handed over as its packed words.
  keyboard_.SetLightSettings(spectrum.Word1(), spectrum.Word2(), spectrum.Word3(),
                             spectrum.Half4());
  const auto colour = [&] { return keyboard_.GetLedColor(0); };

  keyboard_.Channel().SetLightPaused(true);
  keyboard_.StartLightThread();
  // While the light is paused the colour must hold over 50 ms; once unpaused, the spectrum mode
  // changes it.
  const uint32_t paused = colour();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(colour(), paused);

  keyboard_.Channel().SetLightPaused(false);
  EXPECT_TRUE(Eventually([&] { return colour() != paused; }));

  keyboard_.Channel().CloseInterface();
  // 20 ms lets a step already in progress finish before the colour is sampled for the closed
  // check.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const uint32_t closed = colour();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(colour(), closed);

  keyboard_.StopLightThread();
  EXPECT_TRUE(log.Contains("KB灯光线程设定退出"));
  EXPECT_TRUE(log.Contains(kStoppedText));
}

TEST_F(DeviceThreadsTest, ASynchronisedDeviceKeepsTheEnginesColoursUntilItLeaves) {
  OpenCable();
  keyboard_.Initialise();
  keyboard_.SetLightThreadEnabled(true);
  profiles::LightInfoRecord still;
  still.selectItem = 6;  // static: the light settles once painted
  still.light = 24;
  still.red = 200;
  keyboard_.SetLightSettings(still.Word1(), still.Word2(), still.Word3(), still.Half4());
  // Refreshing before the thread starts makes the running light take the static mode, so the
  // thread paints red 200 and then holds it.
  keyboard_.RefreshLightOutput();
  const auto colour = [&] { return keyboard_.GetLedColor(0); };
  keyboard_.StartLightThread();
  ASSERT_TRUE(Eventually([&] { return colour() != 0; }));
  const uint32_t own = colour();

  keyboard_.SetSynchronised(true);
  constexpr uint32_t kEngineColour = 0x11223344;
  // While synchronised, a colour set from outside must survive 50 ms of light-thread passes.
  keyboard_.SetLedColor(0, kEngineColour);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(colour(), kEngineColour) << "the device's own light painted over the engine";

  keyboard_.SetSynchronised(false);
  // Once unsynchronised, the thread paints the device's own static colour again.
  EXPECT_TRUE(Eventually([&] { return colour() == own; }));
  keyboard_.StopLightThread();
}

}  // namespace
}  // namespace velmora::devices
