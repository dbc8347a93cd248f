// The UI side's binding of a device picture's key and light buttons for device logic.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/device_links.h"
#include "devices/device_page.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// Name prefixes of a picture's key buttons and light buttons.
inline constexpr const char* kKeyButtonPrefix = "key_";
inline constexpr const char* kLightButtonPrefix = "light_";

// The "DeviceKeyButton" children of a device picture, by the number in their names: "key_<n>"
// for n below the key count, "light_<n>" (or the device's own light prefix) for n below the
// LED count. Other children, other classes and names without a plain number are not buttons.
// Light buttons start white.
class KeyButtonBinding : public devices::KeyButtonBoard {
 public:
  KeyButtonBinding(const devices::PageControl& picture, int keyCount, int ledCount,
                   const std::string& lightPrefix = kLightButtonPrefix);

  devices::PageControl* KeyButton(int index) const override;
  devices::PageControl* LightButton(int index) const override;

 private:
  std::vector<devices::PageControl*> keys_;
  std::vector<devices::PageControl*> lights_;
};

// Binds the buttons of the picture the device's page binding named (BindPageControls first)
// and hands them to the device; a device whose page has no picture gets no buttons.
void BindDeviceButtons(devices::COrvaneUSBDevice& device);

}  // namespace velmora::app
