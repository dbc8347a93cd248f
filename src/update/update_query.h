// The update query: asks the update server whether a target has a newer version.
#pragma once

#include <cstdint>
#include <string>

#include "update/update_reply.h"

namespace velmora::update {

// The form body "app_key=<key>&version=<v>", v in lower-case hexadecimal for firmware and in
// decimal for the application; nothing is percent-encoded.
std::string UpdateQueryBody(const std::string& appKey, int32_t currentVersion, bool firmware);

// Resets the client settings and POSTs the body to the configured base URL + "updates" into a
// zeroed reply buffer. When no reply byte arrived the name is the buffer's text
// ("NO_LINK_SERVER" when the request could not be sent); a reply document then fills in the
// rest (ReadUpdateReply).
UpdateQueryResult QueryUpdate(const std::string& appKey, int32_t currentVersion, bool firmware);

}  // namespace velmora::update
