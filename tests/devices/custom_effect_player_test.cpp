// The custom light effect player of the slowly paced light threads.
#include "devices/custom_effect_player.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "devices/light_tables.h"

namespace velmora::devices {
namespace {

// Every step shares brightness 24, multi-colour 1 and colour 40/50/60, so each case can rebuild
// the expected frame from the same values through the draw functions; only the kind, speed and
// duration vary.
profiles::LightEffectEntry Step(uint8_t kind, uint8_t speed, uint32_t timeMs) {
  profiles::LightEffectEntry step;
  step.mode = kind;
  step.brightness = 24;
  step.speed = speed;
  step.multiColor = 1;
  step.red = 40, step.green = 50, step.blue = 60;
  step.time = timeMs;
  return step;
}

// A device's custom effect with the player over it.
struct PlayerFixture {
  // count is read from steps after the vector has been moved in, which holds because steps is
  // declared before count; both stay fixed unless a test writes them.
  explicit PlayerFixture(std::vector<profiles::LightEffectEntry> list)
      : steps(std::move(list)), count(steps.size()) {}
  // Each call is one pass of the light thread at the same nowMs, so repeated calls count towards
  // the pacing threshold without moving the step's clock.
  void Loop(int times = 1) {
    for (int i = 0; i < times; ++i) player.Loop(Effect(), state, leds, nowMs);
  }
  // A fresh view is built for every pass over the fixture's own lock, list, count and index; the
  // tests read index back after Loop, so the player's step changes land in this field.
  CustomLightEffect Effect() { return CustomLightEffect{lock, steps, count, index}; }

  platform::CriticalSection lock;
  std::vector<profiles::LightEffectEntry> steps;
  size_t count;
  size_t index = 0;
  BaseEffectState state;
  // The LEDs start all zero, so a frame the player has not drawn equals LedColor{}.
  std::array<LedColor, 3> leds{};
  // The flash case below draws with time 5000, matching this starting clock.
  uint32_t nowMs = 5000;
  CustomLightEffectPlayer player;
};

TEST(CustomLightEffectPlayer, EachStepKindDrawsItsEffectWhenItsLoopsAreCounted) {
  struct Case {
    uint8_t kind;
    void (*expected)(BaseEffectState&, const LightSettings&, std::span<LedColor>);
  };
  // Kind 3 draws nothing, so the expected frame stays all zero, just as the player leaves the
  // frame alone.
  const Case cases[] = {
      {0, [](BaseEffectState&, const LightSettings& l,
             std::span<LedColor> leds) { StepStatic(l, leds); }},
      {1, StepBreathing},
      {2, [](BaseEffectState& s, const LightSettings& l,
             std::span<LedColor> leds) { StepFlash(s, l, 5000, leds); }},
      {4, StepSpectrum},
      {5, StepBreathingPalette},
      {3, [](BaseEffectState&, const LightSettings&, std::span<LedColor>) {}},  // keeps the frame
  };
  for (const Case& c : cases) {
    for (uint8_t speed : {0, 2, 4}) {
      PlayerFixture fixture({Step(c.kind, speed, 1000)});
      // The player draws only on the SlowLoopThreshold(speed)-th pass; one pass fewer leaves the
      // LEDs untouched. For speed 0 the threshold is 28, so 27 passes leave them dark and the 28th
      // draws.
      fixture.Loop(static_cast<int>(SlowLoopThreshold(speed)) - 1);
      ASSERT_EQ(fixture.leds[0], LedColor{}) << "kind " << int{c.kind} << " speed " << int{speed};
      fixture.Loop();

      // The expected frame is drawn from a new state with the step's values, so it equals the
      // first frame the player draws.
      BaseEffectState state;
      std::array<LedColor, 3> expected{};
      const profiles::LightEffectEntry& s = fixture.steps[0];
      c.expected(state,
                 LightSettings{.brightness = s.brightness,
                               .speed = s.speed,
                               .multiColour = s.multiColor,
                               .red = s.red,
                               .green = s.green,
                               .blue = s.blue},
                 expected);
      EXPECT_EQ(fixture.leds, expected) << "kind " << int{c.kind} << " speed " << int{speed};
    }
  }
}

// Steps last 100 ms and 50 ms, and the first pass starts step 0 at 5000 ms.
TEST(CustomLightEffectPlayer, MovesToTheNextStepOnceTheStepsTimeIsOver) {
  PlayerFixture fixture({Step(0, 4, 100), Step(3, 4, 50)});
  fixture.Loop();
  fixture.nowMs += 100;
  fixture.Loop();
  // At 5100 ms exactly 100 ms have passed; the step ends only when the elapsed time is greater
  // than its length.
  EXPECT_EQ(fixture.index, 0u) << "exactly the step's time is not yet more than it";
  fixture.nowMs += 1;
  fixture.Loop();
  EXPECT_EQ(fixture.index, 1u);
  // This pass at 5101 ms starts step 1's time; at 5152 ms, 51 ms exceeds its 50 ms and the index
  // wraps to 0.
  fixture.Loop();
  fixture.nowMs += 51;
  fixture.Loop();
  EXPECT_EQ(fixture.index, 0u) << "round and round";

  // A list that shrank under the player starts again at its first step.
  fixture.index = 5;
  // Index 5 is past count 2, so a single pass starts again from step 0.
  fixture.Loop();
  EXPECT_EQ(fixture.index, 0u);
}

// With count 0 one pass clears LEDs that were pre-filled with a non-zero colour.
TEST(CustomLightEffectPlayer, AnEmptyListSwitchesTheLedsOff) {
  PlayerFixture fixture({});
  fixture.leds.fill(LedColor{1, 2, 3, 4});
  fixture.Loop();
  EXPECT_EQ(fixture.leds, (std::array<LedColor, 3>{}));
}

TEST(SlowLoopThreshold, FollowsTheSpeedLevel) {
  // The threshold falls by 5 for each level from 28 at level 0 down to 13 at level 3, and is 7 at
  // level 4 and at levels 5 and 6.
  const uint32_t expected[] = {28, 23, 18, 13, 7, 7, 7};
  for (uint32_t speed = 0; speed < std::size(expected); ++speed) {
    EXPECT_EQ(SlowLoopThreshold(speed), expected[speed]) << speed;
  }
}

}  // namespace
}  // namespace velmora::devices
