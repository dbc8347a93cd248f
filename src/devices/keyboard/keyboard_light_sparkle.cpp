// Scattered and running keys of the keyboard's light modes: rain, twinkle, sweep, sequence.
#include <algorithm>

#include "devices/keyboard/keyboard_light_paint.h"
#include "devices/keyboard/keyboard_light_steps.h"

namespace velmora::devices {
namespace {

constexpr int kRainDropsPerStep = 6;
constexpr int kRainFadeMode = 10;
// Matches the 192 steps of TwinkleBrightness's curve.
constexpr uint32_t kTwinklePhases = 192;
constexpr int kSweepFadeMode = 21;
constexpr uint8_t kSweepCursorFade = 254;
constexpr int kSequenceFall = 5;
constexpr uint32_t kSequenceColourStep = 3;
constexpr uint8_t kFullFade = 255;

// An index from 0 to 191 of the wheel.
uint8_t RandomWheelIndex(LightRandom& random) {
  return static_cast<uint8_t>(random.Below(kColourWheelSize));
}

}  // namespace

void StepRain(const KeyboardLightContext& ctx) {
  for (int drop = 0; drop < kRainDropsPerStep; ++drop) {
    // Drops may land on the same key more than once in a step.
    const uint8_t position = kRainKeys[ctx.random.Below(kRainKeyCount)];
    ctx.buffers.colourIndex[position] = RandomWheelIndex(ctx.random);
    ctx.buffers.fade[position] = kFullFade;
  }
  // Painting before fading shows new drops at 255; they fade from the next step.
  PaintFadedKeys(ctx);
  FadeAllKeys(ctx, kRainFadeMode);
}

void StartTwinkle(KeyboardEffectBuffers& buffers, LightRandom& random) {
  ForEachGridKey([&](size_t position, size_t, size_t) {
    // Random starting phases keep the keys from twinkling in step.
    buffers.keyPhase[position] = static_cast<uint8_t>(random.Below(kTwinklePhases));
    buffers.colourIndex[position] = RandomWheelIndex(random);
  });
}

void StepTwinkle(const KeyboardLightContext& ctx, uint32_t phaseStep) {
  ForEachGridKey([&](size_t position, size_t, size_t) {
    uint8_t& phase = ctx.buffers.keyPhase[position];
    // Summing in 32 bits keeps the uint8_t phase from wrapping: 190 + 4 = 194 reaches 192, so the
    // key restarts at phase 0 with a new random colour, dropping the remainder.
    const uint32_t next = phase + phaseStep;
    if (next >= kTwinklePhases) {
      phase = 0;
      ctx.buffers.colourIndex[position] = RandomWheelIndex(ctx.random);
    } else {
      phase = static_cast<uint8_t>(next);
    }
    PaintKey(ctx, position, KeyColour(ctx, position),
             TwinkleBrightness(phase, ctx.settings.brightness));
  });
}

void StepSweep(const KeyboardLightContext& ctx) {
  KeyboardEffectBuffers& buffers = ctx.buffers;
  FadeAllKeys(ctx, kSweepFadeMode);
  const uint8_t position = kSweepKeyOrder[buffers.cursor % kSweepKeyOrder.size()];
  buffers.fade[position] = kSweepCursorFade;
  // The colour follows the cursor's place in the order: cursor 85 of 170 gives 85 * 192 / 170 =
  // 96.
  buffers.colourIndex[position] =
      static_cast<uint8_t>(buffers.cursor * kColourWheelSize / kSweepKeyOrder.size());
  PaintFadedKeys(ctx);
  const size_t count = kSweepKeyOrder.size();
  buffers.cursor = static_cast<uint8_t>(
      ctx.settings.direction ? (buffers.cursor + 1) % count : (buffers.cursor + count - 1) % count);
}

void StepGroupSequence(const KeyboardLightContext& ctx) {
  KeyboardEffectBuffers& buffers = ctx.buffers;
  // Fades every position, grid or not, by 5 and moves its colour 3 entries per step.
  for (size_t position = 0; position < kKeyboardPositionCount; ++position) {
    buffers.fade[position] =
        static_cast<uint8_t>(std::max(buffers.fade[position] - kSequenceFall, 0));
    buffers.colourIndex[position] =
        WheelIndexAfter(buffers.colourIndex[position], kSequenceColourStep);
  }
  // The current group's keys restart at full fade and wheel index 0; padding entries are skipped.
  for (uint8_t position : kGroupSequence[buffers.sequenceStep % kGroupSequenceLength]) {
    if (position == kNoKeyPosition) continue;
    buffers.fade[position] = kFullFade;
    buffers.colourIndex[position] = 0;
  }
  buffers.sequenceStep = static_cast<uint8_t>((buffers.sequenceStep + 1) % kGroupSequenceLength);
  PaintFadedKeys(ctx);
}

}  // namespace velmora::devices
