/*
 * Serves files from options.filesDir under /files/ and can make a download misbehave on purpose,
 * with the fault chosen per request by FaultOfRequest. The route logs each request and answers the
 * three redirect faults at once. Otherwise it reads the whole file and hands it to ServeFile,
 * whose content providers hold the bytes through a shared_ptr so they live while httplib streams
 * them. CompleteReply separately fills a reply's ${SERVER} marker and adds the digest of the file
 * the reply points to, using FileDigest on the same folder.
 */
#include "download_routes.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/json_text.h"
#include "platform/paths.h"
#include "update/sha256.h"

namespace velmora::update_server {
namespace {

constexpr size_t kSlowPiece = 16 * 1024;
constexpr int kDefaultSlowPauseMs = 10;
constexpr char kFilesPrefix[] = "/files/";

std::optional<std::string> ReadFile(const std::string& filesDir, const std::string& name) {
  if (filesDir.empty() || !platform::IsPlainFileName(name)) return std::nullopt;
  std::ifstream file(platform::JoinPath(filesDir, name), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string Scheme(const ServerOptions& options) {
  return options.certFile.empty() ? "http" : "https";
}

// The request's Host header with its host part replaced.
std::string OtherHost(const std::string& hostHeader) {
  const size_t colon = hostHeader.rfind(':');
  const std::string port = colon == std::string::npos ? "" : hostHeader.substr(colon);
  const std::string host = hostHeader.substr(0, colon);
  return (host == "localhost" ? "127.0.0.1" : "localhost") + port;
}

// Sends data[from, to) in pieces, pausing after each when pauseMs is above 0; false when the
// client went away.
bool SendRange(const std::string& data, size_t from, size_t to, int pauseMs,
               httplib::DataSink& sink) {
  // Without a pause the whole range goes out in one write. With one, a 40 KiB range goes as 16, 16
  // and 8 KiB with a pause after each, and an empty range sends nothing and succeeds.
  const size_t piece = pauseMs > 0 ? kSlowPiece : to - from;
  for (size_t at = from; at < to; at += piece) {
    if (!sink.write(data.data() + at, std::min(piece, to - at))) return false;
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  return true;
}

void ServeFile(const std::shared_ptr<const std::string>& data, DownloadFault fault,
               const ServerOptions& options, httplib::Response& response) {
  constexpr const char* kType = "application/octet-stream";
  // half rounds down, so the stall and drop faults cut a 10-byte file after 5 bytes.
  const size_t half = data->size() / 2;
  switch (fault) {
    case DownloadFault::kSlow: {
      const int pause = options.delayMs > 0 ? options.delayMs : kDefaultSlowPauseMs;
      response.set_content_provider(data->size(), kType,
                                    [data, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                      return SendRange(*data, offset, data->size(), pause, sink);
                                    });
      return;
    }
    case DownloadFault::kStall:
      response.set_content_provider(
          data->size(), kType, [data, half](size_t offset, size_t, httplib::DataSink& sink) {
            // Once the first half is out, the next call comes at offset half; it holds the
            // connection silent for kStallHoldSeconds and then returns false, ending the response
            // short.
            if (offset < half) return SendRange(*data, offset, half, 0, sink);
            std::this_thread::sleep_for(std::chrono::seconds(kStallHoldSeconds));
            return false;
          });
      return;
    case DownloadFault::kDrop:
      response.set_content_provider(
          data->size(), kType, [data, half](size_t offset, size_t, httplib::DataSink& sink) {
            // Returns false once offset reaches half, so the client sees the connection end with
            // only half of the announced length.
            return offset < half && SendRange(*data, offset, half, 0, sink);
          });
      return;
    case DownloadFault::kWrongDigest: {
      std::string changed = *data;
      // Flipping every bit of the first byte keeps the length but changes the SHA-256; an empty
      // file is sent unchanged.
      if (!changed.empty()) changed[0] = static_cast<char>(changed[0] ^ 0xFF);
      response.set_content(changed, kType);
      return;
    }
    case DownloadFault::kOversized:
      response.set_content_provider(
          kOversizedLength, kType, [data](size_t offset, size_t, httplib::DataSink& sink) {
            // Announces kOversizedLength but sends only the file's real bytes, then fails the next
            // call.
            return offset < data->size() && SendRange(*data, offset, data->size(), 0, sink);
          });
      return;
    case DownloadFault::kUnsized:
      response.set_chunked_content_provider(kType, [data](size_t, httplib::DataSink& sink) {
        const bool sent = SendRange(*data, 0, data->size(), 0, sink);
        sink.done();
        return sent;
      });
      return;
    case DownloadFault::kNone:
    // The route answers these faults with a redirect before ServeFile is reached; here they are
    // served as plain content.
    case DownloadFault::kRedirect:
    case DownloadFault::kRedirectHost:
    case DownloadFault::kRedirectPlain:
      response.set_content(*data, kType);
      return;
  }
}

}  // namespace

DownloadFault FaultOfRequest(const httplib::Request& request, DownloadFault serverFault) {
  if (!request.has_param("fault")) return serverFault;
  // A present but unknown value gives kNone rather than the server's fault, so any fault query
  // overrides --download-fault.
  return ReadDownloadFault(request.get_param_value("fault")).value_or(DownloadFault::kNone);
}

std::optional<std::string> FileDigest(const std::string& filesDir, const std::string& name) {
  const std::optional<std::string> data = ReadFile(filesDir, name);
  if (!data) return std::nullopt;
  return update::Sha256Hex(*data);
}

std::string CompleteReply(const std::string& reply, const httplib::Request& request,
                          const ServerOptions& options) {
  const std::string server = Scheme(options) + "://" + request.get_header_value("Host");
  std::string text = reply;
  const std::string marker = "${SERVER}";
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + server.size())) {
    text.replace(at, marker.size(), server);
  }
  Json::Value root;
  if (!platform::ParseJsonText(text, root) || !root.isObject() || root.isMember("sha256") ||
      !root["path"].isString()) {
    return text;
  }
  std::string path = root["path"].asString();
  path = path.substr(0, path.find('?'));
  const size_t files = path.rfind(kFilesPrefix);
  if (files == std::string::npos) return text;
  const auto digest = FileDigest(options.filesDir, path.substr(files + sizeof kFilesPrefix - 1));
  if (!digest) return text;
  root["sha256"] = *digest;
  Json::StreamWriterBuilder builder;
  // The completed reply is written back as compact JSON, so the reply's own layout is not kept.
  builder["indentation"] = "";
  return Json::writeString(builder, root);
}

void InstallDownloadRoutes(httplib::Server& server, const ServerOptions& options, RequestLog& log) {
  // options and log are captured by reference and must outlive the server.
  server.Get("/files/([^/]+)", [&options, &log](const httplib::Request& request,
                                                httplib::Response& response) {
    // Logging comes before the fault is chosen, so redirected and missing files are logged too.
    log.Write({request.method, request.target, {}, {}});
    const std::string name = request.matches[1];
    const DownloadFault fault = FaultOfRequest(request, options.downloadFault);
    const std::string host = request.get_header_value("Host");
    const std::string path = kFilesPrefix + name;
    switch (fault) {
      case DownloadFault::kRedirect:
        // The relative redirect carries fault=none, so the follow-up request does not inherit a
        // server-wide redirect fault.
        response.set_redirect(path + "?fault=none", 302);
        return;
      case DownloadFault::kRedirectHost:
        response.set_redirect(Scheme(options) + "://" + OtherHost(host) + path, 302);
        return;
      case DownloadFault::kRedirectPlain:
        // Forces plain http even when the server runs https.
        response.set_redirect("http://" + host + path, 302);
        return;
      default:
        break;
    }
    std::optional<std::string> data = ReadFile(options.filesDir, name);
    if (!data) {
      response.status = 404;
      return;
    }
    ServeFile(std::make_shared<const std::string>(std::move(*data)), fault, options, response);
  });
}

}  // namespace velmora::update_server
