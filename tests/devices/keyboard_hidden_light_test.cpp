// A mode the keyboard runs itself is computed only to paint its page: while the window is
// hidden the light thread has nothing due, and showing the window wakes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app/key_button_binding.h"
#include "fake_page.h"
#include "keyboard_rig.h"
#include "platform/clock.h"

namespace velmora::devices::testing {
namespace {

class HiddenKeyboard : public COrvaneKeyboardDevice {
 public:
  using COrvaneKeyboardDevice::BindPageControls;
  using COrvaneKeyboardDevice::CatchUpLightLoops;
  using COrvaneKeyboardDevice::IsLightSettled;
  using COrvaneKeyboardDevice::LightLoopIdleMs;
  using COrvaneKeyboardDevice::RunLightLoop;
  using COrvaneKeyboardDevice::StartLightPacing;
  using COrvaneKeyboardDevice::TakeLightTurn;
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

// While the page is seen its picture tick steps such a mode itself, every 50 ms, and the light
// thread sleeps (a thread wake-up a picture saved); once the page is unseen the light thread
// takes the steps back. Either way, and across the hand-overs, the LEDs are what a thread woken
// for every loop would show: no loop is counted twice or lost.
TEST_F(KeyboardHiddenLightTest, ThePictureTickStepsOwnEffectsWhileThePageIsSeen) {
  // The page's picture, with the first LEDs' light buttons.
  FakeControl page("page", "OrvaneKeyboardDevice");
  FakeControl& picture = page.Add("keyboard_device_key_light", "SelectPanel");
  for (int led = 0; led < 4; ++led) {
    picture.Add(keyboard_.LightButtonPrefix() + std::to_string(led), "DeviceKeyButton");
  }
  for (const uint8_t mode : {1, 3, 11}) {
    for (const uint8_t speed : {0, 4}) {
      SCOPED_TRACE(::testing::Message() << "mode " << int{mode} << " speed " << int{speed});
      profiles::LightInfoRecord r;
      r.selectItem = mode;
      r.light = 24;
      r.speed = speed;
      HiddenKeyboard looping, paged;
      paged.SetPage(&page);
      paged.BindPageControls();
      app::BindDeviceButtons(paged);
      OpenCable(paged);
      picture.visible = true;
      ASSERT_TRUE(paged.IsPictureShown());
      for (HiddenKeyboard* keyboard : {&looping, &paged}) {
        keyboard->SetLightThreadEnabled(false);
        keyboard->SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
        keyboard->StartLightPacing();
      }
      auto sameLeds = [&] {
        for (int led = 0; led < looping.GetLedCount(); ++led) {
          if (paged.GetLedColor(led) != looping.GetLedColor(led)) return false;
        }
        return true;
      };
      uint32_t lastLoop = static_cast<uint32_t>(platform::TickCountMs());
      int changes = 0;
      // Seen (the picture tick steps), unseen behind another device's page (the light thread
      // steps), seen again.
      for (const bool seen : {true, false, true}) {
        picture.visible = seen;
        for (int shot = 0; shot < 6; ++shot) {
          const uint32_t before = looping.GetLedColor(0);
          for (uint32_t ms = 0; ms < kPreviewFrameMs; ++ms) {
            clock_.Advance(1);
            looping.RunLightLoop();
          }
          changes += looping.GetLedColor(0) != before;
          const auto now = static_cast<uint32_t>(platform::TickCountMs());
          // The entry's timer, then the light thread's wake (as its wait would end).
          std::ignore = paged.RunPictureTick();
          const auto turn = paged.TakeLightTurn(now, lastLoop);
          EXPECT_EQ(turn.waitMs >= 1000, seen) << "picture " << shot;
          ASSERT_TRUE(sameLeds()) << (seen ? "seen" : "unseen") << ", picture " << shot;
        }
      }
      EXPECT_GE(changes, 6);
    }
  }
}

}  // namespace
}  // namespace velmora::devices::testing
