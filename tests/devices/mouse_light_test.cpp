// The mouse's light effects on its fifteen LEDs, alone and through its light loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <thread>
#include <tuple>

#include "app/key_button_binding.h"
#include "devices/light_tables.h"
#include "devices/mouse/mouse_device.h"
#include "devices/mouse/mouse_light_effects.h"
#include "mouse_rig.h"
#include "platform/hid_backend.h"
#include "sim/simulated_machine.h"

namespace velmora::devices {
namespace {

LightSettings Light(uint8_t mode, bool multiColour, uint8_t direction = 0) {
  return LightSettings{.mode = mode,
                       .brightness = 4,
                       .speed = 4,
                       .direction = direction,
                       .multiColour = static_cast<uint8_t>(multiColour),
                       .red = 200,
                       .green = 100,
                       .blue = 50};
}

struct Frame {
  explicit Frame(const LightSettings& l) : light(l) { StartMouseEffects(mouse); }
  MouseEffectFrame Of() { return MouseEffectFrame{base, mouse, light, leds}; }
  BaseEffectState base;
  MouseEffectState mouse;
  LightSettings light;
  std::array<LedColor, kMouseLedCount> leds{};
};

TEST(MouseLightEffects, TheWaveRunsAlongTheSevenColumns) {
  struct Case {
    bool multiColour;
    uint8_t direction;
    uint8_t phaseAfterOneStep;
  };
  // Direction 0 runs the phase backwards, round the wheel or the pulse.
  for (const Case c :
       {Case{true, 0, 191}, Case{true, 1, 1}, Case{false, 0, 95}, Case{false, 1, 1}}) {
    Frame f(Light(0, c.multiColour, c.direction));
    StepMouseWave(f.Of());
    EXPECT_EQ(f.base.phase, c.phaseAfterOneStep);
    const uint8_t level = BrightnessForLevel(4);
    for (size_t column = 0; column < kMouseColumnCount; ++column) {
      LedColor expected;
      if (c.multiColour) {
        const Rgb wheel = ColourWheelAt((f.base.phase + 1u + 7u * column) % 192u);
        expected = {wheel.red, wheel.green, wheel.blue, level};
      } else {
        const uint32_t entry = (f.base.phase + 1u + 7u * column) % 96u;
        expected = {200, 100, 50, static_cast<uint8_t>(level * kPulseCurve[entry] / 256)};
      }
      for (const uint8_t led : kMouseColumns[column]) {
        if (led != kNoLed) {
          EXPECT_EQ(f.leds[led], expected) << column << " LED " << int{led};
        }
      }
    }
  }
}

TEST(MouseLightEffects, TheColumnsHoldEveryLedOnce) {
  std::set<uint8_t> leds;
  for (const auto& column : kMouseColumns) {
    for (const uint8_t led : column) {
      if (led != kNoLed) {
        EXPECT_TRUE(leds.insert(led).second) << int{led};
      }
    }
  }
  EXPECT_EQ(leds.size(), kMouseLedCount);
}

TEST(MouseLightEffects, TheMarqueeHeadMovesAColumnEverySecondStepAndTheColumnsFade) {
  for (const uint8_t direction : {0, 1}) {
    Frame f(Light(5, false, direction));
    StepMouseMarquee(f.Of());
    EXPECT_EQ(f.leds[0].brightness, 0) << "the head lights its column on the second step";
    StepMouseMarquee(f.Of());
    EXPECT_GT(f.leds[0].brightness, 0);
    EXPECT_EQ(f.leds[0], f.leds[13]) << "both LEDs of column 0";
    const size_t next = direction == 0 ? 6 : 1;
    EXPECT_EQ(f.mouse.marquee[next], 1) << "the head moved one column";
    const uint8_t lit = f.leds[0].brightness;
    StepMouseMarquee(f.Of());
    StepMouseMarquee(f.Of());
    EXPECT_LT(f.leds[0].brightness, lit) << "column 0 fades behind the head";
    EXPECT_EQ(f.leds[0].red, 200);
  }
}

TEST(MouseLightEffects, RandomFadeRisesAndFallsBy15) {
  Frame f(Light(6, true));
  std::array<bool, kMouseLedCount> reachedTop{};
  for (int step = 0; step < 200; ++step) {
    const MouseEffectState before = f.mouse;
    StepMouseRandomFade(f.Of());
    for (size_t i = 0; i < kMouseLedCount; ++i) {
      const int change = f.mouse.fadeLevel[i] - before.fadeLevel[i];
      if (before.fadeState[i] == 1) {
        EXPECT_TRUE(change == 15 || f.mouse.fadeLevel[i] == 255);
      }
      if (before.fadeState[i] == 2) {
        EXPECT_TRUE(change == -15 || f.mouse.fadeLevel[i] == 0);
      }
      if (f.mouse.fadeLevel[i] == 255) reachedTop[i] = true;
      EXPECT_EQ(f.leds[i].brightness, BrightnessForLevel(4) * f.mouse.fadeLevel[i] / 256);
    }
  }
  EXPECT_TRUE(std::all_of(reachedTop.begin(), reachedTop.end(), [](bool b) { return b; }));
}

using MouseLightLoopTest = testing::MouseRig;

// Each mode through the light loop: the step its mode names paints the frame. A step is due
// once the ticks (one per 2 ms) reach the speed's threshold: 7 at speed 4.
TEST_F(MouseLightLoopTest, EachModeRunsItsStepOnTheFrame) {
  struct Case {
    uint8_t mode;
    bool lit;
  };
  const Case cases[] = {{0, true}, {1, true}, {3, true}, {5, true}, {9, false}};
  for (const Case c : cases) {
    const LightSettings light = Light(c.mode, true);
    const profiles::LightInfoRecord record = [&] {
      profiles::LightInfoRecord r;
      r.selectItem = light.mode;
      r.light = light.brightness;
      r.speed = light.speed;
      r.multiColor = 1;
      r.red = 200;
      return r;
    }();
    mouse_.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
    // Two steps: the marquee's head lights its column on its second step.
    int steps = 0;
    for (int i = 0; i < 400 && steps < 2; ++i) {
      steps += mouse_.RunLightLoop() ? 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(steps, 2) << int{c.mode};
    const std::vector<LedColor> frame = mouse_.LedFrame();
    ASSERT_EQ(frame.size(), kMouseLedCount);
    const bool anyLit = std::any_of(frame.begin(), frame.end(),
                                    [](const LedColor& led) { return led.brightness > 0; });
    EXPECT_EQ(anyLit, c.lit) << int{c.mode};
  }
}

// Modes from 10 up play the custom effect's steps on the 15 LEDs; without steps, off.
TEST_F(MouseLightLoopTest, ModesFrom10PlayTheCustomEffect) {
  profiles::LightInfoRecord record;
  record.selectItem = 10;
  record.speed = 4;
  mouse_.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  struct Case {
    std::vector<profiles::LightEffectEntry> steps;
    LedColor shown;
  };
  const Case cases[] = {
      {{profiles::LightEffectEntry{
           .mode = 0, .brightness = 10, .speed = 4, .red = 255, .time = 60000}},
       LedColor{255, 0, 0, BrightnessForLevel(10)}},
      {{}, LedColor{}},
  };
  for (const Case& c : cases) {
    mouse_.SetLightEffects(c.steps);
    for (int i = 0; i < 60; ++i) {
      std::ignore = mouse_.RunLightLoop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const LedColor& led : mouse_.LedFrame()) EXPECT_EQ(led, c.shown) << c.steps.size();
  }
}

// The light thread's wait: a mouse on its receiver is streamed nothing, so its effect only
// paints the page; nothing is due while the window is hidden. On its cable its frames stream.
struct WaitingMouse : COrvaneMouseDevice {
  using COrvaneMouseDevice::LightLoopIdleMs;
};

// Through the receiver the effect is computed only for the picture: nothing is due while the
// window is hidden or the frame timer found the picture hidden (another device's page shown).
TEST(MouseLightWait, NothingIsDueThroughTheReceiverWhileThePictureIsUnseen) {
  sim::SimulatedMachine machine;
  const platform::ScopedHidBackend backend{machine.Bus()};
  struct Case {
    sim::ProductKind product;
    int connection;
    bool windowHidden, pictureHidden;
    bool waitsForever;
  };
  const Case cases[] = {
      {sim::ProductKind::MouseReceiver, transport::kConnectionReceiver, true, false, true},
      {sim::ProductKind::MouseReceiver, transport::kConnectionReceiver, false, true, true},
      {sim::ProductKind::MouseReceiver, transport::kConnectionReceiver, false, false, false},
      {sim::ProductKind::Mouse, transport::kConnectionCable, true, false, false},
      {sim::ProductKind::Mouse, transport::kConnectionCable, false, true, false},
  };
  for (const Case& c : cases) {
    testing::MousePage page;
    WaitingMouse mouse;
    mouse.SetLightThreadEnabled(false);
    mouse.SetPage(&page.root);
    mouse.BindPageControls();
    app::BindDeviceButtons(mouse);
    machine.Plug(c.product);
    ASSERT_EQ(mouse.Channel().OpenInterface(c.connection, machine.Product(c.product).CommandPath()),
              transport::HidResult::Done);
    mouse.SetReceiverFlag(c.connection == transport::kConnectionReceiver);
    mouse.SetLightState(Light(0, true));  // the wave: a step is always due soon
    mouse.SetWindowHidden(c.windowHidden);
    page.Get("mouse_device_key_light").visible = !c.pictureHidden;
    std::ignore = mouse.RunFrameTick(500);  // the entry's timer looks at the picture
    EXPECT_EQ(mouse.LightLoopIdleMs() == UINT32_MAX, c.waitsForever)
        << c.windowHidden << c.pictureHidden << c.connection;
    machine.Unplug(c.product);
  }
}

}  // namespace
}  // namespace velmora::devices
