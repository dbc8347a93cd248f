/*
 * Maps a function-switch state and device type to the tab pages to show. For example, state 4 on a
 * device that is neither keyboard nor mouse becomes 7 and gives {0, 2}. States not listed give {0,
 * 0}.
 */
#include "devices/function_switch.h"

#include "devices/device_interface_entry.h"

namespace velmora::devices {

FunctionSwitchPages FunctionSwitchPagesFor(int state, int deviceType) {
  const DeviceKind kind = DeviceKindOf(deviceType);
  const bool keyboardOrMouse = kind == DeviceKind::Keyboard || kind == DeviceKind::Mouse;
  if (state == 4 && !keyboardOrMouse) state = 7;
  switch (state) {
    case 3:
    case 8:
      return {1, -1};
    case 5:
      return {2, -1};
    case 4:
      return {3, -1};
    case 2:
    case 6:
      return {0, 1};
    case 7:
      return {0, 2};
    default:
      return {0, 0};
  }
}

}  // namespace velmora::devices
