#include "platform/input_capture/evdev_capabilities.h"

#include <algorithm>

namespace velmora::platform {
namespace {

constexpr size_t kMaxWordDigits = 16;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::vector<uint64_t>> ParseCapabilityMask(std::string_view text) {
  std::vector<uint64_t> words;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\n') {
      ++at;
      continue;
    }
    uint64_t word = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] != ' ' && text[at] != '\n'; ++at, ++digits) {
      const int digit = HexDigit(text[at]);
      if (digit < 0 || digits == kMaxWordDigits) return std::nullopt;
      word = (word << 4) | static_cast<uint64_t>(digit);
    }
    if (words.size() == kMaxCapabilityWords) return std::nullopt;
    words.push_back(word);
  }
  if (words.empty()) return std::nullopt;
  std::reverse(words.begin(), words.end());
  return words;
}

bool HasCapability(const std::vector<uint64_t>& words, unsigned bit) {
  const size_t word = bit / 64;
  return word < words.size() && ((words[word] >> (bit % 64)) & 1) != 0;
}

}  // namespace velmora::platform
