// MouseSettings: the mouse page's DPI stages, report rate and picture view. Each control runs
// the mouse's own editing operation (the same one the device API's mouse verbs use): the page
// shows the change, the profile keeps and saves it, and the parameter record takes it to the
// mouse when it is reachable.
#pragma once

#include "app/dispatch/mouse_settings_routes.h"

namespace velmora::app {

class MouseSettings : public MouseSettingsRoutes {
 public:
  // A device that is no mouse, or a stage, rate or option out of range, changes nothing.
  void StageEnabledChanged(devices::COrvaneUSBDevice& device, int stage, bool selected) override;
  void StageSelectChanged(devices::COrvaneUSBDevice& device, int stage, bool selected) override;
  void PollingRateChanged(devices::COrvaneUSBDevice& device, int rate, bool selected) override;
  void SettingsOptionChanged(devices::COrvaneUSBDevice& device, int option, bool selected) override;
  void StageValueChanged(devices::COrvaneUSBDevice& device, int stage, int value) override;
  void StageValueDragged(devices::COrvaneUSBDevice& device, int stage, int value) override;
  void StageValueEdited(devices::COrvaneUSBDevice& device, int stage,
                        toolkit::CControlUI& edit) override;
};

}  // namespace velmora::app
