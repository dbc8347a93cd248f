#include "app/battery/battery_notifier.h"

#include <cstdio>

#include "app/language_keys.h"

namespace velmora::app {
namespace {

// The format with the level put in; a format whose conversions are not exactly one integer
// (a broken language file) gives the level alone rather than reading past the arguments.
std::string FormatLevel(const std::string& format, int percent) {
  int integers = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == 'd') {
      ++integers;
      ++i;
      continue;
    }
    integers = -1;
    break;
  }
  if (integers != 1) return std::to_string(percent) + " %";
  char text[512];
  std::snprintf(text, sizeof text, format.c_str(), percent);
  return text;
}

}  // namespace

platform::DesktopNotice BatteryNotifier::NoticeOf(BatteryAlert alert, int percent,
                                                  const TextOf& textOf) {
  const bool critical = alert == BatteryAlert::Critical;
  return {.summary = textOf(critical ? kBatteryCriticalTitle : kBatteryLowTitle),
          .body = FormatLevel(textOf(critical ? kBatteryCriticalBody : kBatteryLowBody), percent),
          .iconName = critical ? "battery-empty" : "battery-low",
          .urgent = critical};
}

void BatteryNotifier::OnReading(const std::string& key, int percent, bool charging) {
  const BatteryAlert alert = alerts_[key].Update(percent, charging);
  if (alert == BatteryAlert::None || !sender_) return;
  sender_(NoticeOf(alert, percent, textOf_));
}

}  // namespace velmora::app
