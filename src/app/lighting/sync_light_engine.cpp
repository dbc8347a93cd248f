/*
 * Drives one common light effect across all synchronised devices. The mode columns translate each
 * device kind's own mode numbers to and from the common effects. The engine keeps the effect and
 * its parameters under a lock, so another thread may set them while the loop runs. Loop turns
 * elapsed time into steps and returns a frame once enough steps have passed for the speed. IdleMs
 * tells the caller how long to wait, and SendSyncFrame paints the packed frame on every
 * synchronised device whose channel is open.
 */
#include "app/lighting/sync_light_engine.h"

#include <algorithm>
#include <array>

#include "devices/discovery/main_window_devices.h"
#include "devices/light_tables.h"
#include "devices/usb_device.h"

namespace velmora::app {
namespace {

using devices::DeviceList;

// The device modes of one device kind for each common effect, in CommonEffect order.
struct ModeColumn {
  int kind;
  std::array<uint8_t, 5> modes;  // breathing, static, flashing, colour cycle, off
};

// A mode's position in its column is the common effect. For example, keyboard mode 23 sits at
// index 2, which is Flashing.
constexpr std::array<ModeColumn, 4> kModeColumns = {{
    {.kind = 1, .modes = {5, 6, 23, 4, 28}},  // keyboard
    {.kind = 2, .modes = {2, 3, 4, 1, 9}},    // mouse
    {.kind = 3, .modes = {2, 3, 4, 1, 8}},    // mouse pad
    {.kind = 7, .modes = {2, 3, 4, 1, 8}},    // headset
}};

const ModeColumn* ColumnOf(int deviceKind) {
  const auto it = std::find_if(kModeColumns.begin(), kModeColumns.end(),
                               [deviceKind](const ModeColumn& c) { return c.kind == deviceKind; });
  return it != kModeColumns.end() ? &*it : nullptr;
}

constexpr uint32_t kLastPacedSpeed = 4;
constexpr uint8_t kBreathingLimit = 128;
constexpr uint8_t kWheelLimit = 192;
constexpr uint8_t kBreathingColourStep = 16;
constexpr uint8_t kFlashColourStep = 14;

SyncFrame AtLevel(devices::Rgb colour, uint8_t level) {
  return {.red = colour.red, .green = colour.green, .blue = colour.blue, .level = level};
}

devices::Rgb CommonColour(const CommonLightParams& p) {
  return {.red = p.red, .green = p.green, .blue = p.blue};
}

}  // namespace

// Red is the low byte and level the high byte. Red 0x10, green 0x20, blue 0x30 and level 0xFF pack
// to 0xFF302010.
uint32_t SyncFrame::Packed() const {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16 | uint32_t{level} << 24;
}

bool HasModeColumn(int deviceKind) { return ColumnOf(deviceKind) != nullptr; }

std::optional<CommonEffect> CommonEffectOf(int deviceKind, int mode) {
  const ModeColumn* column = ColumnOf(deviceKind);
  if (column == nullptr) return std::nullopt;
  const auto it = std::find(column->modes.begin(), column->modes.end(), mode);
  if (it == column->modes.end()) return std::nullopt;
  return static_cast<CommonEffect>(it - column->modes.begin());
}

std::optional<uint8_t> DeviceModeOf(int deviceKind, CommonEffect effect) {
  const ModeColumn* column = ColumnOf(deviceKind);
  if (column == nullptr) return std::nullopt;
  return column->modes[static_cast<size_t>(effect)];
}

uint32_t SyncStepThreshold(uint8_t speed) {
  // Speeds above 4 give a threshold of 0, so every Loop call yields a frame.
  return speed <= kLastPacedSpeed ? devices::kBlinkPeriods[speed] : 0;
}

void SyncLightEngine::SetCommon(CommonEffect effect, const CommonLightParams& params) {
  std::lock_guard lock(commonLock_);
  effect_ = effect;
  params_ = params;
}

CommonEffect SyncLightEngine::GetEffect() const {
  std::lock_guard lock(commonLock_);
  return effect_;
}

CommonLightParams SyncLightEngine::GetParams() const {
  std::lock_guard lock(commonLock_);
  return params_;
}

void SyncLightEngine::Restart(uint32_t nowMs) {
  lastTickMs_ = nowMs;
  steps_ = 0;
}

bool SyncLightEngine::Loop(uint32_t nowMs, SyncFrame& frame) {
  // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps.
  const uint32_t elapsed = nowMs - lastTickMs_;
  if (elapsed >= kStepMs) {
    // The steps a 1 ms loop would have counted; a part step carries over to the next loop.
    steps_ += elapsed / kStepMs;
    // Only whole steps move the tick mark. An elapsed time of 2.5 steps counts 2 and leaves the
    // half step for the next loop.
    lastTickMs_ += elapsed / kStepMs * kStepMs;
  }
  if (steps_ < SyncStepThreshold(GetParams().speed)) return false;
  steps_ = 0;
  frame = NextFrame(nowMs);
  return true;
}

uint32_t SyncLightEngine::IdleMs(uint32_t nowMs) const {
  const uint32_t threshold = SyncStepThreshold(GetParams().speed);
  // A frame is already due, so the wait is held at its 1 ms minimum.
  if (steps_ >= threshold) return 1;
  const uint32_t dueMs = lastTickMs_ + (threshold - steps_) * kStepMs;
  // The signed cast turns an overdue time into a negative number, which is then raised to 1.
  const auto left = static_cast<int32_t>(dueMs - nowMs);
  return left > 1 ? static_cast<uint32_t>(left) : 1;
}

SyncFrame SyncLightEngine::NextFrame(uint32_t nowMs) {
  CommonEffect effect;
  CommonLightParams p;
  {
    // Both values are copied under the lock, so one frame never mixes an old effect with new
    // parameters.
    std::lock_guard lock(commonLock_);
    effect = effect_;
    p = params_;
  }
  switch (effect) {
    case CommonEffect::Breathing:
      return Breathing(p);
    case CommonEffect::Static:
      return AtLevel(CommonColour(p), devices::BrightnessForLevel(p.brightness));
    case CommonEffect::Flashing:
      return Flashing(p, nowMs);
    case CommonEffect::ColourCycle:
      return ColourCycle(p);
    case CommonEffect::Off:
      break;
  }
  // Off produces an all-zero frame.
  return SyncFrame{};
}

SyncFrame SyncLightEngine::Breathing(const CommonLightParams& p) {
  breathingPosition_ = devices::StepPhase(p.direction != 0, kBreathingLimit, breathingPosition_, 1);
  devices::Rgb colour = CommonColour(p);
  if (p.multiColour != 0) {
    // The colour moves on only while the breathing position is at 1 or below, so it changes once
    // per pass through that end of the cycle.
    if (breathingPosition_ <= 1) {
      breathingColour_ =
          devices::StepPhase(true, kWheelLimit, breathingColour_, kBreathingColourStep);
    }
    colour = devices::ColourWheelAt(breathingColour_);
  }
  // The breathing curve scales the brightness, and the shift by 8 divides by 256. Brightness 200
  // at a curve value of 128 gives 25600, then 100.
  const uint32_t level = uint32_t{devices::BrightnessForLevel(p.brightness)} *
                         devices::BreathingAt(breathingPosition_);
  return AtLevel(colour, static_cast<uint8_t>(level >> 8));
}

SyncFrame SyncLightEngine::Flashing(const CommonLightParams& p, uint32_t nowMs) {
  // With a threshold of 0, the light toggles on every frame.
  if (nowMs - lastToggleMs_ >= SyncStepThreshold(p.speed) * devices::kBlinkPeriodUnitMs) {
    flashOn_ = !flashOn_;
    lastToggleMs_ = nowMs;
    // The colour steps on each toggle, including the one that turns the light off, so every lit
    // half shows a new colour.
    flashColour_ = devices::StepPhase(true, kWheelLimit, flashColour_, kFlashColourStep);
  }
  // The dark half of a flash is sent as an all-zero frame.
  if (!flashOn_) return SyncFrame{};
  const devices::Rgb colour =
      p.multiColour != 0 ? devices::ColourWheelAt(flashColour_) : CommonColour(p);
  return AtLevel(colour, devices::BrightnessForLevel(p.brightness));
}

SyncFrame SyncLightEngine::ColourCycle(const CommonLightParams& p) {
  cyclingColour_ = devices::StepPhase(true, kWheelLimit, cyclingColour_, 1);
  return AtLevel(devices::ColourWheelAt(cyclingColour_), devices::BrightnessForLevel(p.brightness));
}

void SendSyncFrame(const devices::MainWindowDevices& devices, const SyncFrame& frame) {
  const uint32_t packed = frame.Packed();
  for (DeviceList list :
       {DeviceList::Mice, DeviceList::MousePads, DeviceList::Headsets, DeviceList::Keyboards}) {
    for (devices::COrvaneUSBDevice* device : devices.Devices(list)) {
      // A device unplugged in the meantime is no longer painted: its frames go nowhere.
      if (device == nullptr || !device->IsSynchronised() || !device->Channel().IsOpen()) continue;
      // All LEDs of the device get the same packed colour and level.
      device->SetAllLedColors(packed);
    }
  }
}

}  // namespace velmora::app
