// BatteryNotifier: desktop notifications for the battery readings of wireless devices, one
// BatteryAlerts per device.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/battery/battery_alerts.h"
#include "platform/desktop_notification.h"

namespace velmora::app {

class BatteryNotifier {
 public:
  // Sends one notice; the desktop's notification server by default.
  using Sender = std::function<void(const platform::DesktopNotice&)>;
  // The language's text of a key.
  using TextOf = std::function<std::string(std::string_view key)>;

  BatteryNotifier(TextOf textOf, Sender sender)
      : textOf_(std::move(textOf)), sender_(std::move(sender)) {}

  // A battery reading of the device named key (a reading outside 0-100 is none); sends the
  // notice the reading calls for. The notice's body is the language's printf format with the
  // level in it.
  void OnReading(const std::string& key, int percent, bool charging);
  // A device that is gone starts afresh when it comes back.
  void Forget(const std::string& key) { alerts_.erase(key); }

  // The notice of an alert at percent, with texts from textOf.
  static platform::DesktopNotice NoticeOf(BatteryAlert alert, int percent, const TextOf& textOf);

 private:
  TextOf textOf_;
  Sender sender_;
  std::map<std::string, BatteryAlerts> alerts_;
};

}  // namespace velmora::app
