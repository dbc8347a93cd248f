/*
 * Reads and writes the keyboard sections of a profile document and caches the last values in
 * systemStages_, customColors_ and customGroup_. System stages pack pairs of 16-bit document
 * members into 32-bit words. Custom colours live as arrays of colour objects under
 * "CustomLightMode"/"LightColorInfo", one array per group.
 */
#include "profiles/keyboard_profiledata.h"

#include <algorithm>

#include "profiles/json_access.h"

namespace velmora::profiles {
namespace {

constexpr const char* kSystemStages = "SystemStages";
constexpr const char* kCustomLightMode = "CustomLightMode";
constexpr const char* kLightColorInfo = "LightColorInfo";
constexpr const char* kGroupIndex = "CustomLightModeGroupIndex";

uint32_t HalvesOf(const Json::Value& section, const char* low, const char* high) {
  // The first key gives the low 16 bits and the second the high 16; for example, Repeat 3 and
  // RepeatDelay 2 give 0x00020003.
  return JoinHalves(static_cast<uint32_t>(IntMember(section, low)),
                    static_cast<uint32_t>(IntMember(section, high)));
}

}  // namespace

StageWords CKeyboardProfiledata::GetSystemStages() {
  systemStages_ = {};
  if (const Json::Value* section = FindSection(kSystemStages)) {
    systemStages_ = {HalvesOf(*section, "Repeat", "RepeatDelay"),
                     HalvesOf(*section, "Key6Flag", "PollingRate"),
                     HalvesOf(*section, "WFlag", "WinFlag")};
  }
  return systemStages_;
}

void CKeyboardProfiledata::SetSystemStages(uint32_t w1, uint32_t w2, uint32_t w3) {
  Json::Value& section = WritableSection(kSystemStages);
  section["Repeat"] = LowHalf(w1);
  section["RepeatDelay"] = HighHalf(w1);
  section["Key6Flag"] = LowHalf(w2);
  section["PollingRate"] = HighHalf(w2);
  section["WFlag"] = LowHalf(w3);
  section["WinFlag"] = HighHalf(w3);
}

std::vector<CustomLightColor> CKeyboardProfiledata::GetCustomLightColors(uint32_t group,
                                                                         uint32_t count) {
  // The count is capped at the number of indices the writers may create.
  count = std::min<uint32_t>(count, kMaxWritableIndex + 1);
  customColors_.assign(count, CustomLightColor{});
  Json::Value* colors =
      WritableElement(WritableMember(WritableSection(kCustomLightMode), kLightColorInfo), group);
  // The call above has already created the section and list; a group above kMaxWritableIndex
  // returns count zero colours without reading.
  if (colors == nullptr) return customColors_;
  if (!colors->isArray()) *colors = Json::Value(Json::arrayValue);
  for (uint32_t i = 0; i < count; ++i) {
    if (const Json::Value* stored = FindElement(*colors, i); stored && stored->isObject()) {
      customColors_[i] = ReadCustomLightColor(*stored);
    } else {
      // Reading fills gaps: operator[] grows the array with nulls up to i, and each missing or
      // non-object colour is written as zeros.
      WriteCustomLightColor((*colors)[i], CustomLightColor{});
    }
  }
  return customColors_;
}

void CKeyboardProfiledata::SetCustomLightColors(const std::vector<CustomLightColor>& colors,
                                                uint32_t group) {
  Json::Value* stored =
      WritableElement(WritableMember(WritableSection(kCustomLightMode), kLightColorInfo), group);
  if (stored == nullptr) return;
  // The cache is set only once the group is accepted, and it holds every given colour even if
  // writing stops early.
  customColors_ = colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    Json::Value* element = WritableElement(*stored, static_cast<Json::ArrayIndex>(i));
    // Writing stops at the first refused index; stored elements past colors.size() are left as
    // they were.
    if (element == nullptr) return;
    WriteCustomLightColor(*element, colors[i]);
  }
}

uint32_t CKeyboardProfiledata::GetCustomLightGroup() {
  const Json::Value* section = FindSection(kCustomLightMode);
  // A missing section or key gives 0; the int64 is cut to uint32.
  customGroup_ = section ? static_cast<uint32_t>(IntMember(*section, kGroupIndex)) : 0;
  return customGroup_;
}

void CKeyboardProfiledata::SetCustomLightGroup(uint32_t group) {
  customGroup_ = group;
  WritableSection(kCustomLightMode)[kGroupIndex] = group;
}

}  // namespace velmora::profiles
