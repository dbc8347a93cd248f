/*
 * Defines the light tables and their accessors. The colour wheel, the breathing curve and the
 * pulse curve are built when compiled, from ramps and half-curves: the wheel from six segments,
 * and the two curves by mirroring their rising half. Every lookup clamps its index to the last
 * entry. ScaleBrightness maps levels between device kinds' brightness scales, and StepPhase moves
 * the effects' 8-bit phase counters forwards or backwards with wraparound.
 */
#include "devices/light_tables.h"

#include <algorithm>

namespace velmora::devices {
namespace {

// The colour wheel is six segments of 32 entries; in each, one channel is full, one off and
// one runs along one of these ramps.
constexpr size_t kWheelSegment = 32;
constexpr std::array<uint8_t, kWheelSegment> kRisingRamp = {
    1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr std::array<uint8_t, kWheelSegment> kFallingRamp = {
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};

// Which channel (0 red, 1 green, 2 blue) is full and which follows a ramp in each segment:
// red -> yellow -> green -> cyan -> blue -> magenta -> red.
struct WheelSegment {
  size_t full;
  size_t ramped;
  bool rising;
};
// Segment s covers wheel entries 32s to 32s+31. In segment 0, red is full and green rises, so
// entry 0 is (255, 1, 0) and entry 31 is (255, 255, 0).
constexpr std::array<WheelSegment, 6> kWheelSegments = {{
    {.full = 0, .ramped = 1, .rising = true},
    {.full = 1, .ramped = 0, .rising = false},
    {.full = 1, .ramped = 2, .rising = true},
    {.full = 2, .ramped = 1, .rising = false},
    {.full = 2, .ramped = 0, .rising = true},
    {.full = 0, .ramped = 2, .rising = false},
}};

constexpr std::array<Rgb, kColourWheelSize> BuildColourWheel() {
  std::array<Rgb, kColourWheelSize> wheel{};
  for (size_t i = 0; i < kColourWheelSize; ++i) {
    // i / 32 picks the segment and i % 32 the ramp step. Entry 40 is in segment 1: green is full
    // and red takes kFallingRamp[8] = 146, giving (146, 255, 0).
    const WheelSegment& segment = kWheelSegments[i / kWheelSegment];
    // The third channel stays 0 from the value-initialisation.
    std::array<uint8_t, 3> channels{};
    channels[segment.full] = 255;
    channels[segment.ramped] =
        segment.rising ? kRisingRamp[i % kWheelSegment] : kFallingRamp[i % kWheelSegment];
    wheel[i] = Rgb{channels[0], channels[1], channels[2]};
  }
  return wheel;
}

// The rising half of one breath; the falling half mirrors it (entry 64 + i is entry 63 - i).
constexpr std::array<uint8_t, kBreathingCurveSize / 2> kBreathIn = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

constexpr std::array<uint8_t, kBreathingCurveSize> BuildBreathingCurve() {
  std::array<uint8_t, kBreathingCurveSize> curve{};
  for (size_t k = 0; k < kBreathIn.size(); ++k) {
    curve[k] = kBreathIn[k];
    // Entry k and entry 127-k get the same value, so entries 63 and 64 are both 255.
    curve[kBreathingCurveSize - 1 - k] = kBreathIn[k];
  }
  return curve;
}

template <typename T, size_t N>
const T& ClampedAt(const std::array<T, N>& table, uint32_t index) {
  // Level 30 reads the last entry, so BrightnessForLevel(30) is 255.
  return table[std::min<size_t>(index, N - 1)];
}

constexpr std::array<uint8_t, kPulseCurveSize / 2> kPulseRise = {
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

constexpr std::array<uint8_t, kPulseCurveSize> MakePulseCurve() {
  std::array<uint8_t, kPulseCurveSize> curve{};
  for (size_t i = 0; i < kPulseRise.size(); ++i) {
    curve[i] = kPulseRise[i];
    // As with breathing, entries 47 and 48 are both 255 and entries 0 and 95 are both 22.
    curve[kPulseCurveSize - 1 - i] = kPulseRise[i];
  }
  return curve;
}

}  // namespace

const std::array<Rgb, kPaletteSize> kPalette = {Rgb{0, 255, 180}, Rgb{0, 255, 0},
                                                Rgb{255, 255, 255}, Rgb{255, 0, 0}};

const std::array<uint8_t, kBrightnessLevels> kBrightnessTable = {
    0,   10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 114, 120,
    133, 140, 152, 160, 171, 180, 190, 200, 209, 220, 228, 255};

const std::array<Rgb, kColourWheelSize> kColourWheel = BuildColourWheel();

const std::array<uint8_t, kBreathingCurveSize> kBreathingCurve = BuildBreathingCurve();

const std::array<uint8_t, kPulseCurveSize> kPulseCurve = MakePulseCurve();

// Speed 0 blinks every 28 x 200 = 5600 ms and speed 4 every 1400 ms. Higher speeds clamp to 1400.
const std::array<uint8_t, kBlinkSpeedLevels> kBlinkPeriods = {28, 23, 18, 13, 7};

uint8_t BrightnessForLevel(uint32_t level) { return ClampedAt(kBrightnessTable, level); }

uint32_t BlinkPeriodMs(uint32_t speedLevel) {
  return ClampedAt(kBlinkPeriods, speedLevel) * kBlinkPeriodUnitMs;
}

Rgb ColourWheelAt(uint32_t index) { return ClampedAt(kColourWheel, index); }

uint8_t BreathingAt(uint32_t phase) { return ClampedAt(kBreathingCurve, phase); }

Rgb PaletteAt(uint32_t index) { return ClampedAt(kPalette, index); }

int MaxBrightnessLevel(DeviceKind kind) {
  return kind == DeviceKind::Keyboard ? static_cast<int>(kBrightnessLevels) - 1 : 4;
}

uint8_t ScaleBrightness(uint8_t level, DeviceKind from, DeviceKind to) {
  const int fromTop = MaxBrightnessLevel(from);
  const int toTop = MaxBrightnessLevel(to);
  // Levels above the source top are treated as the top.
  const int held = std::min<int>(level, fromTop);
  if (held == 0) return 0;
  // Adding half of fromTop rounds to nearest: keyboard 12 becomes pad (48 + 12) / 24 = 2. max(1,
  // …) keeps a lit level from rounding down to 0.
  return static_cast<uint8_t>(std::max(1, (held * toTop + fromTop / 2) / fromTop));
}

uint8_t StepPhase(bool direction, uint8_t limit, uint8_t current, uint8_t step) {
  if (direction) {
    // The sum is taken in 32 bits so it cannot wrap. With limit 192, current 190 and step 4, the
    // sum is 194, so the phase restarts at 0 and the leftover is dropped.
    const uint32_t next = uint32_t{current} + step;
    return next < limit ? static_cast<uint8_t>(next) : 0;
  }
  // With limit 192, current 2 and step 4, the 8-bit difference is 254. That is not below the
  // limit, so the result is 188.
  const auto next = static_cast<uint8_t>(current - step);
  return next < limit ? next : static_cast<uint8_t>(limit - step);
}

}  // namespace velmora::devices
