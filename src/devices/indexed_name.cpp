/*
 * Splits a control name at its last underscore into a prefix and a decimal tail. ParseIndexedName
 * accepts a name only when that tail is digits alone and the prefix matches exactly.
 */
#include "devices/indexed_name.h"

#include <limits>

namespace velmora::devices {

IndexedName SplitIndexedName(std::string_view name) {
  const size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos) return {};
  IndexedName split{.found = true, .prefix = std::string(name.substr(0, underscore + 1))};
  const std::string_view tail = name.substr(underscore + 1);
  constexpr int kMax = std::numeric_limits<int>::max();
  size_t digits = 0;
  for (; digits < tail.size() && tail[digits] >= '0' && tail[digits] <= '9'; ++digits) {
    const int digit = tail[digits] - '0';
    // Saturates instead of overflowing: with index 214748364 and digit 8, (2147483647 - 8) / 10 is
    // 214748363, so the index becomes the int maximum.
    split.index = split.index > (kMax - digit) / 10 ? kMax : split.index * 10 + digit;
  }
  split.wholeNumber = digits > 0 && digits == tail.size();
  return split;
}

int ParseIndexedName(const std::string& name, const std::string& prefix) {
  const IndexedName split = SplitIndexedName(name);
  if (!split.found || !split.wholeNumber || split.prefix != prefix) return -1;
  // A number too large for an int is no index.
  if (split.index == std::numeric_limits<int>::max()) return -1;
  return split.index;
}

}  // namespace velmora::devices
