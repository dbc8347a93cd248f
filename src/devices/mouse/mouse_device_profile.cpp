// The mouse's settings document: its paths, reading and saving, its light settings and the
// DPI stages and system words it keeps.
#include <algorithm>
#include <string>
#include <tuple>

#include "devices/light_info_conversion.h"
#include "devices/mouse/mouse_device.h"
#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr int kMaxSpeedLevel = 4;

}  // namespace

void COrvaneMouseDevice::OpenProfileFiles() { OpenDocuments(profile_, true); }

// The name of the profile the mouse runs, as the other families answer it (its document is
// that name + ".Json" in the data folder).
std::string COrvaneMouseDevice::GetProfileName() { return settingsName_; }

void COrvaneMouseDevice::SaveProfile() {
  if (profile_.GetProfilePath().empty()) return;
  // A failed save leaves the previous file whole (the writer is atomic); the entry stays in
  // memory and the next save writes it.
  std::ignore = profile_.SaveCurrentEntry();
}

void COrvaneMouseDevice::SetFamilyIndex(int index) {
  familyIndex_ = index;
  profile_.SetProfileIndex(0);
}

// The first five stages of the document, each position held within the slider's range; the
// active stage held within 0-4.
void COrvaneMouseDevice::ReadStagesFromDocument() {
  std::vector<profiles::DPIStageRecord> stages = profile_.GetDPIStages();
  if (stages.size() > static_cast<size_t>(kMouseStageCount)) stages.resize(kMouseStageCount);
  for (profiles::DPIStageRecord& stage : stages) {
    stage.dpiX = static_cast<uint16_t>(ClampPosition(stage.dpiX));
    stage.dpiY = static_cast<uint16_t>(ClampPosition(stage.dpiY));
    stage.enabled = stage.enabled != 0 ? 1 : 0;
  }
  stages_ = stages;
  activeStage_ = static_cast<int>(
      std::min<uint32_t>(profile_.GetActiveStage(), static_cast<uint32_t>(kMouseStageCount - 1)));
}

int COrvaneMouseDevice::ClampPosition(int position) const {
  return ClampStagePosition(sensor_, position);
}

bool COrvaneMouseDevice::ReloadProfile() {
  OpenProfileFiles();
  profile_.ReadEntry(profile_.GetProfilePath());
  keys_ = profile_.GetKeyList();
  RefreshPage();
  ReadStagesFromDocument();
  systemWords_ = profile_.GetMouseSystemStages();
  return true;
}

void COrvaneMouseDevice::LoadProfile() {
  OpenProfileFiles();
  profile_.ReadEntry(DefaultProfilePath());
  keys_ = profile_.GetKeyList();
  RefreshPage();
  ReadStagesFromDocument();
  systemWords_ = profile_.GetMouseSystemStages();
  // The default document's stages become the user's.
  profile_.SetDPIStages(stages_);
  profile_.SetActiveStage(static_cast<uint32_t>(activeStage_.load()));
  SaveProfile();
  ShowProfile();
}

void COrvaneMouseDevice::LoadMacroConfig() {
  macroNames_ = profiles::ReadMacroNames(profiles::ReadJsonFile(MacroConfigPath()));
  const Json::Value names =
      profiles::ReadJsonFile(DefaultDataFolder() + profiles::kDefaultLightFileName);
  lightModes_ = profiles::ReadDefaultLightNames(names, profiles::kLightKindMouse);
  lightModeValues_ = profiles::LightModeValues(lightModes_);
  if (macroPanel_ != nullptr) macroPanel_->SetMacroNames(macroNames_);
  if (keyAssignPanel_ != nullptr) keyAssignPanel_->SetMacroNames(macroNames_);
  ShowLightModes(lightModes_, MaxBrightnessLevel(DeviceKind::Mouse), kMaxSpeedLevel);
}

COrvaneUSBDevice::LightRanges COrvaneMouseDevice::GetLightRanges() const {
  return {.modes = lightModes_,
          .maxBrightness = MaxBrightnessLevel(DeviceKind::Mouse),
          .maxSpeed = kMaxSpeedLevel};
}

// ----- Light settings -----

void COrvaneMouseDevice::ApplyLight(const LightSettings& light) {
  {
    platform::CriticalSectionLock lock(frameLock_);
    if (light.mode != lightSettings_.mode) {
      ticks_ = 0;
      effectState_ = BaseEffectState{};
      StartMouseEffects(mouseEffects_);
      player_.Restart();
    }
    lightSettings_ = light;
  }
  WakeLightThread();
}

void COrvaneMouseDevice::TakeLightFromDocument() {
  const profiles::LightInfoRecord record = profile_.GetLightInfo();
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
  ApplyLight(LightSettingsOf(record));
}

void COrvaneMouseDevice::SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                          uint16_t lastWord) {
  COrvaneUSBDevice::SetLightSettings(word1, word2, value, lastWord);
  profile_.SetLightInfo(word1, word2, value, lastWord);
  ApplyLight(LightSettingsOf(profiles::LightInfoRecord::FromWords(word1, word2, value, lastWord)));
}

void COrvaneMouseDevice::StoreLightRecord(const profiles::LightInfoRecord& record) {
  COrvaneUSBDevice::StoreLightRecord(record);
  profile_.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

void COrvaneMouseDevice::RefreshLightOutput() { ApplyLight(StoredLightSettings()); }

transport::CommandResult COrvaneMouseDevice::SendLightSettings() {
  return WriteParameterRecord(0, 0);
}

// ----- System words -----

void COrvaneMouseDevice::SetSystemWords(uint32_t w1, uint32_t w2, uint32_t w3) {
  systemWords_ = {w1, w2, w3};
  profile_.SetMouseSystemStages(w1, w2, w3);
}

int COrvaneMouseDevice::GetReportRate() const {
  const int rate = profiles::HighHalf(systemWords_[2]);
  return rate < kMouseReportRateCount ? rate : 0;
}

}  // namespace velmora::devices
