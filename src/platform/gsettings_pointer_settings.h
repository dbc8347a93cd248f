// The pointer preferences of GNOME-family desktops, in GSettings.
#pragma once

#include <string>

#include "platform/desktop_pointer_settings.h"

namespace velmora::platform {

// org.gnome.desktop.peripherals.mouse: "speed" (-1 to 1), "accel-profile" ("flat" is
// acceleration off; "adaptive" and the device's "default" are on) and "double-click" (ms).
// Wheel lines and scrolling by page have no key there. Writes go through the default GSettings
// backend (dconf on a desktop, whatever GSETTINGS_BACKEND names otherwise) and are synced
// before Apply returns.
class GSettingsPointerSettings : public DesktopPointerSettings {
 public:
  // Whether the schema is installed; without it GSettings would abort the process.
  static bool SchemaInstalled();

  bool Holds(PointerPreference which) const override;
  std::optional<int> Read(PointerPreference which) override;
  bool Apply(PointerPreference which, int value) override;
};

}  // namespace velmora::platform
