/*
 * Converts between the OS configuration interface's UTF-16 text and std::string. Each read and
 * write stays within the ABI limits kOsConfMaxNameUnits and kOsConfBufferBytes.
 */
#include "property_text.h"

#include <cstdio>
#include <cstring>

#include "platform/audio_config_abi.h"

namespace velmora::osconf {

using platform::kOsConfBufferBytes;
using platform::kOsConfMaxNameUnits;

std::optional<std::string> ReadPropertyName(const char16_t* name) {
  if (name == nullptr) return std::nullopt;
  std::string ascii;
  // Up to kOsConfMaxNameUnits + 1 units are examined, so the terminator of a name of exactly the
  // maximum length is still found.
  for (int i = 0; i <= kOsConfMaxNameUnits; ++i) {
    if (name[i] == u'\0') return ascii;
    if (name[i] > 0x7E || name[i] < 0x20) return std::nullopt;
    ascii.push_back(static_cast<char>(name[i]));
  }
  return std::nullopt;
}

void WriteValueText(void* buffer, const std::string& text) {
  constexpr size_t kUnits = kOsConfBufferBytes / sizeof(char16_t);
  const size_t count = std::min(text.size(), kUnits - 1);
  char16_t units[kUnits];
  for (size_t i = 0; i < count; ++i) units[i] = static_cast<unsigned char>(text[i]);
  units[count] = u'\0';
  std::memcpy(buffer, units, (count + 1) * sizeof(char16_t));
}

std::string FormatLevel(double value) {
  char text[32];
  // %.6g keeps six significant digits and drops trailing zeros: 0.37 gives "0.37" and 1234567
  // gives "1.23457e+06".
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace velmora::osconf
