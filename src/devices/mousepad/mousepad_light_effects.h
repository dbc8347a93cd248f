// The mouse pad's own light effects: the wave along its LEDs and the two marquees.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/light_effects.h"
#include "devices/light_state.h"

namespace velmora::devices {

// The wave: the phase steps once in the light direction. In multicolour, LED i shows colour
// wheel entry phase + 1 + 7i (round the 192 entries) at the light's brightness level; in one
// colour, every LED shows the user colour at the level's brightness scaled by pulse entry
// phase + 1 + 7i (round the 96 entries).
void StepPadWave(BaseEffectState& state, const LightSettings& light, std::span<LedColor> leds);

// What the marquees work on: the light state, the key-press fade entries (indexed by LED),
// the marquee buffer (a non-zero entry is a lit place of the marquee head) and the effect step
// counter that makes the head move every second step.
struct MarqueeFrame {
  BaseEffectState& base;
  const LightSettings& light;
  std::span<LedColor> leds;
  std::span<uint8_t> fade;
  std::span<uint8_t> marquee;
  uint32_t& stepCount;
};

// Clears the fade entries and puts the marquee head at the buffer's first place.
void StartMarquee(std::span<uint8_t> fade, std::span<uint8_t> marquee);

// Sets the fade entry of every LED whose marquee entry is lit to 255 (the first ledCount
// entries, as far as both arrays reach).
void MarkLitLeds(std::span<const uint8_t> marquee, std::span<uint8_t> fade, size_t ledCount);

// The LED marquee: the head runs round the whole buffer, each LED fading behind it.
void StepLedMarquee(const MarqueeFrame& frame);
// The pair marquee: the head runs round the buffer's first 8 places; LEDs (1, 14), (2, 13),
// ... (7, 8) light as pairs, pair k following place k. LED 0 is not part of it.
void StepPairMarquee(const MarqueeFrame& frame);

}  // namespace velmora::devices
