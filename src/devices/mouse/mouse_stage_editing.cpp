// Stage and report-rate editing as the page's handlers do it: the change is shown, stored in
// the profile, saved and sent to the mouse. A mouse out of reach keeps the change in its
// document and gets it with the next write.
#include <algorithm>

#include "devices/mouse/mouse_device.h"

namespace velmora::devices {
namespace {

bool InStageRange(int n) { return n >= 0 && n < kMouseStageCount; }

}  // namespace

void COrvaneMouseDevice::StoreStagePosition(int n, int position) {
  std::vector<profiles::DPIStageRecord> list = stages_;
  if (list.size() <= static_cast<size_t>(n)) list.resize(static_cast<size_t>(n) + 1);
  profiles::DPIStageRecord& stage = list[n];
  stage.dpiX = static_cast<uint16_t>(ClampPosition(position));
  if (stage.xyFlag == 0) stage.dpiY = stage.dpiX;
  SetStageList(list);
}

bool COrvaneMouseDevice::OnStageSelected(int n) {
  // A stage that is switched off cannot become the active one.
  if (!IsStageEnabled(n)) return false;
  SelectStage(n);
  std::vector<profiles::DPIStageRecord> list = stages_;
  if (list.size() < static_cast<size_t>(kMouseStageCount)) list.resize(kMouseStageCount);
  SetStageList(list);
  for (int k = 0; k < kMouseStageCount; ++k) ShowStageValue(k, stages_[k].dpiX);
  UpdateEnableLocks();
  SaveProfile();
  SendParameterRecord();
  return true;
}

bool COrvaneMouseDevice::OnStageEnabledChanged(int n, bool enabled) {
  if (!InStageRange(n)) return false;
  const auto count = std::count_if(stages_.begin(), stages_.end(),
                                   [](const profiles::DPIStageRecord& s) { return s.enabled; });
  const bool refused = !enabled && (n == activeStage_.load() || (count == 1 && IsStageEnabled(n)));
  if (refused) {
    // The check goes back: the active stage and the last enabled stage stay on.
    SetStageEnabled(n, true);
    UpdateEnableLocks();
    return false;
  }
  SetStageEnabled(n, enabled);
  std::vector<profiles::DPIStageRecord> list = stages_;
  if (list.size() <= static_cast<size_t>(n)) list.resize(static_cast<size_t>(n) + 1);
  list[n].enabled = enabled ? 1 : 0;
  SetStageList(list);
  UpdateEnableLocks();
  SaveProfile();
  SendParameterRecord();
  return true;
}

bool COrvaneMouseDevice::OnStagePositionChanged(int n, int position) {
  if (!InStageRange(n)) return false;
  ShowStageValue(n, position);
  StoreStagePosition(n, position);
  UpdateEnableLocks();
  SaveProfile();
  SendParameterRecord();
  return true;
}

void COrvaneMouseDevice::OnStagePositionDragged(int n, int position) {
  if (InStageRange(n)) ShowStageValue(n, position);
}

bool COrvaneMouseDevice::OnStageEditCommitted(int n) {
  return OnStagePositionChanged(n, ReadStageEdit(n));
}

bool COrvaneMouseDevice::OnStageColourChosen(int n, uint8_t red, uint8_t green, uint8_t blue) {
  if (!InStageRange(n)) return false;
  SetStageColor(n, MakeArgb(0xFF, red, green, blue));
  std::vector<profiles::DPIStageRecord> list = stages_;
  if (list.size() <= static_cast<size_t>(n)) list.resize(static_cast<size_t>(n) + 1);
  list[n].red = red;
  list[n].green = green;
  list[n].blue = blue;
  SetStageList(list);
  SaveProfile();
  SendParameterRecord();
  return true;
}

bool COrvaneMouseDevice::OnReportRateChosen(int n) {
  if (n < 0 || n >= kMouseReportRateCount) return false;
  ShowReportRate(n);
  const profiles::StageWords words = systemWords_;
  SetSystemWords(words[0], words[1], profiles::JoinHalves(profiles::LowHalf(words[2]), n));
  SaveProfile();
  SendParameterRecord();
  return true;
}

}  // namespace velmora::devices
