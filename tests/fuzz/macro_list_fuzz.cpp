// Fuzzes the macro list reader ("macro.config", a JSON document in the user's folder that a
// hand edit or another program may have written): any text gives at most 50 entries, and a
// Guid that is not a plain file name never names a macro file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/json_text.h"
#include "profiles/macro_file.h"
#include "profiles/macro_list_document.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json::Value document;
  if (!platform::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), document))
    document = Json::Value();
  const std::vector<profiles::MacroListEntry> entries = profiles::MacroListEntries(document);
  if (entries.size() > static_cast<size_t>(profiles::kMaxMacroCount)) std::abort();
  for (const profiles::MacroListEntry& entry : entries) {
    const std::string path = profiles::MacroFilePath("/folder/", entry.guid);
    if (path.empty()) continue;
    // The file lies in the folder itself and is named by the whole Guid.
    const std::string name = path.substr(8);
    if (name != entry.guid + ".mac" || entry.guid.find('/') != std::string::npos ||
        entry.guid.find("..") != std::string::npos)
      std::abort();
  }
  return 0;
}
