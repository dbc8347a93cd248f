// What the main window's dispatch hands to synchronised lighting.
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

class SyncLightingRoutes {
 public:
  virtual ~SyncLightingRoutes() = default;
  // "deng_same_mode": every synchronised device follows device's lighting.
  virtual void ApplySameMode(devices::COrvaneUSBDevice& device) = 0;
};

}  // namespace velmora::app
