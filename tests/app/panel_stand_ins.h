// Stand-ins for the feature panels' control types, which come with the main window: plain
// containers with the class names the device code looks for, and the real key buttons and
// pictures.
#pragma once

#include <set>
#include <string>

#include "panels/controls/device_key_button_ui.h"
#include "panels/controls/select_panel_ui.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/dialog_builder.h"

namespace velmora::app::testing {

class StandInContainer : public toolkit::CVerticalLayoutUI {
 public:
  explicit StandInContainer(std::string className) : className_(std::move(className)) {}
  std::string GetClass() const override { return className_; }

 private:
  std::string className_;
};

class PanelStandIns : public toolkit::IDialogBuilderCallback {
 public:
  toolkit::CControlUI* CreateControl(const std::string& type) override {
    static const std::set<std::string> kContainers = {
        "MpDevicePower",         "DeviceProfileUI",   "LightSetControlUI",
        "KeySetControlUI",       "MacroSetControlUI", "ShootKeySetControlUI",
        "Voice7720SetControlUI", "MagicSetControlUI", "VirtualSetControlUI"};
    if (type == panels::kDeviceKeyButtonClass) return new panels::CDeviceKeyButtonUI();
    if (type == panels::kSelectPanelClass) return new panels::CSelectPanelUI();
    if (kContainers.count(type) != 0) return new StandInContainer(type);
    return nullptr;
  }
};

}  // namespace velmora::app::testing
