/*
 * Turns each battery reading into at most one alert, re-arming a threshold only once charging was
 * seen and the level later rose above it.
 */
#include "app/battery/battery_alerts.h"

#include <initializer_list>

namespace velmora::app {

BatteryAlert BatteryAlerts::Update(int percent, bool charging) {
  if (percent < 0 || percent > 100) return BatteryAlert::None;
  for (Threshold* threshold : {&low_, &critical_}) {
    if (threshold->armed) continue;
    if (charging) threshold->chargedSince = true;
    // Low alerted at 18 %; a charging reading of 25 % marks chargedSince and, being above 20,
    // re-arms it on the same reading.
    if (threshold->chargedSince && percent > threshold->percent) {
      threshold->armed = true;
      threshold->chargedSince = false;
    }
  }
  if (charging) return BatteryAlert::None;
  if (percent < critical_.percent && critical_.armed) {
    critical_.armed = false;
    low_.armed = false;  // the critical alert says more than the low one would
    return BatteryAlert::Critical;
  }
  if (percent < low_.percent && low_.armed) {
    low_.armed = false;
    return BatteryAlert::Low;
  }
  return BatteryAlert::None;
}

}  // namespace velmora::app
