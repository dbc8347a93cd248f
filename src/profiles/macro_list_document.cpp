/*
 * Reads and changes a folder's macro list document. Readers turn the "MacroInfo" array into
 * entries, capped at kMaxMacroCount. Each writer reads the whole document through ReadForChange,
 * changes one element in place and writes the whole document back, so unknown keys survive. Every
 * change is a separate read and write of the file.
 */
#include "profiles/macro_list_document.h"

#include "profiles/json_access.h"

namespace velmora::profiles {
namespace {

constexpr const char* kMacroInfo = "MacroInfo";

// The document to change: a missing or broken one starts as an empty object.
Json::Value ReadForChange(const std::string& folder) {
  Json::Value document = ReadJsonFile(MacroListPath(folder));
  // Anything but an object, such as null for a missing file, becomes an empty object, and the
  // writers then build "MacroInfo" inside it.
  if (!document.isObject()) document = Json::Value(Json::objectValue);
  return document;
}

}  // namespace

// No separator is added, so folder must end in one.
std::string MacroListPath(const std::string& folder) { return folder + kMacroListFileName; }

std::vector<MacroListEntry> MacroListEntries(const Json::Value& document) {
  std::vector<MacroListEntry> entries;
  const Json::Value* list = FindArray(document, kMacroInfo);
  if (list == nullptr) return entries;
  for (const Json::Value& element : *list) {
    // Elements past the fiftieth are not read but stay in the file.
    if (entries.size() == static_cast<size_t>(kMaxMacroCount)) break;
    entries.push_back({StringMember(element, "MacroName"), StringMember(element, "Guid")});
  }
  return entries;
}

std::vector<MacroListEntry> ReadMacroList(const std::string& folder) {
  return MacroListEntries(ReadJsonFile(MacroListPath(folder)));
}

WriteResult AppendMacroEntry(const std::string& folder, const MacroListEntry& entry) {
  Json::Value document = ReadForChange(folder);
  Json::Value& list = WritableMember(document, kMacroInfo);
  if (!list.isArray()) list = Json::Value(Json::arrayValue);
  Json::Value element(Json::objectValue);
  element["MacroName"] = entry.name;
  element["Guid"] = entry.guid;
  // Neither the count nor a repeated guid is checked here.
  list.append(element);
  return WriteJsonFile(MacroListPath(folder), document);
}

WriteResult RenameMacroEntry(const std::string& folder, int index, const std::string& name) {
  Json::Value document = ReadForChange(folder);
  Json::Value& list = WritableMember(document, kMacroInfo);
  // An index past the end, or a "MacroInfo" that is not an array, writes nothing.
  if (!list.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= list.size())
    return WriteResult::Failed;
  Json::Value& element = list[static_cast<Json::ArrayIndex>(index)];
  // A non-object element is replaced by an object holding only the new name.
  if (!element.isObject()) element = Json::Value(Json::objectValue);
  element["MacroName"] = name;
  return WriteJsonFile(MacroListPath(folder), document);
}

WriteResult RemoveMacroEntry(const std::string& folder, int index) {
  Json::Value document = ReadForChange(folder);
  Json::Value& list = WritableMember(document, kMacroInfo);
  if (!list.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= list.size())
    return WriteResult::Failed;
  Json::Value removed;
  // Each later entry moves down by one, so its number shifts with it.
  list.removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
  return WriteJsonFile(MacroListPath(folder), document);
}

}  // namespace velmora::profiles
