/*
 * Reads the update server's base URL and CA file from the environment first, then from the
 * settings store, then from a built-in fallback.
 */
#include "update/update_server_config.h"

#include <cstdlib>

namespace velmora::update {
namespace {

// The environment variable when set and not empty, else the store's value, else fallback.
std::string Configured(const char* variable, const platform::SettingsStore& store,
                       const char* valueName, const std::string& fallback) {
  // An empty variable counts as unset, so it cannot hide the store's value.
  if (const char* v = std::getenv(variable); v != nullptr && *v != '\0') return v;
  const auto stored = store.GetString(kUpdateSettingsKey, valueName);
  return (stored && !stored->empty()) ? *stored : fallback;
}

}  // namespace

std::string UpdateBaseUrl(const platform::SettingsStore& store) {
  std::string url = Configured("VELMORA_UPDATE_URL", store, kServerUrlValue, kDefaultUpdateBaseUrl);
  if (url.back() != '/') url += '/';
  return url;
}

std::string UpdateCaFile(const platform::SettingsStore& store) {
  return Configured("VELMORA_UPDATE_CA", store, kCaFileValue, "");
}

}  // namespace velmora::update
