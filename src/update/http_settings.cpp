/*
 * Holds the one settings object every request reads; ResetHttpSettings restores its defaults
 * before each query.
 */
#include "update/http_settings.h"

#include "platform/settings_store.h"
#include "update/update_server_config.h"

namespace velmora::update {

HttpSettings& CurrentHttpSettings() {
  static HttpSettings settings;
  return settings;
}

void ResetHttpSettings() {
  HttpSettings& s = CurrentHttpSettings();
  // Assigning a fresh value first clears any proxy name and credentials, which the lines below
  // leave empty.
  s = HttpSettings{};
  s.agentName = "WinHttpClient";
  s.connectTimeoutMs = 60000;
  s.sendTimeoutMs = 30000;
  s.receiveTimeoutMs = 30000;
  s.caFile = UpdateCaFile(platform::SettingsStore::ForUser());
}

}  // namespace velmora::update
