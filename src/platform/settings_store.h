// The settings store: string and integer values under Windows-style key paths in one JSON file.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::platform {

// Values live in a JSON object whose members are key paths ("Software\\VELMORA Q7 PRO") and
// whose values are objects of named values, as the registry holds them. Every read loads the
// file again, so changes by another process are seen; every write replaces the file
// atomically. A missing, unreadable, oversized or malformed file reads as an empty store.
class SettingsStore {
 public:
  explicit SettingsStore(std::string path);

  // The user's store: $XDG_CONFIG_HOME/VELMORA Q7 PRO/registry.json.
  static SettingsStore ForUser();

  const std::string& Path() const { return path_; }

  // The value when it exists with that type; nullopt otherwise.
  std::optional<std::string> GetString(const std::string& keyPath, const std::string& name) const;
  std::optional<int64_t> GetInteger(const std::string& keyPath, const std::string& name) const;

  // Stores the value (creating the folder when needed); false when the file cannot be
  // written, the previous file then staying as it was.
  bool SetString(const std::string& keyPath, const std::string& name, const std::string& value);
  bool SetInteger(const std::string& keyPath, const std::string& name, int64_t value);

 private:
  Json::Value Load() const;
  const Json::Value* Find(const Json::Value& root, const std::string& keyPath,
                          const std::string& name) const;
  bool Store(const std::string& keyPath, const std::string& name, Json::Value value);

  std::string path_;
};

}  // namespace velmora::platform
