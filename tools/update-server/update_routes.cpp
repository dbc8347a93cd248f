/*
 * Answers the update endpoint from a folder of reply files, with an optional delay, fault or
 * redirect. InstallUpdateRoutes registers POST /api/updates, then the download routes, then
 * catch-alls for GET, POST and PUT, and each handler first writes the request to the shared
 * RequestLog through Logged. The reply file is chosen by AppKeyOfBody, read by ReadReply and
 * shaped by Answer according to the configured fault. RunUpdateServer owns the log and the server
 * and binds before it prints the port.
 */
#include "update_routes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "download_routes.h"
#include "platform/paths.h"

namespace velmora::update_server {
namespace {

constexpr char kGarbage[] = "}\xff\xfe{\"name\": \"Garbage\", \x01\x02 <html>";
constexpr char kWrongContent[] = "{\"error\": \"unknown application\", \"code\": 404}";

// Header values are copied as the library stores them; only the entries whose names start with
// REMOTE_ or LOCAL_ are skipped.
LoggedRequest Logged(const httplib::Request& request) {
  LoggedRequest logged{request.method, request.target, {}, request.body};
  for (const auto& [name, value] : request.headers) {
    // The library adds the peer's address among the headers; it was not sent.
    if (name.rfind("REMOTE_", 0) == 0 || name.rfind("LOCAL_", 0) == 0) continue;
    logged.headers.emplace_back(name, value);
  }
  return logged;
}

bool ReadReply(const std::string& dir, const std::string& appKey, std::string& reply) {
  // The key comes straight from the request body, so the file name is checked with
  // platform::IsPlainFileName before it is joined to the folder; a rejected name and a missing
  // file both end in 404.
  if (!platform::IsPlainFileName(appKey + ".json")) return false;
  std::ifstream file(platform::JoinPath(dir, appKey + ".json"), std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  reply = content.str();
  return true;
}

void Answer(const ServerOptions& options, const std::string& reply, httplib::Response& response) {
  switch (options.fault) {
    case Fault::kDrop:
      // The declared length is one byte more than the reply, and the provider returns false before
      // writing anything, so the client gets headers that promise a body and then no body byte.
      response.set_content_provider(reply.size() + 1, "application/json",
                                    [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    case Fault::kGarbage:
      // The explicit length keeps every byte of the array, control bytes included, and drops only
      // its terminating NUL.
      response.set_content(std::string(kGarbage, sizeof kGarbage - 1), "application/octet-stream");
      return;
    case Fault::kOverlong:
      response.set_content(reply + std::string(kOverlongPadding, ' '), "application/json");
      return;
    case Fault::kWrongContent:
      response.set_content(kWrongContent, "text/html");
      return;
    case Fault::kNone:
      response.set_content(reply, "application/json");
      return;
  }
}

}  // namespace

std::string AppKeyOfBody(const std::string& body) {
  const std::string field = "app_key=";
  // Example: for "v=2&app_key=abc" the first segment ends at 3 and does not match; the second
  // starts at 4, ends at the body's end, 15, and yields the 3 characters after "app_key=". The
  // value is not URL-decoded.
  for (size_t pos = 0; pos <= body.size();) {
    const size_t end = std::min(body.find('&', pos), body.size());
    if (body.compare(pos, field.size(), field) == 0)
      return body.substr(pos + field.size(), end - pos - field.size());
    pos = end + 1;
  }
  return {};
}

void InstallUpdateRoutes(httplib::Server& server, const ServerOptions& options, RequestLog& log) {
  // The handlers capture options and log by reference, so both must outlive the server.
  if (!options.redirect.empty()) {
    // A moved server: every request, its body read, is logged and sent on.
    const auto moved = [&options, &log](const httplib::Request& request,
                                        httplib::Response& response) {
      log.Write(Logged(request));
      response.set_redirect(options.redirect, options.redirectStatus);
    };
    server.Get(".*", moved);
    server.Post(".*", moved);
    server.Put(".*", moved);
    return;
  }
  server.Post("/api/updates",
              [&options, &log](const httplib::Request& request, httplib::Response& response) {
                log.Write(Logged(request));
                if (options.delayMs > 0)
                  std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
                std::string reply;
                if (!ReadReply(options.repliesDir, AppKeyOfBody(request.body), reply)) {
                  response.status = 404;
                  return;
                }
                Answer(options, CompleteReply(reply, request, options), response);
              });
  InstallDownloadRoutes(server, options, log);
  // Every other request is logged too, and answered 404.
  const auto other = [&log](const httplib::Request& request, httplib::Response& response) {
    log.Write(Logged(request));
    response.status = 404;
  };
  // The catch-alls come last because the library tries handlers in the order they were added;
  // added earlier, ".*" would take /api/updates and the download paths.
  server.Get(".*", other);
  server.Post(".*", other);
  server.Put(".*", other);
}

int RunUpdateServer(const ServerOptions& options) {
  // Declared before the server, the log is destroyed after it and stays valid for every handler.
  RequestLog log(options.logFile);
  if (!log.IsOpen()) {
    std::fprintf(stderr, "cannot open the log %s\n", options.logFile.c_str());
    return 2;
  }
  std::unique_ptr<httplib::Server> server;
  if (options.certFile.empty()) {
    server = std::make_unique<httplib::Server>();
  } else {
    server =
        std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
  }
  if (!server->is_valid()) {
    std::fprintf(stderr, "cannot use the certificate %s or the key %s\n", options.certFile.c_str(),
                 options.keyFile.c_str());
    return 2;
  }
  InstallUpdateRoutes(*server, options, log);
  // bind_to_any_port returns the chosen port or -1, while bind_to_port only reports success, so
  // that is turned into the requested port or -1; both failures meet the port <= 0 test.
  const int port = options.port == 0
                       ? server->bind_to_any_port(options.host)
                       : (server->bind_to_port(options.host, options.port) ? options.port : -1);
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 2;
  }
  std::printf("listening on %s:%d\n", options.host.c_str(), port);
  // Flushed so that a process reading stdout through a pipe sees the port before listen_after_bind
  // blocks.
  std::fflush(stdout);
  return server->listen_after_bind() ? 0 : 2;
}

}  // namespace velmora::update_server
