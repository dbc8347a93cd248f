// The mouse's own light effects on its fifteen LEDs: the wave and the marquee along its seven
// columns, and the random fade.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/light_effects.h"
#include "devices/light_state.h"

namespace velmora::devices {

inline constexpr size_t kMouseLedCount = 15;
inline constexpr size_t kMouseColumnCount = 7;

// The LEDs of each column: 0 = 0 and 13, 1 = 1 and 12, ... 5 = 5 and 8, 6 = 6, 14 and 7.
// kNoLed ends a column's list.
inline constexpr uint8_t kNoLed = 0xFF;
inline constexpr std::array<std::array<uint8_t, 3>, kMouseColumnCount> kMouseColumns = {{
    {0, 13, kNoLed},
    {1, 12, kNoLed},
    {2, 11, kNoLed},
    {3, 10, kNoLed},
    {4, 9, kNoLed},
    {5, 8, kNoLed},
    {6, 14, 7},
}};

// What the mouse's effects carry from step to step besides the base effect state.
struct MouseEffectState {
  // The marquee: each column's fade level and the ring of places the head runs round.
  std::array<uint8_t, kMouseColumnCount> columnFade{};
  std::array<uint8_t, kMouseColumnCount> marquee{};
  uint32_t marqueeSteps = 0;
  // The random fade: per LED its level, its state (0 waiting to start, 1 rising, 2 falling)
  // and its wheel colour; the generator that picks colours and starts.
  std::array<uint8_t, kMouseLedCount> fadeLevel{};
  std::array<uint8_t, kMouseLedCount> fadeState{};
  std::array<uint8_t, kMouseLedCount> fadeColour{};
  uint32_t random = 0x2545F491u;
};

// The effects start afresh: the marquee head at the first column, every LED of the random
// fade waiting.
void StartMouseEffects(MouseEffectState& state);

// The LED frame the effects paint, with its state.
struct MouseEffectFrame {
  BaseEffectState& base;
  MouseEffectState& mouse;
  const LightSettings& light;
  std::span<LedColor> leds;  // kMouseLedCount entries (fewer are painted as far as they go)
};

// The wave: the phase steps once in the light direction. In multicolour (phase round 192)
// column c shows wheel entry phase + 1 + 7c at the brightness level's brightness; in one colour
// (phase round 96) it shows the user colour at that brightness x pulse[phase + 1 + 7c] / 256.
void StepMouseWave(const MouseEffectFrame& frame);
// The marquee: the 192 phase steps; every second step the lit places light their columns and
// the head moves one column in the light direction; every column fades, showing the wheel
// colour of its place (multicolour) or the user colour.
void StepMouseMarquee(const MouseEffectFrame& frame);
// The random fade: a waiting LED starts rising with a random wheel colour (multicolour) or
// the user colour; rising adds 15 up to 255, then falling takes 15 down to 0, where it waits
// again. Brightness = level brightness x fade level / 256.
void StepMouseRandomFade(const MouseEffectFrame& frame);

}  // namespace velmora::devices
