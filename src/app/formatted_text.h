// Language texts that are printf formats with one integer (a battery level, a number of macro
// actions), filled in safely: the format comes from a language file.
#pragma once

#include <string>

namespace velmora::app {

// The format with value put in; a format whose conversions are not exactly one "%d" (a broken
// language file) gives the number alone rather than reading past the arguments. suffix follows
// the number in that case.
std::string FormatOneInteger(const std::string& format, int value,
                             const std::string& suffix = std::string());

}  // namespace velmora::app
