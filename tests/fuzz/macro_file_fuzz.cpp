// Fuzzes the reading of a macro file (".mac", a JSON document from the user's folder or an
// imported file) into the 4-byte actions of the macro image: any document gives whole actions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "devices/keys/macro_image.h"
#include "devices/macro_upload_image.h"
#include "platform/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json::Value document;
  if (!velmora::platform::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size),
                                        document))
    return 0;
  const Json::Value events = velmora::devices::MacroFileEvents(document);
  const std::vector<uint8_t> image = velmora::devices::BuildMacroUploadImage(std::span(&events, 1));
  if (image.size() != velmora::devices::MacroUploadImageSize(1, events.size())) std::abort();
  return 0;
}
