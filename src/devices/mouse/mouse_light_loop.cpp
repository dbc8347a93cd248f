// The mouse's light modes and the loop of its light thread that paces them.
#include <array>

#include "devices/mouse/mouse_device.h"
#include "platform/clock.h"

namespace velmora::devices {
namespace {

// One light mode of the mouse and the operation that takes its step.
struct MouseLightMode {
  uint8_t mode;
  void (COrvaneMouseDevice::*step)();
  // The step paints the LEDs from the light settings alone: once it ran, more steps change
  // nothing until the settings change.
  bool fromSettingsOnly = false;
};

// Modes 10 and above have no step of their own: they run the custom effect player.
constexpr std::array<MouseLightMode, 10> kMouseLightModes = {{
    {.mode = 0, .step = &COrvaneMouseDevice::EffectWave},
    {.mode = 1, .step = &COrvaneMouseDevice::EffectSpectrum},
    {.mode = 2, .step = &COrvaneMouseDevice::EffectBreathing},
    {.mode = 3, .step = &COrvaneMouseDevice::EffectStatic, .fromSettingsOnly = true},
    {.mode = 4, .step = &COrvaneMouseDevice::EffectFlash},
    {.mode = 5, .step = &COrvaneMouseDevice::EffectMarquee},
    {.mode = 6, .step = &COrvaneMouseDevice::EffectRandomFade},
    {.mode = 7, .step = &COrvaneMouseDevice::EffectBreathingPalette},
    {.mode = 8, .step = &COrvaneMouseDevice::EffectFlashPalette},
    {.mode = 9, .step = &COrvaneMouseDevice::EffectOff, .fromSettingsOnly = true},
}};

const MouseLightMode* FindMouseLightMode(uint8_t mode) {
  return mode < kMouseLightModes.size() ? &kMouseLightModes[mode] : nullptr;
}

// A pacing tick is counted each time the clock has moved on by this much.
constexpr uint32_t kTickMs = 2;

}  // namespace

MouseEffectFrame COrvaneMouseDevice::EffectFrame() {
  return MouseEffectFrame{effectState_, mouseEffects_, lightSettings_, ledColors_};
}

void COrvaneMouseDevice::EffectWave() {
  platform::CriticalSectionLock lock(frameLock_);
  StepMouseWave(EffectFrame());
}

void COrvaneMouseDevice::EffectMarquee() {
  platform::CriticalSectionLock lock(frameLock_);
  StepMouseMarquee(EffectFrame());
}

void COrvaneMouseDevice::EffectRandomFade() {
  platform::CriticalSectionLock lock(frameLock_);
  StepMouseRandomFade(EffectFrame());
}

void COrvaneMouseDevice::StartLightPacing() {
  platform::CriticalSectionLock lock(frameLock_);
  ticks_ = 0;
  tickNoteMs_ = static_cast<uint32_t>(platform::TickCountMs());
}

bool COrvaneMouseDevice::RunLightLoop() {
  platform::CriticalSectionLock lock(frameLock_);
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  if (now - tickNoteMs_ < kTickMs) return false;
  tickNoteMs_ = now;
  ++ticks_;
  const MouseLightMode* entry = FindMouseLightMode(lightSettings_.mode);
  if (entry == nullptr) {
    const CustomLightEffect effect{effectListLock_, effectSteps_, effectStepCount_,
                                   effectStepIndex_};
    player_.Loop(effect, effectState_, ledColors_, now);
    OverlayZoneColors();
    return false;
  }
  if (ticks_ < SlowLoopThreshold(lightSettings_.speed)) return false;
  (this->*entry->step)();
  OverlayZoneColors();
  ticks_ = 0;
  if (entry->fromSettingsOnly) MarkLightSettled();
  return true;
}

uint32_t COrvaneMouseDevice::LightLoopIdleMs() {
  platform::CriticalSectionLock lock(frameLock_);
  // Through the receiver the mouse runs its own effect and is streamed nothing: the effect is
  // computed only to paint the page, so nothing is due while the window is hidden or another
  // device's page is shown (showing the window, or the frame timer finding the picture shown,
  // wakes the thread).
  if ((IsWindowHidden() || !WasPictureSeen()) && IsReceiverConnection()) return UINT32_MAX;
  if (FindMouseLightMode(lightSettings_.mode) == nullptr) return 0;
  if (IsLightSettled()) return UINT32_MAX;
  const uint32_t threshold = SlowLoopThreshold(lightSettings_.speed);
  const uint32_t ticks = threshold > ticks_ ? threshold - ticks_ : 1;
  return ticks * kTickMs - 1;
}

void COrvaneMouseDevice::CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) {
  (void)lastLoopMs;
  platform::CriticalSectionLock lock(frameLock_);
  // The ticks the waited time held, but the last, which the next loop counts.
  const uint32_t ticks = (nowMs - tickNoteMs_) / kTickMs;
  if (ticks <= 1) return;
  ticks_ += ticks - 1;
  tickNoteMs_ += (ticks - 1) * kTickMs;
}

void COrvaneMouseDevice::SendLightFrame() { COrvaneUSBDevice::SendLightFrame(); }

std::vector<LedColor> COrvaneMouseDevice::LedFrame() const {
  platform::CriticalSectionLock lock(frameLock_);
  return ledColors_;
}

}  // namespace velmora::devices
