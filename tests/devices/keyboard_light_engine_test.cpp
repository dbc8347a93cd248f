/*
 * Tests the keyboard light engine's pacing, mode restarts, key event routing, audio band helpers
 * and audio styles, and the custom effect list player. Most tests drive a KeyboardLightFixture,
 * where Start restarts the engine in a mode and Step runs steps directly. RunLoop goes through the
 * pacing instead and reports whether a step ran. Results are read from the fixture's LED array and
 * from the engine's buffers (pressed, fade, wave grid, audio bands). The player tests wrap the
 * fixture with a step list whose count and index the engine reads and advances on each loop.
 */
#include "devices/keyboard/keyboard_light_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "devices/keyboard/keyboard_layout.h"
#include "devices/keyboard/keyboard_light_audio.h"
#include "devices/keyboard/keyboard_light_steps.h"
#include "keyboard_light_fixture.h"

namespace velmora::devices {
namespace {

// Key that the audio pulse of the ripple style is aimed at.
constexpr size_t kEscPosition = 0;

using testing::KeyboardLightFixture;

struct ThresholdCase {
  uint32_t mode;
  uint32_t speed;
  uint32_t threshold;
};

TEST(KeyboardLightPacingTest, ThresholdsPerModeAndSpeed) {
  // Modes 1, 12 and 24 follow 5, 4, 3, 2, 1 over speeds 0 to 4; modes 16 and 18 stay at 4; mode 30
  // is 1 at speed 0 and 0 above.
  const ThresholdCase cases[] = {
      {1, 0, 5},  {1, 1, 4},  {1, 2, 3},  {1, 3, 2},  {1, 4, 1},  {12, 0, 5},
      {24, 3, 2}, {16, 0, 4}, {16, 4, 4}, {18, 0, 4}, {18, 4, 4}, {30, 0, 1},
      {30, 1, 0}, {30, 4, 0}, {26, 2, 3}, {27, 4, 1}, {1, 9, 1},  // a speed level beyond 4 is taken
                                                                  // as 4
  };
  for (const ThresholdCase& c : cases) {
    EXPECT_EQ(StepThreshold(c.mode, c.speed), c.threshold)
        << "mode " << c.mode << " speed " << c.speed;
  }
}

TEST(KeyboardLightPacingTest, ModesWithoutAStepOfTheirOwn) {
  // Mode 19 and anything outside 1 to 30 fall back to no step of their own.
  for (uint32_t mode : {0u, 19u, 31u, 200u}) EXPECT_FALSE(HasOwnStep(mode)) << mode;
  for (uint32_t mode = 1; mode <= 30; ++mode) EXPECT_EQ(HasOwnStep(mode), mode != 19) << mode;
}

// Loops at the given clock readings; returns the readings at which a step ran.
std::vector<uint32_t> StepTimes(KeyboardLightFixture& f, const std::vector<uint32_t>& clock) {
  std::vector<uint32_t> steps;
  for (uint32_t now : clock) {
    // With no effect list, RunLoop paces the keyboard's own mode and returns true when it ran a
    // step.
    if (f.engine.RunLoop(f.Frame(), nullptr, now)) steps.push_back(now);
  }
  return steps;
}

TEST(KeyboardLightPacingTest, TickCountsOnlyWhenTheClockMovedTwoMilliseconds) {
  KeyboardLightFixture f;
  f.Start(1);
  f.settings.speed = 0;  // five ticks a step
  // Pacing counts from reading 0: five counted ticks at 2, 4, 6, 8 and 10 give the step at 10, and
  // the next five give the one at 20.
  f.engine.StartPacing(0);
  // Ticks at 2, 4, 6, 8, 10 (1, 3, 5 and 11 are too close to the last tick).
  EXPECT_EQ(StepTimes(f, {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 14, 16, 18, 20}),
            (std::vector<uint32_t>{10, 20}));
}

TEST(KeyboardLightPacingTest, AudioModeStepsOnceMoreThanOneTickCounted) {
  KeyboardLightFixture f;
  f.Start(29);
  f.engine.StartPacing(0);
  // A step runs on every second counted tick: ticks at 2 and 4 step at 4, then at 8 and 12.
  EXPECT_EQ(StepTimes(f, {2, 4, 6, 8, 10, 12}), (std::vector<uint32_t>{4, 8, 12}));
}

TEST(KeyboardLightPacingTest, SoftwareFrameModeStepsEveryLoopFromSpeedOne) {
  KeyboardLightFixture f;
  f.Start(30);
  f.engine.StartPacing(0);
  f.settings.speed = 1;
  // At speed 1 the mode 30 threshold is 0, so every loop steps even when the clock has not moved
  // (0, 0).
  EXPECT_EQ(StepTimes(f, {0, 0, 1}), (std::vector<uint32_t>{0, 0, 1}));
  f.settings.speed = 0;
  // At speed 0 the threshold is 1, so each counted tick steps: 2 and 4 count, 1 and 3 are too
  // close.
  EXPECT_EQ(StepTimes(f, {1, 2, 3, 4}), (std::vector<uint32_t>{2, 4}));
}

TEST(KeyboardLightEngineTest, EveryModeRunsAndLightsTheKeyboard) {
  for (uint8_t mode = 1; mode <= 30; ++mode) {
    if (mode == 19) continue;
    // The scripted random values feed the random modes, so that they pick real keys and colours.
    KeyboardLightFixture f({3, 77, 140, 9, 51, 120});
    f.settings.multiColour = 1;
    f.settings.red = 200;
    f.settings.green = 100;
    f.settings.blue = 50;
    f.leds.fill(LedColor{10, 20, 30, 0});  // mode 20 shows the custom colours already there
    f.engine.SetAudioStyle(profiles::AudioLightRecord{0, 0, 0, 0, 255, 255, 255, 0, 0});
    const std::vector<int32_t> loud(kAudioBandCount, 2000);
    f.settings.speed = 4;
    f.Start(mode);
    bool lit = false;
    // 300 steps alternate presses and releases over keys 64 to 73, while loud audio and an audio
    // level above the ripple level keep the audio modes lit too.
    for (int i = 0; i < 300; ++i) {
      f.engine.OnKeyEvent(mode, 64 + i % 10, i % 2 ? kKeyReleased : kKeyPressed);
      f.engine.SetAudioBands(loud);
      f.engine.OnAudioLevel(51, 100);
      f.nowMs += 10;
      f.Step();
      // Lit means some LED has both a nonzero brightness and a nonzero colour.
      lit = lit || std::any_of(f.leds.begin(), f.leds.end(), [](const LedColor& led) {
              return led.brightness != 0 && (led.red | led.green | led.blue) != 0;
            });
    }
    // Mode 28 is off; mode 30 shows only what was written from outside.
    EXPECT_EQ(lit, mode != 28 && mode != 30) << "mode " << int(mode);
  }
}

TEST(KeyboardLightEngineTest, AShortLedArrayIsNeverWrittenPastItsEnd) {
  // The engine is handed the first ten entries of a longer array (a smaller LED count); the
  // entries after them must keep their marker in every mode.
  const LedColor marker{1, 2, 3, 4};
  // Modes 0 and 31 are included although they have no step of their own, so the fallback must also
  // stay inside the span.
  for (uint8_t mode = 0; mode <= 31; ++mode) {
    LightSettings settings;
    settings.mode = mode;
    settings.multiColour = 1;
    settings.brightness = 24;
    BaseEffectState base;
    std::vector<LedColor> leds(12, marker);
    testing::ScriptedRandom random({5, 90, 33});
    KeyboardLightEngine engine(&random);
    // The frame only sees a span of ten LEDs; entries 10 and 11 exist only to detect a write past
    // it.
    const KeyboardLightFrame frame{settings, base, std::span<LedColor>(leds).first(10)};
    engine.Restart(frame, mode);
    for (uint32_t i = 0; i < 60; ++i) {
      engine.OnKeyEvent(mode, 64, kKeyPressed);
      engine.RunStep(frame, 1000 + 100 * i);
    }
    EXPECT_EQ(leds[10], marker) << "mode " << int(mode);
    EXPECT_EQ(leds[11], marker) << "mode " << int(mode);
  }
}

TEST(KeyboardLightEngineTest, KeyEventsReachOnlyTheKeyPressModes) {
  // These modes must leave key presses unrecorded: neither the pressed flag nor a wave appears.
  for (uint8_t mode : {1, 10, 21, 29}) {
    KeyboardLightFixture f;
    f.Start(mode);
    f.engine.OnKeyEvent(mode, 64, kKeyPressed);
    EXPECT_FALSE(f.engine.Buffers().pressed[64]) << int(mode);
    EXPECT_TRUE(f.engine.Buffers().wave.Empty()) << int(mode);
  }
  KeyboardLightFixture f;
  f.Start(7);
  f.engine.OnKeyEvent(7, kKeyboardPositionCount, kKeyPressed);  // beyond the positions
  // After the out-of-range event, a valid press in mode 7 must still be recorded.
  f.engine.OnKeyEvent(7, 64, kKeyPressed);
  EXPECT_TRUE(f.engine.Buffers().pressed[64]);
}

TEST(KeyboardLightEngineTest, RestartClearsTheBuffersAndPrimesTheNewMode) {
  KeyboardLightFixture f;
  f.Start(7);
  f.engine.OnKeyEvent(7, 64, kKeyPressed);
  // Three steps give the held key a nonzero fade that Restart has to clear.
  f.Step(3);
  ASSERT_GT(f.FadeOf(64), 0);
  f.Start(16);
  EXPECT_EQ(f.FadeOf(64), 0);
  EXPECT_FALSE(f.engine.Buffers().pressed[64]);
  // Mode 16 is primed with full-height waves in both edge columns; Covered returns a bitmask of
  // rows.
  EXPECT_EQ(f.engine.Buffers().wave.Covered(0), WaveGrid::kAllRows);
  EXPECT_EQ(f.engine.Buffers().wave.Covered(kGridColumns - 1), WaveGrid::kAllRows);
}

struct DepthCase {
  int32_t value;
  int32_t depth;
  uint32_t barHeight;
};

TEST(KeyboardLightAudioTest, BandValuesBecomeDepthsAndBars) {
  const DepthCase cases[] = {
      {0, 600, 0},   {1000, 300, 3}, {1999, 1, 5}, {2000, 0, 6},
      {90000, 0, 6}, {-1, 600, 0},   {-4, 500, 1},
  };
  for (const DepthCase& c : cases) {
    EXPECT_EQ(AudioBandDepth(c.value), c.depth) << c.value;
    EXPECT_EQ(AudioBarHeight(c.value), c.barHeight) << c.value;
  }
  EXPECT_EQ(AudioLoudness(std::vector<int32_t>(25, 0)), 0);
  EXPECT_EQ(AudioLoudness(std::vector<int32_t>(25, 2000)), 25);
  // The loudness of 25 bands at 1000 comes to 13.
  EXPECT_EQ(AudioLoudness(std::vector<int32_t>(25, 1000)), 13);  // 25 - 300 * 25 / 600
}

TEST(KeyboardLightAudioTest, AudioLevelStartsARippleAtTheGivenKey) {
  constexpr size_t kAudioKey = 51;
  KeyboardLightFixture f;
  f.Start(8);
  // One below kAudioRippleLevel starts nothing.
  f.engine.OnAudioLevel(kAudioKey, KeyboardLightEngine::kAudioRippleLevel - 1);
  EXPECT_TRUE(f.engine.Buffers().wave.Empty());
  f.engine.OnAudioLevel(kAudioKey, KeyboardLightEngine::kAudioRippleLevel);
  GridCell cell;
  ASSERT_TRUE(FindGridCell(kAudioKey, cell));
  // The wave starts at the key's own cell only: just its row bit is set in its column.
  EXPECT_EQ(f.engine.Buffers().wave.Covered(cell.column), 1u << cell.row);
  f.Step();
  EXPECT_EQ(f.FadeOf(kAudioKey), 255);
}

struct BlockLevelCase {
  int32_t value;       // every band of the block
  int64_t bandLevel;   // 600 - v * 600 / 2000, 500 above 600, unbounded below
  int64_t blockLevel;  // what the block adds to the running total
};

TEST(KeyboardLightAudioTest, BlockLevelsCountBandsBeyondTheTopAsLouder) {
  const BlockLevelCase cases[] = {
      {0, 600, 0},   {1000, 300, 13},
      {2000, 0, 25}, {6000, -1200, 75},
      {-4, 500, 5},  // 25 - 500 * 25 / 600
      {-1, 600, 0},  {INT32_MAX, -644244494, 26843545},
  };
  for (const BlockLevelCase& c : cases) {
    EXPECT_EQ(AudioBandLevel(c.value), c.bandLevel) << c.value;
    EXPECT_EQ(AudioBlockLevel(std::vector<int32_t>(kAudioBandCount, c.value)), c.blockLevel)
        << c.value;
  }
  EXPECT_EQ(AudioLoudness(std::vector<int32_t>(kAudioBandCount, 6000)), 25) << "drawing stays 0-25";
}

TEST(KeyboardLightAudioTest, EveryModeTakesTheAudioPulse) {
  GridCell cell;
  ASSERT_TRUE(FindGridCell(51, cell));
  // Modes 1 and 29 ignore key events, but the audio pulse must still mark its key's cell in them.
  for (uint8_t mode : {1, 8, 13, 14, 16, 29}) {
    KeyboardLightFixture f;
    f.Start(mode);
    f.engine.OnAudioLevel(51, 500);
    EXPECT_NE(f.engine.Buffers().wave.Covered(cell.column) & (1u << cell.row), 0u) << int(mode);
  }
}

TEST(KeyboardLightAudioTest, KeepsTheFirst25BandsOfABlock) {
  KeyboardLightFixture f;
  std::vector<int32_t> block(600, 0);
  block[24] = 7;
  block[25] = 9;
  // Only the first kAudioBandCount values are kept, so block[25] is dropped.
  f.engine.SetAudioBands(block);
  EXPECT_EQ(f.engine.Audio().bands[24], 7);
  f.engine.SetAudioBands(std::vector<int32_t>(3, 5));  // a short block clears the rest
  EXPECT_EQ(f.engine.Audio().bands[2], 5);
  EXPECT_EQ(f.engine.Audio().bands[24], 0);
}

TEST(KeyboardLightAudioTest, BarsRiseFromTheBottomInTheForeground) {
  KeyboardLightFixture f;
  // In these records the second to fourth bytes act as the background colour and the next three as
  // the foreground.
  f.engine.SetAudioStyle(profiles::AudioLightRecord{0, 0, 0, 40, 255, 0, 0, 0, 0});
  f.Start(29);
  std::vector<int32_t> bands(kAudioBandCount, 0);
  bands[0] = 1000;  // column 0 shows band 0: three rows
  f.engine.SetAudioBands(bands);
  f.Step();
  const Rgb foreground{255, 0, 0};
  const Rgb background{0, 0, 40};
  // Column 0 shows band 0 at 1000, a bar of three rows, so rows 5 to 3 are foreground and row 2 is
  // background.
  EXPECT_EQ(f.ColourOf(GridKeyAt(5, 0)), foreground);  // left Ctrl
  EXPECT_EQ(f.ColourOf(GridKeyAt(3, 0)), foreground);  // Caps Lock
  EXPECT_EQ(f.ColourOf(GridKeyAt(2, 0)), background);  // Tab
  // Column 22 samples band 22 * 25 / 23 = 23, which is 0, so its bottom row stays background.
  EXPECT_EQ(f.ColourOf(GridKeyAt(5, 22)), background);
}

using LitCells = std::array<const char*, kGridRows>;

struct AudioStyleCase {
  uint8_t style;
  LitCells lit;  // '#' a key in the foreground (or a rainbow colour), '.' dark
};

// Rows run top to bottom. Column 1 samples band 1, a one-row bar, and column 6 samples band 6, the
// full six rows; column 7 samples band 7, whose bar is 7 % 7 = 0.
constexpr LitCells kRisingBars = {"......#.....#......#...", ".....##.....#.....##...",
                                  "....###....##....###...", "...####...###...####...",
                                  "..#####..####..#####..#", ".######.#####.######.##"};

// Every audio light style drawn from one block: band j shows a bar of j % 7 rows, which the
// grid's 23 columns sample at band column * 25 / 23 (the centre bars at band distance * 25 /
// 12); its loudness is 12. The ripple style gets an audio pulse at Esc; the sparkles land on
// the scripted rain keys Esc and Tab.
TEST(KeyboardLightAudioTest, EveryStyleLightsItsCellsForOneBlock) {
  // Values chosen so that the bar height equals the index: 334 gives depth 600 - 100 = 500 and so
  // one row, 667 gives 400 and two rows.
  const int32_t valueOfHeight[] = {0, 334, 667, 1000, 1334, 1667, 2000};
  std::vector<int32_t> bands(kAudioBandCount);
  for (size_t j = 0; j < bands.size(); ++j) bands[j] = valueOfHeight[j % 7];
  // Style 1 hangs the bars from the top, style 2 lights every key, style 3 draws centre bars, and
  // style 4 shows only the ripple at Esc. Style 5 draws as style 0, and style 6 shows only the
  // sparkles at Esc and Tab.
  const AudioStyleCase cases[] = {
      {0, kRisingBars},
      {1,
       {".######.#####.######.##", "..#####..####..#####..#", "...####...###...####...",
        "....###....##....###...", ".....##.....#.....##...", "......#.....#......#..."}},
      {2,
       {"#######################", "#######################", "#######################",
        "#######################", "#######################", "#######################"}},
      {3,
       {".#......#.....#......#.", ".#...#..#.....#..#...#.", ".##..#..##...##..#..##.",
        ".##..##.##...##.##..##.", ".###.##.###.###.##.###.", "####.######.######.####"}},
      {4,
       {"#......................", ".......................", ".......................",
        ".......................", ".......................", "......................."}},
      {5, kRisingBars},
      {6,
       {"#......................", ".......................", "#......................",
        ".......................", ".......................", "......................."}},
  };
  const Rgb background{0, 0, 40};
  for (const AudioStyleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << int(c.style));
    KeyboardLightFixture f({0, 5, 37, 5});  // rain keys 0 (Esc) and 37 (Tab), colour 5
    f.engine.SetAudioStyle(profiles::AudioLightRecord{c.style, 0, 0, 40, 255, 0, 0, 0, 0});
    f.Start(29);
    f.engine.SetAudioBands(bands);
    f.engine.OnAudioLevel(kEscPosition, KeyboardLightEngine::kAudioRippleLevel);
    f.Step();
    for (size_t row = 0; row < kGridRows; ++row) {
      for (size_t column = 0; column < kGridColumns; ++column) {
        const uint8_t position = GridKeyAt(row, column);
        if (position == kNoKeyPosition) continue;
        // A key counts as lit when its colour differs from the background.
        EXPECT_EQ(f.ColourOf(position) != background, c.lit[row][column] == '#')
            << "row " << row << " column " << column;
      }
    }
  }
}

TEST(KeyboardLightAudioTest, WholePulseTakesTheBlocksLoudnessAsBrightness) {
  KeyboardLightFixture f;
  f.engine.SetAudioStyle(profiles::AudioLightRecord{2, 0, 0, 40, 255, 0, 0, 0, 0});
  f.Start(29);
  f.engine.SetAudioBands(std::vector<int32_t>(kAudioBandCount, 1000));  // loudness 13
  f.Step();
  // Brightness is 255 * loudness / 25: 255 * 13 / 25 = 132.
  EXPECT_EQ(f.leds[GridKeyAt(3, 5)].brightness, 255 * 13 / 25);
}

// ----- Custom light effect player -----

struct EffectListFixture : KeyboardLightFixture {
  // Mode 0 has no step of its own, so only the effect list paints the keys.
  EffectListFixture() { settings.mode = 0; }
  // The list refers to the fixture's own lock, steps, count and index, which is why the tests see
  // the engine advance index.
  CustomEffectList List() { return CustomEffectList{lock, steps, count, index}; }
  void Loop(uint32_t now) {
    const CustomEffectList list = List();
    engine.RunLoop(Frame(), &list, now);
  }

  platform::CriticalSection lock;
  std::vector<profiles::LightEffectEntry> steps;
  // Kept apart from steps.size() so that a test can claim more steps than the list holds.
  size_t count = 0;
  size_t index = 0;
};

// Brightness 24 is full, speed 4 the fastest, a single red colour; time is how long the step lasts
// in milliseconds.
profiles::LightEffectEntry EffectStep(uint8_t mode, uint32_t timeMs) {
  profiles::LightEffectEntry step;
  step.mode = mode;
  step.brightness = 24;
  step.speed = 4;
  step.multiColor = 0;
  step.red = 255;
  step.time = timeMs;
  return step;
}

TEST(KeyboardLightPlayerTest, StepsFollowEachOtherByTheirTimes) {
  EffectListFixture f;
  f.steps = {EffectStep(2, 100), EffectStep(4, 50)};
  f.count = 2;
  f.Loop(0);
  EXPECT_EQ(f.index, 0u);
  f.Loop(99);
  EXPECT_EQ(f.index, 0u);
  // Step 0 began at 0 and lasts 100, so at 100 the index moves on.
  f.Loop(100);
  EXPECT_EQ(f.index, 1u);
  f.Loop(120);  // step 1 starts here
  f.Loop(169);
  EXPECT_EQ(f.index, 1u);
  f.Loop(170);
  // Step 1's 50 ms count from its first loop at 120, so it ends at 170 and the index wraps back to
  // 0.
  EXPECT_EQ(f.index, 0u);
}

TEST(KeyboardLightPlayerTest, EmptyListTurnsTheKeysOffAndAStaleIndexRestarts) {
  EffectListFixture f;
  f.leds.fill(LedColor{1, 2, 3, 4});
  f.Loop(0);
  // With count 0 every LED is cleared to all zero.
  EXPECT_EQ(f.leds[64], LedColor{});
  f.steps = {EffectStep(2, 1000)};
  f.count = 5;  // more than the list holds
  f.index = 7;
  f.Loop(10);
  // A count beyond the list, or an index past it, sends the player back to step 0.
  EXPECT_EQ(f.index, 0u);
}

struct PlayerPaceCase {
  uint8_t stepMode;
  uint8_t speed;
  int loopsPerStep;
};

TEST(KeyboardLightPlayerTest, EachStepKindRunsOnItsOwnLoopThreshold) {
  const PlayerPaceCase cases[] = {
      {0, 4, 7},  {0, 0, 28},  // breathing: the blink period value of the speed level
      {4, 2, 18},              // spectrum: likewise
      {5, 4, 1},  {5, 0, 5},   // column breathing: the keyboard thresholds
  };
  for (const PlayerPaceCase& c : cases) {
    EffectListFixture f;
    // A time this long keeps the single step running through the whole test.
    profiles::LightEffectEntry step = EffectStep(c.stepMode, 100000);
    step.speed = c.speed;
    step.direction = 1;
    f.steps = {step};
    f.count = 1;
    for (int loop = 1; loop < c.loopsPerStep; ++loop) f.Loop(loop);
    EXPECT_EQ(f.leds[64], LedColor{}) << "mode " << int(c.stepMode) << " speed " << int(c.speed);
    f.Loop(c.loopsPerStep);
    EXPECT_NE(f.ColourOf(64), Rgb{}) << "mode " << int(c.stepMode) << " speed " << int(c.speed);
  }
}

TEST(KeyboardLightPlayerTest, ColourCycleCountsTenColoursOnTheBlinkThreshold) {
  EffectListFixture f;
  f.steps = {EffectStep(1, 100000)};
  f.count = 1;
  // Speed 4: the blink period value 7 is the loop threshold.
  for (int loop = 1; loop <= 6; ++loop) f.Loop(loop);
  EXPECT_EQ(f.leds[64], LedColor{});
  f.Loop(7);
  // After seven loops the counter is 1, shown at wheel index 1 * 192 / 10 = 19.
  const Rgb first = ColourWheelAt(1 * 192 / 10);
  EXPECT_EQ(f.ColourOf(64), first);
  for (int loop = 8; loop <= 7 * 10; ++loop) f.Loop(loop);
  // Seventy loops advance the counter ten times, from 9 back to 0.
  EXPECT_EQ(f.ColourOf(64), ColourWheelAt(0));  // the counter wrapped after 9
}

}  // namespace
}  // namespace velmora::devices
