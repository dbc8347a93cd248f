/*
 * Maps the page's pointer preferences onto keys of the GNOME mouse schema. Each call looks the
 * schema up afresh and checks the key before opening settings, because GSettings aborts on a
 * missing schema or key. Read converts stored values into page units; Apply clamps, converts back
 * and syncs. Wheel lines and scroll by page have no key, so they are never held.
 */
#include "platform/gsettings_pointer_settings.h"

#include <gio/gio.h>

#include <cstring>

namespace velmora::platform {
namespace {

constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";

// The key of a preference, or null when the schema has none for it.
const char* KeyOf(PointerPreference which) {
  switch (which) {
    case PointerPreference::Speed:
      return "speed";
    case PointerPreference::DoubleClick:
      return "double-click";
    case PointerPreference::Acceleration:
      return "accel-profile";
    case PointerPreference::WheelLines:
    case PointerPreference::ScrollByPage:
      return nullptr;
  }
  return nullptr;
}

// The installed schema (a new reference), or null.
GSettingsSchema* LookupSchema() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  // Without a default source there is no schema to find.
  if (source == nullptr) return nullptr;
  // TRUE searches parent sources too; the result carries a reference that the caller must unref.
  return g_settings_schema_source_lookup(source, kMouseSchema, TRUE);
}

// Settings on the schema when it holds key; null otherwise (GSettings aborts on an unknown key).
GSettings* OpenFor(const char* key) {
  if (key == nullptr) return nullptr;
  GSettingsSchema* schema = LookupSchema();
  if (schema == nullptr) return nullptr;
  GSettings* settings = nullptr;
  if (g_settings_schema_has_key(schema, key))
    settings = g_settings_new_full(schema, nullptr, nullptr);
  g_settings_schema_unref(schema);
  return settings;
}

}  // namespace

bool GSettingsPointerSettings::SchemaInstalled() {
  GSettingsSchema* schema = LookupSchema();
  if (schema == nullptr) return false;
  g_settings_schema_unref(schema);
  return true;
}

bool GSettingsPointerSettings::Holds(PointerPreference which) const {
  const char* key = KeyOf(which);
  if (key == nullptr) return false;
  GSettingsSchema* schema = LookupSchema();
  if (schema == nullptr) return false;
  // Only whether the key exists in the installed schema; the value is not read.
  const bool held = g_settings_schema_has_key(schema, key);
  g_settings_schema_unref(schema);
  return held;
}

std::optional<int> GSettingsPointerSettings::Read(PointerPreference which) {
  const char* key = KeyOf(which);
  GSettings* settings = OpenFor(key);
  if (settings == nullptr) return std::nullopt;
  std::optional<int> value;
  switch (which) {
    case PointerPreference::Speed:
      // Speed is stored as a double from -1 to 1 and converted to 1-20; for example 0.0 reads as
      // 10.
      value = PageSpeedFromUnit(g_settings_get_double(settings, key));
      break;
    case PointerPreference::DoubleClick:
      // The stored milliseconds are clamped to the page's range: 150 reads as 200 and 1200 as 900.
      value = ClampPointerValue(which, g_settings_get_int(settings, key));
      break;
    case PointerPreference::Acceleration: {
      gchar* profile = g_settings_get_string(settings, key);
      // Only "flat" counts as off; "adaptive", "default" or any other profile string reads as 1.
      value = std::strcmp(profile, "flat") == 0 ? 0 : 1;
      g_free(profile);
      break;
    }
    // Not reached in practice: the preferences without a key already returned at OpenFor, so the
    // value would stay empty.
    default:
      break;
  }
  g_object_unref(settings);
  return value;
}

bool GSettingsPointerSettings::Apply(PointerPreference which, int value) {
  const char* key = KeyOf(which);
  GSettings* settings = OpenFor(key);
  if (settings == nullptr) return false;
  // Clamped first, so an out-of-range value writes the nearest end: speed 25 is written as 1.0.
  value = ClampPointerValue(which, value);
  bool written = false;
  switch (which) {
    case PointerPreference::Speed:
      written = g_settings_set_double(settings, key, UnitFromPageSpeed(value));
      break;
    case PointerPreference::DoubleClick:
      written = g_settings_set_int(settings, key, value);
      break;
    case PointerPreference::Acceleration:
      // Turning acceleration on writes "adaptive", never "default", so after any write the
      // device's default profile is replaced.
      written = g_settings_set_string(settings, key, value != 0 ? "adaptive" : "flat");
      break;
    default:
      break;
  }
  g_object_unref(settings);
  // Flushes pending writes to the backend before returning. written reflects only whether the set
  // call was accepted, which is false for a key that is not writable.
  g_settings_sync();
  return written;
}

}  // namespace velmora::platform
