/*
 * Keeps one BatteryAlerts per device key and turns an alert into a desktop notice through the
 * sender; the critical notice is urgent and has its own texts and icon.
 */
#include "app/battery/battery_notifier.h"

#include "app/formatted_text.h"
#include "app/language_keys.h"

namespace velmora::app {

platform::DesktopNotice BatteryNotifier::NoticeOf(BatteryAlert alert, int percent,
                                                  const TextOf& textOf) {
  const bool critical = alert == BatteryAlert::Critical;
  return {.summary = textOf(critical ? kBatteryCriticalTitle : kBatteryLowTitle),
          .body = FormatOneInteger(textOf(critical ? kBatteryCriticalBody : kBatteryLowBody),
                                   percent, " %"),
          .iconName = critical ? "battery-empty" : "battery-low",
          .urgent = critical};
}

void BatteryNotifier::OnReading(const std::string& key, int percent, bool charging) {
  // operator[] creates a fresh, fully armed BatteryAlerts for a key not seen before.
  const BatteryAlert alert = alerts_[key].Update(percent, charging);
  if (alert == BatteryAlert::None || !sender_) return;
  sender_(NoticeOf(alert, percent, textOf_));
}

}  // namespace velmora::app
