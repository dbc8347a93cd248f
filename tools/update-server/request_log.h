// The update server's log: one JSON line per request as it was received.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmora::update_server {

struct LoggedRequest {
  std::string method;
  std::string target;  // path with query, or the proxy's request target
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Appends {"method", "target", "headers": [[name, value], ...], "body"} lines to a file (or
// stderr), flushed at once so a reader sees every request that has been answered.
class RequestLog {
 public:
  explicit RequestLog(const std::string& path);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LoggedRequest& request);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

}  // namespace velmora::update_server
