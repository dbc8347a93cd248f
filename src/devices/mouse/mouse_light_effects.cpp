/*
 * Steps the mouse's own light effects, one frame per call. Each step function advances the phase
 * in BaseEffectState and its own part of MouseEffectState, then writes colour and brightness into
 * the LED span. StartMouseEffects must run before the marquee's first step, because it lights the
 * single place in the ring; it keeps the random generator's state across restarts. Columns reach
 * LEDs through kMouseColumns, and LEDs beyond the span are skipped.
 */
#include "devices/mouse/mouse_light_effects.h"

#include <algorithm>

#include "devices/key_fade.h"
#include "devices/light_tables.h"

namespace velmora::devices {
namespace {

constexpr uint32_t kWaveSpacing = 7;
constexpr uint32_t kMarqueeColourSpacing = 12;
// Rising from 0 in steps of 15 reaches 255 after exactly 17 steps, so the top is hit without
// clamping.
constexpr uint8_t kFadeStep = 15;
constexpr uint8_t kFadeTop = 255;
// A waiting LED starts with a chance of one in this many at each step, so the LEDs drift
// apart instead of fading in step.
constexpr uint32_t kStartChance = 4;
enum FadeState : uint8_t { kWaiting = 0, kRising = 1, kFalling = 2 };

Rgb UserColour(const LightSettings& light) { return Rgb{light.red, light.green, light.blue}; }

void PaintColumn(std::span<LedColor> leds, size_t column, Rgb colour, uint8_t brightness) {
  for (const uint8_t led : kMouseColumns[column]) {
    // kNoLed ends a short column, and LEDs past a smaller span are skipped.
    if (led == kNoLed || led >= leds.size()) continue;
    leds[led] = LedColor{colour.red, colour.green, colour.blue, brightness};
  }
}

// A state of 0 would stay 0, which is why the default seed in MouseEffectState is nonzero.
uint32_t NextRandom(uint32_t& state) {
  // xorshift32: fast and good enough to scatter colours and starts.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

void StartMouseEffects(MouseEffectState& state) {
  // The generator survives the reset, so a restart does not replay the same colours and starts.
  const uint32_t random = state.random;
  state = MouseEffectState{};
  state.random = random;
  state.marquee[0] = 1;
}

void StepMouseWave(const MouseEffectFrame& frame) {
  const LightSettings& light = frame.light;
  const bool direction = light.direction != 0;
  const uint8_t brightness = BrightnessForLevel(light.brightness);
  if (light.multiColour) {
    frame.base.phase = StepPhase(direction, kColourWheelSize, frame.base.phase, 1);
    for (size_t c = 0; c < kMouseColumnCount; ++c) {
      // For example, phase 10 and column 3 give entry (10 + 1 + 21) mod kColourWheelSize = 32.
      const uint32_t entry = (frame.base.phase + 1u + kWaveSpacing * c) % kColourWheelSize;
      PaintColumn(frame.leds, c, ColourWheelAt(entry), brightness);
    }
    return;
  }
  frame.base.phase = StepPhase(direction, kPulseCurveSize, frame.base.phase, 1);
  for (size_t c = 0; c < kMouseColumnCount; ++c) {
    const uint32_t entry = (frame.base.phase + 1u + kWaveSpacing * c) % kPulseCurveSize;
    PaintColumn(frame.leds, c, UserColour(light),
                static_cast<uint8_t>(brightness * kPulseCurve[entry] / 256));
  }
}

void StepMouseMarquee(const MouseEffectFrame& frame) {
  const LightSettings& light = frame.light;
  MouseEffectState& state = frame.mouse;
  frame.base.phase = StepPhase(light.direction != 0, kColourWheelSize, frame.base.phase, 1);
  // The counter is incremented before the test, so the first step after a start does not move the
  // head and the second does.
  if (++state.marqueeSteps % 2 == 0) {
    for (size_t c = 0; c < kMouseColumnCount; ++c) {
      // Lit places reset their columns to full before the ring turns. Every column then fades in
      // the loop below, which leaves a trail.
      if (state.marquee[c] != 0) state.columnFade[c] = kFadeTop;
    }
    if (light.direction == 0) {
      // Direction 0 turns the ring left, so the head at place 0 moves to place 6. The other
      // direction moves it to place 1.
      std::rotate(state.marquee.begin(), state.marquee.begin() + 1, state.marquee.end());
    } else {
      std::rotate(state.marquee.rbegin(), state.marquee.rbegin() + 1, state.marquee.rend());
    }
  }
  const uint8_t level = BrightnessForLevel(light.brightness);
  for (size_t c = 0; c < kMouseColumnCount; ++c) {
    state.columnFade[c] = FadeStep(state.columnFade[c], light.mode);
    const Rgb colour =
        light.multiColour
            ? ColourWheelAt((frame.base.phase + kMarqueeColourSpacing * c) % kColourWheelSize)
            : UserColour(light);
    PaintColumn(frame.leds, c, colour, static_cast<uint8_t>(level * state.columnFade[c] / 256));
  }
}

void StepMouseRandomFade(const MouseEffectFrame& frame) {
  const LightSettings& light = frame.light;
  MouseEffectState& state = frame.mouse;
  const uint8_t level = BrightnessForLevel(light.brightness);
  const size_t count = std::min(frame.leds.size(), kMouseLedCount);
  for (size_t i = 0; i < count; ++i) {
    uint8_t& fade = state.fadeLevel[i];
    switch (state.fadeState[i]) {
      case kRising:
        // Rising goes 0, 15, … 255 over 17 steps, then switches to falling.
        fade = static_cast<uint8_t>(std::min<int>(fade + kFadeStep, kFadeTop));
        if (fade == kFadeTop) state.fadeState[i] = kFalling;
        break;
      case kFalling:
        fade = static_cast<uint8_t>(std::max<int>(fade - kFadeStep, 0));
        if (fade == 0) state.fadeState[i] = kWaiting;
        break;
      default:
        // A waiting LED starts with a one-in-kStartChance draw; a second draw picks its wheel
        // colour.
        if (NextRandom(state.random) % kStartChance != 0) break;
        state.fadeState[i] = kRising;
        state.fadeColour[i] = static_cast<uint8_t>(NextRandom(state.random) % kColourWheelSize);
        break;
    }
    const Rgb colour = light.multiColour ? ColourWheelAt(state.fadeColour[i]) : UserColour(light);
    // A waiting LED keeps fade 0 and is painted black.
    frame.leds[i] =
        LedColor{colour.red, colour.green, colour.blue, static_cast<uint8_t>(level * fade / 256)};
  }
}

}  // namespace velmora::devices
