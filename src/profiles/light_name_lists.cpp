/*
 * Pulls name lists out of documents keyed by device kind. Each key holds an array of per-kind
 * arrays, and KindList picks list[kind] when both levels are arrays. The readers then turn its
 * elements into names or modes. Missing or malformed parts give an empty result rather than an
 * error.
 */
#include "profiles/light_name_lists.h"

#include "profiles/json_access.h"

namespace velmora::profiles {
namespace {

// The array list[kind] of document[key], or nullptr.
const Json::Value* KindList(const Json::Value& document, const char* key, int kind) {
  const Json::Value* perKind = FindArray(document, key);
  // A negative kind is refused before the cast to an unsigned index.
  if (perKind == nullptr || kind < 0) return nullptr;
  const Json::Value* list = FindElement(*perKind, static_cast<Json::ArrayIndex>(kind));
  return list != nullptr && list->isArray() ? list : nullptr;
}

std::vector<std::string> NamesOf(const Json::Value* list) {
  std::vector<std::string> names;
  if (list == nullptr) return names;
  // Every element yields one name, empty when it is not an object with a string "LightName", so
  // positions match the document.
  for (const Json::Value& element : *list) names.push_back(StringMember(element, "LightName"));
  return names;
}

}  // namespace

std::vector<LightModeName> ReadDefaultLightNames(const Json::Value& document, int kind) {
  std::vector<LightModeName> modes;
  const Json::Value* list = KindList(document, "DefaultLightName", kind);
  if (list == nullptr) return modes;
  for (const Json::Value& element : *list) {
    modes.push_back({StringMember(element, "LightName"), BoolMember(element, "visible") != 0,
                     static_cast<int32_t>(IntMember(element, "value"))});
  }
  return modes;
}

std::vector<std::string> ReadAreaLightNames(const Json::Value& document, int kind) {
  return NamesOf(KindList(document, "AreaLightName", kind));
}

std::vector<std::string> ReadCustomLightNames(const Json::Value& configDocument, int kind) {
  return NamesOf(KindList(configDocument, "LightInfo", kind));
}

std::vector<int32_t> LightModeValues(const std::vector<LightModeName>& modes) {
  std::vector<int32_t> values;
  values.reserve(modes.size());
  // The result's index is the mode index; for example, values [0, 5, 7] map mode byte 7 to index
  // 2.
  for (const LightModeName& mode : modes) values.push_back(mode.value);
  return values;
}

std::vector<std::string> ReadMacroNames(const Json::Value& document) {
  std::vector<std::string> names;
  const Json::Value* list = FindArray(document, "MacroInfo");
  if (list == nullptr) return names;
  for (const Json::Value& macro : *list) {
    // operator[] is only used on an object; any other element reads as the null singleton and
    // gives an empty name.
    const Json::Value& name = macro.isObject() ? macro["MacroName"] : Json::Value::nullSingleton();
    names.push_back(name.isString() ? name.asString() : std::string());
  }
  return names;
}

}  // namespace velmora::profiles
