// Desktop notifications (org.freedesktop.Notifications on the session bus).
#pragma once

#include <string>

namespace velmora::platform {

struct DesktopNotice {
  std::string summary;
  std::string body;
  std::string iconName;  // a themed icon name, or empty
  bool urgent = false;   // "critical" urgency: it stays until the user dismisses it
};

// Asks the desktop's notification server to show notice. The call does not wait for the
// server's answer (a server that is slow to start must not hold up the caller); false when
// there is no session bus or the message cannot be sent.
[[nodiscard]] bool SendDesktopNotice(const DesktopNotice& notice, const std::string& appName);

}  // namespace velmora::platform
