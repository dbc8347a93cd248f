// The pointer preferences of KDE Plasma, in its settings files.
#pragma once

#include <string>

#include "platform/desktop_pointer_settings.h"

namespace velmora::platform {

// Plasma keeps pointer speed and acceleration in kcminputrc, group [Mouse]
// ("XLbInptPointerAcceleration", -1 to 1; "XLbInptAccelProfileFlat", true when acceleration is
// off), and the double-click interval and wheel lines in kdeglobals, group [KDE]
// ("DoubleClickInterval", "WheelScrollLines"). A missing key reads as Plasma's default. After a
// write the change is announced on the session bus as kwriteconfig announces it (KConfig's
// "ConfigChanged" for the file, and KGlobalSettings' mouse-settings change for kdeglobals), so
// running Plasma components reload it. Scrolling by page has no key.
class KdePointerSettings : public DesktopPointerSettings {
 public:
  // configFolder holds kcminputrc and kdeglobals.
  explicit KdePointerSettings(std::string configFolder) : configFolder_(std::move(configFolder)) {}

  // $XDG_CONFIG_HOME, or ~/.config.
  static std::string UserConfigFolder();

  bool Holds(PointerPreference which) const override;
  std::optional<int> Read(PointerPreference which) override;
  bool Apply(PointerPreference which, int value) override;

 private:
  std::string configFolder_;
};

}  // namespace velmora::platform
