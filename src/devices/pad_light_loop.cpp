// The light modes of the LED-row devices and the loop of their light thread that paces them.
#include <array>

#include "devices/pad_light_device.h"
#include "platform/clock.h"

namespace velmora::devices {
namespace {

// One light mode of the pad and the operation that takes its step.
struct PadLightMode {
  uint8_t mode;
  void (CPadLightDevice::*step)();
  // The step paints the LEDs from the light settings alone: once it ran, more steps change
  // nothing until the settings or an LED change.
  bool fromSettingsOnly = false;
};

// Modes 5 and above 8 have no step of their own: they run the custom effect player.
constexpr std::array<PadLightMode, 8> kPadLightModes = {{
    {.mode = 0, .step = &CPadLightDevice::EffectWave},
    {.mode = 1, .step = &CPadLightDevice::EffectSpectrum},
    {.mode = 2, .step = &CPadLightDevice::EffectBreathing},
    {.mode = 3, .step = &CPadLightDevice::EffectStatic, .fromSettingsOnly = true},
    {.mode = 4, .step = &CPadLightDevice::EffectFlash},
    {.mode = 6, .step = &CPadLightDevice::EffectLedMarquee},
    {.mode = 7, .step = &CPadLightDevice::EffectPairMarquee},
    {.mode = 8, .step = &CPadLightDevice::EffectOff, .fromSettingsOnly = true},
}};

const PadLightMode* FindPadLightMode(uint8_t mode) {
  for (const PadLightMode& entry : kPadLightModes) {
    if (entry.mode == mode) return &entry;
  }
  return nullptr;
}

// One loop of the pad's light thread: its 1 ms exit wait and its 1 ms sleep.
constexpr uint32_t kPadLoopMs = 2;

}  // namespace

void CPadLightDevice::StartLightPacing() {
  platform::CriticalSectionLock lock(frameLock_);
  ticks_ = 0;
}

bool CPadLightDevice::RunLightLoop() {
  platform::CriticalSectionLock lock(frameLock_);
  bool stepped = false;
  ++ticks_;
  if (const PadLightMode* entry = FindPadLightMode(lightSettings_.mode)) {
    if (ticks_ >= SlowLoopThreshold(lightSettings_.speed)) {
      (this->*entry->step)();
      ticks_ = 0;
      stepped = true;
      if (entry->fromSettingsOnly) MarkLightSettled();
    }
  } else {
    const CustomLightEffect effect{effectListLock_, effectSteps_, effectStepCount_,
                                   effectStepIndex_};
    player_.Loop(effect, effectState_, ledColors_, static_cast<uint32_t>(platform::TickCountMs()));
  }
  ComposePerLedLayer();
  return stepped;
}

uint32_t CPadLightDevice::LightLoopIdleMs() {
  platform::CriticalSectionLock lock(frameLock_);
  if (PerLedLayerAnimates() || FindPadLightMode(lightSettings_.mode) == nullptr) return 0;
  if (IsLightSettled()) return UINT32_MAX;
  const uint32_t threshold = SlowLoopThreshold(lightSettings_.speed);
  const uint32_t loops = threshold > ticks_ ? threshold - ticks_ : 1;
  return loops * kPadLoopMs - 1;
}

void CPadLightDevice::CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) {
  platform::CriticalSectionLock lock(frameLock_);
  const uint32_t loops = (nowMs - lastLoopMs) / kPadLoopMs;
  if (loops > 1) ticks_ += loops - 1;
}

}  // namespace velmora::devices
