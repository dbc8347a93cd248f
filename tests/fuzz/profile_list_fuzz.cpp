// Fuzzes the profile list reader: any text read as "ProfileList.ini" gives a list whose every
// entry has a name and either a UUID that names a file of the data folder or a mark for a new
// one, a selection inside the list, and a document that reads back as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json_text.h"
#include "profiles/profile_list.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json::Value document;
  std::ignore = platform::ParseJsonText(text, document);  // a failed parse leaves it null
  const profiles::ParsedProfileList parsed = profiles::ParseProfileList(document);
  const profiles::ProfileList& list = parsed.list;
  if (parsed.broken && !list.entries.empty()) std::abort();
  if (!list.entries.empty() &&
      (list.selected < 0 || static_cast<size_t>(list.selected) >= list.entries.size()))
    std::abort();
  size_t marked = 0;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const profiles::ProfileEntry& entry = list.entries[i];
    if (entry.name.empty() ||
        profiles::HasProfileName(list.entries, entry.name, static_cast<int>(i)))
      std::abort();
    const bool needsNew =
        marked < parsed.newDocuments.size() && parsed.newDocuments[marked].entry == i;
    if (needsNew) {
      ++marked;
      if (!entry.uuid.empty()) std::abort();
    } else if (!profiles::IsUsableProfileUuid(entry.uuid)) {
      std::abort();
    }
  }
  if (marked != parsed.newDocuments.size()) std::abort();
  // A list without new documents is written and read back unchanged.
  if (parsed.newDocuments.empty() && !parsed.broken) {
    const profiles::ParsedProfileList again =
        profiles::ParseProfileList(profiles::ProfileListDocument(list));
    if (!(again.list == list) || again.mended) std::abort();
  }
  return 0;
}
