// The update server's download files: GET /files/<name> from the files folder, with the
// misbehaviours a client must survive, and the digests the update replies announce.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "request_log.h"
#include "server_options.h"

namespace velmora::update_server {

// Size the oversized fault announces: above the client's 200 MB limit.
inline constexpr size_t kOversizedLength = 300u * 1024 * 1024;
// How long the stalled fault holds the connection without sending before it closes it.
inline constexpr int kStallHoldSeconds = 60;

// The fault a download request asks for: its "fault" query value when it has one (an unknown
// name asks for none), else the server's --download-fault.
DownloadFault FaultOfRequest(const httplib::Request& request, DownloadFault serverFault);

// The SHA-256 digest of the file <files>/<name> in lower-case hexadecimal; nullopt when it
// cannot be read or the name is not a plain file name.
std::optional<std::string> FileDigest(const std::string& filesDir, const std::string& name);

// Turns a reply document for the request into what is sent: "${SERVER}" becomes this
// server's scheme, host and port as the request reached it, and a reply whose "path" names
// one of this server's files ("/files/<name>", query ignored) and gives no "sha256" gets that
// file's digest. A reply that is no JSON document is only substituted.
std::string CompleteReply(const std::string& reply, const httplib::Request& request,
                          const ServerOptions& options);

// Serves GET /files/<name> (404 for a name that is no plain file name or no file), after
// logging the request.
void InstallDownloadRoutes(httplib::Server& server, const ServerOptions& options, RequestLog& log);

}  // namespace velmora::update_server
