/*
 * Maps the mouse's sections of the profile document to records and back. Getters read the document
 * and refresh cached members that persist between calls, so GetActiveStage returns only what the
 * last GetDPIStages or SetActiveStage stored. Setters write through WritableSection or
 * WritableMember, which give the section to change. Numbers from hand-edited documents are clamped
 * to their field widths before being narrowed.
 */
#include "profiles/mouse_profiledata.h"

#include <algorithm>
#include <cstdint>

#include "profiles/json_access.h"

namespace velmora::profiles {
namespace {

constexpr const char* kDPIStages = "DPIStages";
constexpr const char* kStageDPIs = "StageDPIs";
constexpr const char* kStageActive = "StageActive";
constexpr const char* kSystemStages = "SystemStages";
constexpr const char* kReportStages = "ReportStages";
constexpr const char* kZoneColors = "ZoneColors";

// A position or colour of a hand-edited document held within its field's range, so that a
// negative value reads as 0 rather than wrapping round to the top.
uint16_t ClampedHalf(const Json::Value& element, const char* key) {
  // For example, -5 reads as 0 and 70000 as 65535, instead of wrapping to 65531 or 4464.
  return static_cast<uint16_t>(std::clamp<int64_t>(IntMember(element, key), 0, 0xFFFF));
}

uint8_t ClampedByte(const Json::Value& element, const char* key) {
  return static_cast<uint8_t>(std::clamp<int64_t>(IntMember(element, key), 0, 0xFF));
}

DPIStageRecord ReadStage(const Json::Value& element) {
  DPIStageRecord s;
  s.enabled = ClampedByte(element, "StageActive");
  s.xyFlag = ClampedByte(element, "StageXY");
  s.dpiX = ClampedHalf(element, "StageDPIX");
  s.dpiY = ClampedHalf(element, "StageDPIY");
  s.red = ClampedByte(element, "StageColorR");
  s.green = ClampedByte(element, "StageColorG");
  s.blue = ClampedByte(element, "StageColorB");
  return s;
}

void WriteStage(Json::Value& element, const DPIStageRecord& s) {
  if (!element.isObject()) element = Json::Value(Json::objectValue);
  element["StageActive"] = s.enabled;
  element["StageXY"] = s.xyFlag;
  element["StageDPIX"] = s.dpiX;
  element["StageDPIY"] = s.dpiY;
  element["StageColorR"] = s.red;
  element["StageColorG"] = s.green;
  element["StageColorB"] = s.blue;
}

}  // namespace

std::vector<DPIStageRecord> CMouseProfiledata::GetDPIStages() {
  const Json::Value* section = FindSection(kDPIStages);
  // Without the section the active stage is 0. A stored value is clamped into the uint32 range, so
  // -1 reads as 0.
  activeStage_ = section ? static_cast<uint32_t>(std::clamp<int64_t>(
                               IntMember(*section, kStageActive), 0, UINT32_MAX))
                         : 0;
  const Json::Value* stages = section ? FindArray(*section, kStageDPIs) : nullptr;
  // Without a "StageDPIs" array, the cached list is returned unchanged.
  if (stages == nullptr) return dpiStages_;
  for (Json::ArrayIndex j = 0; j < stages->size(); ++j) {
    const DPIStageRecord stage = ReadStage((*stages)[j]);
    // Cached stages beyond the array keep their values: a cache of 5 and an array of 3 give 3 new
    // stages followed by 2 old ones.
    if (j < dpiStages_.size()) {
      dpiStages_[j] = stage;
    } else {
      dpiStages_.push_back(stage);
    }
  }
  return dpiStages_;
}

void CMouseProfiledata::SetDPIStages(const std::vector<DPIStageRecord>& stages) {
  dpiStages_ = stages;
  // Only the first stages.size() elements are overwritten; later elements of the array stay as
  // they were.
  Json::Value& list = WritableMember(WritableSection(kDPIStages), kStageDPIs);
  for (size_t j = 0; j < stages.size(); ++j) {
    Json::Value* element = WritableElement(list, static_cast<Json::ArrayIndex>(j));
    // Elements written before a stop stay, while the cache already holds every stage.
    if (element == nullptr) return;
    WriteStage(*element, stages[j]);
  }
}

void CMouseProfiledata::SetActiveStage(uint32_t stage) {
  activeStage_ = stage;
  WritableSection(kDPIStages)[kStageActive] = stage;
}

StageWords CMouseProfiledata::GetMouseSystemStages() {
  // Zeroing first means a missing section gives zero words rather than the last read.
  systemStages_ = {};
  if (const Json::Value* section = FindSection(kSystemStages)) {
    systemStages_[0] =
        JoinHalves(HalfMember(*section, "DoubleClickTime"), HalfMember(*section, "MouseSpeed"));
    systemStages_[1] =
        JoinHalves(HalfMember(*section, "PointerPrecision"), HalfMember(*section, "ScorllPage"));
    // Only the low half is set here; the high half comes from "ReportStages" and stays 0 without
    // that section.
    systemStages_[2] = HalfMember(*section, "WheelScorlllinse");
  }
  if (const Json::Value* report = FindSection(kReportStages)) {
    systemStages_[2] = JoinHalves(systemStages_[2], HalfMember(*report, kStageActive));
  }
  return systemStages_;
}

void CMouseProfiledata::SetMouseSystemStages(uint32_t w1, uint32_t w2, uint32_t w3) {
  Json::Value& section = WritableSection(kSystemStages);
  section["DoubleClickTime"] = LowHalf(w1);
  section["MouseSpeed"] = HighHalf(w1);
  section["PointerPrecision"] = LowHalf(w2);
  section["ScorllPage"] = HighHalf(w2);
  section["WheelScorlllinse"] = LowHalf(w3);
  // The high half of w3 belongs to a different section, mirroring GetMouseSystemStages.
  WritableSection(kReportStages)[kStageActive] = HighHalf(w3);
}

std::vector<CorrectInfoEntry> CMouseProfiledata::GetCorrectInfo() {
  // Clearing first makes the result reflect only the current document.
  correctInfo_.clear();
  const Json::Value* list = FindArray(CurrentEntry(), "CorrectInfo");
  if (list == nullptr) return correctInfo_;
  for (const Json::Value& element : *list) {
    correctInfo_.push_back(
        {ByteMember(element, "CorrectPixThresh"), ByteMember(element, "CorrectMinSq"),
         ByteMember(element, "CorrectSelect"), StringMember(element, "CorrectName")});
  }
  return correctInfo_;
}

std::vector<CustomLightColor> CMouseProfiledata::GetZoneColors(size_t count) const {
  std::vector<CustomLightColor> colors(count);
  const Json::Value* stored = FindArray(CurrentEntry(), kZoneColors);
  if (stored == nullptr) return colors;
  // Only the first count elements are read. Missing or non-object elements keep their
  // default-constructed colour.
  for (Json::ArrayIndex i = 0; i < count && i < stored->size(); ++i) {
    const Json::Value& element = (*stored)[i];
    if (element.isObject()) colors[i] = ReadCustomLightColor(element);
  }
  return colors;
}

void CMouseProfiledata::SetZoneColors(const std::vector<CustomLightColor>& colors) {
  Json::Value list(Json::arrayValue);
  // A new array replaces the stored one, so stored elements past colors.size() are dropped.
  // Indices beyond kMaxWritableIndex are not written.
  for (size_t i = 0; i < colors.size() && i <= kMaxWritableIndex; ++i) {
    WriteCustomLightColor(list[static_cast<Json::ArrayIndex>(i)], colors[i]);
  }
  WritableMember(currentEntry(), kZoneColors) = list;
}

}  // namespace velmora::profiles
