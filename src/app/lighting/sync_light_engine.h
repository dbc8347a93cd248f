// The synchronised-lighting engine: the common effect every synchronised device follows, the
// translation between device modes and common effects, the engine's step pacing and frame
// functions, and the hand-out of one frame to every LED of every synchronised device.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "devices/light_state.h"

namespace velmora::devices {
class MainWindowDevices;
}

namespace velmora::app {

enum class CommonEffect : uint8_t {
  Breathing = 0,
  Static = 1,
  Flashing = 2,
  ColourCycle = 3,
  Off = 4
};

// The common parameters: the current device's light settings (brightness level, on the
// 25-level scale of the brightness table whatever the device's own scale, speed, direction,
// multi-colour flag and colour; its mode and the rest are not used).
using CommonLightParams = devices::LightSettings;

// One engine frame: every LED of every synchronised device takes this colour and level.
struct SyncFrame {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t level = 0;
  // red | green << 8 | blue << 16 | level << 24, as a device's LED entry holds it.
  uint32_t Packed() const;
  bool operator==(const SyncFrame&) const = default;
};

// Device kinds as the selector knows them (1 keyboard, 2 mouse, 3 mouse pad, 7 headset) that
// have a column of device modes; other kinds take part without a mode numbering of their own.
[[nodiscard]] bool HasModeColumn(int deviceKind);
// The common effect of a device mode; nullopt when the kind has no column or the mode no
// counterpart.
[[nodiscard]] std::optional<CommonEffect> CommonEffectOf(int deviceKind, int mode);
// The device mode of a common effect for a kind; nullopt for a kind without a column.
[[nodiscard]] std::optional<uint8_t> DeviceModeOf(int deviceKind, CommonEffect effect);
// Engine steps between frames at a speed: 28, 23, 18, 13 and 7 for speeds 0-4, 0 above.
[[nodiscard]] uint32_t SyncStepThreshold(uint8_t speed);

// The engine. The UI thread sets the common effect; the engine's thread runs the loops. The
// effect state (breathing position, colour indices, flash state) persists across changes of
// the common effect.
class SyncLightEngine {
 public:
  // A step is counted each time more than this many milliseconds passed since the last one.
  static constexpr uint32_t kStepMs = 2;

  // UI thread.
  void SetCommon(CommonEffect effect, const CommonLightParams& params);
  CommonEffect GetEffect() const;
  CommonLightParams GetParams() const;

  // Engine thread. Restart: the step count starts afresh from nowMs.
  void Restart(uint32_t nowMs);
  // One loop at nowMs: counts the steps since the last counted one (one per kStepMs, so a
  // thread that waited through loops that would have counted catches up); once the count
  // reaches the threshold of the current speed it is cleared and the frame function of the
  // current effect runs into frame. True when a frame was made.
  [[nodiscard]] bool Loop(uint32_t nowMs, SyncFrame& frame);
  // Milliseconds from nowMs until the first loop that can make a frame (at least 1).
  [[nodiscard]] uint32_t IdleMs(uint32_t nowMs) const;
  // The frame function of the current effect, advancing its state.
  [[nodiscard]] SyncFrame NextFrame(uint32_t nowMs);

  // The breathing position (0-127), for inspection.
  uint8_t BreathingPosition() const { return breathingPosition_; }

 private:
  SyncFrame Breathing(const CommonLightParams& p);
  SyncFrame Flashing(const CommonLightParams& p, uint32_t nowMs);
  SyncFrame ColourCycle(const CommonLightParams& p);

  mutable std::mutex commonLock_;
  CommonEffect effect_ = CommonEffect::Breathing;  // guarded by commonLock_
  CommonLightParams params_;                       // guarded by commonLock_

  // Engine thread only.
  uint8_t breathingPosition_ = 0;
  uint8_t breathingColour_ = 0;
  uint8_t cyclingColour_ = 0;
  bool flashOn_ = false;
  uint8_t flashColour_ = 0;
  uint32_t lastToggleMs_ = 0;
  uint32_t steps_ = 0;
  uint32_t lastTickMs_ = 0;
};

// Sets every LED of every synchronised device that is connected to frame: the mice, then the
// mouse pads, the headsets and the keyboards.
void SendSyncFrame(const devices::MainWindowDevices& devices, const SyncFrame& frame);

}  // namespace velmora::app
