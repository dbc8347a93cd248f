// The keyboard's settings document and the data side of its page.
#include <string>
#include <tuple>

#include "devices/keyboard_device.h"
#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

// Brightness 0-24 and speed 0-4 are the ranges given to the lighting panel.
constexpr int kMaxBrightnessLevel = 24;
constexpr int kMaxSpeedLevel = 4;
constexpr int kOptionCount = 4;
// Repeat delay option i reads as (i + 1) x 250 ms, so option 2 shows 750ms.
constexpr int kRepeatDelayStepMs = 250;
constexpr const char* kMacroConfigName = "macro.config";

// The reverse of ToRecord's field mapping; the record's oldLedMode is not carried into the
// settings.
LightSettings FromRecord(const profiles::LightInfoRecord& r) {
  return LightSettings{r.selectItem, r.light, r.speed, r.fx,          r.multiColor,
                       r.red,        r.green, r.blue,  r.zzccLedMode, r.customGroup};
}

// savedMode fills oldLedMode, and multiColour is stored as exactly 0 or 1.
profiles::LightInfoRecord ToRecord(const LightSettings& s, uint8_t savedMode) {
  profiles::LightInfoRecord r;
  r.selectItem = s.mode;
  r.light = s.brightness;
  r.speed = s.speed;
  r.fx = s.direction;
  r.multiColor = s.multiColour ? 1 : 0;
  r.red = s.red;
  r.green = s.green;
  r.blue = s.blue;
  r.zzccLedMode = s.modeParameter;
  r.customGroup = s.customTable;
  r.oldLedMode = savedMode;
  return r;
}

// Option indices outside 0-3 show as 0.
int OptionIndex(uint16_t value) { return value < kOptionCount ? value : 0; }

}  // namespace

// ----- Page -----

void COrvaneKeyboardDevice::BindPageControls() { BuildPage(); }

void COrvaneKeyboardDevice::BuildPage() {
  // Without a page nothing is bound; key buttons are bound only when the named picture is found.
  if (page == nullptr) return;
  keyPicture = FindChildByName(*page, "keyboard_device_key_light");
  if (keyPicture != nullptr) BindKeyButtons(*keyPicture);
}

void COrvaneKeyboardDevice::RefreshPage() { ShowKeyLabels(); }

PageControl* COrvaneKeyboardDevice::PageChild(const std::string& name) const {
  return page != nullptr ? FindChildByName(*page, name) : nullptr;
}

std::string COrvaneKeyboardDevice::LanguageText(const std::string& key) const {
  // Without a language table, the key itself is shown.
  return languageTexts != nullptr ? languageTexts->Text(key) : key;
}

void COrvaneKeyboardDevice::ShowKeyLabels() {
  if (keyLabels == nullptr) return;
  // Bounded by both lists; buttons without an assignment keep their text.
  for (size_t i = 0; i < keyAssignments.size() && i < keyButtons.size(); ++i) {
    PageControl* button = keyButtons[i];
    if (button == nullptr) continue;
    const profiles::KeyAssignment& code = keyAssignments[i].current;
    std::string label;
    // Each assignment's text keys are translated and joined with "+": with no language table, text
    // keys A and B show as "A+B".
    for (const std::string& key : keyLabels->TextKeys(code.type, code.first, code.second)) {
      if (!label.empty()) label += "+";
      label += LanguageText(key);
    }
    button->SetText(label);
  }
}

void COrvaneKeyboardDevice::ShowSystemSettings() {
  // Missing controls are skipped.
  const auto check = [&](const std::string& name, bool on) {
    if (PageControl* c = PageChild(name)) c->SetCheck(on);
  };
  check("winlockflag_option", systemSettings.winLock != 0);
  check("wflag_option", systemSettings.wFlag != 0);
  check("6flag_option", systemSettings.sixKey != 0);
  if (PageControl* slider = PageChild("repeat_rate_slider")) {
    slider->SetValue(systemSettings.repeatRate);
  }
  // Values outside 0-3 check option 0.
  const int delay = OptionIndex(systemSettings.repeatDelay);
  const int polling = OptionIndex(systemSettings.pollingRate);
  for (int i = 0; i < kOptionCount; ++i) {
    check("repeat_delay_check_" + std::to_string(i), i == delay);
    check("polling_rate_option_" + std::to_string(i), i == polling);
  }
  if (PageControl* edit = PageChild("repeat_input_richedit")) {
    edit->SetToolTip(LanguageText("Repeat_input_text"));
  }
  if (PageControl* label = PageChild("repeat_delay_time_label1")) {
    label->SetText(LanguageText("Repeat_Delay_Time") +
                   std::to_string(delay * kRepeatDelayStepMs + kRepeatDelayStepMs) + "ms");
  }
}

// Reloads the macro and light mode lists on every call, then shows the running light state, with
// the saved mode kept from the high byte of lastWord.
void COrvaneKeyboardDevice::ShowProfile() {
  LoadMacroConfig();
  ShowKeyLabels();
  const LightSettings light = GetLightState();
  const profiles::LightInfoRecord record =
      ToRecord(light, static_cast<uint8_t>(GetLightSettings().lastWord >> 8));
  if (lightingPanel != nullptr) {
    lightingPanel->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
    lightingPanel->SetColour(static_cast<uint8_t>(currentColour[0]),
                             static_cast<uint8_t>(currentColour[1]),
                             static_cast<uint8_t>(currentColour[2]));
    lightingPanel->SetCustomMode(light.customTable);
  }
  ShowSystemSettings();
}

// ----- Documents -----

std::string COrvaneKeyboardDevice::MacroConfigPath() const {
  return UserDataFolder() + kMacroConfigName;
}

void COrvaneKeyboardDevice::OpenProfileFiles() {
  // The light config and macro file are copied into the user folder when missing, before the paths
  // are set.
  const std::string lightConfig = lightConfigName + profiles::kLightConfigExtension;
  const std::string_view userFiles[] = {lightConfig, kMacroConfigName};
  CopyMissingUserFiles(userFiles);
  // A settings name that is not a plain file name could point outside the data folder.
  if (!platform::IsPlainFileName(settingsName + ".Json")) return;
  const std::string folder = UserDataFolder();
  // A refused name leaves the previous paths in place.
  profile.SetProfilePath(folder + settingsName + ".Json");
  profile.SetConfigPath(folder + lightConfigName + profiles::kLightConfigExtension);
}

std::string COrvaneKeyboardDevice::GetProfileName() { return settingsName; }

void COrvaneKeyboardDevice::SaveProfile() {
  // Nothing is saved before a profile path is set.
  if (profile.GetProfilePath().empty()) return;
  // A failed save leaves the previous file whole (the writer is atomic); the entry stays in
  // memory and the next save writes it.
  std::ignore = profile.SaveCurrentEntry();
}

void COrvaneKeyboardDevice::SetFamilyIndex(int index) { familyIndex = index; }

void COrvaneKeyboardDevice::TakeCurrentColourFromDocument() {
  const profiles::LightInfoRecord record = profile.GetLightInfo();
  // Only the colour is taken; the other light fields are left as they are.
  currentColour = {record.red, record.green, record.blue};
}

void COrvaneKeyboardDevice::TakeLightSettingsFromDocument() {
  const profiles::LightInfoRecord record = profile.GetLightInfo();
  // The base class takes the words first; ApplyLightState then starts the mode only when it
  // differs, and does not restart an unchanged custom mode.
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
  ApplyLightState(FromRecord(record), false);
}

void COrvaneKeyboardDevice::TakeSystemSettingsFromDocument() {
  const profiles::StageWords stages = profile.GetSystemStages();
  // Stage 0 holds repeat rate and delay, stage 1 holds six-key and polling rate, and stage 2 holds
  // the W flag and Win lock, each with the first field in the low half.
  systemSettings = KeyboardSystemSettings{
      profiles::LowHalf(stages[0]),  profiles::HighHalf(stages[0]), profiles::LowHalf(stages[1]),
      profiles::HighHalf(stages[1]), profiles::LowHalf(stages[2]),  profiles::HighHalf(stages[2])};
}

void COrvaneKeyboardDevice::StoreLightSettingsInDocument() {
  // The saved mode is read from the current words, so the round trip keeps it.
  const uint8_t savedMode = static_cast<uint8_t>(GetLightSettings().lastWord >> 8);
  const profiles::LightInfoRecord record = ToRecord(GetLightState(), savedMode);
  profile.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
}

// The light settings are not taken here: the parameter record read from the keyboard brings
// them, and only a mode that differs from the running one is started.
bool COrvaneKeyboardDevice::ReloadProfile() {
  // The paths are set before the entry and light config are read from them.
  OpenProfileFiles();
  profile.ReadEntry(profile.GetProfilePath());
  profile.LoadLightConfig(profile.GetConfigPath());
  keyAssignments = profile.GetKeyList();
  TakeSystemSettingsFromDocument();
  TakeCurrentColourFromDocument();  // also picks the custom effect of the document's mode
  SetLightList(profile.GetLightList());
  SetLightEffects(profile.GetLightEffects());
  const profiles::AudioLightRecord audio = profile.GetAudioLight();
  // The style is kept outside the lock for FeedAudioSpectrum, and the engine gets the full record
  // under it.
  audioStyle = audio.audioMode;
  {
    platform::CriticalSectionLock lock(frameLock);
    lightEngine.SetAudioStyle(audio);
  }
  RefreshPage();
  // Always true, whether or not the files could be read.
  return true;
}

// The factory settings: nothing is read from the keyboard afterwards, so the default light
// settings are applied here, their mode started like any new mode.
void COrvaneKeyboardDevice::LoadProfile() {
  OpenProfileFiles();
  // The defaults are read into the current entry, and SaveProfile then writes them to the user's
  // profile path.
  profile.ReadEntry(DefaultProfilePath());
  keyAssignments = profile.GetKeyList();
  TakeSystemSettingsFromDocument();
  TakeLightSettingsFromDocument();
  RefreshPage();
  TakeCurrentColourFromDocument();
  SaveProfile();
  ShowProfile();
}

void COrvaneKeyboardDevice::LoadMacroConfig() {
  const Json::Value macroConfig = profiles::ReadJsonFile(MacroConfigPath());
  // A file that is not an object yields no macros.
  macroList = macroConfig.isObject() ? macroConfig["MacroInfo"] : Json::Value();
  macroNames.clear();
  if (macroList.isArray()) {
    for (const Json::Value& macro : macroList) {
      const Json::Value& name =
          macro.isObject() ? macro["MacroName"] : Json::Value::nullSingleton();
      // A macro without a string name keeps an empty entry, so positions in macroNames stay
      // aligned with the macro numbers that PruneMacroAssignments checks against its size.
      macroNames.push_back(name.isString() ? name.asString() : std::string());
    }
  }
  const Json::Value names =
      profiles::ReadJsonFile(DefaultDataFolder() + profiles::kDefaultLightFileName);
  lightModes = profiles::ReadDefaultLightNames(names, profiles::kLightKindKeyboard);
  // The mode value list that ModeByteForIndex and ModeIndexForByte translate through is rebuilt
  // from these names.
  lightModeValues = profiles::LightModeValues(lightModes);
  areaLightNames = profiles::ReadAreaLightNames(names, profiles::kLightKindKeyboard);
  const Json::Value config =
      profiles::ReadJsonFile(UserDataFolder() + lightConfigName + profiles::kLightConfigExtension);
  customLightNames = profiles::ReadCustomLightNames(config, profiles::kLightKindKeyboard);

  if (macroPanel != nullptr) macroPanel->SetMacroNames(macroNames);
  if (lightingPanel != nullptr) {
    std::vector<std::string> modeNames;
    std::vector<bool> visible;
    for (const profiles::LightModeName& mode : lightModes) {
      modeNames.push_back(mode.name);
      visible.push_back(mode.visible);
    }
    // Names and visibility are given in list order, together with the brightness and speed maxima.
    lightingPanel->InitLightModes(modeNames, visible, kMaxBrightnessLevel, kMaxSpeedLevel);
  }
}

// ----- Light settings and colour -----

void COrvaneKeyboardDevice::SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                             uint16_t lastWord) {
  COrvaneUSBDevice::SetLightSettings(word1, word2, value, lastWord);
  // The document gets the words before ApplyLightState, which restarts the custom mode even if it
  // is unchanged.
  profile.SetLightInfo(word1, word2, value, lastWord);
  const profiles::LightInfoRecord record =
      profiles::LightInfoRecord::FromWords(word1, word2, value, lastWord);
  ApplyLightState(FromRecord(record), true);
}

void COrvaneKeyboardDevice::SetLightColor(int red, int green, int blue) {
  COrvaneUSBDevice::SetLightColor(red, green, blue);
  // Only the colour of the document's light record changes; its other fields are written back as
  // read.
  profiles::LightInfoRecord record = profile.GetLightInfo();
  record.red = static_cast<uint8_t>(red);
  record.green = static_cast<uint8_t>(green);
  record.blue = static_cast<uint8_t>(blue);
  profile.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

void COrvaneKeyboardDevice::GetLightColor() { COrvaneUSBDevice::GetLightColor(); }

}  // namespace velmora::devices
