/*
 * Counts a format's conversions, skipping each "%%", and fills it with snprintf only when it has
 * exactly one "%d".
 */
#include "app/formatted_text.h"

#include <cstdio>

namespace velmora::app {

std::string FormatOneInteger(const std::string& format, int value, const std::string& suffix) {
  int integers = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == 'd') {
      ++integers;
      ++i;
      continue;
    }
    // Any other conversion, or a lone trailing '%', makes the format unusable, so "%s" gives the
    // number and suffix.
    integers = -1;
    break;
  }
  if (integers != 1) return std::to_string(value) + suffix;
  char text[512];
  std::snprintf(text, sizeof text, format.c_str(), value);
  return text;
}

}  // namespace velmora::app
