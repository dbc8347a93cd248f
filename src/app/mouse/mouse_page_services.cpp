#include "app/mouse/mouse_page_services.h"

#include "devices/mouse/mouse_device.h"

namespace velmora::app {
namespace {

constexpr int kOnBattery = 2;  // the power status's charge state: neither cable nor charger

}  // namespace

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
                mouse->SetSystemWords(words[0], words[1], words[2]);
                mouse->SaveProfile();
              }};
}

std::function<void(devices::COrvaneUSBDevice&)> MouseBatteryWatch(BatteryNotifier& notifier) {
  return [&notifier](devices::COrvaneUSBDevice& device) {
    auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
    if (mouse == nullptr) return;
    const devices::MouseBattery battery = mouse->GetBattery();
    if (!battery.known) return;
    notifier.OnReading(mouse->GetDeviceFolderName(), battery.percent,
                       battery.chargeState != kOnBattery);
  };
}

}  // namespace velmora::app
