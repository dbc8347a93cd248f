// A mode the keyboard runs itself is computed only to paint its page: while the window is
// hidden the light thread has nothing due, and showing the window wakes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "keyboard_rig.h"
#include "platform/clock.h"

namespace velmora::devices::testing {
namespace {

class HiddenKeyboard : public COrvaneKeyboardDevice {
 public:
  using COrvaneKeyboardDevice::CatchUpLightLoops;
  using COrvaneKeyboardDevice::IsLightSettled;
  using COrvaneKeyboardDevice::LightLoopIdleMs;
  using COrvaneKeyboardDevice::RunLightLoop;
  using COrvaneKeyboardDevice::StartLightPacing;
};

class KeyboardHiddenLightTest : public KeyboardRig {
 protected:
  void Select(uint8_t mode) {
    profiles::LightInfoRecord r;
    r.selectItem = mode;
    r.light = 24;
    r.speed = 4;
    keyboard_.SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
  }
  platform::ManualClock clock_{1000};
  platform::ScopedClockOverride clockOverride_{clock_};
  HiddenKeyboard keyboard_;
};

TEST_F(KeyboardHiddenLightTest, OwnEffectsRestWhileHiddenAndStreamedOnesDoNot) {
  keyboard_.SetLightThreadEnabled(false);
  OpenCable(keyboard_);
  struct Case {
    uint8_t mode;
    bool restsWhileHidden;
  };
  for (const Case& c : {Case{1, true}, Case{11, true}, Case{29, false}}) {
    Select(c.mode);
    keyboard_.SetWindowHidden(true);
    EXPECT_EQ(keyboard_.LightLoopIdleMs() == KeyboardLightEngine::kNoStepDueMs, c.restsWhileHidden)
        << int{c.mode};
    keyboard_.SetWindowHidden(false);
    EXPECT_FALSE(keyboard_.IsLightSettled()) << int{c.mode};  // woken to paint the page again
    EXPECT_NE(keyboard_.LightLoopIdleMs(), KeyboardLightEngine::kNoStepDueMs) << int{c.mode};
  }
}

// With the window shown, a mode the keyboard runs itself wakes its light thread once a picture
// (not at each step) and runs the steps due meanwhile together: at every wake its LEDs are what
// a thread woken for every loop would show at that moment.
TEST(KeyboardPageLightTest, OwnEffectsWakeOnceAPictureAndShowWhatEveryLoopWouldHave) {
  platform::ManualClock clock(1000);
  platform::ScopedClockOverride guard(clock);
  constexpr uint32_t kRunMs = 600;
  for (const uint8_t mode : {1, 3, 11}) {
    for (const uint8_t speed : {0, 2, 4}) {
      SCOPED_TRACE(::testing::Message() << "mode " << int{mode} << " speed " << int{speed});
      profiles::LightInfoRecord r;
      r.selectItem = mode;
      r.light = 24;
      r.speed = speed;
      HiddenKeyboard looping, waking;
      for (HiddenKeyboard* keyboard : {&looping, &waking}) {
        keyboard->SetLightThreadEnabled(false);
        keyboard->SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
        keyboard->StartLightPacing();
      }
      const uint32_t start = static_cast<uint32_t>(platform::TickCountMs());
      uint32_t lastWake = start, nextWake = start + 1, wakes = 0, compared = 0;
      for (uint32_t t = start + 1; t <= start + kRunMs; ++t) {
        clock.Advance(1);
        looping.RunLightLoop();
        if (t != nextWake) continue;
        if (t - lastWake > 1) waking.CatchUpLightLoops(lastWake, t);
        lastWake = t;
        waking.RunLightLoop();
        ++wakes;
        const uint32_t idle = waking.LightLoopIdleMs();
        EXPECT_GE(idle, kPreviewFrameMs);
        nextWake = t + std::max<uint32_t>(1, std::min<uint32_t>(idle, 100));
        for (int led = 0; led < looping.GetLedCount(); ++led) {
          ASSERT_EQ(waking.GetLedColor(led), looping.GetLedColor(led))
              << "LED " << led << " at " << t - start << " ms";
        }
        ++compared;
      }
      EXPECT_LE(wakes, kRunMs / kPreviewFrameMs + 1);
      EXPECT_GE(compared, 10u);
    }
  }
}

}  // namespace
}  // namespace velmora::devices::testing
