// DeviceLighting: the device side of the window's lighting work (game events, the selector's
// several-devices notice) over the devices' lighting operations and their lighting panels.
#pragma once

#include "app/lighting/game_lighting.h"

namespace velmora::panels {
class CLightControlUI;
}

namespace velmora::app {

// The lighting panel a device fills; null when its page has none.
panels::CLightControlUI* LightingPanelOf(devices::COrvaneUSBDevice& device);

class DeviceLighting : public DeviceLightingAccess {
 public:
  [[nodiscard]] profiles::LightInfoRecord ReadLightRecord(
      devices::COrvaneUSBDevice& device) override;
  // Stores the record, writes it to the device and refreshes the running light. No effect of
  // the devices follows the screen, so its size is not needed.
  void ApplyLightRecord(devices::COrvaneUSBDevice& device, const profiles::LightInfoRecord& record,
                        int screenWidth, int screenHeight) override;
  void ShowModeInPanel(devices::COrvaneUSBDevice& device, int mode) override;
  void LeaveSynchronisation(devices::COrvaneUSBDevice& device) override;
  void SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) override;
};

}  // namespace velmora::app
