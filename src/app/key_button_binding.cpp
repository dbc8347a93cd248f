/*
 * Collects a device picture's key and light buttons into two index-addressed tables and hands them
 * to the device. The constructor sizes each table from the device's counts, with negative counts
 * giving empty tables. It then places every child of the button class at the number its name
 * parses to, and any lookup outside a table gives null.
 */
#include "app/key_button_binding.h"

#include <algorithm>
#include <tuple>

#include "devices/usb_device.h"

namespace velmora::app {
namespace {

devices::PageControl* At(const std::vector<devices::PageControl*>& buttons, int index) {
  return index >= 0 && static_cast<size_t>(index) < buttons.size() ? buttons[index] : nullptr;
}

// True when the button took place index of buttons.
bool Place(std::vector<devices::PageControl*>& buttons, int index, devices::PageControl* button) {
  if (index < 0 || static_cast<size_t>(index) >= buttons.size()) return false;
  buttons[index] = button;
  return true;
}

}  // namespace

KeyButtonBinding::KeyButtonBinding(const devices::PageControl& picture, int keyCount, int ledCount,
                                   const std::string& lightPrefix)
    : keys_(static_cast<size_t>(std::max(keyCount, 0)), nullptr),
      lights_(static_cast<size_t>(std::max(ledCount, 0)), nullptr) {
  for (devices::PageControl* button : picture.GetChildren()) {
    // Null children and children of any other class are skipped.
    if (button == nullptr || button->GetClass() != "DeviceKeyButton") continue;
    const std::string name = button->GetName();
    std::ignore =
        Place(keys_, devices::ParseIndexedName(name, kKeyButtonPrefix), button);  // no key
    // Both placements are tried, so one button can hold both a key index and a light index.
    if (Place(lights_, devices::ParseIndexedName(name, lightPrefix), button)) {
      button->SetBkColor(devices::MakeArgb(255, 255, 255, 255));
    }
  }
}

devices::PageControl* KeyButtonBinding::KeyButton(int index) const { return At(keys_, index); }

devices::PageControl* KeyButtonBinding::LightButton(int index) const { return At(lights_, index); }

void BindDeviceButtons(devices::COrvaneUSBDevice& device) {
  devices::PageControl* picture = device.KeyPicture();
  if (picture == nullptr) {
    // A device without a picture has any earlier binding replaced by none.
    device.SetKeyButtons(nullptr);
    return;
  }
  device.SetKeyButtons(std::make_unique<KeyButtonBinding>(
      *picture, device.GetKeyCount(), device.GetLedCount(), device.LightButtonPrefix()));
}

}  // namespace velmora::app
