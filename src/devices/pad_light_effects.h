// The light effects the mouse pad and the headset share: the wave along their LEDs and the two
// marquees.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/light_effects.h"
#include "devices/light_state.h"

namespace velmora::devices {

// How a family's wave runs along its LEDs.
struct WaveShape {
  uint32_t wheelSpacing;  // multicolour: wheel entries between neighbouring LEDs
  uint8_t pulseStep;      // one colour: pulse entries the phase moves per step
  uint32_t pulseOffset;   // one colour: LED 0's pulse entry is phase + pulseOffset
  uint32_t pulseSpacing;  // one colour: pulse entries between neighbouring LEDs
};
// The pad: LED i at wheel entry phase + 1 + 7i, or pulse entry phase + 1 + 7i, one step a time.
inline constexpr WaveShape kMousePadWave{
    .wheelSpacing = 7, .pulseStep = 1, .pulseOffset = 1, .pulseSpacing = 7};
// The headset: LED i at wheel entry phase + 1 + 16i, or pulse entry phase + 10i, the pulse
// moving three entries a step.
inline constexpr WaveShape kHeadsetWave{
    .wheelSpacing = 16, .pulseStep = 3, .pulseOffset = 0, .pulseSpacing = 10};

// The wave: in multicolour the phase steps once round the 192 wheel entries in the light
// direction and LED i shows wheel entry phase + 1 + i x wheelSpacing at the light's brightness
// level; in one colour the phase steps pulseStep round the 96 pulse entries and every LED
// shows the user colour at the level's brightness scaled by pulse entry phase + pulseOffset +
// i x pulseSpacing.
void StepPadWave(BaseEffectState& state, const LightSettings& light, std::span<LedColor> leds,
                 const WaveShape& shape = kMousePadWave);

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
