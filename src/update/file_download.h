// Downloading one update file over the update client's connection rules: https (or http to
// this machine), server certificate verified, proxies from the environment, redirects only
// within the host, a size limit, a no-progress limit, an optional SHA-256 check, and a partial
// file that takes the final name only once it is complete and verified.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "update/http_transfer.h"
#include "update/sha256.h"

namespace velmora::update {

// Largest file a download accepts, announced (Content-Length) or received.
inline constexpr uint64_t kMaxDownloadBytes = 200ull * 1024 * 1024;
// Seconds without a byte after which a download is given up (the receive time-out).
inline constexpr long kDefaultStallSeconds = 30;
// The partial file is the final name with this added, in the same folder.
inline constexpr const char* kPartialSuffix = ".part";

enum class DownloadResult {
  kDone,            // the file is complete (and matches the digest) under its final name
  kFailed,          // no connection, an HTTP error, a dropped or stalled transfer, a disk error
  kRefused,         // scheme, redirect or size against the rules; nothing or little was fetched
  kDigestMismatch,  // the file arrived whole but its SHA-256 digest is another
  kCancelled,       // Cancel() was called
};

struct DownloadOutcome {
  DownloadResult result = DownloadResult::kFailed;
  std::string message;  // one line for the user when the result is not kDone
};

struct DownloadRequest {
  std::string url;
  std::string outputPath;  // the final name; the partial file is outputPath + kPartialSuffix
  std::string sha256;      // 64 lower-case hexadecimal digits, or empty: not checked
  long stallSeconds = kDefaultStallSeconds;
  uint64_t maxBytes = kMaxDownloadBytes;
};

// The URL's parts when a download may start from it: https to any host, or http to a
// loopback host (localhost, 127.0.0.0/8, ::1) for development.
std::optional<UrlParts> AllowedDownloadUrl(const std::string& url);

// Whether a redirect of a download that began at `first` to `location` (an absolute URL)
// may be followed: an allowed download URL on the same host (compared without case), and
// never from https to http.
bool AllowedRedirect(const UrlParts& first, const std::string& location);

// One download at a time; Cancel may be called from any thread while Run runs.
class FileDownload {
 public:
  // Called on Run's thread with the percentage received, each time it changes; only while
  // the server announced the file's length.
  using Progress = std::function<void(int percent)>;

  FileDownload();
  ~FileDownload();
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;

  // Removes any file under the final name (left by an earlier run), resets the client
  // settings (ResetHttpSettings) and downloads. On any result other than kDone the partial
  // file is removed and nothing is left under the final name.
  DownloadOutcome Run(const DownloadRequest& request, const Progress& progress);

  // Stops a running download at once (and makes a later Run end as cancelled).
  void Cancel();

 private:
  CURLM* multi_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace velmora::update
