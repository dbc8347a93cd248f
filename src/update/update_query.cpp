/*
 * Builds the update query's form body, POSTs it with freshly reset client settings, and hands the
 * reply buffer to ReadUpdateReply. The lock makes the reset and the request one step, so another
 * caller cannot change the process-wide settings between them.
 */
#include "update/update_query.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/settings_store.h"
#include "update/http_request.h"
#include "update/http_settings.h"
#include "update/update_server_config.h"

namespace velmora::update {

std::string UpdateQueryBody(const std::string& appKey, int32_t currentVersion, bool firmware) {
  char version[16];
  if (firmware) {
    // The bits are printed as unsigned hex: a firmware version of 258 is sent as "102", an
    // application version of 258 as "258".
    std::snprintf(version, sizeof version, "%x", static_cast<uint32_t>(currentVersion));
  } else {
    std::snprintf(version, sizeof version, "%d", currentVersion);
  }
  return "app_key=" + appKey + "&version=" + version;
}

UpdateQueryResult QueryUpdate(const std::string& appKey, int32_t currentVersion, bool firmware) {
  const std::string url = UpdateBaseUrl(platform::SettingsStore::ForUser()) + "updates";
  const std::string body = UpdateQueryBody(appKey, currentVersion, firmware);
  // The buffer starts zeroed, so strnlen finds the end of whatever HttpRequest stored.
  std::vector<char> reply(kUpdateReplyBufferSize, '\0');
  UpdateQueryResult result;
  {
    // The client's settings are process-wide: one query at a time, since the settings
    // window's check thread and a bus call may ask at once.
    static std::mutex queryLock;
    std::lock_guard<std::mutex> guard(queryLock);
    ResetHttpSettings();
    // A 0 result means no reply byte was kept: the buffer then holds "NO_LINK_SERVER" or only
    // zeros, and that text becomes the name.
    if (HttpRequest("POST", url, body, reply, false) == 0) {
      result.name.assign(reply.data(), strnlen(reply.data(), reply.size()));
    }
  }
  // This runs outside the lock because it only reads this call's own buffer.
  ReadUpdateReply(reply, currentVersion, firmware, result);
  return result;
}

}  // namespace velmora::update
