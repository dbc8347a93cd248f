// The mouse pad's light loop: its pacing, its modes, the wave and the marquees.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "devices/light_tables.h"
#include "devices/mousepad/mousepad_device.h"
#include "devices/pad_light_effects.h"
#include "platform/clock.h"

namespace velmora::devices {
namespace {

// The pad's LED count. The pair marquee below mirrors place p onto LED 15 − p.
constexpr int kLeds = 15;

// The clock member is declared before pad_, so the pad is built after the 1000 ms override is in
// place and is destroyed before the override is removed.
class MousePadLightTest : public ::testing::Test {
 protected:
  // Selects a light mode with colour (10, 20, 30) at full brightness.
  void Select(uint8_t mode, uint8_t speed, bool multiColour = false, uint8_t direction = 0) {
    profiles::LightInfoRecord r;
    r.selectItem = mode;
    // Level 24 is the one the LEDs show at brightness 255 in every case below.
    r.light = 24;
    r.speed = speed;
    r.fx = direction;
    r.multiColor = multiColour ? 1 : 0;
    r.red = 10, r.green = 20, r.blue = 30;
    pad_.SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
  }
  // Clears every LED, so the first colour a step writes can be seen.
  void ClearLeds() {
    for (int i = 0; i < kLeds; ++i) pad_.SetLedColor(i, 0);
  }
  LedColor Led(int i) const { return LedColor::Unpack(pad_.GetLedColor(i)); }

  platform::ManualClock clock_{1000};
  platform::ScopedClockOverride clockOverride_{clock_};
  COrvaneMousePadDevice pad_;
};

// Speeds 0 to 4 need 28, 23, 18, 13 and 7 loops. At speed 4, for example, loops 1 to 6 return
// false and leave LED 0 dark, and loop 7 returns true with (10, 20, 30, 255).
TEST_F(MousePadLightTest, AModeStepsOnceTheLoopsReachItsSpeedsThreshold) {
  const uint32_t thresholds[] = {28, 23, 18, 13, 7};
  for (uint8_t speed = 0; speed < 5; ++speed) {
    Select(3, speed);  // static
    ClearLeds();
    // Restarts the loop count for each speed, so one speed's count does not carry into the next.
    pad_.StartLightPacing();
    for (uint32_t loop = 1; loop < thresholds[speed]; ++loop) {
      ASSERT_FALSE(pad_.RunLightLoop()) << "speed " << int{speed} << " loop " << loop;
    }
    EXPECT_EQ(Led(0), (LedColor{0, 0, 0, 0}));
    EXPECT_TRUE(pad_.RunLightLoop()) << "speed " << int{speed};
    EXPECT_EQ(Led(0), (LedColor{10, 20, 30, 255}));
  }
}

// Modes 5, 9, 12 and 255 run the effect list on every loop, and modes 3, 7 and 8 do not. The
// effect step comes every 7 loops and the mode steps every 28, so after 7 loops only the player
// can have lit the last LED.
TEST_F(MousePadLightTest, Mode5AndModesAbove8RunTheCustomEffectPlayerOnEveryLoop) {
  profiles::LightEffectEntry step;
  step.mode = 0;  // the step's colour at its brightness
  step.brightness = 24;
  step.speed = 4;  // a step every 7 loops
  step.red = 1, step.green = 2, step.blue = 3;
  step.time = 10'000;
  pad_.SetLightEffects({step});
  struct Case {
    uint8_t mode;
    bool player;
  };
  const Case cases[] = {{5, true},  {9, true},  {12, true}, {255, true},
                        {3, false}, {7, false}, {8, false}};
  for (const Case c : cases) {
    Select(c.mode, 0);  // the modes' own steps wait 28 loops
    ClearLeds();
    pad_.StartLightPacing();
    // The loop still returns false when the player has painted, because the mode's own 28-loop
    // step has not come yet.
    for (int loop = 0; loop < 7; ++loop) ASSERT_FALSE(pad_.RunLightLoop()) << int{c.mode};
    EXPECT_EQ(Led(kLeds - 1), c.player ? (LedColor{1, 2, 3, 255}) : (LedColor{}))
        << "mode " << int{c.mode};
  }
}

// The per-LED layer is applied on the first loop, before any mode step: LED 3 takes its static
// colour, while LED 2's default entry leaves it dark.
TEST_F(MousePadLightTest, EveryLoopComposesThePerLedLayer) {
  std::vector<profiles::LightListEntry> list(kLeds);
  list[3] = profiles::LightListEntry{
      .mode = kPerLedStatic, .brightness = 24, .red = 9, .green = 8, .blue = 7, .valid = 1};
  pad_.SetLightList(list);
  Select(3, 0);
  ClearLeds();
  EXPECT_FALSE(pad_.RunLightLoop());
  EXPECT_EQ(Led(3), (LedColor{9, 8, 7, 255}));
  EXPECT_EQ(Led(2), (LedColor{}));
}

// Direction 1 moves the phase from 189 up to 190, and direction 0 moves it from 191 down to 190.
// LED i then shows wheel entry (phase + 1 + 7i) mod 192, which gives 191, 6, 13 and 20 for the
// first four LEDs.
TEST_F(MousePadLightTest, MulticolourWaveSpacesTheLedsSevenWheelEntriesApart) {
  // Phase 190 after the step, whichever way the wave runs.
  for (const auto& [direction, before] : {std::pair{1, 189}, std::pair{0, 191}}) {
    Select(0, 0, true, static_cast<uint8_t>(direction));
    pad_.SetEffectPhase(static_cast<uint8_t>(before));
    pad_.EffectWave();
    ASSERT_EQ(pad_.GetEffectPhase(), 190);
    const uint32_t entries[] = {191, 6, 13, 20};
    for (int i = 0; i < 4; ++i) {
      const Rgb wheel = kColourWheel[entries[i]];
      EXPECT_EQ(Led(i), (LedColor{wheel.red, wheel.green, wheel.blue, 255}))
          << "LED " << i << " direction " << direction;
    }
  }
}

TEST_F(MousePadLightTest, SingleColourWaveScalesTheBrightnessByThePulseCurve) {
  // Spot-checks the 96-entry pulse curve: 22 at both ends and a 255 peak at entries 47 and 48.
  EXPECT_EQ(kPulseCurve[0], 22);
  EXPECT_EQ(kPulseCurve[47], 255);
  EXPECT_EQ(kPulseCurve[48], 255);
  EXPECT_EQ(kPulseCurve[91], 33);
  EXPECT_EQ(kPulseCurve[95], 22);
  Select(0, 0, false, 1);
  pad_.SetEffectPhase(89);
  pad_.EffectWave();
  EXPECT_EQ(pad_.GetEffectPhase(), 90);
  // Pulse entries 91, 2, 9, 16, ...: 255 x pulse / 256.
  EXPECT_EQ(Led(0), (LedColor{10, 20, 30, 32}));
  EXPECT_EQ(Led(1), (LedColor{10, 20, 30, 26}));
  for (int i = 0; i < kLeds; ++i) {
    EXPECT_EQ(Led(i).brightness, 255 * kPulseCurve[(91 + 7 * i) % 96] / 256) << i;
  }
}

// Mode 6 moves the head over all 15 LEDs. Mode 7 moves it over 8 places, lighting LEDs p and 15 −
// p, and place 0 lights nothing. The head shows brightness 214 and every other LED stays below it.
TEST_F(MousePadLightTest, TheMarqueeHeadLightsItsLedOrItsPair) {
  // What the head lights at each place of its run (direction 1: place 0, 1, 2, ...).
  const auto ledAt = [](int place) { return std::set<int>{place}; };
  const auto pairAt = [](int place) {
    return place == 0 ? std::set<int>{} : std::set<int>{place, 15 - place};
  };
  struct Case {
    uint8_t mode;
    int places;
    std::set<int> (*lit)(int);
  };
  // The unary + turns each captureless lambda into a function pointer, so it fits Case::lit.
  const Case cases[] = {{6, kLeds, +ledAt}, {7, 8, +pairAt}};
  for (const Case& c : cases) {
    Select(c.mode, 0, false, 1);
    // Marks LED 0 so the check can see that the pair marquee never writes it.
    pad_.SetLedColor(0, LedColor{1, 1, 1, 1}.Pack());
    const LedColor ledZero = Led(0);
    for (int place = 0; place < c.places; ++place) {
      // The head lights its place every second step.
      for (int step = 0; step < 2; ++step) {
        c.mode == 6 ? pad_.EffectLedMarquee() : pad_.EffectPairMarquee();
      }
      const std::set<int> lit = c.lit(place);
      for (int i = 0; i < kLeds; ++i) {
        if (lit.count(i)) {
          EXPECT_EQ(Led(i), (LedColor{10, 20, 30, 214})) << "mode " << int{c.mode} << " LED " << i;
        } else if (c.mode == 7 && i == 0) {
          EXPECT_EQ(Led(i), ledZero) << "LED 0 is in no pair";
        } else {
          EXPECT_LT(Led(i).brightness, 214)
              << "mode " << int{c.mode} << " place " << place << " LED " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmora::devices
