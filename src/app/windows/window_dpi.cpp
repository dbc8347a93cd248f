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

int SupportedDpiOr96(int dpi, std::string_view errorLog) {
  if (IsSupportedDpi(dpi)) return dpi;
  platform::DebugOutput(errorLog);
  return 96;
}

}  // namespace velmora::app
