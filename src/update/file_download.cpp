/*
 * Downloads one file with libcurl into a partial file beside the output path, hashing the bytes as
 * they are written, and renames it into place only after a complete transfer and a matching
 * digest. Fetch runs one easy handle per hop on the shared multi handle and follows redirects
 * itself, so each target must pass AllowedRedirect: same host as the first address, https or
 * loopback, and no step down from https. Sink is the state shared by the write and progress
 * callbacks of the current hop. Cancel sets a flag and wakes the poll, so Perform stops.
 */
#include "update/file_download.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>

#include "update/http_request.h"
#include "update/http_settings.h"

namespace velmora::update {
namespace {

// Lets each hop's easy handle be cleaned up on every return path of Fetch.
struct EasyCleanup {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsLoopbackHost(const std::string& host) {
  if (Lower(host) == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']' &&
      inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1) {
    return IN6_IS_ADDR_LOOPBACK(&v6);
  }
  return false;
}

// The partial file being written, with the running digest of what was written.
struct Sink {
  int fd = -1;
  uint64_t received = 0;
  uint64_t maxBytes = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  Sha256 digest;
  // The current hop's handle, replaced by Fetch on each hop so ReceivingFile asks about the right
  // response.
  CURL* curl = nullptr;
  const FileDownload::Progress* progress = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
  int lastPercent = -1;
};

// True while the response being received is the file itself (a 2xx answer); a redirect's
// body is not part of it.
bool ReceivingFile(CURL* curl) {
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  return code >= 200 && code < 300;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // A redirect's body is accepted and dropped, so it counts toward neither the size nor the
  // digest.
  if (!ReceivingFile(sink->curl)) return n;
  // Checked before writing, so the file never exceeds maxBytes; e.g. maxBytes 1000, received 900
  // and a chunk of 200 is refused with nothing of it written.
  if (sink->received + n > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // stops the transfer
  }
  // Short writes are continued; a return of 0 or -1 ends the transfer as a write failure.
  for (size_t done = 0; done < n;) {
    const ssize_t written = ::write(sink->fd, data + done, n - done);
    if (written <= 0) {
      sink->writeFailed = true;
      return 0;
    }
    done += static_cast<size_t>(written);
  }
  // The digest is added only after the whole chunk is on disk, so it covers exactly the bytes
  // written.
  sink->digest.Add(data, n);
  sink->received += n;
  return n;
}

int ReportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* sink = static_cast<Sink*>(user);
  // Cancellation is checked on every progress call, even during redirects.
  if (sink->cancelled->load()) return 1;  // stops the transfer
  if (total <= 0 || !ReceivingFile(sink->curl)) return 0;
  // now is clamped to total, so the percent stays within 0..100; e.g. 512 of 2048 bytes gives 25,
  // and the callback runs only when that number changes.
  const int percent = static_cast<int>(std::min<curl_off_t>(now, total) * 100 / total);
  if (percent != sink->lastPercent) {
    sink->lastPercent = percent;
    if (*sink->progress) (*sink->progress)(percent);
  }
  return 0;
}

// Opens a new partial file, removing one a killed run may have left (never following a
// link placed under its name).
int OpenPartialFile(const std::string& path) {
  ::unlink(path.c_str());
  // O_EXCL makes the open fail if anything appeared under the name after the unlink, so the data
  // lands in a newly created file.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// How long a wait for the transfer's sockets lasts at most; libcurl shortens it for its own
// time-outs, and Cancel wakes it.
constexpr int kPollMs = 10000;

// Runs one request on the multi handle until it ends or is cancelled; the transfer's result.
CURLcode Perform(CURLM* multi, CURL* easy, const std::atomic<bool>& cancelled) {
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  // Stays "aborted" when the loop ends through cancellation before any completion message.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!cancelled.load()) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int queued = 0;
      // Completion messages are drained; only this handle's DONE message sets the result.
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
          result = message->data.result;
      }
      break;
    }
    // Waits at most kPollMs; Cancel's wakeup returns from it at once.
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // Removing the handle lets it be cleaned up and the multi handle serve the next hop.
  curl_multi_remove_handle(multi, easy);
  return result;
}

void SetDownloadOptions(CURL* curl, const DownloadRequest& request, Sink& sink) {
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Redirects are followed here, one by one, so that each target is checked first.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // An answer of 400 or above ends the transfer with an error code instead of writing its body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // A size the server announces above maxBytes is refused by libcurl before any data; WriteToFile
  // catches unannounced sizes.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  // Less than one byte per second for the stall time ends the transfer as timed out.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                   request.stallSeconds > 0 ? request.stallSeconds : kDefaultStallSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
  // Enables the progress callback, which both reports percent and carries the cancel check.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// The request's transfers, redirect after redirect, into the sink.
DownloadOutcome Fetch(CURLM* multi, const std::atomic<bool>& cancelled,
                      const DownloadRequest& request, const UrlParts& first, Sink& sink) {
  ResetHttpSettings();
  const HttpSettings& settings = CurrentHttpSettings();
  std::string url = request.url;
  std::string scheme = first.scheme;
  // Hop 0 is the request itself, so at most kMaxHttpRedirects redirects are followed; e.g. with 5,
  // six requests.
  for (long hop = 0; hop <= kMaxHttpRedirects; ++hop) {
    const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) return {DownloadResult::kFailed, "the HTTP client cannot start"};
    sink.curl = curl.get();
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    SetConnection(curl.get(), settings);
    // The proxy is chosen by the current hop's scheme, which a redirect may change.
    SetProxy(curl.get(), settings, scheme, false);
    SetDownloadOptions(curl.get(), request, sink);
    const CURLcode code = Perform(multi, curl.get(), cancelled);
    // Checked first, so a stop is reported as cancelled whatever code the aborted transfer gave.
    if (cancelled.load()) return {DownloadResult::kCancelled, "the download was stopped"};
    // Checked before writeFailed because WriteToFile returns 0 in both cases.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      return {DownloadResult::kRefused,
              "refused: the file is larger than " + std::to_string(request.maxBytes) + " bytes"};
    }
    if (sink.writeFailed) return {DownloadResult::kFailed, "cannot write the file"};
    if (code == CURLE_OPERATION_TIMEDOUT) {
      return {DownloadResult::kFailed, "the download timed out: no data for " +
                                           std::to_string(request.stallSeconds) + " seconds"};
    }
    if (code != CURLE_OK) {
      return {DownloadResult::kFailed,
              std::string("the download failed: ") + curl_easy_strerror(code)};
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status < 300) return {DownloadResult::kDone, {}};
    char* location = nullptr;
    curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &location);
    // With FAILONERROR, codes of 400 and above already failed above; here a non-2xx answer must be
    // a 3xx with a target.
    if (status < 300 || status >= 400 || location == nullptr) {
      return {DownloadResult::kFailed, "the server answered " + std::to_string(status)};
    }
    // Every hop is compared with the first address, not with the previous hop.
    if (!AllowedRedirect(first, location)) {
      return {DownloadResult::kRefused, std::string("refused: a redirect to ") + location};
    }
    url = location;
    // AllowedRedirect has just accepted this address, so AllowedDownloadUrl returns a value here.
    scheme = AllowedDownloadUrl(url)->scheme;
  }
  return {DownloadResult::kFailed, "too many redirects"};
}

}  // namespace

std::optional<UrlParts> AllowedDownloadUrl(const std::string& url) {
  std::optional<UrlParts> parts = CheckedHttpUrl(url);
  if (!parts) return std::nullopt;
  // https to any host, or any other scheme CheckedHttpUrl accepts only toward a loopback host.
  if (parts->scheme == "https" || IsLoopbackHost(parts->host)) return parts;
  return std::nullopt;
}

bool AllowedRedirect(const UrlParts& first, const std::string& location) {
  const std::optional<UrlParts> next = AllowedDownloadUrl(location);
  if (!next || Lower(next->host) != Lower(first.host)) return false;
  // http to https is allowed; https to http is refused.
  return !(first.scheme == "https" && next->scheme != "https");
}

// The comma operator runs InitCurlOnce before curl_multi_init; a null multi handle is reported by
// Run.
FileDownload::FileDownload() : multi_((InitCurlOnce(), curl_multi_init())) {}

FileDownload::~FileDownload() {
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void FileDownload::Cancel() {
  cancelled_ = true;
  // The wakeup makes a Perform blocked in curl_multi_poll see the flag without waiting out
  // kPollMs.
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
}

DownloadOutcome FileDownload::Run(const DownloadRequest& request, const Progress& progress) {
  // What an earlier run left under the final name is not the file asked for now; kept, it
  // would be handed over in place of a download that failed.
  ::unlink(request.outputPath.c_str());
  const std::optional<UrlParts> first = AllowedDownloadUrl(request.url);
  if (!first) {
    return {DownloadResult::kRefused,
            "refused: the address is neither https nor http to this machine: " + request.url};
  }
  if (multi_ == nullptr) return {DownloadResult::kFailed, "the HTTP client cannot start"};
  // Data goes to this name first, so the output path holds only a file that passed every check.
  const std::string partial = request.outputPath + kPartialSuffix;
  Sink sink;
  sink.fd = OpenPartialFile(partial);
  if (sink.fd < 0) return {DownloadResult::kFailed, "cannot write " + partial};
  sink.maxBytes = request.maxBytes;
  sink.progress = &progress;
  sink.cancelled = &cancelled_;
  DownloadOutcome outcome = Fetch(multi_, cancelled_, request, *first, sink);
  // The file is synced before any rename; a failed sync or close turns only a Done outcome into
  // Failed.
  const bool closed = ::fsync(sink.fd) == 0 && ::close(sink.fd) == 0;
  if (outcome.result == DownloadResult::kDone && !closed) {
    outcome = {DownloadResult::kFailed, "cannot write " + partial};
  }
  // An empty expected digest skips the check; otherwise the strings must match exactly, in the
  // form HexDigest produces.
  if (outcome.result == DownloadResult::kDone && !request.sha256.empty() &&
      sink.digest.HexDigest() != request.sha256) {
    outcome = {DownloadResult::kDigestMismatch,
               "the downloaded file does not match its SHA-256 digest"};
  }
  if (outcome.result == DownloadResult::kDone &&
      ::rename(partial.c_str(), request.outputPath.c_str()) != 0) {
    outcome = {DownloadResult::kFailed, "cannot name the file " + request.outputPath};
  }
  // The partial file goes away on every outcome other than Done, including cancel and refusal.
  if (outcome.result != DownloadResult::kDone) ::unlink(partial.c_str());
  return outcome;
}

}  // namespace velmora::update
