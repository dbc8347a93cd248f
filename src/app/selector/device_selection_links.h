// The parts of the main window the device selection reaches through interfaces: the device
// lists with their lighting panels, and the steps taken when the selected device goes away.
#pragma once

#include <vector>

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// The devices of the main window's keyboard, mouse, mouse-pad and headset lists.
class SelectorDevices {
 public:
  virtual ~SelectorDevices() = default;
  virtual std::vector<devices::COrvaneUSBDevice*> Devices() const = 0;
  // Tells the device's lighting panel whether several devices are present (it offers the
  // "deng_same_mode" button only then).
  virtual void SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) = 0;
  // Takes the device out of synchronised lighting.
  virtual void LeaveSynchronisation(devices::COrvaneUSBDevice& device) = 0;
};

// What the main window does when the selected entry is hidden because its device went away
// (the edit lock it releases then is the selection's own).
class DeviceHidingSteps {
 public:
  virtual ~DeviceHidingSteps() = default;
  // Closes the open child windows (settings, about, colour picker, audio style).
  virtual void CloseChildWindows() = 0;
  // Removes the input hook (main window message 1054 with wParam 0).
  virtual void RemoveInputHook() = 0;
  // Stops a macro recording in progress and saves the macro.
  virtual void StopMacroRecording() = 0;
};

}  // namespace velmora::app
