// The macro list document "macro.config" of a keyboard's or mouse's user data folder: one
// "MacroInfo" entry ("MacroName", "Guid") per macro, in the order key assignments number them.
// The writers read the document, change one entry and write it back atomically, so keys the
// program does not know survive.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "profiles/json_file.h"

namespace velmora::profiles {

inline constexpr const char* kMacroListFileName = "macro.config";
// A list holds at most this many macros.
inline constexpr int kMaxMacroCount = 50;

struct MacroListEntry {
  std::string name;  // UTF-8
  std::string guid;  // base name of the macro file; may be empty or unusable in a foreign file
  bool operator==(const MacroListEntry&) const = default;
};

// folder (ending in a separator) + "macro.config".
std::string MacroListPath(const std::string& folder);

// The entries of a macro list document in list order; an element that is not an object, or a
// name or Guid that is not a string, reads as empty text. Empty for a document without a
// "MacroInfo" array. At most kMaxMacroCount entries are taken.
std::vector<MacroListEntry> MacroListEntries(const Json::Value& document);
// The entries of folder's "macro.config": empty when it is missing, unreadable or not a list.
std::vector<MacroListEntry> ReadMacroList(const std::string& folder);

// Appends an entry (a missing or broken document starts a new one).
WriteResult AppendMacroEntry(const std::string& folder, const MacroListEntry& entry);
// Sets the name of entry index; Failed when there is no such entry or the write failed.
WriteResult RenameMacroEntry(const std::string& folder, int index, const std::string& name);
// Removes entry index; Failed when there is no such entry or the write failed.
WriteResult RemoveMacroEntry(const std::string& folder, int index);

}  // namespace velmora::profiles
