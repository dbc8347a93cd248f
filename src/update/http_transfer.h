// The libcurl set-up every request of the update client shares: the URL's checks, the
// connection (agent, time-outs, certificate verification) and the proxy choice.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

#include "update/http_settings.h"

namespace velmora::update {

// Longest host and path with query a request accepts.
inline constexpr size_t kMaxHostLength = 260;
inline constexpr size_t kMaxPathAndQueryLength = 1300;

// The parts of a URL the client's rules look at.
struct UrlParts {
  std::string scheme;  // lower case, "http" or "https"
  std::string host;    // as libcurl normalises it (IPv6 addresses in brackets)
};

// Starts libcurl once for the process (thread-safe).
void InitCurlOnce();

// The URL's scheme and host when it splits into an http or https URL within the length limits
// (host at most kMaxHostLength, path with query at most kMaxPathAndQueryLength characters).
std::optional<UrlParts> CheckedHttpUrl(const std::string& text);

// Agent, connect time-out, a no-progress limit of the longer of the send and receive
// time-outs, server certificate and host verified (against the settings' CA file when set),
// http and https only, no signals.
void SetConnection(CURL* curl, const HttpSettings& settings);

// With useProxy and a usable named proxy in the settings: that proxy and its credentials.
// Otherwise the proxy of the scheme from the environment (ProxyFromEnvironment).
void SetProxy(CURL* curl, const HttpSettings& settings, const std::string& scheme, bool useProxy);

}  // namespace velmora::update
