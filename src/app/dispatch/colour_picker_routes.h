// What the main window's dispatch hands to the colour picker.
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

class ColourPickerRoutes {
 public:
  virtual ~ColourPickerRoutes() = default;
  // "DPI_color_option_" N: pick the colour of the mouse's DPI stage N.
  virtual void PickDpiStageColour(devices::COrvaneUSBDevice& device, int stage) = 0;
};

}  // namespace velmora::app
