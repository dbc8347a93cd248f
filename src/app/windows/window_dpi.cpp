/*
 * Checks window DPI values against a fixed list and applies a DPI change message to a toolkit
 * window. The paint manager takes the new DPI and rebuilds its DPI assets before the window moves
 * and lays itself out again.
 */
#include "app/windows/window_dpi.h"

#include <algorithm>
#include <array>

#include "platform/debug_output.h"

namespace velmora::app {
namespace {

constexpr std::array<int, 7> kSupportedDpis = {48, 72, 96, 120, 144, 168, 192};

}  // namespace

bool IsSupportedDpi(int dpi) {
  return std::find(kSupportedDpis.begin(), kSupportedDpis.end(), dpi) != kSupportedDpis.end();
}

int ApplyDpiChange(toolkit::WindowImplBase& window, toolkit::UiWParam wParam,
                   toolkit::UiLParam lParam) {
  toolkit::CPaintManagerUI& manager = window.GetPaintManager();
  manager.SetDPI(toolkit::LowWord(static_cast<toolkit::UiLParam>(wParam)));
  manager.ResetDPIAssets();
  if (const auto* suggested = reinterpret_cast<const toolkit::UiRect*>(lParam))
    window.MoveWindow(*suggested);
  // The layout runs after the move, so it is computed for the suggested rectangle and the new
  // assets.
  manager.UpdateLayout();
  return manager.GetDPI();
}

int SupportedDpiOr96(int dpi, std::string_view errorLog) {
  // For example, 110 is not in the list, so errorLog is written and 96 is returned.
  if (IsSupportedDpi(dpi)) return dpi;
  platform::DebugOutput(errorLog);
  return 96;
}

}  // namespace velmora::app
