/*
 * Appends each request to a file, or to stderr when no path is given, as one compact JSON line.
 * The line holds the method, the target, the headers as [name, value] pairs and the body, and
 * Write may be called from several threads.
 */
#include "request_log.h"

#include <json/json.h>

namespace velmora::update_server {

RequestLog::RequestLog(const std::string& path) {
  if (path.empty()) {
    // stderr is not owned, so the destructor leaves it open.
    file_ = stderr;
    return;
  }
  file_ = std::fopen(path.c_str(), "a");
  owned_ = true;
}

RequestLog::~RequestLog() {
  if (owned_ && file_ != nullptr) std::fclose(file_);
}

void RequestLog::Write(const LoggedRequest& request) {
  Json::Value line;
  line["method"] = request.method;
  line["target"] = request.target;
  line["headers"] = Json::Value(Json::arrayValue);
  for (const auto& [name, value] : request.headers) {
    Json::Value header(Json::arrayValue);
    header.append(name);
    header.append(value);
    line["headers"].append(header);
  }
  line["body"] = request.body;
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  const std::string text = Json::writeString(builder, line) + "\n";
  // Only the write is locked, and each whole line is flushed at once, so lines from different
  // threads do not interleave.
  std::lock_guard<std::mutex> lock(mutex_);
  // When fopen failed, records are dropped.
  if (file_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

}  // namespace velmora::update_server
