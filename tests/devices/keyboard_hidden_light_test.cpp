// A mode the keyboard runs itself is computed only to paint its page: while the window is
// hidden the light thread has nothing due, and showing the window wakes it.
#include <gtest/gtest.h>

#include "keyboard_rig.h"
#include "platform/clock.h"

namespace velmora::devices::testing {
namespace {

class HiddenKeyboard : public COrvaneKeyboardDevice {
 public:
  using COrvaneKeyboardDevice::IsLightSettled;
  using COrvaneKeyboardDevice::LightLoopIdleMs;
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

}  // namespace
}  // namespace velmora::devices::testing
