/*
 * Adapts mouse devices to the generic page services. It provides a pair of callbacks that read and
 * write a mouse's system words, and a callback that hands a device's battery reading to a
 * notifier. Each callback accepts any COrvaneUSBDevice and does nothing for one that is not a
 * COrvaneMouseDevice.
 */
#include "app/mouse/mouse_page_services.h"

#include "devices/mouse/mouse_device.h"

namespace velmora::app {
SystemWordsStore MouseSystemWordsStore() {
  return {.read = [](devices::COrvaneUSBDevice& device) -> std::optional<profiles::StageWords> {
            auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
            if (mouse == nullptr) return std::nullopt;
            return mouse->GetSystemWords();
          },
          .write =
              [](devices::COrvaneUSBDevice& device, const profiles::StageWords& words) {
                auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
                if (mouse == nullptr) return;
                // SaveProfile comes after the set so that the saved profile holds the new words.
                mouse->SetSystemWords(words[0], words[1], words[2]);
                mouse->SaveProfile();
              }};
}

std::function<void(devices::COrvaneUSBDevice&)> DeviceBatteryWatch(BatteryNotifier& notifier) {
  // The lambda holds notifier by reference, so the notifier must outlive every copy of the
  // returned function.
  return [&notifier](devices::COrvaneUSBDevice& device) {
    const devices::COrvaneUSBDevice::BatteryReport battery = device.GetBatteryReport();
    if (battery.level < 0) return;
    notifier.OnReading(device.GetDeviceFolderName(), battery.level, battery.externalPower);
  };
}

}  // namespace velmora::app
