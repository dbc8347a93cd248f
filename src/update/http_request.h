// One HTTP GET or POST on libcurl, its reply body stored in a caller's fixed buffer.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velmora::update {

// How many redirects one request follows before it fails.
inline constexpr long kMaxHttpRedirects = 10;

// HttpRequest's result when the method or the URL cannot be used at all.
inline constexpr int kHttpRequestUnusable = -1;

// The text stored at the start of the reply buffer when the request could not be sent.
inline constexpr char kNoLinkServer[] = "NO_LINK_SERVER";

// Sends method ("GET" or "POST", any case; sent in capitals) to url with the form header
// block (Content-Length of body, Content-Type application/x-www-form-urlencoded,
// Accept:application/prs.Kivra.v1+json, each its own header line) and the body bytes as they
// are. Proxies come from the environment; with useProxy the settings' named proxy is used
// instead when it is set. The server certificate is always verified. Redirects are followed
// (at most kMaxHttpRedirects) with the method and the body kept; a request that began over
// https never goes on over http, one that began over http may go on over https. A request
// whose redirects cannot be followed stores nothing and returns 0.
// Returns the number of reply body bytes stored from the start of reply. A reply longer than
// reply is refused: what was stored is zeroed and 0 is returned. When the request could not
// be sent (no connection, refused certificate, URL not http or https, host above 260 or path
// with query above 1300 characters), "NO_LINK_SERVER" and its terminating zero are stored
// and 0 is returned. An empty URL, another method, or a client that cannot start give -1.
int HttpRequest(std::string_view method, const std::string& url, std::string_view body,
                std::span<char> reply, bool useProxy);

}  // namespace velmora::update
