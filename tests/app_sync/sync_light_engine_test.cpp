// The synchronised-lighting engine on a virtual clock: the mode translation, the step pacing
// per speed, and what the frame functions make of the common parameters.
#include "app/sync_light_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "devices/light_tables.h"

namespace velmora::app {
namespace {

// Runs one engine loop per virtual millisecond from 1 to untilMs; the times of the frames made.
std::vector<uint32_t> FrameTimes(SyncLightEngine& engine, uint32_t untilMs) {
  std::vector<uint32_t> times;
  for (uint32_t now = 1; now <= untilMs; ++now) {
    SyncFrame frame;
    if (engine.Loop(now, frame)) times.push_back(now);
  }
  return times;
}

TEST(SyncModeTranslationTest, DeviceModesMapToCommonEffectsAndBack) {
  struct Case {
    int kind;
    int mode;
    std::optional<CommonEffect> effect;
  };
  const Case cases[] = {
      {.kind = 1, .mode = 23, .effect = CommonEffect::Flashing},
      {.kind = 1, .mode = 5, .effect = CommonEffect::Breathing},
      {.kind = 1, .mode = 4, .effect = CommonEffect::ColourCycle},
      {.kind = 1, .mode = 28, .effect = CommonEffect::Off},
      {.kind = 1, .mode = 7, .effect = std::nullopt},
      {.kind = 2, .mode = 9, .effect = CommonEffect::Off},
      {.kind = 2, .mode = 8, .effect = std::nullopt},
      {.kind = 3, .mode = 8, .effect = CommonEffect::Off},
      {.kind = 3, .mode = 3, .effect = CommonEffect::Static},
      {.kind = 7, .mode = 4, .effect = CommonEffect::Flashing},
      {.kind = 3, .mode = 0, .effect = std::nullopt},
      {.kind = 6, .mode = 2, .effect = std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonEffectOf(c.kind, c.mode), c.effect) << c.kind << "/" << c.mode;
    if (c.effect) {
      EXPECT_EQ(DeviceModeOf(c.kind, *c.effect), c.mode) << c.kind << "/" << c.mode;
    }
  }
  EXPECT_FALSE(HasModeColumn(4));
  EXPECT_FALSE(DeviceModeOf(5, CommonEffect::Static).has_value());
}

TEST(SyncLightEngineTest, FramesFollowTheSpeedOnOneMillisecondLoops) {
  struct Case {
    uint8_t speed;
    uint32_t untilMs;
    std::vector<uint32_t> frames;
  };
  const Case cases[] = {
      {.speed = 4, .untilMs = 45, .frames = {14, 28, 42}},
      {.speed = 0, .untilMs = 120, .frames = {56, 112}},
      {.speed = 2, .untilMs = 40, .frames = {36}},
      // Above the offered speeds every loop makes a frame.
      {.speed = 9, .untilMs = 3, .frames = {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SyncLightEngine engine;
    engine.SetCommon(CommonEffect::ColourCycle, {.speed = c.speed});
    engine.Restart(0);
    EXPECT_EQ(FrameTimes(engine, c.untilMs), c.frames) << int{c.speed};
  }
}

TEST(SyncLightEngineTest, AThreadThatWaitedUntilTheNextFrameIsDueGetsIt) {
  SyncLightEngine engine;
  engine.SetCommon(CommonEffect::ColourCycle, {.speed = 4});
  engine.Restart(100);
  EXPECT_EQ(engine.IdleMs(100), 14u);
  SyncFrame frame;
  EXPECT_FALSE(engine.Loop(113, frame));
  EXPECT_EQ(engine.IdleMs(113), 1u);
  EXPECT_TRUE(engine.Loop(114, frame));
  EXPECT_EQ(frame, (SyncFrame{.red = 255, .green = devices::kColourWheel[1].green, .level = 0}));
  EXPECT_EQ(engine.IdleMs(114), 14u);
}

TEST(SyncLightEngineTest, BreathingRunsDownwardsWithDirectionZeroAndWraps) {
  struct Case {
    uint8_t direction;
    std::vector<uint8_t> positions;  // after each frame from position 0
  };
  const Case cases[] = {
      {.direction = 0, .positions = {127, 126, 125}},
      {.direction = 1, .positions = {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SyncLightEngine engine;
    engine.SetCommon(CommonEffect::Breathing, {.brightness = 24, .direction = c.direction});
    std::vector<uint8_t> seen;
    for (size_t i = 0; i < c.positions.size(); ++i) {
      std::ignore = engine.NextFrame(0);
      seen.push_back(engine.BreathingPosition());
    }
    EXPECT_EQ(seen, c.positions) << int{c.direction};
  }
  // Downwards through 0 and round to the top again.
  SyncLightEngine engine;
  engine.SetCommon(CommonEffect::Breathing, {.brightness = 24, .red = 200});
  for (int i = 0; i < 127; ++i) std::ignore = engine.NextFrame(0);
  EXPECT_EQ(engine.BreathingPosition(), 1);
  const SyncFrame bottom = engine.NextFrame(0);
  EXPECT_EQ(engine.BreathingPosition(), 0);
  EXPECT_EQ(bottom, (SyncFrame{.red = 200, .level = 0}));
  const SyncFrame top = engine.NextFrame(0);
  EXPECT_EQ(engine.BreathingPosition(), 127);
  EXPECT_EQ(top.level, (255 * devices::kBreathingCurve[127]) >> 8);
}

TEST(SyncLightEngineTest, MultiColourBreathingTakesTheNextWheelColourAtTheBottomOfEachBreath) {
  SyncLightEngine engine;
  engine.SetCommon(CommonEffect::Breathing,
                   {.brightness = 12, .direction = 1, .multiColour = 1, .red = 9});
  const SyncFrame first = engine.NextFrame(0);  // position 1: the colour moves on
  EXPECT_EQ(first.red, devices::kColourWheel[16].red);
  EXPECT_EQ(first.green, devices::kColourWheel[16].green);
  EXPECT_EQ(first.level, (120 * devices::kBreathingCurve[1]) >> 8);
  for (int i = 0; i < 126; ++i) std::ignore = engine.NextFrame(0);  // up to position 127
  const SyncFrame wrapped = engine.NextFrame(0);                    // position 0
  EXPECT_EQ(wrapped.green, devices::kColourWheel[32].green);
  EXPECT_EQ(wrapped.red, devices::kColourWheel[32].red);
}

TEST(SyncLightEngineTest, FlashingTogglesAfterThePeriodOfItsSpeedAndMovesAlongTheWheel) {
  SyncLightEngine engine;
  engine.SetCommon(CommonEffect::Flashing, {.brightness = 10, .speed = 4, .multiColour = 1});
  engine.Restart(0);
  std::vector<std::pair<uint32_t, SyncFrame>> changes;
  SyncFrame last;
  for (uint32_t now = 1; now <= 4300; ++now) {
    SyncFrame frame;
    if (engine.Loop(now, frame) && !(frame == last)) {
      changes.emplace_back(now, frame);
      last = frame;
    }
  }
  auto lit = [](size_t index) {
    const devices::Rgb c = devices::kColourWheel[index];
    return SyncFrame{.red = c.red, .green = c.green, .blue = c.blue, .level = 100};
  };
  const std::vector<std::pair<uint32_t, SyncFrame>> expected = {
      {1400, lit(14)}, {2800, SyncFrame{}}, {4200, lit(42)}};
  ASSERT_EQ(changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].first, expected[i].first) << i;
    EXPECT_EQ(changes[i].second, expected[i].second) << i;
  }
}

TEST(SyncLightEngineTest, StaticAndOffAndAHandEditedBrightness) {
  struct Case {
    CommonEffect effect;
    CommonLightParams params;
    SyncFrame frame;
  };
  const Case cases[] = {
      {.effect = CommonEffect::Static,
       .params = {.brightness = 13, .red = 1, .green = 2, .blue = 3},
       .frame = {.red = 1, .green = 2, .blue = 3, .level = 133}},
      // A brightness past the table takes its last level instead of reading past it.
      {.effect = CommonEffect::Static,
       .params = {.brightness = 200, .red = 7},
       .frame = {.red = 7, .level = 255}},
      {.effect = CommonEffect::Off, .params = {.brightness = 24, .red = 7}, .frame = {}},
  };
  for (const Case& c : cases) {
    SyncLightEngine engine;
    engine.SetCommon(c.effect, c.params);
    EXPECT_EQ(engine.NextFrame(0), c.frame) << int{c.params.brightness};
  }
  EXPECT_EQ((SyncFrame{.red = 1, .green = 2, .blue = 3, .level = 4}).Packed(), 0x04030201u);
}

}  // namespace
}  // namespace velmora::app
