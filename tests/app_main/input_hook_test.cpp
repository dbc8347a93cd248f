// The main window's input hook over the real skin, the simulated mouse and input capture's test
// and in-window backends: message 1054 installs and removes the key capture, a captured key
// reaches the current device's key assignment handlers, and the capture is released while the
// window does not have the focus, when the device goes and when the window closes.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

#include "../skin_window_fixture.h"
#include "app/input_hook/input_hook_routes.h"
#include "app/window_message_handlers.h"
#include "panels/keyset/key_set_control_ui.h"
#include "platform/input_capture/in_window_capture_backend.h"
#include "platform/input_capture/test_capture_backend.h"
#include "toolkit/hosts/headless/headless_window.h"

namespace velmora::app {
namespace {

using platform::RawInput;

// One key as the handlers received it: the device it went to, the key message and the virtual key
// code.
struct Captured {
  devices::COrvaneUSBDevice* device;
  uint32_t message;
  uint32_t vk;
};

// Stands in for the key assignment handlers: every route but KeyCaptured does nothing, and
// KeyCaptured appends to captured, so the tests count and inspect the keys that got through.
class RecordingKeyAssign : public KeyAssignRoutes {
 public:
  void ApplyAssignment(devices::COrvaneUSBDevice&) override {}
  void RestoreKeyDefault(devices::COrvaneUSBDevice&) override {}
  void CancelKeyEdit(devices::COrvaneUSBDevice&) override {}
  void SaveAssignmentsToProfile(devices::COrvaneUSBDevice&) override {}
  void FunctionTypeChosen(devices::COrvaneUSBDevice&, int) override {}
  void MacroRepeatModeChosen(devices::COrvaneUSBDevice&, int) override {}
  void ModifierChanged(devices::COrvaneUSBDevice&, int, bool) override {}
  void KeyCaptured(devices::COrvaneUSBDevice& device, uint32_t keyMessage,
                   const platform::LowLevelKeyRecord& record) override {
    captured.push_back({&device, keyMessage, record.vkCode});
  }
  std::vector<Captured> captured;
};

class InputHookTest : public testing::SkinWindowTest {
 protected:
  // Both backends are built here and handed to InputCapture in order, the test backend first and
  // the in-window one second. The fallback test below depends on that order.
  void SetUp() override {
    auto test = std::make_unique<platform::TestCaptureBackend>();
    auto inWindow = std::make_unique<platform::InWindowCaptureBackend>();
    // The raw pointers are taken before the unique_ptrs are moved into the capture, which owns the
    // backends from then on.
    test_ = test.get();
    inWindow_ = inWindow.get();
    std::vector<std::unique_ptr<platform::CaptureBackend>> backends;
    backends.push_back(std::move(test));
    backends.push_back(std::move(inWindow));
    // Capture work is posted onto the host loop, so a captured key reaches the handlers only once
    // the loop runs its pending work.
    capture_ = std::make_unique<platform::InputCapture>(
        std::move(backends), [this](std::function<void()> work) { host_.Loop().Post(work); });
    routes_ = std::make_unique<InputHookRoutes>(*capture_, inWindow_);
    handlers_ = std::make_unique<WindowMessageHandlers>(*routes_);
    MainWindowServices services = BasicServices();
    services.routes = handlers_.get();
    services.panels.keyAssign = &keyAssign_;
    services.inputCapture = capture_.get();
    StartWindow(std::move(services));
    // Runs after StartWindow because window_ only exists from then on.
    routes_->SetWindow(window_.get(), &keyAssign_);
  }
  void TearDown() override {
    // Clears the routes' window and handlers before the base class tears the window down.
    routes_->SetWindow(nullptr, nullptr);
    SkinWindowTest::TearDown();
  }
  // A wParam of 1 installs the capture and 0 removes it. The message is sent, not posted, so it
  // takes effect before this returns.
  void Hook(bool on) { window_->SendMessage(kMsgInputHook, on ? 1 : 0, 0); }
  void Press(uint32_t code) {
    ASSERT_TRUE(test_->Inject({.kind = RawInput::Kind::Key, .code = code, .down = true}));
    // Runs the posted capture work so the handlers have seen the key before the next assertion.
    host_.Loop().RunPending();
  }

  platform::TestCaptureBackend* test_ = nullptr;
  platform::InWindowCaptureBackend* inWindow_ = nullptr;
  std::unique_ptr<platform::InputCapture> capture_;
  std::unique_ptr<InputHookRoutes> routes_;
  std::unique_ptr<WindowMessageHandlers> handlers_;
  RecordingKeyAssign keyAssign_;
};

TEST_F(InputHookTest, CapturedKeysReachTheCurrentKeyboardOrMouseOnly) {
  Hook(true);
  ASSERT_TRUE(test_->IsRunning());
  EXPECT_TRUE(test_->WithholdsKeys());
  // With no current device the key is dropped, not queued for a device that comes later.
  Press(KEY_A);
  EXPECT_TRUE(keyAssign_.captured.empty()) << "no current device yet";
  devices::COrvaneUSBDevice* mouse = OpenMouseOnReceiver();
  ASSERT_NE(mouse, nullptr);
  ASSERT_EQ(window_->GetCurrentDevice(), mouse);
  // Keypad Enter must reach the mouse as a key-down with virtual key 0x0D.
  Press(KEY_KPENTER);
  ASSERT_EQ(keyAssign_.captured.size(), 1u);
  EXPECT_EQ(keyAssign_.captured[0].device, mouse);
  EXPECT_EQ(keyAssign_.captured[0].message, platform::kKeyMessageDown);
  EXPECT_EQ(keyAssign_.captured[0].vk, 0x0Du);
  Press(KEY_MACRO1);  // no row in the key table: never reaches the handlers
  EXPECT_EQ(keyAssign_.captured.size(), 1u);
  Hook(false);
  EXPECT_FALSE(test_->IsRunning());
  EXPECT_FALSE(capture_->CapturingButtons());
}

TEST_F(InputHookTest, TheCaptureIsReleasedWhileTheWindowHasNoFocus) {
  Hook(true);
  // Losing focus stops the backend, and regaining it restarts it because the hook is still
  // installed.
  Host().Focus(false);
  EXPECT_FALSE(test_->IsRunning()) << "released when the window loses the focus";
  Host().Focus(true);
  EXPECT_TRUE(test_->IsRunning()) << "back while the field still has the focus";
  // The backend's focus-lost report arrives through the posted queue, so the loop is run before
  // checking.
  ASSERT_TRUE(test_->InjectFocusLost());  // what the X11 backend reports during its grab
  host_.Loop().RunPending();
  EXPECT_FALSE(test_->IsRunning());
  Hook(false);
  Host().Focus(true);
  // Once the hook is removed, regaining focus does not restart the capture.
  EXPECT_FALSE(test_->IsRunning()) << "the field gave the capture up meanwhile";
}

TEST_F(InputHookTest, TheCaptureEndsWithTheDeviceAndWithTheWindow) {
  Hook(true);
  // The removal is posted, hence the RunPending before the check.
  window_->RemoveInputHook();  // what hiding an unplugged device does
  host_.Loop().RunPending();
  EXPECT_FALSE(test_->IsRunning());
  Hook(true);
  // Detaching the window stops the capture at once, with no loop run needed.
  routes_->SetWindow(nullptr, nullptr);
  EXPECT_FALSE(test_->IsRunning());
  EXPECT_FALSE(capture_->CapturingKeys());
}

// Where neither X11 nor the input devices can be read: the window's own keys are captured and
// kept from its controls, and the field is told that keys are captured only in the window.
TEST_F(InputHookTest, InWindowCaptureTakesTheWindowsOwnKeys) {
  // With the test backend unavailable, the notice turns to window-only capture before any hook is
  // installed.
  test_->SetAvailable(false);
  EXPECT_EQ(routes_->Notice().textKey, kCaptureWindowOnlyKey);
  devices::COrvaneUSBDevice* mouse = OpenMouseOnReceiver();
  ASSERT_NE(mouse, nullptr);
  Hook(true);
  // The first backend is unavailable, so the capture falls back to the second.
  ASSERT_EQ(capture_->RunningBackend(), "in-window");
  auto* panel = dynamic_cast<panels::CKeySetControlUI*>(mouse->GetKeyAssignPanel());
  ASSERT_NE(panel, nullptr);
  toolkit::CControlUI* notice = panel->FindSubControl("keyset_capture_notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->GetText().empty())
      << "the field says that only this window's keys are captured";
  toolkit::HostInputEvent key;
  key.type = toolkit::HostInputType::KeyDown;
  // Host key codes run 8 above the evdev codes, as X11 keycodes do, so this is the B key.
  key.keyCode = KEY_B + 8;
  window_->OnHostInput(key);
  host_.Loop().RunPending();
  ASSERT_EQ(keyAssign_.captured.size(), 1u);
  EXPECT_EQ(keyAssign_.captured[0].vk, static_cast<uint32_t>('B'));
  Hook(false);
  window_->OnHostInput(key);
  host_.Loop().RunPending();
  EXPECT_EQ(keyAssign_.captured.size(), 1u) << "nothing is captured once removed";
  // With the test backend available again, the next hook runs on it and the notice is cleared.
  test_->SetAvailable(true);
  Hook(true);
  EXPECT_TRUE(notice->GetText().empty()) << "no notice while keys are captured anywhere";
  Hook(false);
  test_->SetAvailable(false);
  // With neither backend usable, the notice reports capture as unavailable and installing the hook
  // captures nothing.
  inWindow_->SetWindowPresent(false);
  EXPECT_EQ(routes_->Notice().textKey, kCaptureUnavailableKey);
  Hook(true);
  EXPECT_FALSE(capture_->CapturingKeys()) << "nothing to capture with, and nothing hangs";
}

}  // namespace
}  // namespace velmora::app
