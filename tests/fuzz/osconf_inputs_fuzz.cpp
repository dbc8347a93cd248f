// Fuzzes the audio library's readers of outside text: the fake endpoint set's variable, a
// pw-dump listing, and a property name handed over the library boundary (read no further than
// its bound). The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fake_endpoint_set.h"
#include "pipewire_effects.h"
#include "platform/audio_config_abi.h"
#include "property_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      const auto set = velmora::osconf::ParseFakeEndpointSet(text);
      if (set && set->render.size() + set->capture.size() > 64) std::abort();
      break;
    }
    case 1:
      std::ignore = velmora::osconf::FindCardNode(text, 1, "Audio/Sink");
      break;
    default: {
      // The units exactly as given, without a terminator of our own.
      std::vector<char16_t> units(text.size() / 2);
      for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<uint8_t>(text[2 * i]) |
                                         static_cast<uint8_t>(text[2 * i + 1]) << 8);
      }
      if (units.size() > static_cast<size_t>(velmora::platform::kOsConfMaxNameUnits)) {
        const auto name = velmora::osconf::ReadPropertyName(units.data());
        if (name && name->size() > static_cast<size_t>(velmora::platform::kOsConfMaxNameUnits)) {
          std::abort();
        }
      }
      break;
    }
  }
  return 0;
}
