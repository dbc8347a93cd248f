/*
 * Steps the LED-row wave and the two marquees on a caller's LED span. The wave moves a phase round
 * the colour wheel or the pulse curve and paints each LED at a fixed spacing from it. The marquees
 * share state through a MarqueeFrame: a buffer whose non-zero places are the head, a fade array
 * indexed by LED, and a step counter. Each marquee step advances the wheel phase, moves the head
 * every second call after marking the LEDs under it at full fade, then fades and repaints each
 * LED. StartMarquee puts the head in place and clears old fades.
 */
#include "devices/pad_light_effects.h"

#include <algorithm>

#include "devices/key_fade.h"
#include "devices/light_tables.h"

namespace velmora::devices {
namespace {

constexpr uint32_t kMarqueeColourSpacing = 12;
constexpr size_t kPairRingSize = 8;
constexpr size_t kPairCount = 7;
// Pair k (1-7) is LEDs k and kPairSum - k.
constexpr size_t kPairSum = 15;

Rgb UserColour(const LightSettings& light) { return Rgb{light.red, light.green, light.blue}; }

void Show(LedColor& led, Rgb colour, uint8_t brightness) {
  led = LedColor{colour.red, colour.green, colour.blue, brightness};
}

// Every second call the lit places mark their LEDs and the head moves one place round the
// first ringSize entries of the buffer, in the light direction.
void MoveHead(const MarqueeFrame& frame, size_t ringSize) {
  // The counter is raised before the test: a counter at 0 becomes 1 and returns at once, while one
  // at 1 becomes 2 and moves the head.
  if (++frame.stepCount % 2 != 0) return;
  // Marking before the move leaves the place the head is leaving at full fade, so that LED fades
  // out behind the head.
  MarkLitLeds(frame.marquee, frame.fade, frame.leds.size());
  const auto ring = frame.marquee.first(std::min(ringSize, frame.marquee.size()));
  if (ring.empty()) return;
  // Direction 0 moves the first entry to the end, so [1,0,0,0] becomes [0,0,0,1] and the head
  // steps down, wrapping. Any other direction turns the ring the other way, so [1,0,0,0] becomes
  // [0,1,0,0].
  if (frame.light.direction == 0) {
    std::rotate(ring.begin(), ring.begin() + 1, ring.end());
  } else {
    std::rotate(ring.rbegin(), ring.rbegin() + 1, ring.rend());
  }
}

// One fade step of the LED's entry and the colour and brightness it gives: the user colour,
// or in multicolour the wheel colour of the LED's place (the colour it already shows while
// the head is on it).
LedColor FadedLed(const MarqueeFrame& frame, size_t led) {
  uint8_t& fade = frame.fade[led];
  fade = FadeStep(fade, frame.light.mode);
  // The brightness is the level's brightness scaled by fade/256. A freshly marked LED (fade 255)
  // shows almost the full level, and later calls use whatever FadeStep returns for the mode.
  const uint8_t brightness =
      static_cast<uint8_t>(BrightnessForLevel(frame.light.brightness) * fade / 256);
  Rgb colour = UserColour(frame.light);
  if (frame.light.multiColour) {
    const LedColor& now = frame.leds[led];
    // Under the head the LED keeps the colour it already shows. Elsewhere it takes the wheel entry
    // 12 places per LED past the phase: at phase 5, LED 3 gets entry 41.
    const bool headHere = led < frame.marquee.size() && frame.marquee[led] != 0;
    colour =
        headHere
            ? Rgb{now.red, now.green, now.blue}
            : ColourWheelAt((frame.base.phase + kMarqueeColourSpacing * led) % kColourWheelSize);
  }
  return LedColor{colour.red, colour.green, colour.blue, brightness};
}

bool FitsMarquee(const MarqueeFrame& frame, size_t led) {
  // The marquee loops stop at the first LED outside either the LED span or the fade span, so
  // neither span is indexed past its end.
  return led < frame.leds.size() && led < frame.fade.size();
}

}  // namespace

void StepPadWave(BaseEffectState& state, const LightSettings& light, std::span<LedColor> leds,
                 const WaveShape& shape) {
  const bool direction = light.direction != 0;
  if (light.multiColour) {
    // Pad wave example (spacing 7): the phase steps to 10, so LED 0 shows entry 11, LED 1 shows 18
    // and LED 2 shows 25, each entry wrapping at the wheel size.
    state.phase = StepPhase(direction, kColourWheelSize, state.phase, 1);
    const uint8_t brightness = BrightnessForLevel(light.brightness);
    uint32_t entry = (state.phase + 1u) % kColourWheelSize;
    for (LedColor& led : leds) {
      Show(led, ColourWheelAt(entry), brightness);
      entry = (entry + shape.wheelSpacing) % kColourWheelSize;
    }
    return;
  }
  // In one colour every LED shows the user colour and only its brightness follows the pulse curve,
  // which moves pulseStep entries per call.
  state.phase = StepPhase(direction, kPulseCurveSize, state.phase, shape.pulseStep);
  uint32_t entry = (state.phase + shape.pulseOffset) % kPulseCurveSize;
  for (LedColor& led : leds) {
    Show(led, UserColour(light),
         static_cast<uint8_t>(BrightnessForLevel(light.brightness) * kPulseCurve[entry] / 256));
    entry = (entry + shape.pulseSpacing) % kPulseCurveSize;
  }
}

void StartMarquee(std::span<uint8_t> fade, std::span<uint8_t> marquee) {
  std::fill(fade.begin(), fade.end(), 0);
  std::fill(marquee.begin(), marquee.end(), 0);
  // An empty marquee buffer gets no head, so a marquee step then only fades the LEDs.
  if (!marquee.empty()) marquee[0] = 1;
}

void MarkLitLeds(std::span<const uint8_t> marquee, std::span<uint8_t> fade, size_t ledCount) {
  const size_t count = std::min({ledCount, marquee.size(), fade.size()});
  for (size_t i = 0; i < count; ++i) {
    if (marquee[i] != 0) fade[i] = 255;
  }
}

void StepLedMarquee(const MarqueeFrame& frame) {
  frame.base.phase = StepPhase(frame.light.direction != 0, kColourWheelSize, frame.base.phase, 1);
  MoveHead(frame, frame.marquee.size());
  for (size_t led = 0; FitsMarquee(frame, led); ++led) frame.leds[led] = FadedLed(frame, led);
}

void StepPairMarquee(const MarqueeFrame& frame) {
  frame.base.phase = StepPhase(frame.light.direction != 0, kColourWheelSize, frame.base.phase, 1);
  MoveHead(frame, kPairRingSize);
  // Pair k takes LED k's fade, and the result also goes to LED 15 - k, so k = 3 paints LEDs 3 and
  // 12. Ring place 0 belongs to no pair, because LED 0 is never painted here.
  for (size_t first = 1; first <= kPairCount && FitsMarquee(frame, first); ++first) {
    const LedColor shown = FadedLed(frame, first);
    frame.leds[first] = shown;
    const size_t second = kPairSum - first;
    if (second < frame.leds.size()) frame.leds[second] = shown;
  }
}

}  // namespace velmora::devices
