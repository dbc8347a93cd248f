/*
 * Steps the base light effects one call at a time on three LEDs. Each Step function reads
 * LightSettings, and the animated ones also read and advance a BaseEffectState. It then writes the
 * same colour and brightness to every LED. The fixture starts at brightness level 24 with colour
 * (1, 2, 3).
 */
#include "devices/light_effects.h"

#include <gtest/gtest.h>

#include <array>

#include "devices/light_tables.h"

namespace velmora::devices {
namespace {

// Drops the brightness so an LED can be compared with a wheel or palette colour.
Rgb ColourOf(const LedColor& led) { return Rgb{led.red, led.green, led.blue}; }

class LightEffectsTest : public ::testing::Test {
 protected:
  LightEffectsTest() {
    light_.brightness = 24;
    light_.red = 1, light_.green = 2, light_.blue = 3;
  }
  // Every LED must show the same colour and brightness, because these effects paint uniformly.
  void ExpectAll(Rgb colour, uint8_t brightness, const char* what) {
    for (const LedColor& led : leds_) {
      EXPECT_EQ(ColourOf(led), colour) << what;
      EXPECT_EQ(led.brightness, brightness) << what;
    }
  }
  LightSettings light_;
  BaseEffectState state_;
  std::array<LedColor, 3> leds_{};
};

TEST_F(LightEffectsTest, StaticUsesTheUserColourAtTheLevelsBrightness) {
  light_.brightness = 11;
  StepStatic(light_, leds_);
  // Static keeps the user colour unchanged and puts level 11's brightness on every LED.
  ExpectAll({1, 2, 3}, 114, "static");
}

TEST_F(LightEffectsTest, SpectrumStepsRoundTheWheelInBothDirections) {
  StepSpectrum(state_, light_, leds_);
  // Direction 0 steps backwards, so the first step from phase 0 wraps to entry 191, the wheel's
  // last.
  ExpectAll(kColourWheel[191], 255, "backwards from 0 wraps to the last entry");
  light_.direction = 1;
  StepSpectrum(state_, light_, leds_);
  ExpectAll(kColourWheel[0], 255, "forwards past the last entry restarts");
  StepSpectrum(state_, light_, leds_);
  ExpectAll(kColourWheel[1], 255, "forwards");
}

TEST_F(LightEffectsTest, BreathingFollowsTheCurveScaledByTheLevel) {
  light_.direction = 1;
  light_.brightness = 12;  // 120
  for (int i = 1; i <= 63; ++i) StepBreathing(state_, light_, leds_);
  // Sixty-three steps reach the curve's peak, 255 scaled by level 120 / 256, that is 119.
  ExpectAll({1, 2, 3}, 255 * 120 / 256, "top of the breath");
  StepBreathing(state_, light_, leds_);
  EXPECT_EQ(state_.phase, 64);
}

TEST_F(LightEffectsTest, PaletteBreathingTakesTheNextColourEachBreathAndWraps) {
  light_.direction = 1;
  for (int breath = 1; breath <= 5; ++breath) {
    for (size_t i = 0; i < kBreathingCurveSize; ++i) StepBreathingPalette(state_, light_, leds_);
    // Each full curve moves to the next of four palette colours. Breath 4 wraps to colour 0 and
    // breath 5 shows colour 1 again.
    ExpectAll(kPalette[breath % 4], 0, "end of a breath");
  }
}

TEST_F(LightEffectsTest, PaletteFlashShowsTheNextPaletteColourOnEachToggle) {
  light_.speed = 4;  // 1400 ms
  uint32_t now = 1400;
  StepFlashPalette(state_, light_, now, leds_);
  ExpectAll(kPalette[1], 255, "first toggle: on");
  StepFlashPalette(state_, light_, now += 1400, leds_);
  ExpectAll({0, 0, 0}, 0, "second toggle: off");
  StepFlashPalette(state_, light_, now += 1400, leds_);
  StepFlashPalette(state_, light_, now += 1400, leds_);
  StepFlashPalette(state_, light_, now += 1400, leds_);
  ExpectAll(kPalette[1], 255, "fifth toggle: the palette came round");
}

TEST_F(LightEffectsTest, FlashInMulticolourMovesSixteenWheelStepsPerToggle) {
  light_.multiColour = 1;
  light_.speed = 4;
  StepFlash(state_, light_, 1400, leds_);
  ExpectAll(kColourWheel[16], 255, "on");
  for (uint32_t t = 2; t <= 12; ++t) StepFlash(state_, light_, 1400 * t, leds_);
  // Twelve toggles of sixteen steps each cover the 192 wheel entries and bring the phase back to
  // 0.
  EXPECT_EQ(state_.phase, 0) << "twelve toggles make the full wheel";
}

TEST_F(LightEffectsTest, OffClearsEveryLed) {
  StepStatic(light_, leds_);
  // Whatever was painted before, Off leaves each LED black at brightness 0.
  StepOff(leds_);
  ExpectAll({0, 0, 0}, 0, "off");
}

}  // namespace
}  // namespace velmora::devices
