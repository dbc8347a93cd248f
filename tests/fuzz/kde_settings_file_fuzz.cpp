// Fuzzes the reading and changing of KDE's settings files: the input is kcminputrc and
// kdeglobals, every pointer preference is read, one is written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_scratch.h"
#include "platform/kde_pointer_settings.h"

namespace {

const velmora::fuzzing::ScratchFolder& Config() {
  static const velmora::fuzzing::ScratchFolder folder;
  return folder;
}

}  // namespace

// A change is announced on the session bus; the fuzz run must never reach the user's.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-no-bus", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using velmora::platform::PointerPreference;
  Config().Write("kcminputrc", data, size);
  Config().Write("kdeglobals", data, size);
  velmora::platform::KdePointerSettings settings(Config().Path());
  for (const PointerPreference which : velmora::platform::kPointerPreferences) {
    const std::optional<int> value = settings.Read(which);
    if (value && (*value < velmora::platform::RangeOf(which).lowest ||
                  *value > velmora::platform::RangeOf(which).highest))
      std::abort();  // a value outside the page's range
  }
  if (settings.Apply(PointerPreference::WheelLines, 7) &&
      settings.Read(PointerPreference::WheelLines) != 7)
    std::abort();  // the written value must read back
  return 0;
}
