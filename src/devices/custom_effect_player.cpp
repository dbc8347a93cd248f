/*
 * Plays a custom light effect one step at a time, with one Loop call per loop of the light thread.
 * Loop copies the current step under the effect-list lock and draws it. When the index changed or
 * the player was not running, Loop first resets the loop count and the step clock. After drawing,
 * AdvanceWhenDone moves the shared index on once the step's time is over. Restart and
 * AdvanceWhenDone clear running_, so the next Loop starts its step afresh.
 */
#include "devices/custom_effect_player.h"

#include <algorithm>

#include "devices/light_tables.h"

namespace velmora::devices {
namespace {

enum CustomStepKind : uint8_t {
  kStepColour = 0,
  kStepBreathing = 1,
  kStepFlash = 2,
  kStepSpectrum = 4,
  kStepPaletteBreathing = 5,
};

LightSettings SettingsOf(const profiles::LightEffectEntry& step) {
  return LightSettings{.mode = step.mode,
                       .brightness = step.brightness,
                       .speed = step.speed,
                       .direction = step.direction,
                       .multiColour = step.multiColor,
                       .red = step.red,
                       .green = step.green,
                       .blue = step.blue};
}

}  // namespace

uint32_t SlowLoopThreshold(uint32_t speedLevel) {
  // The thresholds are the blink period table's values, counted in loops.
  return kBlinkPeriods[std::min<size_t>(speedLevel, kBlinkPeriods.size() - 1)];
}

void CustomLightEffectPlayer::Restart() {
  loops_ = 0;
  running_ = false;
}

void CustomLightEffectPlayer::Loop(const CustomLightEffect& effect, BaseEffectState& state,
                                   std::span<LedColor> leds, uint32_t nowMs) {
  profiles::LightEffectEntry step;
  size_t index = 0;
  if (!TakeCurrentStep(effect, step, index)) {
    StepOff(leds);
    running_ = false;
    return;
  }
  // A new index or a restart makes the step's time count from this loop, and the slow-loop count
  // starts from zero.
  if (!running_ || index != runningIndex_) {
    running_ = true;
    runningIndex_ = index;
    stepStartMs_ = nowMs;
    loops_ = 0;
  }
  // Drawing comes before the advance check, so the loop on which a step's time runs out still
  // counts towards drawing that step.
  Draw(step, state, leds, nowMs);
  AdvanceWhenDone(effect, step, nowMs);
}

bool CustomLightEffectPlayer::TakeCurrentStep(const CustomLightEffect& effect,
                                              profiles::LightEffectEntry& step,
                                              size_t& index) const {
  platform::CriticalSectionLock hold(effect.lock);
  // The count is clamped to the stored steps, so it never indexes past them. An index past the end
  // is reset to 0 in the shared effect itself, not only in the copy.
  const size_t count = std::min(effect.count, effect.steps.size());
  if (effect.index >= count) effect.index = 0;
  if (count == 0) return false;
  index = effect.index;
  step = effect.steps[index];
  return true;
}

void CustomLightEffectPlayer::Draw(const profiles::LightEffectEntry& step, BaseEffectState& state,
                                   std::span<LedColor> leds, uint32_t nowMs) {
  // Only every SlowLoopThreshold(speed) loops draws. At level 0 (threshold 28), loops 1 to 27
  // return early, and the 28th draws and resets the count.
  if (++loops_ < SlowLoopThreshold(step.speed)) return;
  loops_ = 0;
  const LightSettings settings = SettingsOf(step);
  switch (step.mode) {
    case kStepColour:
      StepStatic(settings, leds);
      break;
    case kStepBreathing:
      StepBreathing(state, settings, leds);
      break;
    case kStepFlash:
      StepFlash(state, settings, nowMs, leds);
      break;
    case kStepSpectrum:
      StepSpectrum(state, settings, leds);
      break;
    case kStepPaletteBreathing:
      StepBreathingPalette(state, settings, leds);
      break;
    default:
      break;  // a step kind without an effect keeps the last frame
  }
}

void CustomLightEffectPlayer::AdvanceWhenDone(const CustomLightEffect& effect,
                                              const profiles::LightEffectEntry& step,
                                              uint32_t nowMs) {
  // Unsigned subtraction gives the elapsed time even across a wrap of the millisecond counter. For
  // example, a step with time 1000 that began at 5000 advances at 6001, not at 6000.
  if (nowMs - stepStartMs_ <= step.time) return;
  platform::CriticalSectionLock hold(effect.lock);
  const size_t count = std::min(effect.count, effect.steps.size());
  // With count 3, index 2 wraps to 0. A count of 0 keeps the index at 0 and never divides by zero.
  effect.index = count == 0 ? 0 : (effect.index + 1) % count;
  // The next step begins at the next loop, even when it is this one again.
  running_ = false;
}

}  // namespace velmora::devices
