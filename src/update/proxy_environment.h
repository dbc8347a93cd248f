// The proxy a URL's scheme takes from the standard proxy environment variables.
#pragma once

#include <string>
#include <string_view>

namespace velmora::update {

struct ProxyChoice {
  std::string proxy;    // empty: connect directly
  std::string noProxy;  // hosts reached directly (no_proxy syntax), empty for none
};

// For scheme "http" or "https": <scheme>_proxy, then its upper-case form, then all_proxy and
// ALL_PROXY; no_proxy, then NO_PROXY. Unset and empty variables count as absent.
ProxyChoice ProxyFromEnvironment(std::string_view scheme);

}  // namespace velmora::update
