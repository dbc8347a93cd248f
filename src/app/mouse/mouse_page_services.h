// What the mouse's page handlers and battery notifications need of a mouse device.
#pragma once

#include <functional>

#include "app/battery/battery_notifier.h"
#include "app/pointer/pointer_preferences.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// A mouse's system words: read from the device, written with SetSystemWords and saved with its
// profile; nothing for any other device.
SystemWordsStore MouseSystemWordsStore();

// Feeds each power status a device on a battery (the mouse, the headset) has read into
// notifier (the cable or the charger counts as charging); devices without a battery and
// statuses not yet read are left out.
std::function<void(devices::COrvaneUSBDevice&)> DeviceBatteryWatch(BatteryNotifier& notifier);

}  // namespace velmora::app
