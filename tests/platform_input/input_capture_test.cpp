// InputCapture over test backends: the backend order, what runs while something is captured
// and nothing otherwise, the records and messages the handlers get on the UI thread, events of
// a capture that ended, and the focus loss.
#include "platform/input_capture/input_capture.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

#include "platform/input_capture/test_capture_backend.h"
#include "posted_work.h"

namespace velmora::platform {
namespace {

struct Key {
  uint32_t message;
  LowLevelKeyRecord record;
};

class InputCaptureTest : public ::testing::Test {
 protected:
  // Two test backends in order: the first stands for X11, the second for a fallback.
  InputCaptureTest() {
    auto first = std::make_unique<TestCaptureBackend>();
    auto second = std::make_unique<TestCaptureBackend>();
    first_ = first.get();
    second_ = second.get();
    std::vector<std::unique_ptr<CaptureBackend>> backends;
    backends.push_back(std::move(first));
    backends.push_back(std::move(second));
    capture_ = std::make_unique<InputCapture>(std::move(backends), work_.Poster());
  }

  bool CaptureKeys() {
    return capture_->CaptureKeys(
        [this](uint32_t message, const LowLevelKeyRecord& record) {
          keys_.push_back({message, record});
        },
        [this] { ++focusLost_; });
  }
  static RawInput KeyEvent(uint32_t code, bool down) {
    return {.kind = RawInput::Kind::Key, .code = code, .down = down, .time = 1234};
  }

  testing::PostedWork work_;
  TestCaptureBackend* first_ = nullptr;
  TestCaptureBackend* second_ = nullptr;
  std::unique_ptr<InputCapture> capture_;
  std::vector<Key> keys_;
  int focusLost_ = 0;
};

TEST_F(InputCaptureTest, NothingRunsUntilSomethingIsCapturedAndAfterItIsReleased) {
  EXPECT_FALSE(first_->IsRunning());
  EXPECT_EQ(capture_->RunningBackend(), "");
  ASSERT_TRUE(CaptureKeys());
  EXPECT_TRUE(first_->IsRunning());
  EXPECT_TRUE(first_->WithholdsKeys());
  EXPECT_FALSE(second_->IsRunning());
  capture_->ReleaseKeys();
  EXPECT_FALSE(first_->IsRunning());
  EXPECT_EQ(capture_->RunningBackend(), "");
  // Buttons alone never withhold the keys; keys added later do, and releasing them goes back.
  ASSERT_TRUE(capture_->CaptureButtons([](uint32_t, const LowLevelMouseRecord&) {}));
  EXPECT_FALSE(first_->WithholdsKeys());
  ASSERT_TRUE(CaptureKeys());
  EXPECT_TRUE(first_->WithholdsKeys());
  capture_->ReleaseKeys();
  EXPECT_TRUE(first_->IsRunning());
  EXPECT_FALSE(first_->WithholdsKeys());
  capture_->ReleaseButtons();
  EXPECT_FALSE(first_->IsRunning());
}

TEST_F(InputCaptureTest, TheFirstBackendThatWorksRunsAndWithNoneTheReasonIsGiven) {
  first_->SetAvailable(false);
  EXPECT_EQ(capture_->Limit(), CaptureLimit::None);
  ASSERT_TRUE(CaptureKeys());
  EXPECT_TRUE(second_->IsRunning());
  capture_->ReleaseKeys();
  second_->SetAvailable(false);
  EXPECT_EQ(capture_->Limit(), CaptureLimit::Unavailable);
  EXPECT_FALSE(CaptureKeys());
  EXPECT_FALSE(capture_->CapturingKeys());
  EXPECT_EQ(capture_->UnavailableReason(),
            "test: the test made it unavailable. test: the test made it unavailable.");
}

// Key records as the desktop's hook reports them, with system keys while Alt is held; keys the
// table does not know are dropped.
TEST_F(InputCaptureTest, KeysBecomeRecordsAndMessagesOnTheUiThread) {
  ASSERT_TRUE(CaptureKeys());
  struct Case {
    uint32_t code;
    bool down;
    uint32_t message;
    uint32_t vk, scan, flags;
  };
  const Case cases[] = {
      {KEY_A, true, kKeyMessageDown, 0x41, 30, 0},
      {KEY_A, false, kKeyMessageUp, 0x41, 30, kKeyRecordUp},
      {KEY_KPENTER, true, kKeyMessageDown, 0x0D, 0x1C, kKeyRecordExtended},
      {KEY_RIGHTALT, true, kKeyMessageSystemDown, 0xA5, 56, kKeyRecordExtended | kKeyRecordAltDown},
      {KEY_F, true, kKeyMessageSystemDown, 0x46, 0x21, kKeyRecordAltDown},
      {KEY_F, false, kKeyMessageSystemUp, 0x46, 0x21, kKeyRecordAltDown | kKeyRecordUp},
      {KEY_RIGHTALT, false, kKeyMessageUp, 0xA5, 56, kKeyRecordExtended | kKeyRecordUp},
      {KEY_F10, true, kKeyMessageSystemDown, 0x79, 0x44, 0},
      {KEY_CAPSLOCK, true, kKeyMessageDown, 0x14, 0x3A, 0},
  };
  for (const Case& c : cases) ASSERT_TRUE(first_->Inject(KeyEvent(c.code, c.down)));
  ASSERT_TRUE(first_->Inject(KeyEvent(KEY_MACRO1, true)));  // no row: dropped
  ASSERT_TRUE(first_->Inject({.kind = RawInput::Kind::Button, .code = BTN_LEFT, .down = true}));
  EXPECT_TRUE(keys_.empty()) << "handlers run on the UI thread only";
  work_.Run();
  ASSERT_EQ(keys_.size(), std::size(cases));
  for (size_t i = 0; i < keys_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys_[i].message, cases[i].message);
    EXPECT_EQ(keys_[i].record.vkCode, cases[i].vk);
    EXPECT_EQ(keys_[i].record.scanCode, cases[i].scan);
    EXPECT_EQ(keys_[i].record.flags, cases[i].flags);
    EXPECT_EQ(keys_[i].record.time, 1234u);
  }
}

TEST_F(InputCaptureTest, ButtonsBecomeMouseRecords) {
  std::vector<std::pair<uint32_t, LowLevelMouseRecord>> buttons;
  ASSERT_TRUE(capture_->CaptureButtons([&](uint32_t message, const LowLevelMouseRecord& record) {
    buttons.emplace_back(message, record);
  }));
  const uint32_t codes[] = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA, BTN_TASK};
  for (uint32_t code : codes)
    ASSERT_TRUE(first_->Inject(
        {.kind = RawInput::Kind::Button, .code = code, .down = true, .x = 10, .y = 20}));
  ASSERT_TRUE(first_->Inject(KeyEvent(KEY_A, true)));  // keys are not asked for
  work_.Run();
  const std::pair<uint32_t, uint32_t> expected[] = {{kMouseMessageLeftDown, 0},
                                                    {kMouseMessageRightDown, 0},
                                                    {kMouseMessageMiddleDown, 0},
                                                    {kMouseMessageExtraDown, 1u << 16},
                                                    {kMouseMessageExtraDown, 2u << 16}};
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i].first, expected[i].first);
    EXPECT_EQ(buttons[i].second.mouseData, expected[i].second);
    EXPECT_EQ(buttons[i].second.x, 10);
    EXPECT_EQ(buttons[i].second.y, 20);
  }
}

// What a capture posted before it ended reaches nobody, also not the next capture.
TEST_F(InputCaptureTest, EventsOfAnEndedCaptureAreDropped) {
  ASSERT_TRUE(CaptureKeys());
  ASSERT_TRUE(first_->Inject(KeyEvent(KEY_A, true)));
  ASSERT_TRUE(first_->InjectFocusLost());
  capture_->ReleaseKeys();
  ASSERT_TRUE(CaptureKeys());
  work_.Run();
  EXPECT_TRUE(keys_.empty());
  EXPECT_EQ(focusLost_, 0);
  ASSERT_TRUE(first_->InjectFocusLost());
  work_.Run();
  EXPECT_EQ(focusLost_, 1);
  // A capture destroyed with work still queued: the work finds nothing to run.
  ASSERT_TRUE(first_->Inject(KeyEvent(KEY_B, true)));
  capture_.reset();
  work_.Run();
  EXPECT_TRUE(keys_.empty());
}

// A handler that ends the capture while it runs (the field loses the focus at once).
TEST_F(InputCaptureTest, AHandlerMayEndTheCapture) {
  ASSERT_TRUE(capture_->CaptureKeys([this](uint32_t, const LowLevelKeyRecord&) {
    capture_->ReleaseKeys();
    keys_.push_back({});
  }));
  ASSERT_TRUE(first_->Inject(KeyEvent(KEY_A, true)));
  ASSERT_TRUE(first_->Inject(KeyEvent(KEY_A, false)));
  work_.Run();
  EXPECT_EQ(keys_.size(), 1u);
  EXPECT_FALSE(first_->IsRunning());
}

}  // namespace
}  // namespace velmora::platform
