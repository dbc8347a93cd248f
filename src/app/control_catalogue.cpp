#include "app/control_catalogue.h"

#include <string_view>

#include "app/selector/device_option_ui.h"
#include "app/selector/mp_device_power_ui.h"
#include "panels/controls/custom_control_types.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {
namespace {

// The application's own classes registered by class name besides the custom controls.
struct ControlClass {
  std::string_view className;
  toolkit::CControlUI* (*create)();
};
constexpr ControlClass kApplicationClasses[] = {
    {.className = kDeviceOptionFactoryName, .create = &CreateDeviceOptionControl},
    {.className = kPowerIndicatorFactoryName, .create = &CreateMpDevicePowerControl},
};

// Layout type names that stand for a feature panel: its sub-tree is built from its own
// layout file. A later panel adds its row here.
struct PanelLayout {
  std::string_view typeName;
  std::string_view layout;
};
constexpr PanelLayout kPanelLayouts[] = {
    {"DeviceProfileUI", "XML\\CustomControlXML\\DeviceProfile.xml"},
    {"LightSetControlUI", "XML\\CustomControlXML\\LightControl.xml"},
    {"Voice7720SetControlUI", "XML\\CustomControlXML\\Voice7720Control.xml"},
    {"MagicSetControlUI", "XML\\CustomControlXML\\MagicControl.xml"},
    {"KeySetControlUI", "XML\\CustomControlXML\\KeySetControl.xml"},
    {"MacroSetControlUI", "XML\\CustomControlXML\\MacroControl.xml"},
    {"ShootKeySetControlUI", "XML\\CustomControlXML\\ShootControl.xml"},
    {"VirtualSetControlUI", "XML\\CustomControlXML\\VirtualSet.xml"},
};

}  // namespace

void RegisterControlClasses() {
  panels::RegisterCustomControlClasses();
  for (const ControlClass& control : kApplicationClasses)
    toolkit::CControlFactory::GetInstance().RegistControl(std::string(control.className),
                                                          control.create);
}

void UnregisterControlClasses() {
  toolkit::CControlFactory& factory = toolkit::CControlFactory::GetInstance();
  for (const panels::CustomControlType& type : panels::CustomControlTypes())
    factory.UnregistControl(std::string(type.className));
  for (const ControlClass& control : kApplicationClasses)
    factory.UnregistControl(std::string(control.className));
}

toolkit::CControlUI* CreateMainWindowControl(const std::string& typeName,
                                             toolkit::IDialogBuilderCallback* callback,
                                             toolkit::CPaintManagerUI* manager) {
  if (toolkit::CControlUI* control = panels::CreateCustomControl(typeName)) return control;
  for (const PanelLayout& panel : kPanelLayouts) {
    if (!toolkit::EqualsNoCase(typeName, panel.typeName)) continue;
    toolkit::CDialogBuilder builder;
    builder.KeepInsideSkin();
    if (toolkit::CControlUI* built =
            builder.Create(std::string(panel.layout), std::string(), callback, manager))
      return built;
    // A panel whose layout is not shipped yet still takes its place, empty, so that the tab
    // pages after it keep their numbers.
    return new toolkit::CVerticalLayoutUI();
  }
  return nullptr;
}

}  // namespace velmora::app
