// Fuzzes the reading of the demo's hot-plug script files: any text either gives steps whose
// actions and products are known ones, whose times have at most nine digits and whose battery
// levels are percents, or names the line that does not read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/hotplug_script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto steps = velmora::sim::ParseHotplugSteps(text, error);
  if (!steps && error.rfind("line ", 0) != 0) std::abort();
  if (steps) {
    for (const velmora::sim::HotplugStep& step : *steps)
      if (step.atMs > 999'999'999 || step.percent < 0 || step.percent > 100 ||
          step.action == velmora::sim::HotplugAction::PlugMisdeclared)
        std::abort();
  }
  return 0;
}
