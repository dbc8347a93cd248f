// SyncLighting: "deng_same_mode" and the light-synchronisation thread. Every connected device
// takes over the current device's effect in its own mode numbering and is synchronised; the
// thread then computes one frame at a time and paints it on every synchronised device.
#pragma once

#include <cstdint>

#include "app/dispatch/sync_lighting_routes.h"
#include "app/lighting/sync_light_engine.h"
#include "platform/event.h"

namespace velmora::devices {
class MainWindowDevices;
}

namespace velmora::app {

class SyncLighting : public SyncLightingRoutes {
 public:
  // The main window's worker slot of the thread.
  static constexpr size_t kWorkerSlot = 8;
  // While no device is synchronised the thread looks again at least this often.
  static constexpr uint32_t kIdleCheckMs = 1000;

  // The main window's device lists; set before the thread starts and before any click.
  void SetDevices(const devices::MainWindowDevices* devices) { devices_ = devices; }

  // "deng_same_mode" on device (the current device). Nothing without device lists or when
  // the device's mode has no common effect.
  void ApplySameMode(devices::COrvaneUSBDevice& device) override;

  // The thread's body: runs until exit is signalled. While a connected device is synchronised
  // it waits at most until the next frame is due; otherwise it waits for a "deng_same_mode"
  // (or kIdleCheckMs) without spinning. exit ends every wait at once.
  void Run(platform::Event& exit);

  SyncLightEngine& Engine() { return engine_; }

 private:
  // A connected device with its synchronisation flag set: mice, keyboards, pads, headsets.
  bool AnySynchronised() const;

  const devices::MainWindowDevices* devices_ = nullptr;
  SyncLightEngine engine_;
  // Set by ApplySameMode: an idle thread starts at once, a running one takes the new speed.
  platform::Event wake_{platform::Event::ResetMode::Auto};
};

}  // namespace velmora::app
