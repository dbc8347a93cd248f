/*
 * Checks how PerLedLayer turns a list of per-LED entries into LED colours. The fixture's Load
 * stores the entries, fills one marker colour per entry and calls Reset. Step then runs Compose
 * once over the same entries at a given time in milliseconds. The breathing and spectrum cases
 * count Compose calls, while the flash case moves the time instead. Every entry Entry builds has
 * colour (10, 20, 30), so the cases only need to vary the kind, brightness, speed, multicolour
 * flag and valid flag.
 */
#include "devices/per_led_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/light_tables.h"

namespace velmora::devices {
namespace {

// Builds an entry with colour (10, 20, 30); valid defaults to 1, and a 0 marks the entry as empty.
profiles::LightListEntry Entry(uint8_t kind, uint8_t brightness, uint8_t speed,
                               uint8_t multiColour = 0, uint8_t valid = 1) {
  profiles::LightListEntry e;
  e.mode = kind;
  e.brightness = brightness;
  e.speed = speed;
  e.multiColor = multiColour;
  e.red = 10;
  e.green = 20;
  e.blue = 30;
  e.valid = valid;
  return e;
}

class PerLedLayerTest : public ::testing::Test {
 protected:
  void Load(std::vector<profiles::LightListEntry> list) {
    entries_ = std::move(list);
    // Fills each LED with (1, 1, 1, 1), so an LED that Compose leaves alone can be told apart from
    // one it cleared.
    leds_.assign(entries_.size(), LedColor{1, 1, 1, 1});
    // Reset takes the entries already stored. The flash case shows that Reset fixes a flash
    // entry's period, so Reset has to follow any change to the list.
    layer_.Reset(entries_);
  }
  void Step(uint32_t nowMs = 0) { layer_.Compose(entries_, nowMs, leds_); }

  PerLedLayer layer_;
  std::vector<profiles::LightListEntry> entries_;
  std::vector<LedColor> leds_;
};

// Level 11 gives brightness 114 and level 24 gives 255. Off clears the LED even at level 24, and
// static is written even when valid is 0.
TEST_F(PerLedLayerTest, StaticAndOffWriteTheirColourAtOnce) {
  Load({Entry(kPerLedStatic, 11, 0), Entry(kPerLedOff, 24, 0), Entry(kPerLedStatic, 24, 0, 0, 0)});
  Step();
  EXPECT_EQ(leds_[0], (LedColor{10, 20, 30, 114}));
  EXPECT_EQ(leds_[1], LedColor{});
  EXPECT_EQ(leds_[2], (LedColor{10, 20, 30, 255})) << "static does not need a valid entry";
}

// At speed 2 the phase moves 6 per step: the first step gives 6 and 21 steps give 126. Step 22
// would reach 132 and starts over at 0 instead. Brightness is curve × 255 / 256, and an entry with
// valid 0 keeps the marker colour.
TEST_F(PerLedLayerTest, BreathingStepsBySpeedPlusFourAndSkipsEmptyEntries) {
  Load({Entry(kPerLedBreathing, 24, 2), Entry(kPerLedBreathing, 24, 2, 0, 0)});
  Step();  // phase 6
  EXPECT_EQ(leds_[0], (LedColor{10, 20, 30, static_cast<uint8_t>(kBreathingCurve[6] * 255 / 256)}));
  EXPECT_EQ(leds_[1], (LedColor{1, 1, 1, 1})) << "an empty entry is left alone";
  for (int i = 0; i < 20; ++i) Step();  // phase 126
  EXPECT_EQ(leds_[0].brightness, kBreathingCurve[126] * 255 / 256);
  Step();  // 132: restarts at 0
  EXPECT_EQ(leds_[0].brightness, 0);
}

TEST_F(PerLedLayerTest, MulticolourBreathingMovesOneWheelStepPerBreathAndStopsAtTheEnd) {
  // Speed 124 moves the phase 128 per step, so every step ends a breath.
  Load({Entry(kPerLedBreathing, 24, 124, 1)});  // 128 per step: a breath on every step
  // Each breath moves one wheel entry: breath n shows entry n up to 191 and stays there through
  // breath 200, so it does not wrap.
  for (int breath = 1; breath <= 200; ++breath) {
    Step();
    const Rgb expected = kColourWheel[std::min(breath, 191)];
    EXPECT_EQ((Rgb{leds_[0].red, leds_[0].green, leds_[0].blue}), expected) << breath;
  }
}

TEST_F(PerLedLayerTest, SpectrumAdvancesOnceEveryBlinkPeriodSteps) {
  // At speed 4 the colour moves one wheel entry every 7 steps: entry 0 after 6 steps and entry 1
  // on the seventh, at brightness 255 for level 24.
  Load({Entry(kPerLedSpectrum, 24, 4)});  // period 7 steps
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_EQ((Rgb{leds_[0].red, leds_[0].green, leds_[0].blue}), kColourWheel[0]);
  Step();
  EXPECT_EQ((Rgb{leds_[0].red, leds_[0].green, leds_[0].blue}), kColourWheel[1]);
  EXPECT_EQ(leds_[0].brightness, 255);
}

// At speed 4 the LED is on at 1400 ms (wheel entry 14) and still on at 2799 ms. It goes dark at
// 2800 ms and is on again at 4200 ms (entry 42), although the speed was set to 0 between them.
TEST_F(PerLedLayerTest, FlashTogglesWithThePeriodFixedAtReset) {
  Load({Entry(kPerLedFlash, 24, 4, 1)});  // 1400 ms
  Step(1400);
  EXPECT_EQ((Rgb{leds_[0].red, leds_[0].green, leds_[0].blue}), kColourWheel[14]);
  entries_[0].speed = 0;  // a later speed change does not move the period until a reset
  Step(2799);
  EXPECT_NE(leds_[0].brightness, 0);
  Step(2800);
  EXPECT_EQ(leds_[0], LedColor{});
  Step(4200);
  EXPECT_EQ((Rgb{leds_[0].red, leds_[0].green, leds_[0].blue}), kColourWheel[42]);
}

// Shrinking the LEDs to one after Load leaves the second entry with no LED; Compose must write
// only LED 0.
TEST_F(PerLedLayerTest, EntriesBeyondTheLedsAreIgnored) {
  Load({Entry(kPerLedStatic, 24, 0), Entry(kPerLedStatic, 24, 0)});
  leds_.resize(1);
  Step();
  EXPECT_EQ(leds_[0].brightness, 255);
}

}  // namespace
}  // namespace velmora::devices
