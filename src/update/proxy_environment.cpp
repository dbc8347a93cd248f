/*
 * Chooses the proxy and no-proxy list for a scheme from the process environment, taking the first
 * variable in a fixed order that is set and not empty.
 */
#include "update/proxy_environment.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

namespace velmora::update {
namespace {

std::string FirstSet(std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    // The getenv text is copied into the returned string rather than kept as a pointer.
    if (const char* v = std::getenv(name.c_str()); v != nullptr && *v != '\0') return v;
  }
  return {};
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ProxyChoice ProxyFromEnvironment(std::string_view scheme) {
  // For "https" this gives "https_proxy", whose upper-case form is "HTTPS_PROXY".
  const std::string own = std::string(scheme) + "_proxy";
  ProxyChoice choice;
  choice.proxy = FirstSet({own, Upper(own), "all_proxy", "ALL_PROXY"});
  choice.noProxy = FirstSet({"no_proxy", "NO_PROXY"});
  return choice;
}

}  // namespace velmora::update
