// Game-event lighting: another program (a game helper, a script over the session bus) tells
// the window that a game event happened, and the current device shows a light mode for five
// seconds before it returns to the mode it had.
#pragma once

#include <cstdint>
#include <functional>

#include "profiles/light_records.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// The device side of the window's lighting work (game events, the selector): reading a
// device's lighting record and applying one through its lighting operations, its lighting
// panel and its place in synchronised lighting.
class DeviceLightingAccess {
 public:
  virtual ~DeviceLightingAccess() = default;
  [[nodiscard]] virtual profiles::LightInfoRecord ReadLightRecord(
      devices::COrvaneUSBDevice& device) = 0;
  // Stores the record, sends it to the device, refreshes the light output and pushes the full
  // lighting state (with the screen size, for effects that follow the screen).
  virtual void ApplyLightRecord(devices::COrvaneUSBDevice& device,
                                const profiles::LightInfoRecord& record, int screenWidth,
                                int screenHeight) = 0;
  virtual void ShowModeInPanel(devices::COrvaneUSBDevice& device, int mode) = 0;
  // Takes the device out of synchronised lighting.
  virtual void LeaveSynchronisation(devices::COrvaneUSBDevice& device) = 0;
  // Tells the device's lighting panel whether several devices are present.
  virtual void SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) = 0;
};

// The event kinds of a game message (its wParam).
inline constexpr int64_t kGameEventStart = 0;
inline constexpr int64_t kGameEventLast = 2;
// How long a game event's light mode stays.
inline constexpr uint32_t kGameLightingMs = 5000;

class GameLighting {
 public:
  struct Hooks {
    std::function<devices::COrvaneUSBDevice*()> currentDevice;
    std::function<void(uint32_t ms)> restartTimer;  // (re)starts the end timer
    std::function<void(int& width, int& height)> screenSize;
  };
  GameLighting(DeviceLightingAccess* access, Hooks hooks)
      : access_(access), hooks_(std::move(hooks)) {}

  // A game message; false (nothing changed) for a kind or mode outside the accepted range.
  bool OnGameMessage(int64_t kind, int64_t mode);
  // The end timer fired: the current device returns to its saved mode.
  void OnTimer();

 private:
  void Apply(devices::COrvaneUSBDevice& device, const profiles::LightInfoRecord& record);

  DeviceLightingAccess* access_;
  Hooks hooks_;
};

}  // namespace velmora::app
