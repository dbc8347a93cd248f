#include "app/lighting/device_lighting.h"

#include <tuple>

#include "devices/usb_device.h"
#include "panels/lighting/light_control_ui.h"

namespace velmora::app {

panels::CLightControlUI* LightingPanelOf(devices::COrvaneUSBDevice& device) {
  return dynamic_cast<panels::CLightControlUI*>(device.GetLightingPanel());
}

profiles::LightInfoRecord DeviceLighting::ReadLightRecord(devices::COrvaneUSBDevice& device) {
  return device.ReadLightRecord();
}

void DeviceLighting::ApplyLightRecord(devices::COrvaneUSBDevice& device,
                                      const profiles::LightInfoRecord& record, int, int) {
  device.StoreLightRecord(record);
  // A device that does not take the record still shows the mode on the host's frames; the
  // end of the game event writes the record again.
  std::ignore = device.SendLightSettings();
  device.RefreshLightOutput();
}

void DeviceLighting::ShowModeInPanel(devices::COrvaneUSBDevice& device, int mode) {
  if (panels::CLightControlUI* panel = LightingPanelOf(device)) panel->SetMode(mode);
}

void DeviceLighting::LeaveSynchronisation(devices::COrvaneUSBDevice& device) {
  device.SetSynchronised(false);
}

void DeviceLighting::SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) {
  if (panels::CLightControlUI* panel = LightingPanelOf(device)) panel->SetMultiDevice(several);
}

}  // namespace velmora::app
