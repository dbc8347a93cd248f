/*
 * Reads and writes pointer preferences in the Plasma configuration files under the user's config
 * folder and tells running Plasma components about each change. KeyOf maps each preference to a
 * file, group, key and default; FromText and ToText convert between Plasma's text and the page's
 * integer values. Read falls back to the default whenever the key is absent or its text does not
 * convert, and Apply writes through WriteProfileString before AnnounceChange emits the D-Bus
 * signals.
 */
#include "platform/kde_pointer_settings.h"

#include <gio/gio.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace velmora::platform {
namespace {

struct KdeKey {
  const char* file;
  const char* group;
  const char* key;
  int defaultValue;  // in the page's units
};

// The file, group and key of a preference; a null file when Plasma has none.
KdeKey KeyOf(PointerPreference which) {
  switch (which) {
    case PointerPreference::Speed:
      return {"kcminputrc", "Mouse", "XLbInptPointerAcceleration", 10};
    case PointerPreference::Acceleration:
      return {"kcminputrc", "Mouse", "XLbInptAccelProfileFlat", 1};
    case PointerPreference::DoubleClick:
      return {"kdeglobals", "KDE", "DoubleClickInterval", 400};
    case PointerPreference::WheelLines:
      return {"kdeglobals", "KDE", "WheelScrollLines", 3};
    case PointerPreference::ScrollByPage:
      break;
  }
  // ScrollByPage and any other value land here; Holds then reports false, Read gives nullopt and
  // Apply returns false.
  return {nullptr, nullptr, nullptr, 0};
}

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be an integer: "12x", " 12" or a number outside int all give nullopt.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> FromText(PointerPreference which, const std::string& text) {
  switch (which) {
    case PointerPreference::Speed: {
      char* end = nullptr;
      const double unit = std::strtod(text.c_str(), &end);
      // strtod stops at the first character it cannot use, so trailing text is rejected; the empty
      // check is needed because strtod on empty text ends at its end too.
      if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
      return PageSpeedFromUnit(unit);
    }
    case PointerPreference::Acceleration:
      // Plasma's flag selects the flat profile, so page value 0 is written as "true" and 1 as
      // "false".
      if (text == "true") return 0;
      if (text == "false") return 1;
      return std::nullopt;
    default:
      // Every other integer key is clamped with ClampPointerValue.
      if (const std::optional<int> value = ParseInt(text)) return ClampPointerValue(which, *value);
      return std::nullopt;
  }
}

std::string ToText(PointerPreference which, int value) {
  switch (which) {
    case PointerPreference::Speed: {
      char text[32];
      // Three significant digits, so 0.123456 is written as "0.123".
      std::snprintf(text, sizeof text, "%.3g", UnitFromPageSpeed(value));
      return text;
    }
    case PointerPreference::Acceleration:
      return value != 0 ? "false" : "true";
    default:
      return std::to_string(value);
  }
}

// Tells running Plasma components that key of group in file changed, the way "kwriteconfig
// --notify" does; for kdeglobals also KGlobalSettings' "mouse settings changed". Without a
// session bus nothing is sent: the file holds the value for the next session.
void AnnounceChange(const KdeKey& entry) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;
  GVariantBuilder groups;
  // ConfigChanged carries a map from group name to the list of changed key names, each a byte
  // string.
  g_variant_builder_init(&groups, G_VARIANT_TYPE("a{saay}"));
  GVariantBuilder keys;
  g_variant_builder_init(&keys, G_VARIANT_TYPE("aay"));
  g_variant_builder_add_value(&keys, g_variant_new_bytestring(entry.key));
  g_variant_builder_add(&groups, "{saay}", entry.group, &keys);
  // The object path is the file name behind a slash, such as "/kcminputrc".
  const std::string path = std::string("/") + entry.file;
  std::ignore =
      g_dbus_connection_emit_signal(bus, nullptr, path.c_str(), "org.kde.kconfig.notify",
                                    "ConfigChanged", g_variant_new("(a{saay})", &groups), nullptr);
  if (std::strcmp(entry.file, "kdeglobals") == 0) {
    constexpr int kSettingsChanged = 3, kSettingsMouse = 0;
    std::ignore = g_dbus_connection_emit_signal(
        bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
        g_variant_new("(ii)", kSettingsChanged, kSettingsMouse), nullptr);
  }
  // Flushed so the signals leave before the connection reference is dropped.
  std::ignore = g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
}

}  // namespace

std::string KdePointerSettings::UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; a relative one falls back to .config under HOME.
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  return JoinPath(home != nullptr ? home : "", ".config");
}

bool KdePointerSettings::Holds(PointerPreference which) const {
  return KeyOf(which).file != nullptr;
}

std::optional<int> KdePointerSettings::Read(PointerPreference which) {
  const KdeKey entry = KeyOf(which);
  if (entry.file == nullptr) return std::nullopt;
  std::string text;
  // A missing file, group or key reads as the default.
  if (!ReadProfileString(JoinPath(configFolder_, entry.file), entry.group, entry.key, text))
    return entry.defaultValue;
  // A value Plasma would not take reads as its default too.
  return FromText(which, text).value_or(entry.defaultValue);
}

bool KdePointerSettings::Apply(PointerPreference which, int value) {
  const KdeKey entry = KeyOf(which);
  if (entry.file == nullptr) return false;
  // The value is clamped before it is written, and the change is announced only after the write
  // succeeded.
  if (!WriteProfileString(JoinPath(configFolder_, entry.file), entry.group, entry.key,
                          ToText(which, ClampPointerValue(which, value))))
    return false;
  AnnounceChange(entry);
  return true;
}

}  // namespace velmora::platform
