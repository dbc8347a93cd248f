/*
 * Turns a dotted version text into one integer by skipping dots and reading digits until the first
 * other character.
 */
#include "update/installed_version.h"

#include <limits>

namespace velmora::update {

int32_t VersionNumberFromText(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // value is 64-bit, so the overflow is caught before it happens: "9999999999" gives 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

int32_t ReadInstalledVersion() { return VersionNumberFromText(VELMORA_VERSION); }

}  // namespace velmora::update
