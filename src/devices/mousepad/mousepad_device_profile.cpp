// The mouse pad's settings document, its name lists and its page.
#include <string>
#include <string_view>
#include <tuple>

#include "devices/light_info_conversion.h"
#include "devices/mousepad/mousepad_device.h"
#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr int kMaxSpeedLevel = 4;
// The pad keeps its macro names in a list of its own name.
constexpr const char* kMacroConfigName = "kivra_macro.config";
constexpr const char* kKeyPictureName = "mousepad_device_key_light";

}  // namespace

// ----- Page -----

COrvaneUSBDevice::LightRanges COrvaneMousePadDevice::GetLightRanges() const {
  return {.modes = lightModes_,
          .maxBrightness = MaxBrightnessLevel(DeviceKind::MousePad),
          .maxSpeed = kMaxSpeedLevel};
}

void COrvaneMousePadDevice::BindPageControls() { BuildPage(); }

void COrvaneMousePadDevice::BuildPage() {
  if (layoutPath_.empty() || page_ == nullptr) {
    // Without a layout the base empties the buttons and the counts.
    COrvaneUSBDevice::BindPageControls();
    return;
  }
  if (PageControl* picture = FindChildByName(*page_, kKeyPictureName)) BindKeyButtons(*picture);
}

// The document's lighting becomes the running one; the page's light buttons show the LEDs.
void COrvaneMousePadDevice::RefreshPage() {
  TakeLightFromDocument();
  SetLightList(profile_.GetLightList());
  SetLightEffects(profile_.GetLightEffects());
  platform::CriticalSectionLock lock(frameLock_);
  player_.Restart();
  PaintLightButtons();
}

void COrvaneMousePadDevice::ShowProfile() {
  LoadMacroConfig();
  if (lightingPanel_ == nullptr) return;
  const PackedLightSettings packed = GetLightSettings();
  lightingPanel_->ShowLightInfo(packed.word1, packed.word2, packed.value);
  lightingPanel_->SetCustomMode(packed.lastWord & 0xFF);
}

// ----- Documents -----

void COrvaneMousePadDevice::OpenProfileFiles() { OpenDocuments(profile_, false); }

std::string COrvaneMousePadDevice::GetProfileName() { return settingsName_; }

void COrvaneMousePadDevice::SaveProfile() {
  if (profile_.GetProfilePath().empty()) return;
  // A failed save leaves the previous file whole (the writer is atomic); the entry stays in
  // memory and the next save writes it.
  std::ignore = profile_.SaveCurrentEntry();
}

void COrvaneMousePadDevice::TakeLightFromDocument() {
  const profiles::LightInfoRecord record = profile_.GetLightInfo();
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
  ApplyLight(LightSettingsOf(record));
}

bool COrvaneMousePadDevice::ReloadProfile() {
  OpenProfileFiles();
  profile_.ReadEntry(profile_.GetProfilePath());
  profile_.LoadLightConfig(profile_.GetConfigPath());
  RefreshPage();
  return true;
}

// The factory settings, kept in the user's document at once.
void COrvaneMousePadDevice::LoadProfile() {
  OpenProfileFiles();
  profile_.ReadEntry(DefaultProfilePath());
  RefreshPage();
  SaveProfile();
  ShowProfile();
}

void COrvaneMousePadDevice::LoadMacroConfig() {
  macroNames_ =
      profiles::ReadMacroNames(profiles::ReadJsonFile(UserDataFolder() + kMacroConfigName));
  const Json::Value names =
      profiles::ReadJsonFile(DefaultDataFolder() + profiles::kDefaultLightFileName);
  lightModes_ = profiles::ReadDefaultLightNames(names, profiles::kLightKindMousePad);
  lightModeValues_ = profiles::LightModeValues(lightModes_);
  areaLightNames_ = profiles::ReadAreaLightNames(names, profiles::kLightKindMousePad);
  ShowLightModes(lightModes_, MaxBrightnessLevel(DeviceKind::MousePad), kMaxSpeedLevel);
}

}  // namespace velmora::devices
