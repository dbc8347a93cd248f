// What the main window's dispatch hands to the mouse page's handlers (mice only).
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class CControlUI;
}

namespace velmora::app {

class MouseSettingsRoutes {
 public:
  virtual ~MouseSettingsRoutes() = default;

  // "DPI_enable_check_" N and "DPI_select_check_" N.
  virtual void StageEnabledChanged(devices::COrvaneUSBDevice& device, int stage, bool selected) = 0;
  virtual void StageSelectChanged(devices::COrvaneUSBDevice& device, int stage, bool selected) = 0;
  // "polling_rate_option_" N on a mouse.
  virtual void PollingRateChanged(devices::COrvaneUSBDevice& device, int rate, bool selected) = 0;
  // "mouse_device_seting_option_" N.
  virtual void SettingsOptionChanged(devices::COrvaneUSBDevice& device, int option,
                                     bool selected) = 0;
  // "DPI_slider_" N released, and while it is dragged.
  virtual void StageValueChanged(devices::COrvaneUSBDevice& device, int stage, int value) = 0;
  virtual void StageValueDragged(devices::COrvaneUSBDevice& device, int stage, int value) = 0;
  // "DPI_edit_" N lost focus; the handler reads it.
  virtual void StageValueEdited(devices::COrvaneUSBDevice& device, int stage,
                                toolkit::CControlUI& edit) = 0;
};

}  // namespace velmora::app
