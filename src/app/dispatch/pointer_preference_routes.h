// What the main window's dispatch hands to the mouse page's pointer and wheel preferences
// (mice only): the desktop's preferences, kept with the mouse's profile.
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

class PointerPreferenceRoutes {
 public:
  virtual ~PointerPreferenceRoutes() = default;

  virtual void PointerPrecisionChanged(devices::COrvaneUSBDevice& device, bool selected) = 0;
  virtual void ScrollsPageChanged(devices::COrvaneUSBDevice& device, bool selected) = 0;
  virtual void PointerSpeedChanged(devices::COrvaneUSBDevice& device, int value) = 0;
  virtual void ScrollLinesChanged(devices::COrvaneUSBDevice& device, int value) = 0;
  virtual void DoubleClickTimeChanged(devices::COrvaneUSBDevice& device, int value) = 0;
  // The mouse's pointer page ("cursor_Op_tab") was shown: it shows the desktop's values.
  virtual void PointerPageShown(devices::COrvaneUSBDevice& device) = 0;
};

}  // namespace velmora::app
