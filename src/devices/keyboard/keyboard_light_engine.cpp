/*
 * Runs the keyboard's software light modes by looking up each mode number's step in a fixed table
 * and pacing it with a tick counter. Each call builds a KeyboardLightContext that binds the
 * caller's frame (settings, base effect state, LED array) to the engine's own effect buffers,
 * audio input and random source, so those buffers persist from step to step until Restart clears
 * them. Restart belongs at every mode change: it resets buffers, base state, ticks and player, and
 * primes modes 11, 13, 15, 16, 20 and 22. Modes without a step of their own hand each loop to the
 * custom effect player, while key and audio events feed the key-press and ripple handlers.
 */
#include "devices/keyboard/keyboard_light_engine.h"

#include <algorithm>
#include <array>

#include "devices/keyboard/keyboard_light_paint.h"
#include "devices/keyboard/keyboard_light_steps.h"

namespace velmora::devices {
namespace {

using StepFunction = void (*)(const KeyboardLightContext&);

void NoStep(const KeyboardLightContext&) {}
void ColumnWave(const KeyboardLightContext& ctx) { StepColumnWave(ctx, 7, 7); }
void NarrowColumnWave(const KeyboardLightContext& ctx) { StepColumnWave(ctx, 2, 1); }
void Spectrum(const KeyboardLightContext& ctx) { StepSpectrum(ctx.base, ctx.settings, ctx.leds); }
// Modes 15 and 22 share one twinkle step and differ only in the argument, 2 or 1.
void FastTwinkle(const KeyboardLightContext& ctx) { StepTwinkle(ctx, 2); }
void SlowTwinkle(const KeyboardLightContext& ctx) { StepTwinkle(ctx, 1); }
void Flash(const KeyboardLightContext& ctx) {
  StepFlash(ctx.base, ctx.settings, ctx.nowMs, ctx.leds);
}
void BreathingPalette(const KeyboardLightContext& ctx) {
  StepBreathingPalette(ctx.base, ctx.settings, ctx.leds);
}
void FlashPalette(const KeyboardLightContext& ctx) {
  StepFlashPalette(ctx.base, ctx.settings, ctx.nowMs, ctx.leds);
}
void Off(const KeyboardLightContext& ctx) { StepOff(ctx.leds); }
// Mode 30: the frame is written from outside (SetLedColor); the step keeps it as it is.
void SoftwareFrame(const KeyboardLightContext&) {}

// The step of each light mode, by mode number; 0 and 19 have none.
constexpr std::array<StepFunction, 31> kModeSteps = {
    NoStep,                // 0
    ColumnWave,            // 1
    NarrowColumnWave,      // 2
    StepKeyOrderWave,      // 3
    Spectrum,              // 4
    StepColumnBreathing,   // 5
    StepGroupStatic,       // 6
    StepPressGlow,         // 7
    StepRipple,            // 8
    StepKeyFlash,          // 9
    StepRain,              // 10
    StepColourCycle,       // 11
    StepRowWave,           // 12
    StepCentreWaves,       // 13
    StepRandomRipples,     // 14
    FastTwinkle,           // 15
    StepEdgeWaves,         // 16
    StepFixedColour,       // 17
    StepGroupScroll,       // 18
    NoStep,                // 19
    StepCustomBrightness,  // 20
    StepSweep,             // 21
    SlowTwinkle,           // 22
    Flash,                 // 23
    StepGroupSequence,     // 24
    StepPressGlow,         // 25
    BreathingPalette,      // 26
    FlashPalette,          // 27
    Off,                   // 28
    StepAudio,             // 29
    SoftwareFrame,         // 30
};

}  // namespace

// ownRandom_ is declared before random_, so when random is null the reference binds to a member
// that is already constructed.
KeyboardLightEngine::KeyboardLightEngine(LightRandom* random)
    : random_(random != nullptr ? *random : ownRandom_) {}

void KeyboardLightEngine::StartPacing(uint32_t nowMs) { ticks_.Restart(nowMs); }

bool KeyboardLightEngine::StepPaintsFromSettingsOnly(uint32_t mode) {
  // Identifies modes 6 and 17 by their step function rather than their number. HasOwnStep is
  // checked first, so kModeSteps is indexed only for a mode it accepts.
  return HasOwnStep(mode) &&
         (kModeSteps[mode] == StepGroupStatic || kModeSteps[mode] == StepFixedColour);
}

uint32_t KeyboardLightEngine::IdleMs(uint32_t mode, uint32_t speed, uint32_t nowMs) const {
  if (!HasOwnStep(mode)) return 0;
  // The software frame is written from outside, so the thread can sleep until it is woken rather
  // than for a set time.
  if (kModeSteps[mode] == SoftwareFrame) return kNoStepDueMs;
  // Otherwise the wait lasts until the tick count reaches the mode's threshold at this speed.
  return ticks_.MsUntil(TicksForStep(mode, speed), nowMs);
}

KeyboardLightContext KeyboardLightEngine::ContextFor(const KeyboardLightFrame& frame,
                                                     uint32_t nowMs) {
  return KeyboardLightContext{frame.settings, frame.base, frame.leds, buffers_,
                              audio_,         random_,    nowMs};
}

void KeyboardLightEngine::Restart(const KeyboardLightFrame& frame, uint32_t mode) {
  // Buffers, base state, ticks and player reset together so nothing from the previous mode reaches
  // the new mode's first step.
  buffers_ = KeyboardEffectBuffers{};
  frame.base = BaseEffectState{};
  ticks_.ClearTicks();
  player_.Restart();
  switch (mode) {
    case 11:
      SetRainbowColourIndices(buffers_);
      break;
    case 13:
      StartCentreWaves(buffers_);
      break;
    case 15:
    case 22:
      StartTwinkle(buffers_, random_);
      break;
    case 16:
      StartEdgeWaves(buffers_);
      break;
    case 20:
      // Mode 20 paints at once from the colours already in the LED array. Restart takes no clock,
      // so 0 is passed as the time.
      StepCustomBrightness(ContextFor(frame, 0));
      break;
    default:
      break;
  }
}

bool KeyboardLightEngine::RunLoop(const KeyboardLightFrame& frame, const CustomEffectList* effects,
                                  uint32_t nowMs) {
  // Ticks are counted before the mode check, so the count stays current through the player modes
  // too.
  ticks_.Advance(nowMs);
  const uint32_t mode = frame.settings.mode;
  if (!HasOwnStep(mode)) {
    // The player runs every loop and never counts as a step, so the result is false.
    if (effects != nullptr) player_.Loop(ContextFor(frame, nowMs), *effects);
    return false;
  }
  if (!StepDue(mode, frame.settings.speed, ticks_.Ticks())) return false;
  RunStep(frame, nowMs);
  // Ticks beyond the threshold are dropped here, unlike RunDueSteps, which takes only one step's
  // worth.
  ticks_.ClearTicks();
  return true;
}

uint32_t KeyboardLightEngine::RunDueSteps(const KeyboardLightFrame& frame, uint32_t nowMs,
                                          uint32_t maxSpanMs) {
  const uint32_t mode = frame.settings.mode;
  const uint32_t perStep = TicksForStep(mode, frame.settings.speed);
  // A mode stepped on every loop has no steps to gather.
  if (!HasOwnStep(mode) || perStep == 0) return RunLoop(frame, nullptr, nowMs) ? 1 : 0;
  ticks_.Advance(nowMs);
  // The ticks left over from the last wake may make one step more than the span holds.
  const uint32_t most = maxSpanMs / (perStep * kKeyboardTickMs) + 1;
  uint32_t steps = 0;
  while (steps < most && StepDue(mode, frame.settings.speed, ticks_.Ticks())) {
    // Every batched step gets the same nowMs, since all of them run on one wake.
    RunStep(frame, nowMs);
    // Only one step's ticks are taken, so the remainder counts towards the next step.
    ticks_.Take(perStep);
    ++steps;
  }
  // A step still due after the cap means the gap was longer than maxSpanMs. The leftover ticks are
  // dropped so the next wake does not run a burst.
  if (StepDue(mode, frame.settings.speed, ticks_.Ticks())) ticks_.ClearTicks();
  return steps;
}

void KeyboardLightEngine::RunStep(const KeyboardLightFrame& frame, uint32_t nowMs) {
  RunModeStep(frame, frame.settings.mode, nowMs);
}

void KeyboardLightEngine::RunModeStep(const KeyboardLightFrame& frame, uint32_t mode,
                                      uint32_t nowMs) {
  // Stepless modes do nothing here; their frames come from the custom effect player in RunLoop.
  if (!HasOwnStep(mode)) return;
  kModeSteps[mode](ContextFor(frame, nowMs));
}

void KeyboardLightEngine::OnKeyEvent(uint32_t mode, size_t position, int kind) {
  // Positions beyond the 170 that the buffers hold are ignored, since the handlers index the
  // buffers by position.
  if (position >= kKeyboardPositionCount) return;
  switch (mode) {
    case 7:
      HandlePressGlowKey(buffers_, position, kind);
      break;
    case 8:
      HandleRippleKey(buffers_, position, kind);
      break;
    case 9:
      HandleKeyFlashKey(buffers_, position, kind);
      break;
    case 25:
      // Mode 25 shares mode 7's step but has a key handler of its own.
      HandleNewColourKey(buffers_, position, kind);
      break;
    default:
      break;
  }
}

void KeyboardLightEngine::SetAudioBands(std::span<const int32_t> bands) {
  // Zeroing first means a block with fewer than 25 bands leaves the rest at 0 (depth 600, an empty
  // bar) rather than at stale values.
  audio_.bands.fill(0);
  std::copy_n(bands.begin(), std::min(bands.size(), audio_.bands.size()), audio_.bands.begin());
}

void KeyboardLightEngine::OnAudioLevel(size_t position, uint32_t level) {
  // Levels below 71 start nothing. A ripple goes into the shared buffers whatever mode is running.
  if (level >= kAudioRippleLevel) HandleRippleKey(buffers_, position, kKeyPressed);
}

void KeyboardLightEngine::SetAudioStyle(const profiles::AudioLightRecord& style) {
  audio_.style = style;
}

}  // namespace velmora::devices
