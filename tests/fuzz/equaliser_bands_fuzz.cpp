// Fuzzes the equaliser bands a bus call passes as text: a text that parses gives ten levels
// whose text parses back to the same levels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "devices/headset/equaliser_band_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::devices;
  const std::optional<EqualiserBands> bands =
      ParseEqualiserBands(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!bands) return 0;
  const std::optional<EqualiserBands> again = ParseEqualiserBands(EqualiserBandsText(*bands));
  if (!again || *again != *bands) std::abort();
  return 0;
}
