// Fuzzes the check of a macro file from elsewhere (import): any text either is refused with a
// reason and a language key, or is a macro of at most 4000 actions whose every value the
// device takes, and the upload image built from it has the expected size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "devices/macro_upload_image.h"
#include "profiles/json_access.h"
#include "profiles/macro_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json::Value document;
  const profiles::MacroFileProblem problem = profiles::ParseMacroFile(text, document);
  if (problem != profiles::MacroFileProblem::None) {
    if (!document.isNull() || profiles::MacroProblemTextKey(problem).empty()) std::abort();
    return 0;
  }
  const Json::Value& events = document["Events"];
  if (!events.isArray() || events.size() > static_cast<Json::ArrayIndex>(profiles::kMaxMacroEvents))
    std::abort();
  for (const Json::Value& event : events) {
    const int64_t button = profiles::IntMember(event, "Button");
    const int64_t delay = profiles::MacroDelayValue(event["Delay"]);
    if (button < 0 || button > profiles::kMaxMacroButton || delay < 0 ||
        delay > profiles::kMaxMacroDelay)
      std::abort();
  }
  const Json::Value lists[] = {events};
  if (devices::BuildMacroUploadImage(lists).size() !=
      devices::MacroUploadImageSize(1, events.size()))
    std::abort();
  return 0;
}
