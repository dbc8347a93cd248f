// The DPI values a window may take, and the fall-back every window applies to any other.
#pragma once

#include <string_view>

namespace velmora::app {

// True for 48, 72, 96, 120, 144, 168 and 192.
[[nodiscard]] bool IsSupportedDpi(int dpi);

// dpi when it is supported; otherwise writes errorLog to the debug output and gives 96.
[[nodiscard]] int SupportedDpiOr96(int dpi, std::string_view errorLog);

}  // namespace velmora::app
