// The keyboard's settings document and the data side of its page.
#include <string>
#include <tuple>

#include "devices/keyboard/keyboard_device.h"
#include "devices/keys/key_code_table.h"
#include "devices/keys/key_vocabulary.h"
#include "devices/light_info_conversion.h"
#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

// Passed as the speed limit both in the ranges GetLightRanges returns and to ShowLightModes, so
// the page and the ranges agree.
constexpr int kMaxSpeedLevel = 4;
constexpr int kOptionCount = 4;
// The delay label shows option index i as (i + 1) x 250 ms: index 0 shows 250ms and index 3 shows
// 1000ms.
constexpr int kRepeatDelayStepMs = 250;

// Option indices outside 0-3 show as 0.
int OptionIndex(uint16_t value) { return value < kOptionCount ? value : 0; }

}  // namespace

// ----- Page -----

COrvaneUSBDevice::LightRanges COrvaneKeyboardDevice::GetLightRanges() const {
  // The mode list is whatever lightModes_ held since the last LoadMacroConfig call.
  return {.modes = lightModes_,
          .maxBrightness = MaxBrightnessLevel(DeviceKind::Keyboard),
          .maxSpeed = kMaxSpeedLevel};
}

void COrvaneKeyboardDevice::BindPageControls() { BuildPage(); }

void COrvaneKeyboardDevice::BuildPage() {
  // Without a page nothing is bound, and keyPicture_ keeps its previous value.
  if (page_ == nullptr) return;
  keyPicture_ = FindChildByName(*page_, "keyboard_device_key_light");
  // Key buttons are bound only when a child named keyboard_device_key_light exists.
  if (keyPicture_ != nullptr) BindKeyButtons(*keyPicture_);
}

void COrvaneKeyboardDevice::RefreshPage() { ShowKeyLabels(); }

PageControl* COrvaneKeyboardDevice::PageChild(const std::string& name) const {
  return page_ != nullptr ? FindChildByName(*page_, name) : nullptr;
}

std::string COrvaneKeyboardDevice::LanguageText(const std::string& key) const {
  // Falls back to the key itself when no language texts are loaded, so a label still shows
  // something.
  return languageTexts_ != nullptr ? languageTexts_->Text(key) : key;
}

namespace {
// Follows the legend of a key that does something other than its default, whose cap is also
// tinted with the accent colour; other caps keep the picture's colour.
constexpr const char* kRemappedMark = "\u2022";
constexpr uint32_t kRemappedCapColour = 0xE6134A45;
constexpr uint32_t kCapColour = 0xE6181B22;

// What the small caps of the picture show for keys whose names are long: symbols, or for the
// modifiers the short names the key assignment panel uses; null for the others.
struct CapLegend {
  size_t row;
  const char* symbol;   // shown as it is
  const char* textKey;  // or the language text of this
};
constexpr CapLegend kCapLegends[] = {
    {0, nullptr, "keyset_modifier_ctrl_text"},
    {1, "\u21E7", nullptr},
    {2, nullptr, "keyset_modifier_alt_text"},
    {3, nullptr, "keyset_modifier_win_text"},
    {4, nullptr, "keyset_modifier_ctrl_text"},
    {5, "\u21E7", nullptr},
    {6, nullptr, "keyset_modifier_alt_text"},
    {7, nullptr, "keyset_modifier_win_text"},
    {44, "\u23CE", nullptr},
    {46, "\u232B", nullptr},
    {60, "\u21EA", nullptr},
    {82, "\u2192", nullptr},
    {83, "\u2190", nullptr},
    {84, "\u2193", nullptr},
    {85, "\u2191", nullptr},
    {87, "/", nullptr},
    {88, "*", nullptr},
    {89, "-", nullptr},
    {90, "+", nullptr},
    {91, "\u23CE", nullptr},
    {92, "1", nullptr},
    {93, "2", nullptr},
    {94, "3", nullptr},
    {95, "4", nullptr},
    {96, "5", nullptr},
    {97, "6", nullptr},
    {98, "7", nullptr},
    {99, "8", nullptr},
    {100, "9", nullptr},
    {101, "0", nullptr},
    {102, ".", nullptr},
    {103, "\u2630", nullptr},
};
}  // namespace

// Precondition: position < keyAssignments_.size(), since the index is not checked. The legend is
// looked up in three places in turn: keyLegends_, then the cap table by the row FindRowByCode
// gives, then AssignmentLabel.
std::string COrvaneKeyboardDevice::KeyLegend(size_t position) const {
  const profiles::KeyAssignEntry& entry = keyAssignments_[position];
  // The cap follows the factory assignment, so a remapped key still shows its own legend. A
  // factory type of 0 means there is none, and the current assignment stands in.
  const profiles::KeyAssignment& own = entry.factory.type != 0 ? entry.factory : entry.current;
  // Only a plain keyboard key with a zero first byte asks keyLegends_. An empty legend falls
  // through to the table.
  if (keyLegends_ != nullptr && own.type == kTypeKeyboardKey && own.first == 0) {
    std::string legend = keyLegends_->Legend(own.second);
    if (!legend.empty()) return legend;
  }
  if (const auto row = FindRowByCode(own.type, own.first, own.second)) {
    // Linear search; the first entry with the row wins. Each entry has exactly one of symbol and
    // textKey set.
    for (const CapLegend& cap : kCapLegends) {
      if (cap.row != *row) continue;
      return cap.symbol != nullptr ? cap.symbol : LanguageText(cap.textKey);
    }
  }
  // No macro names are passed, so the cap shows no macro name. Without key labels the cap is
  // blank.
  return keyLabels_ != nullptr ? AssignmentLabel(*keyLabels_, languageTexts_, own, {}) : "";
}

void COrvaneKeyboardDevice::ShowKeyLabels() {
  // Nothing is shown until key labels are loaded.
  if (keyLabels_ == nullptr) return;
  for (size_t i = 0; i < keyAssignments_.size(); ++i) {
    PageControl* button = GetKeyButton(static_cast<int>(i));
    // Positions without a button are skipped, and their assignments are not shown.
    if (button == nullptr) continue;
    const profiles::KeyAssignEntry& entry = keyAssignments_[i];
    // The cap shows the key's own legend; a key that does something else carries a mark and
    // says what it does in its tool tip.
    const std::string legend = KeyLegend(i);
    // A key with factory type 0 is never marked, whatever its current assignment is.
    const bool remapped = entry.current != entry.factory && entry.factory.type != 0;
    const std::string function =
        AssignmentLabel(*keyLabels_, languageTexts_, entry.current, macroNames_);
    button->SetText(remapped ? legend + kRemappedMark : legend);
    button->SetBkColor(remapped ? kRemappedCapColour : kCapColour);
    // Remapped: "legend → function"; otherwise the tool tip is only the function.
    button->SetToolTip(remapped ? legend + " \u2192 " + function : function);
  }
}

void COrvaneKeyboardDevice::ShowSystemSettings() {
  // Controls missing from the page are skipped silently.
  const auto check = [&](const std::string& name, bool on) {
    if (PageControl* c = PageChild(name)) c->SetCheck(on);
  };
  check("winlockflag_option", systemSettings_.winLock != 0);
  check("wflag_option", systemSettings_.wFlag != 0);
  check("6flag_option", systemSettings_.sixKey != 0);
  if (PageControl* slider = PageChild("repeat_rate_slider")) {
    slider->SetValue(systemSettings_.repeatRate);
  }
  // Out-of-range values fall back to option 0. For example, a repeatDelay of 7 checks option 0 and
  // shows 250ms.
  const int delay = OptionIndex(systemSettings_.repeatDelay);
  const int polling = OptionIndex(systemSettings_.pollingRate);
  // In each of the two groups exactly one of the four checks ends up on.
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

// Macro names are reloaded first, so ShowKeyLabels labels macro assignments with the current
// names.
void COrvaneKeyboardDevice::ShowProfile() {
  LoadMacroConfig();
  ShowKeyLabels();
  const LightSettings light = GetLightState();
  const profiles::LightInfoRecord record =
      LightInfoRecordOf(light, static_cast<uint8_t>(GetLightSettings().lastWord >> 8));
  if (lightingPanel_ != nullptr) {
    lightingPanel_->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
    // Each component of currentColour_ is narrowed to 8 bits.
    lightingPanel_->SetColour(static_cast<uint8_t>(currentColour_[0]),
                              static_cast<uint8_t>(currentColour_[1]),
                              static_cast<uint8_t>(currentColour_[2]));
    lightingPanel_->SetCustomMode(light.customTable);
    lightingPanel_->ShowAudioLight(GetAudioLightRecord());
  }
  ShowSystemSettings();
}

// ----- Documents -----

void COrvaneKeyboardDevice::OpenProfileFiles() { OpenDocuments(profile_, true); }

std::string COrvaneKeyboardDevice::GetProfileName() { return settingsName_; }

void COrvaneKeyboardDevice::SaveProfile() {
  // Without a profile path nothing is written.
  if (profile_.GetProfilePath().empty()) return;
  // A failed save leaves the previous file whole (the writer is atomic); the entry stays in
  // memory and the next save writes it.
  std::ignore = profile_.SaveCurrentEntry();
}

void COrvaneKeyboardDevice::SetFamilyIndex(int index) { familyIndex_ = index; }

void COrvaneKeyboardDevice::TakeCurrentColourFromDocument() {
  const profiles::LightInfoRecord record = profile_.GetLightInfo();
  currentColour_ = {record.red, record.green, record.blue};
}

void COrvaneKeyboardDevice::TakeLightSettingsFromDocument() {
  const profiles::LightInfoRecord record = profile_.GetLightInfo();
  // The base class setter is called, not this class's override, so the words just read are not
  // written back to the document. The state is then applied with false, where SetLightSettings and
  // RefreshLightOutput pass true.
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
  ApplyLightState(LightSettingsOf(record), false);
}

void COrvaneKeyboardDevice::TakeSystemSettingsFromDocument() {
  const profiles::StageWords stages = profile_.GetSystemStages();
  // The three stage words give six half-words, low half before high half, in the field order of
  // KeyboardSystemSettings.
  systemSettings_ = KeyboardSystemSettings{
      profiles::LowHalf(stages[0]),  profiles::HighHalf(stages[0]), profiles::LowHalf(stages[1]),
      profiles::HighHalf(stages[1]), profiles::LowHalf(stages[2]),  profiles::HighHalf(stages[2])};
}

void COrvaneKeyboardDevice::StoreLightSettingsInDocument() {
  // The saved mode is kept from the stored lastWord, not taken from the light state.
  const uint8_t savedMode = static_cast<uint8_t>(GetLightSettings().lastWord >> 8);
  const profiles::LightInfoRecord record = LightInfoRecordOf(GetLightState(), savedMode);
  profile_.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  // The base class gets the same words as the document, so the two agree.
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
}

// The light settings are not taken here: the parameter record read from the keyboard brings
// them, and only a mode that differs from the running one is started.
bool COrvaneKeyboardDevice::ReloadProfile() {
  // The entry is read from the profile path before the light config and any getter, since every
  // step after it reads from profile_.
  OpenProfileFiles();
  profile_.ReadEntry(profile_.GetProfilePath());
  profile_.LoadLightConfig(profile_.GetConfigPath());
  keyAssignments_ = profile_.GetKeyList();
  TakeSystemSettingsFromDocument();
  TakeCurrentColourFromDocument();  // also picks the custom effect of the document's mode
  SetLightList(profile_.GetLightList());
  SetLightEffects(profile_.GetLightEffects());
  const profiles::AudioLightRecord audio = profile_.GetAudioLight();
  // The record the panel's audio edits start from is the document's.
  COrvaneUSBDevice::StoreAudioLightRecord(audio);
  audioStyle_ = audio.audioMode;
  {
    // lightEngine_ is touched only under frameLock_; the lock covers just this call.
    platform::CriticalSectionLock lock(frameLock_);
    lightEngine_.SetAudioStyle(audio);
  }
  RefreshPage();
  // Always reports success; read failures are not checked here.
  return true;
}

// The factory settings: nothing is read from the keyboard afterwards, so the default light
// settings are applied here, their mode started like any new mode.
void COrvaneKeyboardDevice::LoadProfile() {
  OpenProfileFiles();
  // The entry comes from the default profile path, not from the user's profile.
  profile_.ReadEntry(DefaultProfilePath());
  keyAssignments_ = profile_.GetKeyList();
  TakeSystemSettingsFromDocument();
  TakeLightSettingsFromDocument();
  RefreshPage();
  TakeCurrentColourFromDocument();
  // Writes the defaults just read to the profile path; this is skipped when that path is empty.
  SaveProfile();
  ShowProfile();
}

void COrvaneKeyboardDevice::LoadMacroConfig() {
  const Json::Value macroConfig = profiles::ReadJsonFile(MacroConfigPath());
  // A missing or non-object file leaves macroList_ null and macroNames_ empty.
  macroList_ = macroConfig.isObject() ? macroConfig["MacroInfo"] : Json::Value();
  macroNames_.clear();
  if (macroList_.isArray()) {
    for (const Json::Value& macro : macroList_) {
      const Json::Value& name =
          macro.isObject() ? macro["MacroName"] : Json::Value::nullSingleton();
      // Entries that are not objects, or have no string name, add an empty name. This keeps index
      // i of macroNames_ matching entry i of macroList_.
      macroNames_.push_back(name.isString() ? name.asString() : std::string());
    }
  }
  const Json::Value names =
      profiles::ReadJsonFile(DefaultDataFolder() + profiles::kDefaultLightFileName);
  lightModes_ = profiles::ReadDefaultLightNames(names, profiles::kLightKindKeyboard);
  lightModeValues_ = profiles::LightModeValues(lightModes_);
  areaLightNames_ = profiles::ReadAreaLightNames(names, profiles::kLightKindKeyboard);
  const Json::Value config =
      profiles::ReadJsonFile(UserDataFolder() + lightConfigName_ + profiles::kLightConfigExtension);
  customLightNames_ = profiles::ReadCustomLightNames(config, profiles::kLightKindKeyboard);

  // Both panels get the same list, so macro indices mean the same thing in each.
  if (macroPanel_ != nullptr) macroPanel_->SetMacroNames(macroNames_);
  if (keyAssignPanel_ != nullptr) keyAssignPanel_->SetMacroNames(macroNames_);
  ShowLightModes(lightModes_, MaxBrightnessLevel(DeviceKind::Keyboard), kMaxSpeedLevel);
}

// ----- Light settings and colour -----

void COrvaneKeyboardDevice::SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                             uint16_t lastWord) {
  // The words go to the base class, then the document, then are applied with true.
  COrvaneUSBDevice::SetLightSettings(word1, word2, value, lastWord);
  profile_.SetLightInfo(word1, word2, value, lastWord);
  const profiles::LightInfoRecord record =
      profiles::LightInfoRecord::FromWords(word1, word2, value, lastWord);
  ApplyLightState(LightSettingsOf(record), true);
}

void COrvaneKeyboardDevice::SetLightColor(int red, int green, int blue) {
  COrvaneUSBDevice::SetLightColor(red, green, blue);
  // Only the colour bytes of the document's record change; the other fields are kept.
  profiles::LightInfoRecord record = profile_.GetLightInfo();
  // The conversion is modular: 300 becomes 44 and -1 becomes 255.
  record.red = static_cast<uint8_t>(red);
  record.green = static_cast<uint8_t>(green);
  record.blue = static_cast<uint8_t>(blue);
  profile_.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

void COrvaneKeyboardDevice::GetLightColor() { COrvaneUSBDevice::GetLightColor(); }

// ----- Lighting operations -----

void COrvaneKeyboardDevice::StoreLightRecord(const profiles::LightInfoRecord& record) {
  COrvaneUSBDevice::StoreLightRecord(record);
  // The record is mirrored into the document so a later SaveProfile writes it.
  profile_.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

void COrvaneKeyboardDevice::RefreshLightOutput() { ApplyLightState(StoredLightSettings(), true); }

transport::CommandResult COrvaneKeyboardDevice::SendLightSettings() {
  // Read once, so both arguments carry the same profile number.
  const int profile = activeProfile_.load();
  return WriteParameterRecord(profile, profile);
}

void COrvaneKeyboardDevice::StoreAudioLightRecord(const profiles::AudioLightRecord& record) {
  COrvaneUSBDevice::StoreAudioLightRecord(record);
  // Follows the same steps as ReloadProfile: document, audioStyle_, then the engine under
  // frameLock_.
  profile_.SetAudioLight(record.Word1(), record.Word2(), record.colorType);
  audioStyle_ = record.audioMode;
  platform::CriticalSectionLock lock(frameLock_);
  lightEngine_.SetAudioStyle(record);
}

}  // namespace velmora::devices
