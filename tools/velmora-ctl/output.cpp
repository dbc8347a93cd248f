// velmora-ctl's output: one JSON document for scripts, aligned text for people.
#include <cstdio>
#include <sstream>

#include "ctl.h"

namespace velmora::ctl {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Each value keeps two forms: JSON for --json output and plain text for people.
Value ValueOf(GVariant* variant) {
  if (g_variant_is_of_type(variant, G_VARIANT_TYPE_BOOLEAN)) {
    const bool on = g_variant_get_boolean(variant) != FALSE;
    // A boolean becomes true or false in JSON and on or off in text.
    return {on ? "true" : "false", on ? "on" : "off"};
  }
  if (g_variant_is_of_type(variant, G_VARIANT_TYPE_STRING)) {
    const std::string text = g_variant_get_string(variant, nullptr);
    return {JsonString(text), text};
  }
  // Other types use GLib's printed form without type annotations for both forms; a uint32 of 5
  // prints as 5.
  gchar* printed = g_variant_print(variant, FALSE);
  std::string text = printed;
  g_free(printed);
  return {text, text};
}

void ReadProperties(GVariant* properties, std::map<std::string, Value>& into) {
  GVariantIter iter;
  g_variant_iter_init(&iter, properties);
  const gchar* name = nullptr;
  GVariant* value = nullptr;
  // &s borrows the name from properties, while value is a new reference released after conversion.
  // A repeated name overwrites the earlier entry.
  while (g_variant_iter_next(&iter, "{&sv}", &name, &value)) {
    into[name] = ValueOf(value);
    g_variant_unref(value);
  }
}

std::string Device::Property(const char* interface, const char* name) const {
  const auto i = interfaces.find(interface);
  // A missing interface or property gives empty text.
  if (i == interfaces.end()) return {};
  const auto p = i->second.find(name);
  return p == i->second.end() ? std::string() : p->second.text;
}

void PrintDevice(const Device& device, const char* only, bool json) {
  if (json) {
    std::printf("{\"path\": %s", JsonString(device.path).c_str());
    for (const auto& [interface, properties] : device.interfaces) {
      if (only != nullptr && interface != only) continue;
      // The JSON key is the part after the last dot: io.github.velmora.Q7Pro.Music becomes Music.
      const std::string shortName = interface.substr(interface.rfind('.') + 1);
      std::printf(", %s: {", JsonString(shortName).c_str());
      const char* separator = "";
      for (const auto& [name, value] : properties) {
        std::printf("%s%s: %s", separator, JsonString(name).c_str(), value.json.c_str());
        separator = ", ";
      }
      std::printf("}");
    }
    std::printf("}\n");
    return;
  }
  std::printf("%-16s %s\n", "Path", device.path.c_str());
  // "-1" marks a battery level the device does not report. A device without the property reads as
  // empty text, which counts as reported.
  const bool batteryReported = device.Property(kDeviceInterface, "BatteryLevel") != "-1";
  for (const auto& [interface, properties] : device.interfaces) {
    if (only != nullptr && interface != only) continue;
    for (const auto& [name, value] : properties) {
      // What the device does not report is left out rather than shown as -1 or blank.
      if (value.text.empty()) continue;
      if (interface == kDeviceInterface && !batteryReported &&
          (name == "BatteryLevel" || name == "Charging"))
        continue;
      std::printf("%-16s %s\n", name.c_str(), value.text.c_str());
    }
  }
}

std::vector<std::vector<std::string>> TabRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // An empty line yields no fields and so adds no row.
    if (!fields.empty()) rows.push_back(fields);
  }
  return rows;
}

}  // namespace velmora::ctl
