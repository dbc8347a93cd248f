/*
 * Shared libcurl set-up for the update requests. CheckedHttpUrl splits a URL with libcurl's URL
 * API and applies the scheme and length rules. SetConnection and SetProxy then configure an easy
 * handle from the HttpSettings passed in and keep no state of their own. Callers run InitCurlOnce
 * before creating a handle.
 */
#include "update/http_transfer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "update/proxy_environment.h"

namespace velmora::update {
namespace {

struct UrlCleanup {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // libcurl allocates the part's text, so it is copied into a std::string and released with
  // curl_free.
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

void InitCurlOnce() {
  static std::once_flag initialised;
  // call_once runs the global init a single time even when several threads make their first
  // request at once.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<UrlParts> CheckedHttpUrl(const std::string& text) {
  const std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  const auto scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  const auto host = UrlPart(url.get(), CURLUPART_HOST);
  // A URL without a path counts as "/" for the length limit.
  const std::string path = UrlPart(url.get(), CURLUPART_PATH).value_or("/");
  const auto query = UrlPart(url.get(), CURLUPART_QUERY);
  // The 1 is the '?' between path and query: path "/a" with query "x=1" counts 2 + 3 + 1 = 6.
  const size_t pathAndQuery = path.size() + (query ? query->size() + 1 : 0);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  if (!host || host->empty() || host->size() > kMaxHostLength ||
      pathAndQuery > kMaxPathAndQueryLength)
    return std::nullopt;
  return UrlParts{*scheme, *host};
}

void SetProxy(CURL* curl, const HttpSettings& settings, const std::string& scheme, bool useProxy) {
  if (useProxy && !settings.proxyServer.empty() &&
      settings.proxyServer.size() <= kMaxProxyServerName) {
    curl_easy_setopt(curl, CURLOPT_PROXY, settings.proxyServer.c_str());
    if (!settings.proxyUser.empty())
      curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str());
    if (!settings.proxyPassword.empty())
      curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, settings.proxyPassword.c_str());
    return;
  }
  // libcurl would read some of the variables itself, but not HTTP_PROXY; reading them here
  // gives every form the same meaning. The strings are copied by libcurl.
  const ProxyChoice choice = ProxyFromEnvironment(scheme);
  // An empty string stops libcurl from using any proxy, including one from the environment, so
  // "nothing set" means a direct connection.
  curl_easy_setopt(curl, CURLOPT_PROXY, choice.proxy.c_str());
  // Null clears any no-proxy list, so no host is exempt.
  curl_easy_setopt(curl, CURLOPT_NOPROXY,
                   choice.noProxy.empty() ? nullptr : choice.noProxy.c_str());
}

void SetConnection(CURL* curl, const HttpSettings& settings) {
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.agentName.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
  // libcurl has no send or receive time-out of its own: a transfer that moves no byte for
  // that long is given up.
  const long idleSeconds = std::max(settings.sendTimeoutMs, settings.receiveTimeoutMs) / 1000;
  if (idleSeconds > 0) {
    // Less than 1 byte per second for idleSeconds seconds ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, idleSeconds);
  }
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    // Clearing the CA path leaves caFile as the only source of trusted certificates.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
}

}  // namespace velmora::update
