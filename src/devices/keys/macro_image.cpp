/*
 * Builds the byte image of the macros the keys play. For each index in used, in order, it reads
 * that macro's file by its "Guid" and collects the "Events" list. It then sizes the whole image
 * and builds it only when it fits the given capacity. Keeping used's order means image macro k is
 * the macro that ApplyKeyAssignments renumbered to k.
 */
#include "devices/keys/macro_image.h"

#include "devices/macro_upload_image.h"
#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

const Json::Value& Member(const Json::Value& object, const char* name) {
  // A non-object gives the shared null value, so callers can test the type without creating
  // members.
  return object.isObject() ? object[name] : Json::Value::nullSingleton();
}

// The "Events" of the macro at index in macroInfo, read from folder + its "Guid" + ".mac"; an
// empty list when the index, the entry, its name or its file is not usable.
Json::Value MacroEvents(const Json::Value& macroInfo, int index, const std::string& folder) {
  if (!macroInfo.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= macroInfo.size())
    return Json::Value(Json::arrayValue);
  const Json::Value& guid = Member(macroInfo[static_cast<Json::ArrayIndex>(index)], "Guid");
  const std::string name = guid.isString() ? guid.asString() + ".mac" : std::string();
  // The name is checked before it is joined to folder, so only a plain file name inside folder is
  // read.
  if (!platform::IsPlainFileName(name)) return Json::Value(Json::arrayValue);
  return MacroFileEvents(profiles::ReadJsonFile(folder + name));
}

}  // namespace

Json::Value MacroFileEvents(const Json::Value& macroFile) {
  const Json::Value& events = Member(macroFile, "Events");
  return events.isArray() ? events : Json::Value(Json::arrayValue);
}

MacroImage BuildMacroImage(const Json::Value& macroInfo, std::span<const int> used, size_t capacity,
                           const std::string& folder) {
  std::vector<Json::Value> eventLists;
  size_t events = 0;
  for (const int index : used) {
    eventLists.push_back(MacroEvents(macroInfo, index, folder));
    // Each event counts as one action when the image size is computed.
    events += eventLists.back().size();
  }
  MacroImage image;
  const size_t total = MacroUploadImageSize(eventLists.size(), events);
  if (total > capacity) {
    // Rounds the overflow up to whole actions: 6 bytes over gives 6 / 4 + 1 = 2.
    image.excessActions = static_cast<int>((total - capacity) / kMacroActionSize + 1);
    // bytes stays empty, so a caller can tell a rejected image by excessActions being non-zero.
    return image;
  }
  image.bytes = BuildMacroUploadImage(eventLists);
  return image;
}

}  // namespace velmora::devices
