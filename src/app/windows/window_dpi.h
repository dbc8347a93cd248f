// The DPI values a window may take, and the fall-back every window applies to any other.
#pragma once

#include <string_view>

#include "toolkit/core/window_impl_base.h"

namespace velmora::app {

// True for 48, 72, 96, 120, 144, 168 and 192.
[[nodiscard]] bool IsSupportedDpi(int dpi);

// dpi when it is supported; otherwise writes errorLog to the debug output and gives 96.
[[nodiscard]] int SupportedDpiOr96(int dpi, std::string_view errorLog);

// WM_DPICHANGED of a secondary window: the toolkit takes the low word of wParam as its DPI and
// resets its DPI assets, the window moves to the suggested rectangle lParam points to (when
// given) and lays itself out again. The DPI taken.
int ApplyDpiChange(toolkit::WindowImplBase& window, toolkit::UiWParam wParam,
                   toolkit::UiLParam lParam);

}  // namespace velmora::app
