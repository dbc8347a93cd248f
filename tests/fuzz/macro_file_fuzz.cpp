// Fuzzes the reading of a macro file (".mac", a JSON document from the user's folder or an
// imported file) into the 4-byte actions of the macro image: any document gives whole actions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/keys/macro_image.h"
#include "platform/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json::Value document;
  if (!velmora::platform::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size),
                                        document))
    return 0;
  const std::vector<uint8_t> actions = velmora::devices::MacroActions(document);
  if (actions.size() % velmora::devices::kMacroActionSize != 0) std::abort();
  return 0;
}
