// The capability masks sysfs lists for an input device (/sys/class/input/eventN/device/
// capabilities/ev, key, ...): words in hexadecimal separated by blanks, the highest first. The
// evdev backend tells keyboards and mice apart by them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::platform {

// The words of a mask, the lowest first; nullopt for text that is not such a mask (an empty
// line, a word that is not 1 to 16 hexadecimal digits, more than kMaxCapabilityWords words).
inline constexpr size_t kMaxCapabilityWords = 64;
std::optional<std::vector<uint64_t>> ParseCapabilityMask(std::string_view text);

// Whether bit is set in the words; false past their end.
bool HasCapability(const std::vector<uint64_t>& words, unsigned bit);

}  // namespace velmora::platform
