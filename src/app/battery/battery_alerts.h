// When a wireless device's battery warrants a desktop notification.
#pragma once

#include <cstdint>

namespace velmora::app {

// The notifications a battery level can call for.
enum class BatteryAlert { None, Low, Critical };

inline constexpr int kBatteryLowPercent = 20;
inline constexpr int kBatteryCriticalPercent = 5;

// Follows one device's battery readings and says when to tell the user: once when the level
// falls below 20 % and once below 5 %. A threshold that has alerted stays quiet until the
// device has been on its charger and its level has risen above that threshold again, so a
// level wobbling around a threshold, or a device taken off the charger early, alerts only once.
// A level that falls below 5 % at once gives only the critical alert. Nothing alerts while the
// device charges; a reading outside 0-100 (no reading yet) changes nothing.
class BatteryAlerts {
 public:
  BatteryAlert Update(int percent, bool charging);

 private:
  struct Threshold {
    int percent;
    bool armed = true;
    bool chargedSince = false;  // the charger was seen since this threshold alerted
  };
  Threshold low_{kBatteryLowPercent};
  Threshold critical_{kBatteryCriticalPercent};
};

}  // namespace velmora::app
