#include "update/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

#include "update/http_settings.h"
#include "update/http_transfer.h"

namespace velmora::update {
namespace {

struct EasyCleanup {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListCleanup {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using HeaderList = std::unique_ptr<curl_slist, ListCleanup>;

// What one transfer has done so far; the callbacks fill it in.
struct Transfer {
  std::span<char> reply;
  size_t stored = 0;
  bool overflow = false;
  bool sent = false;
};

size_t StoreReplyBytes(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n == 0) return 0;
  if (n > transfer->reply.size() - transfer->stored) {
    transfer->overflow = true;
    return 0;  // stops the transfer
  }
  std::memcpy(transfer->reply.data() + transfer->stored, data, n);
  transfer->stored += n;
  return n;
}

// libcurl calls this once the connection (proxy tunnel and TLS included) stands, right before
// the request goes out.
int MarkSent(void* user, char*, char*, int, int) {
  static_cast<Transfer*>(user)->sent = true;
  return CURL_PREREQFUNC_OK;
}

std::optional<std::string> UpperMethod(std::string_view method) {
  std::string upper(method);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "GET" || upper == "POST") return upper;
  return std::nullopt;
}

HeaderList HeaderBlock(size_t bodyLength) {
  const std::string lines[] = {
      "Content-Length: " + std::to_string(bodyLength),
      "Content-Type: application/x-www-form-urlencoded", "Accept:application/prs.Kivra.v1+json",
      "Expect:",  // no "100-continue" round trip before the body
  };
  curl_slist* head = nullptr;
  for (const std::string& line : lines) {
    // A header that cannot be added does not stop the request.
    if (curl_slist* longer = curl_slist_append(head, line.c_str())) head = longer;
  }
  return HeaderList(head);
}

void SetMethodAndBody(CURL* curl, const std::string& method, std::string_view body) {
  if (method == "POST" || !body.empty()) {
    // Never null: libcurl would then read the body from standard input.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  if (method == "GET" && body.empty()) curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  if (method == "GET" && !body.empty()) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
}

// Follows the server's redirects, at most kMaxHttpRedirects of them. The method and the body
// stay: the update query means something only as that POST, and the Content-Length line of
// the header block would be wrong on a request without the body. A secured request stays
// secured.
void SetRedirects(CURL* curl, const std::string& scheme) {
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxHttpRedirects);
  curl_easy_setopt(curl, CURLOPT_POSTREDIR, CURL_REDIR_POST_ALL);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
}

void StoreNoLinkServer(std::span<char> reply) {
  if (reply.empty()) return;
  std::memcpy(reply.data(), kNoLinkServer, std::min(sizeof kNoLinkServer, reply.size()));
}

}  // namespace

int HttpRequest(std::string_view method, const std::string& url, std::string_view body,
                std::span<char> reply, bool useProxy) {
  const std::optional<std::string> upper = UpperMethod(method);
  if (url.empty() || !upper) return kHttpRequestUnusable;
  InitCurlOnce();
  const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
  if (!curl) return kHttpRequestUnusable;

  const std::optional<UrlParts> parts = CheckedHttpUrl(url);
  if (!parts) {
    StoreNoLinkServer(reply);
    return 0;
  }
  const HttpSettings& settings = CurrentHttpSettings();
  Transfer transfer{reply};
  const HeaderList headers = HeaderBlock(body.size());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  SetConnection(curl.get(), settings);
  SetRedirects(curl.get(), parts->scheme);
  SetProxy(curl.get(), settings, parts->scheme, useProxy);
  SetMethodAndBody(curl.get(), *upper, body);
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, StoreReplyBytes);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_PREREQFUNCTION, MarkSent);
  curl_easy_setopt(curl.get(), CURLOPT_PREREQDATA, &transfer);
  curl_easy_perform(curl.get());  // a failed transfer keeps the bytes stored before it failed

  if (!transfer.sent) {
    StoreNoLinkServer(reply);
    return 0;
  }
  if (transfer.overflow) {
    std::fill(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(transfer.stored), '\0');
    return 0;
  }
  return static_cast<int>(transfer.stored);
}

}  // namespace velmora::update
