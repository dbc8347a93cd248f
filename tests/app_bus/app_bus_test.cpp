// The main window over the simulated keyboard in the headless host, joined to a private session
// bus and to a private "system" bus with a logind stand-in the way the program joins them:
// messages of other connections reach the window, sleep and wake switch the keyboard's light
// control, and the window's broadcasts reach the other connections.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/app_identity.h"
#include "app/application.h"
#include "app/control_catalogue.h"
#include "app/main_window.h"
#include "bus_inbox.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "logind_stand_in.h"
#include "platform/message_bus.h"
#include "platform/power_events.h"
#include "platform/single_instance.h"
#include "private_bus.h"
#include "sim/simulated_machine.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app {
namespace {

using platform::BusMessage;
using platform::MessageBus;
using platform::testing::BusInbox;
using platform::testing::kEventually;
using platform::testing::LogindStandIn;

class AppBusTest : public testing::SkinWindowTest {
 protected:
  AppBusTest() { machine_.Plug(sim::ProductKind::Keyboard); }
  void TearDown() override {
    // The bus links go before the window they hand messages to.
    power_.reset();
    bus_.reset();
    busLink_ = nullptr;
    SkinWindowTest::TearDown();
  }

  // The window with its session bus name and its power events, joined as the program joins
  // them, and the keyboard found.
  void Start() {
    MainWindowServices services = BasicServices();
    services.broadcast = [this](const std::string& name, int64_t wParam, int64_t lParam) {
      if (busLink_ != nullptr)
        std::ignore = busLink_->Broadcast({.name = name, .wParam = wParam, .lParam = lParam});
    };
    bus_ = MessageBus::Connect(kBusName, kMainWindowObjectPath, [this](const BusMessage& message) {
      if (CMainWnd* target = created_.load(std::memory_order_acquire))
        DeliverBusMessage(*target, message);
    });
    ASSERT_NE(bus_, nullptr);
    ASSERT_EQ(bus_->NameState(), platform::BusNameResult::Owned);
    busLink_ = bus_.get();
    power_ = std::make_unique<platform::PowerEvents>([this](bool sleeping) {
      if (CMainWnd* target = created_.load(std::memory_order_acquire)) target->OnSleep(sleeping);
      std::lock_guard lock(sleepMutex_);
      ++sleepsHandled_;
      sleepsChanged_.notify_all();
    });
    ASSERT_TRUE(power_->Start());
    ASSERT_NO_FATAL_FAILURE(StartWindow(
        std::move(services), [this] { created_.store(window_.get(), std::memory_order_release); }));
    ASSERT_NO_FATAL_FAILURE(Discover());
    const auto keyboards = window_->Devices().Devices(devices::DeviceList::Keyboards);
    ASSERT_EQ(keyboards.size(), 1u);
    keyboard_ = keyboards.front();
  }

  // Runs the window's loop until the condition holds; false when it did not within the bound.
  bool RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kEventually;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (host_.Loop().RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Waits, without running the window's loop, until the power thread handled count signals;
  // false when it did not within the bound.
  bool WaitForSleepsHandled(int count) {
    std::unique_lock lock(sleepMutex_);
    return sleepsChanged_.wait_for(lock, kEventually,
                                   [&] { return sleepsHandled_.load() == count; });
  }

  // Another program's connection, with no name of its own, posting to the window.
  void PostFromOtherProgram(const BusMessage& message) {
    ASSERT_TRUE(other_ != nullptr);
    ASSERT_TRUE(other_->PostTo(kBusName, kMainWindowObjectPath, message)) << message.name;
    host_.Loop().RunPending();  // the window's handler queued it for the UI thread
  }

  LogindStandIn logind_;
  BusInbox inbox_;
  std::unique_ptr<MessageBus> other_ = MessageBus::Connect(
      std::string(), platform::WindowObjectPath("GameEvents"), inbox_.Handler());
  std::unique_ptr<MessageBus> bus_;
  MessageBus* busLink_ = nullptr;
  // The window once it was created, as the bus threads see it.
  std::atomic<CMainWnd*> created_{nullptr};
  std::atomic<int> sleepsHandled_{0};
  std::mutex sleepMutex_;
  std::condition_variable sleepsChanged_;
  std::unique_ptr<platform::PowerEvents> power_;
  devices::COrvaneUSBDevice* keyboard_ = nullptr;
};

TEST_F(AppBusTest, ASecondInstancesPostBringsTheHiddenWindowBack) {
  ASSERT_TRUE(logind_.Start());
  Start();
  window_->CloseToTray();
  ASSERT_FALSE(Host().IsVisible());
  ASSERT_TRUE(keyboard_->IsWindowHidden());

  PostFromOtherProgram({.name = kShowInstanceMessage, .wParam = 0, .lParam = 0});
  EXPECT_FALSE(Host().IsVisible()) << "only lParam 1 asks for the window";
  PostFromOtherProgram({.name = kShowInstanceMessage, .wParam = 0, .lParam = 1});
  EXPECT_TRUE(Host().IsVisible());
  EXPECT_FALSE(keyboard_->IsWindowHidden());
}

TEST_F(AppBusTest, SleepSwitchesTheKeyboardsLightControlOffAndWakeSwitchesItBackOn) {
  ASSERT_TRUE(logind_.Start());
  Start();
  ASSERT_TRUE(keyboard_->IsLightControlEnabled());
  struct Step {
    bool sleeping;
    bool lightControl;
  };
  int emitted = 0;
  for (const Step& step :
       {Step{true, false}, Step{false, true}, Step{true, false}, Step{false, true}}) {
    logind_.EmitPrepareForSleep(step.sleeping);
    ++emitted;
    ASSERT_TRUE(RunUntil([&] { return sleepsHandled_.load() == emitted; }))
        << "PrepareForSleep " << step.sleeping << " never reached the window";
    EXPECT_EQ(window_->IsAwake(), !step.sleeping);
    EXPECT_EQ(keyboard_->IsLightControlEnabled(), step.lightControl) << "step " << emitted;
  }
}

// The machine goes to sleep as the program exits: logind's signal reaches the power thread
// after the tray menu's exit ended the loop. The thread's wait for the window must end with the
// loop, so that the power events stop and the program exits (giving up its instance lock and
// bus name) instead of waiting for ever.
TEST_F(AppBusTest, ASleepSignalAfterTheLoopEndedDoesNotHoldTheExit) {
  ASSERT_TRUE(logind_.Start());
  Start();
  toolkit::MenuCmd* command = window_->GetPaintManager().CreateMenuCmd();
  command->szName = "exit";
  window_->PostMessage(toolkit::WM_MENUCLICK, reinterpret_cast<toolkit::UiWParam>(command), 0);
  EXPECT_EQ(host_.Loop().Run(), 0);
  ASSERT_FALSE(window_->IsWindow());

  logind_.EmitPrepareForSleep(true);
  const bool released = WaitForSleepsHandled(1);
  EXPECT_TRUE(released) << "the power thread still waits for the ended loop";
  if (!released) host_.Loop().RunPending();  // lets the thread go, so that the test can end
  power_.reset();
}

TEST_F(AppBusTest, TheLightOwnerAnnouncementReachesOtherConnections) {
  ASSERT_TRUE(logind_.Start());
  ASSERT_NE(other_, nullptr);
  Start();
  ASSERT_TRUE(inbox_.WaitFor(1)) << "no announcement at start-up";
  window_->FlipLightControl();
  ASSERT_TRUE(inbox_.WaitFor(2)) << "no announcement after the switch";
  const std::string announce = kLightOwnerAnnounceMessage;
  EXPECT_EQ(inbox_.Messages(),
            std::vector<BusMessage>({{.name = announce, .wParam = 1, .lParam = 1},
                                     {.name = announce, .wParam = 1, .lParam = 0}}));
}

TEST_F(AppBusTest, OnlyAWellFormedLightOwnerRequestChangesTheLightControl) {
  ASSERT_TRUE(logind_.Start());
  Start();
  struct Case {
    int64_t wParam, lParam;
    bool lightControl;  // afterwards
  };
  // Requests out of range between well-formed ones that take the lighting away and give it
  // back: only the well-formed ones count.
  for (const Case& c :
       {Case{2, 0, true}, Case{-1, 0, true}, Case{0, 0, true}, Case{1, 2, true}, Case{1, 0, false},
        Case{2, 1, false}, Case{1, 7, false}, Case{1, -1, false}, Case{1, 1, true}}) {
    PostFromOtherProgram(
        {.name = kLightOwnerRequestMessage, .wParam = c.wParam, .lParam = c.lParam});
    EXPECT_EQ(window_->IsLightControlOn(), c.lightControl) << c.wParam << ", " << c.lParam;
    EXPECT_EQ(keyboard_->IsLightControlEnabled(), c.lightControl) << c.wParam << ", " << c.lParam;
  }
}

// Two starts at the same moment: the first holds the instance lock but does not own its bus
// name yet when the second calls it. The second waits for the name and then asks the first
// to come to the front, instead of finding nobody and ending with the first never raised.
TEST(SecondStart, WaitsForTheFirstInstancesBusNameBeforeCallingIt) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/velmora-start-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  {
    platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", folder.c_str());
    platform::SingleInstanceLock first(kApplicationName);
    ASSERT_EQ(first.Acquire(), platform::SingleInstanceLock::Result::Acquired);
    toolkit::HeadlessHost host;
    std::future<int> second =
        std::async(std::launch::async, [&host] { return RunProgram(host, ProgramOptions{}); });
    // The first instance is still loading its skin when the second start calls.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    BusInbox inbox;
    std::unique_ptr<MessageBus> bus =
        MessageBus::Connect(kBusName, kMainWindowObjectPath, inbox.Handler());
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(bus->NameState(), platform::BusNameResult::Owned);
    EXPECT_EQ(second.get(), kExitOk);
    EXPECT_EQ(inbox.Messages(),
              std::vector<BusMessage>({{.name = kShowInstanceMessage, .wParam = 0, .lParam = 1}}));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora::app
