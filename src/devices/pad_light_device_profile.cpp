// The settings document, the name lists and the page of an LED-row device.
#include <string>
#include <string_view>
#include <tuple>

#include "devices/light_info_conversion.h"
#include "devices/pad_light_device.h"
#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr int kMaxSpeedLevel = 4;
// The LED-row devices keep their macro names in a list of its own name.
constexpr const char* kMacroConfigName = "kivra_macro.config";

}  // namespace

// ----- Page -----

COrvaneUSBDevice::LightRanges CPadLightDevice::GetLightRanges() const {
  return {.modes = lightModes_,
          .maxBrightness = MaxBrightnessLevel(family_.kind),
          .maxSpeed = kMaxSpeedLevel};
}

void CPadLightDevice::BindPageControls() { BuildPage(); }

void CPadLightDevice::BuildPage() {
  if (layoutPath_.empty() || page_ == nullptr) {
    // Without a layout the base empties the buttons and the counts.
    COrvaneUSBDevice::BindPageControls();
    return;
  }
  if (PageControl* picture = FindChildByName(*page_, family_.keyPicture)) BindKeyButtons(*picture);
}

// The document's lighting becomes the running one; the page's light buttons show the LEDs.
void CPadLightDevice::RefreshPage() {
  TakeLightFromDocument();
  SetLightList(profile_.GetLightList());
  SetLightEffects(profile_.GetLightEffects());
  platform::CriticalSectionLock lock(frameLock_);
  player_.Restart();
  PaintLightButtons();
}

void CPadLightDevice::ShowProfile() {
  LoadMacroConfig();
  if (lightingPanel_ == nullptr) return;
  const PackedLightSettings packed = GetLightSettings();
  lightingPanel_->ShowLightInfo(packed.word1, packed.word2, packed.value);
  lightingPanel_->SetCustomMode(packed.lastWord & 0xFF);
}

// ----- Documents -----

void CPadLightDevice::OpenProfileFiles() { OpenDocuments(profile_, false); }

std::string CPadLightDevice::GetProfileName() { return settingsName_; }

void CPadLightDevice::SaveProfile() {
  if (profile_.GetProfilePath().empty()) return;
  // A failed save leaves the previous file whole (the writer is atomic); the entry stays in
  // memory and the next save writes it.
  std::ignore = profile_.SaveCurrentEntry();
}

void CPadLightDevice::TakeLightFromDocument() {
  const profiles::LightInfoRecord record = profile_.GetLightInfo();
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
  ApplyLight(LightSettingsOf(record));
}

bool CPadLightDevice::ReloadProfile() {
  OpenProfileFiles();
  profile_.ReadEntry(profile_.GetProfilePath());
  profile_.LoadLightConfig(profile_.GetConfigPath());
  RefreshPage();
  return true;
}

// The factory settings, kept in the user's document at once.
void CPadLightDevice::LoadProfile() {
  OpenProfileFiles();
  profile_.ReadEntry(DefaultProfilePath());
  RefreshPage();
  SaveProfile();
  ShowProfile();
}

void CPadLightDevice::LoadMacroConfig() {
  macroNames_ =
      profiles::ReadMacroNames(profiles::ReadJsonFile(UserDataFolder() + kMacroConfigName));
  const Json::Value names =
      profiles::ReadJsonFile(DefaultDataFolder() + profiles::kDefaultLightFileName);
  lightModes_ = profiles::ReadDefaultLightNames(names, family_.lightKind);
  lightModeValues_ = profiles::LightModeValues(lightModes_);
  areaLightNames_ = profiles::ReadAreaLightNames(names, family_.lightKind);
  ShowLightModes(lightModes_, MaxBrightnessLevel(family_.kind), kMaxSpeedLevel);
}

}  // namespace velmora::devices
