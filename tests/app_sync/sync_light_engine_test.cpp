// The synchronised-lighting engine on a virtual clock: the mode translation, the step pacing
// per speed, and what the frame functions make of the common parameters.
#include "app/lighting/sync_light_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "devices/light_tables.h"
#include "panels/lighting/light_mode_rules.h"

namespace velmora::app {
namespace {

// Runs one engine loop per virtual millisecond from 1 to untilMs; the times of the frames made.
std::vector<uint32_t> FrameTimes(SyncLightEngine& engine, uint32_t untilMs) {
  std::vector<uint32_t> times;
  // Starting at 1 puts the first loop one millisecond after the Restart(0) the callers make, so a
  // 14 ms frame period shows as frames at 14, 28 and 42, and a frame due exactly at untilMs is
  // still counted.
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
  // A nullopt effect marks a device mode that synchronised lighting has no common effect for; such
  // a mode must translate to nothing.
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
  // The reverse check runs only for modes with an effect: kind 1 mode 23 gives Flashing and
  // Flashing gives back 23, while kind 1 mode 7 has nothing to map back.
  for (const Case& c : cases) {
    EXPECT_EQ(CommonEffectOf(c.kind, c.mode), c.effect) << c.kind << "/" << c.mode;
    if (c.effect) {
      EXPECT_EQ(DeviceModeOf(c.kind, *c.effect), c.mode) << c.kind << "/" << c.mode;
    }
  }
  // Kind 4 is expected to have no mode column, and kind 5 to offer no device mode for Static.
  EXPECT_FALSE(HasModeColumn(4));
  EXPECT_FALSE(DeviceModeOf(5, CommonEffect::Static).has_value());
}

// "deng_same_mode" is offered in exactly the modes synchronised lighting can reproduce.
TEST(SyncModeTranslationTest, TheSameModeButtonShowsExactlyForModesWithACommonEffect) {
  for (const int kind : {1, 2, 3, 7}) {
    const std::optional<panels::KindLayout> layout = panels::KindLayoutOf(kind);
    ASSERT_TRUE(layout.has_value()) << kind;
    // Modes 0 to 40 of each of the four kinds are scanned, so a mode with a common effect but no
    // button, or a button without an effect, fails.
    for (int mode = 0; mode <= 40; ++mode) {
      EXPECT_EQ(panels::RuleFor(*layout, mode).sameMode, CommonEffectOf(kind, mode).has_value())
          << "kind " << kind << " mode " << mode;
    }
  }
}

// The colour wheel and the breathing curve the engine's frames take their colours and levels
// from, entry by entry as synchronised lighting defines them.
TEST(SyncLightEngineTest, ColourWheelAndBreathingCurveHoldTheirDefinedEntries) {
  struct WheelEntry {
    size_t index;
    devices::Rgb colour;
  };
  const WheelEntry wheel[] = {
      {0, {255, 1, 0}},     {6, {255, 18, 0}},    {7, {255, 22, 0}},   {8, {255, 26, 0}},
      {9, {255, 32, 0}},    {20, {255, 119, 0}},  {30, {255, 241, 0}}, {31, {255, 255, 0}},
      {32, {248, 255, 0}},  {45, {94, 255, 0}},   {51, {47, 255, 0}},  {63, {0, 255, 0}},
      {64, {0, 255, 1}},    {80, {0, 255, 81}},   {95, {0, 255, 255}}, {96, {0, 248, 255}},
      {110, {0, 85, 255}},  {127, {0, 0, 255}},   {128, {1, 0, 255}},  {150, {140, 0, 255}},
      {159, {255, 0, 255}}, {160, {255, 0, 248}}, {176, {255, 0, 69}}, {191, {255, 0, 0}},
  };
  // These are spot checks at the wheel's turning points, such as index 31 holding full yellow and
  // 191 back to red.
  for (const WheelEntry& e : wheel) EXPECT_EQ(devices::kColourWheel[e.index], e.colour) << e.index;

  const uint8_t rising[64] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,
                              16,  18,  20,  22,  24,  27,  30,  33,  36,  39,  42,  45,  49,
                              53,  57,  61,  65,  69,  73,  77,  81,  85,  89,  94,  99,  104,
                              109, 114, 119, 124, 129, 134, 140, 146, 152, 158, 164, 170, 176,
                              182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};
  // The curve has 128 entries whose second half mirrors the first, so entry 64 is 255 and entry
  // 127 is 0.
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(devices::kBreathingCurve[i], rising[i]) << i;
    EXPECT_EQ(devices::kBreathingCurve[64 + i], rising[63 - i]) << 64 + i;
  }

  // The frames read them: the colour cycle's 31st frame is yellow.
  SyncLightEngine engine;
  // Brightness 24 is the keyboards' top step and gives frame level 255.
  engine.SetCommon(CommonEffect::ColourCycle, {.brightness = 24});
  SyncFrame frame;
  // Each NextFrame moves one wheel entry on and the first reads entry 1, so the 31st frame reads
  // entry 31, which is {255, 255, 0}.
  for (int i = 0; i < 31; ++i) frame = engine.NextFrame(0);
  EXPECT_EQ(frame, (SyncFrame{.red = 255, .green = 255, .blue = 0, .level = 255}));
}

TEST(SyncLightEngineTest, FramesFollowTheSpeedOnOneMillisecondLoops) {
  struct Case {
    uint8_t speed;
    uint32_t untilMs;
    std::vector<uint32_t> frames;
  };
  // Speed 4 gives a 14 ms period, speed 0 a 56 ms period and speed 2 a 36 ms period, so only one
  // speed 2 frame falls within 40 ms.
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
    // Restart(0) starts the period at time 0; without it the pacing would count from wherever the
    // engine's clock last stood.
    engine.Restart(0);
    EXPECT_EQ(FrameTimes(engine, c.untilMs), c.frames) << int{c.speed};
  }
}

TEST(SyncLightEngineTest, AThreadThatWaitedUntilTheNextFrameIsDueGetsIt) {
  SyncLightEngine engine;
  engine.SetCommon(CommonEffect::ColourCycle, {.speed = 4});
  engine.Restart(100);
  // IdleMs reports how long a waiting thread may sleep: 14 ms right after Restart(100), 1 ms at
  // 113, and a fresh 14 ms once the frame at 114 is made.
  EXPECT_EQ(engine.IdleMs(100), 14u);
  SyncFrame frame;
  EXPECT_FALSE(engine.Loop(113, frame));
  EXPECT_EQ(engine.IdleMs(113), 1u);
  EXPECT_TRUE(engine.Loop(114, frame));
  // Only the speed was set, so the frame takes wheel entry 1's colour at level 0.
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
  // From position 0 going down, frame k leaves position 128 - k, so 127 frames leave position 1.
  for (int i = 0; i < 127; ++i) std::ignore = engine.NextFrame(0);
  EXPECT_EQ(engine.BreathingPosition(), 1);
  const SyncFrame bottom = engine.NextFrame(0);
  EXPECT_EQ(engine.BreathingPosition(), 0);
  // Curve entry 0 is 0, so the bottom of a breath is dark while the set red of 200 stays in the
  // frame.
  EXPECT_EQ(bottom, (SyncFrame{.red = 200, .level = 0}));
  const SyncFrame top = engine.NextFrame(0);
  EXPECT_EQ(engine.BreathingPosition(), 127);
  // By the mirrored curve, entry 127 is 0, so the top position also gives level 0.
  EXPECT_EQ(top.level, (255 * devices::kBreathingCurve[127]) >> 8);
}

TEST(SyncLightEngineTest, MultiColourBreathingTakesTheNextWheelColourAtTheBottomOfEachBreath) {
  SyncLightEngine engine;
  engine.SetCommon(CommonEffect::Breathing,
                   {.brightness = 12, .direction = 1, .multiColour = 1, .red = 9});
  // With multiColour on, the set red of 9 is replaced by wheel colours, which step 16 entries at
  // each change: entry 16 here, then entry 32 at the wrap.
  const SyncFrame first = engine.NextFrame(0);  // position 1: the colour moves on
  EXPECT_EQ(first.red, devices::kColourWheel[16].red);
  EXPECT_EQ(first.green, devices::kColourWheel[16].green);
  // Brightness 12 scales by 120, so curve entry 1 gives (120 * 1) >> 8 = 0.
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
  // last starts as the all-zero frame, so the dark frames before the first toggle are not recorded
  // as changes.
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
  // At speed 4 the flash toggles every 1400 ms, which is 100 frames of 14 ms; brightness 10 gives
  // level 100, and the lit colour moves from wheel entry 14 to entry 42 between lit phases.
  const std::vector<std::pair<uint32_t, SyncFrame>> expected = {
      {1400, lit(14)}, {2800, SyncFrame{}}, {4200, lit(42)}};
  // Exactly three changes must occur within 4300 ms; any extra flicker in between would add to
  // them.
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
  // Static brightness 13 gives level 133, a brightness past the table clamps to 255, and Off
  // yields an all-zero frame whatever its colour and brightness.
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
  // Packed puts red in the lowest byte and level in the highest: {1, 2, 3, 4} becomes 0x04030201.
  EXPECT_EQ((SyncFrame{.red = 1, .green = 2, .blue = 3, .level = 4}).Packed(), 0x04030201u);
}

}  // namespace
}  // namespace velmora::app
