// The HTTP client's process-wide settings: agent name, proxy, CA file and time-outs.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::update {

// Server certificates are always verified, against the system store or, when caFile is set,
// against that file alone; there is no setting that ignores certificate errors.
struct HttpSettings {
  std::string agentName;
  std::string proxyServer;  // used only by requests made with the use-proxy flag
  std::string proxyUser;
  std::string proxyPassword;
  std::string caFile;         // empty: the system certificate store
  long resolveTimeoutMs = 0;  // 0: no limit of its own (the connect time-out covers it)
  long connectTimeoutMs = 0;
  long sendTimeoutMs = 0;
  long receiveTimeoutMs = 0;
};

// Longest proxy server name the settings accept; a longer one is not used.
inline constexpr size_t kMaxProxyServerName = 260;

// The settings every request reads. Only the update-check thread uses the client.
HttpSettings& CurrentHttpSettings();

// Agent "WinHttpClient", no named proxy, time-outs 0 / 60000 / 30000 / 30000 ms, and the CA
// file the user configured (VELMORA_UPDATE_CA, else the settings store).
void ResetHttpSettings();

}  // namespace velmora::update
