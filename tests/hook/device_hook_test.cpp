// CDeviceHook: each hook mode's keyboard and mouse messages, sent synchronously to the window
// with the record as lParam; installing twice, removing without installing, the destructor, and
// a desktop where no capture works.
#include "hook/device_hook.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "hook/hook_modes.h"
#include "platform/input_capture/input_capture.h"
#include "platform/input_capture/test_capture_backend.h"
#include "platform/registered_messages.h"
#include "toolkit/core/window_wnd.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::hook {
namespace {

using platform::RawInput;

struct Received {
  std::string name;
  uint64_t wParam;
  uint32_t first;  // the record's first field: virtual-key code, or the pointer's x
  uint32_t mouseData;
};

// A window that keeps every registered message it is sent, reading the record while the
// message is handled (the record lives only that long).
class RecordingWindow : public toolkit::CWindowWnd {
 public:
  toolkit::UiLResult HandleMessage(uint32_t msg, toolkit::UiWParam wParam,
                                   toolkit::UiLParam lParam) override {
    if (msg < platform::kFirstRegisteredMessage)
      return CWindowWnd::HandleMessage(msg, wParam, lParam);
    const std::string name = platform::RegisteredMessageName(msg);
    if (name.find("_MSMACRO") != std::string::npos) {
      const auto* record = reinterpret_cast<const platform::LowLevelMouseRecord*>(lParam);
      received.push_back({name, wParam, static_cast<uint32_t>(record->x), record->mouseData});
    } else {
      const auto* record = reinterpret_cast<const platform::LowLevelKeyRecord*>(lParam);
      received.push_back({name, wParam, record->vkCode, 0});
    }
    return 0;
  }
  std::vector<Received> received;
};

class DeviceHookTest : public ::testing::Test {
 protected:
  DeviceHookTest() {
    auto backend = std::make_unique<platform::TestCaptureBackend>();
    backend_ = backend.get();
    std::vector<std::unique_ptr<platform::CaptureBackend>> backends;
    backends.push_back(std::move(backend));
    capture_ = std::make_unique<platform::InputCapture>(
        std::move(backends), [this](std::function<void()> work) { host_.Loop().Post(work); });
    EXPECT_TRUE(window_.Create(host_, nullptr, "hook"));
  }
  void Key(uint32_t code, bool down) {
    ASSERT_TRUE(backend_->Inject({.kind = RawInput::Kind::Key, .code = code, .down = down}));
  }
  void Button(uint32_t code, bool down) {
    ASSERT_TRUE(backend_->Inject(
        {.kind = RawInput::Kind::Button, .code = code, .down = down, .x = 7, .y = 8}));
  }
  std::vector<Received> Delivered() {
    host_.Loop().RunPending();
    std::vector<Received> received = std::move(window_.received);
    window_.received.clear();
    return received;
  }

  toolkit::HeadlessHost host_;
  RecordingWindow window_;
  platform::TestCaptureBackend* backend_ = nullptr;
  std::unique_ptr<platform::InputCapture> capture_;
};

TEST_F(DeviceHookTest, EachModeSendsItsMessages) {
  struct Case {
    uint32_t mode;
    const char* keyMessage;    // null: keys withheld, nothing sent
    const char* mouseMessage;  // null: no buttons read
  };
  const Case cases[] = {
      {1, "WM_HOOK_KEY_SINGLEKEY_MSG", nullptr},
      {2, "WM_HOOK_KEY_HITKEY_MSG", nullptr},
      {4, "WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACRO_MSG"},
      {8, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
      {16, "WM_HOOK_KEY_KBMACROLATER_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG"},
      {32, "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
      {256, "WM_HOOK_MOU_SINGLEKEY_MSG", nullptr},
      {512, "WM_HOOK_MOU_HITKEY_MSG", nullptr},
      {1024, "WM_HOOK_MOU_KBMACRO_MSG", nullptr},
      {64, nullptr, nullptr},
      {3, nullptr, nullptr},
  };
  CDeviceHook hook(*capture_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(hook.Install(0, c.mode, &window_, true, true), 1);
    EXPECT_TRUE(backend_->WithholdsKeys()) << "every mode withholds the keys";
    Key(KEY_A, true);
    Key(KEY_A, false);
    Button(BTN_SIDE, true);
    const std::vector<Received> received = Delivered();
    std::vector<Received> expected;
    if (c.keyMessage != nullptr) {
      expected.push_back({c.keyMessage, platform::kKeyMessageDown, 0x41, 0});
      expected.push_back({c.keyMessage, platform::kKeyMessageUp, 0x41, 0});
    }
    if (c.mouseMessage != nullptr)
      expected.push_back({c.mouseMessage, platform::kMouseMessageExtraDown, 7, 1u << 16});
    ASSERT_EQ(received.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(received[i].name, expected[i].name) << i;
      EXPECT_EQ(received[i].wParam, expected[i].wParam) << i;
      EXPECT_EQ(received[i].first, expected[i].first) << i;
      EXPECT_EQ(received[i].mouseData, expected[i].mouseData) << i;
    }
    EXPECT_EQ(KeyboardHookMessage(c.mode) != nullptr, c.keyMessage != nullptr);
    EXPECT_EQ(MouseHookMessage(c.mode) != nullptr, c.mouseMessage != nullptr);
  }
}

// Caps Lock is reported like any key (the backend passes it on to the desktop).
TEST_F(DeviceHookTest, LockKeysAreReportedToo) {
  CDeviceHook hook(*capture_);
  ASSERT_EQ(hook.Install(0, kHookModeKeyCapture, &window_, true, true), 1);
  Key(KEY_CAPSLOCK, true);
  const std::vector<Received> received = Delivered();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].first, 0x14u);
}

TEST_F(DeviceHookTest, InstallingTwiceLeavesOneHookAndUninstallEndsIt) {
  CDeviceHook hook(*capture_);
  EXPECT_EQ(hook.Uninstall(), 0) << "nothing was installed";
  EXPECT_FALSE(hook.IsLibraryInstalled());
  ASSERT_EQ(hook.Install(0, kHookModeKeyCapture, &window_, true, true), 1);
  ASSERT_EQ(hook.Install(0, kHookModeKeyCapture, &window_, true, true), 1);
  Key(KEY_B, true);
  EXPECT_EQ(Delivered().size(), 1u) << "one hook, one message";
  EXPECT_EQ(hook.Uninstall(), 1);
  EXPECT_FALSE(backend_->IsRunning()) << "nothing runs once removed";
  EXPECT_FALSE(backend_->Inject({.kind = RawInput::Kind::Key, .code = KEY_B, .down = true}));
  EXPECT_EQ(hook.Uninstall(), 0);
}

TEST_F(DeviceHookTest, TheDestructorRemovesTheHook) {
  {
    CDeviceHook hook(*capture_);
    ASSERT_EQ(hook.Install(0, kHookModeMacroAppend, &window_, true, true), 1);
    EXPECT_TRUE(capture_->CapturingButtons());
  }
  EXPECT_FALSE(capture_->CapturingKeys());
  EXPECT_FALSE(capture_->CapturingButtons());
  EXPECT_FALSE(backend_->IsRunning());
}

TEST_F(DeviceHookTest, WithoutAWorkingCaptureInstallGivesZeroAndAsksNoMouseSide) {
  backend_->SetAvailable(false);
  CDeviceHook hook(*capture_);
  EXPECT_EQ(hook.Install(0, kHookModeMacroAppend, &window_, true, true), 0);
  EXPECT_FALSE(hook.HasKeyboardHook());
  EXPECT_FALSE(hook.IsLibraryInstalled());
  EXPECT_FALSE(capture_->CapturingButtons());
}

}  // namespace
}  // namespace velmora::hook
