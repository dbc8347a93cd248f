// The update server's answers: POST /api/updates from a folder of replies keyed by app key.
#pragma once

#include <httplib.h>

#include <string>

#include "request_log.h"
#include "server_options.h"

namespace velmora::update_server {

// Padding the over-long fault adds after the reply: more than any client buffer of 100 KiB.
inline constexpr size_t kOverlongPadding = 200 * 1024;

// The app key of a form body as sent: the text after "app_key=" up to the next '&'.
std::string AppKeyOfBody(const std::string& body);

// Answers POST /api/updates with <replies>/<app key>.json (404 when there is none) completed
// by CompleteReply, after the delay and with the fault, and GET /files/<name> from the files
// folder (InstallDownloadRoutes); every request is logged before it is answered, others with
// 404.
// With a redirect location every request is logged and answered with the redirect instead.
void InstallUpdateRoutes(httplib::Server& server, const ServerOptions& options, RequestLog& log);

// Starts the HTTP or HTTPS server, prints "listening on HOST:PORT" and serves until killed;
// returns the exit code when it cannot start.
int RunUpdateServer(const ServerOptions& options);

}  // namespace velmora::update_server
