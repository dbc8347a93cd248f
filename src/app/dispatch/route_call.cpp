/*
 * Implements the tests and readers the dispatch rows rely on. Names compare exactly or without
 * regard to ASCII case, and a row's device need is checked against the current device's kind. The
 * readers take an option's state, a slider's value, a combo's chosen item or a palette's colour
 * from the sender or from the notification's wParam.
 */
#include "app/dispatch/route_call.h"

#include "devices/usb_device.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/control.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {

bool NameMatches(std::string_view rowName, NameMatch match, std::string_view name) {
  return match == NameMatch::Exact ? rowName == name : toolkit::EqualsNoCase(rowName, name);
}

bool DeviceMeets(DeviceNeed need, const devices::COrvaneUSBDevice* device) {
  // None passes even with no current device; every other need, AnyDevice included, fails on null.
  if (need == DeviceNeed::None) return true;
  if (device == nullptr) return false;
  using devices::DeviceKind;
  const DeviceKind kind = device->GetDeviceKind();
  switch (need) {
    case DeviceNeed::None:
    case DeviceNeed::AnyDevice:
      return true;
    case DeviceNeed::Keyboard:
      return kind == DeviceKind::Keyboard;
    case DeviceNeed::Mouse:
      return kind == DeviceKind::Mouse;
    case DeviceNeed::Headset:
      return kind == DeviceKind::Headset;
    case DeviceNeed::KeyboardOrMouse:
      return kind == DeviceKind::Keyboard || kind == DeviceKind::Mouse;
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

bool IsSelected(const RouteCall& call) {
  // A sender without the "Option" interface counts as unselected rather than failing.
  const auto* option = static_cast<toolkit::COptionUI*>(call.sender.GetInterface("Option"));
  return option != nullptr && option->IsSelected();
}

int SliderValue(const RouteCall& call) {
  const auto* slider = static_cast<toolkit::CProgressUI*>(call.sender.GetInterface("Progress"));
  return slider != nullptr ? slider->GetValue() : 0;
}

// The chosen item and the palette colour both travel in the notification's wParam, narrowed here
// to the wanted type.
int ChosenItem(const RouteCall& call) { return static_cast<int>(call.msg.wParam); }

uint32_t PaletteColour(const RouteCall& call) { return static_cast<uint32_t>(call.msg.wParam); }

}  // namespace velmora::app
