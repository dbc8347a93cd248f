// Fuzzes the capability masks the evdev backend reads from sysfs for every input device: a mask
// either parses into at most kMaxCapabilityWords words or is refused, and any bit may be asked
// of what parsed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input_capture/evdev_capabilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto words = ParseCapabilityMask(text);
  if (!words) return 0;
  if (words->empty() || words->size() > kMaxCapabilityWords) std::abort();
  for (unsigned bit = 0; bit < 64 * (kMaxCapabilityWords + 1); bit += 7)
    (void)HasCapability(*words, bit);
  return 0;
}
