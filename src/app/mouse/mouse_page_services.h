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

// Feeds each power status a mouse has read into notifier (the charger counts as charging);
// other devices and statuses not yet read are left out.
std::function<void(devices::COrvaneUSBDevice&)> MouseBatteryWatch(BatteryNotifier& notifier);

}  // namespace velmora::app
