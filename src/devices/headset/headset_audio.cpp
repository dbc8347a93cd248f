/*
 * Connects the process-wide audio library to the headset profile and to two optional panels.
 * StartAudio loads the library, chooses the endpoints, writes zero defaults for properties that
 * cannot be read, and reads the live microphone, monitor and voice changer state into settings_.
 * The panel operations take their values from the panels when these are set, otherwise from
 * settings_. Most of them pass these values to the operations that take explicit values. Every
 * library call goes through Read and Write, which stage bytes in the member buffers value_ and
 * channel_ that all calls share. Changes then reach settings_, the panels, the profile and save_.
 */
#include "devices/headset/headset_audio.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace velmora::devices {
namespace {

using platform::kOsConfOk;

// Passed as the channel argument for the whole-volume controls.
constexpr int32_t kAllChannels = -1;
// Levels run from 0 to 100 and are written as floats from 0.0 to 1.0.
constexpr int kMaxAudioLevel = 100;
constexpr int kVoiceChangerPresets = 4;
constexpr int32_t kChannel0 = 0;
constexpr int32_t kChannel1 = 1;
// Read and Write copy one int32_t from a channel pointer, so only this array's first element
// reaches the channel buffer.
constexpr int32_t kSurroundRecord[3] = {4, -1, 0};
// Index i names band i + 1. WriteBands, SetEqualiserBand and ApplyAudioDefaults rely on this
// order.
constexpr const char16_t* kSliderNames[kEqualiserBands] = {
    u"EQ_Slider1", u"EQ_Slider2", u"EQ_Slider3", u"EQ_Slider4", u"EQ_Slider5",
    u"EQ_Slider6", u"EQ_Slider7", u"EQ_Slider8", u"EQ_Slider9", u"EQ_Slider10"};

int32_t ToInt(const std::string& text) {
  // strtol takes the leading number and gives 0 for text without one: "12abc" gives 12, "on" gives
  // 0.
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}
double ToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // The lengths must match first. strncasecmp then compares ignoring ASCII case, so "Rock" matches
  // "ROCK".
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

// endpoints and profile are kept as references and must outlive this object. save and notice may
// be empty, and each use checks for that.
HeadsetAudio::HeadsetAudio(AudioEndpoints& endpoints, profiles::CHd7720Profiledata& profile,
                           std::function<void()> save, AudioNotice notice)
    : endpoints_(endpoints),
      profile_(profile),
      save_(std::move(save)),
      notice_(std::move(notice)) {}

void HeadsetAudio::SetPanels(HeadsetVoicePanel* voice, HeadsetVoiceChangerPanel* changer) {
  // Either panel may be nullptr. Operations then skip that panel and use the values in settings_.
  voice_ = voice;
  changer_ = changer;
}

bool HeadsetAudio::LibraryUsable() const {
  // The library must be loaded and report no missing entries.
  return endpoints_.library.Loaded() && endpoints_.library.MissingEntries().empty();
}

bool HeadsetAudio::SoundCardFound() const {
  // The library's list of the last start, not the records: those keep the last card chosen.
  int32_t count = 0;
  return endpoints_.library.GetDeviceCount(platform::kOsConfRenderFlow, &count) == kOsConfOk &&
         count > 0;
}

bool HeadsetAudio::EffectsHeard() {
  // The render endpoint must have been chosen (kind above 0). Only the exact text "1" counts, so
  // "01" gives false.
  if (!LibraryUsable() || endpoints_.render.endpoint.kind <= 0) return false;
  const ReadResult read = Read(endpoints_.render, u"FilterChainActive", nullptr);
  return read.ok && read.text == "1";
}

void HeadsetAudio::TakeProfileValues() {
  settings_ = profile_.GetSystemSetStages();
  // A custom equaliser type takes the bands of the selected custom slot. Any other type takes the
  // bands stored for that type.
  bands_ = settings_[kEqType] == kCustomEqualiserType
               ? profile_.GetCustomEQValues(static_cast<uint32_t>(settings_[kCustomEqSelectIndex]))
               : profile_.GetEQValues(static_cast<uint32_t>(settings_[kEqType]));
  // Pads with 0 or cuts to ten, so that bands_[i] is valid for every band index later on.
  bands_.resize(kEqualiserBands, 0);
  customNames_ = profile_.GetCustomEQNames();
}

void HeadsetAudio::ShowValues() {
  // The changer panel is updated even when the voice panel is absent.
  if (changer_) {
    changer_->ShowVoiceChangerOn(settings_[kMagicEnable] != 0);
    changer_->ShowVoiceChangerType(settings_[kMagicType]);
  }
  if (voice_ == nullptr) return;
  voice_->ShowMicrophoneOn(settings_[kMicInSelect] != 0);
  voice_->SetMicrophoneSlider(settings_[kMicInValue]);
  voice_->ShowMonitorOn(settings_[kMicMonitorSelect] != 0);
  voice_->SetMonitorSlider(settings_[kMicMonitorValue]);
  voice_->ShowEqualiserType(settings_[kEqType]);
  // The names go in before SelectCustom so that the index refers to a filled list.
  ShowCustomNames();
  voice_->SelectCustom(settings_[kCustomEqSelectIndex]);
  voice_->SetCustomMode(settings_[kEqType] == kCustomEqualiserType);
  ShowBands();
}

void HeadsetAudio::ShowCustomNames() {
  // Needs voice_ set. ShowValues calls it only after its null check.
  voice_->ClearCustomNames();
  for (const std::string& name : customNames_) voice_->AddCustomName(name);
}

HeadsetAudio::ReadResult HeadsetAudio::Read(const AudioEndpointRecord& record, const char16_t* name,
                                            const int32_t* channel) {
  // Both buffers are cleared first so that bytes from an earlier call cannot mix into this one.
  std::fill(value_.begin(), value_.end(), 0);
  std::fill(channel_.begin(), channel_.end(), 0);
  void* value = value_.data();
  void* channelBuffer = channel_.data();
  if (channel != nullptr) std::memcpy(channel_.data(), channel, sizeof *channel);
  const int32_t result = endpoints_.library.PropertyControl(
      record.endpoint, name, &value, channel ? &channelBuffer : nullptr, platform::kOsConfRead);
  if (result != kOsConfOk) return {false, {}};
  // The answer is UTF-16 text; the library ends it inside the buffer, and so do we.
  std::string text;
  // The bytes are read as little-endian UTF-16 pairs. Example: bytes '1', 0, 0, 0 give "1".
  for (size_t i = 0; i + 1 < value_.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(value_[i] | value_[i + 1] << 8);
    if (unit == u'\0') break;
    text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  return {true, text};
}

bool HeadsetAudio::Write(const AudioEndpointRecord& record, const char16_t* name, const void* bytes,
                         size_t size, const int32_t* channel) {
  // The size must fit value_. WriteInt and WriteFloat both pass four bytes. A null channel sends
  // no channel argument.
  std::fill(value_.begin(), value_.end(), 0);
  std::fill(channel_.begin(), channel_.end(), 0);
  std::memcpy(value_.data(), bytes, size);
  if (channel != nullptr) std::memcpy(channel_.data(), channel, sizeof *channel);
  void* value = value_.data();
  void* channelBuffer = channel_.data();
  return endpoints_.library.PropertyControl(record.endpoint, name, &value,
                                            channel ? &channelBuffer : nullptr,
                                            platform::kOsConfWrite) == kOsConfOk;
}

bool HeadsetAudio::WriteInt(const AudioEndpointRecord& record, const char16_t* name, int32_t value,
                            const int32_t* channel) {
  return Write(record, name, &value, sizeof value, channel);
}

bool HeadsetAudio::WriteFloat(const AudioEndpointRecord& record, const char16_t* name, float value,
                              const int32_t* channel) {
  return Write(record, name, &value, sizeof value, channel);
}

void HeadsetAudio::Store() {
  // The whole settings array goes to the profile, then save_ runs if it is set.
  profile_.SetSystemSetStages(settings_);
  if (save_) save_();
}

void HeadsetAudio::StartAudio(const std::string& path) {
  auto& library = endpoints_.library;
  // Init is tried only when Load succeeds. A failed Init only raises the notice and does not stop
  // the start.
  if (library.Load(path) && library.Init() != kOsConfOk && notice_) {
    notice_("ConfLibInit called failed!");
  }
  std::ignore = library.CreateDeviceList();  // its result is not part of the contract
  int32_t count = 0;
  // With no render device, the records and settings_ stay as they were.
  if (library.GetDeviceCount(platform::kOsConfRenderFlow, &count) != kOsConfOk || count == 0) {
    return;
  }
  // The order matters: the defaults and the state reads use the endpoint records chosen here.
  SelectAudioEndpoints(endpoints_, notice_);
  ApplyAudioDefaults();
  ReadAudioState();
}

void HeadsetAudio::ApplyAudioDefaults() {
  const auto& render = endpoints_.render;
  const auto& capture = endpoints_.capture;
  struct Default {
    // Held by reference, so the rest[] entries bind to the render and capture records of this
    // call.
    const AudioEndpointRecord& record;
    const char16_t* name;
    const int32_t* channel;
    bool level;
  };
  // A default that cannot be written changes nothing more: the panels keep the profile's.
  // The read channel buffer holds 0 for "Enable_ENC_LFX"; its default goes without one.
  if (!Read(render, u"VirtualSurroundEffectControl", kSurroundRecord).ok) {
    std::ignore = WriteInt(render, u"VirtualSurroundEffectControl", 0, kSurroundRecord);
  }
  if (!Read(capture, u"Enable_ENC_LFX", &kChannel0).ok) {
    std::ignore = WriteInt(capture, u"Enable_ENC_LFX", 0, nullptr);
  }
  const Default rest[] = {
      {capture, u"VolumeControl", &kAllChannels, true},
      {render, u"Enable_EQ_GFX", nullptr, false},
      {render, kSliderNames[0], nullptr, false},
      {render, kSliderNames[1], nullptr, false},
      {render, kSliderNames[2], nullptr, false},
      {render, kSliderNames[3], nullptr, false},
      {render, kSliderNames[4], nullptr, false},
      {render, kSliderNames[5], nullptr, false},
      {render, kSliderNames[6], nullptr, false},
      {render, kSliderNames[7], nullptr, false},
      {render, kSliderNames[8], nullptr, false},
      {render, kSliderNames[9], nullptr, false},
      {render, u"Enable_RFX_GFX", nullptr, false},
      {render, u"RFX_ENVIRONMENT", nullptr, false},
      {render, u"RFX_ROOMSIZE", nullptr, false},
      {capture, u"MuteControl", nullptr, false},
      {capture, u"VolumeScalarControl", &kAllChannels, true},
      {capture, u"AAVolumeControl", &kChannel0, true},
      {capture, u"AAMuteControl", nullptr, false},
      {capture, u"AAVolumeScalarControl", &kChannel0, true},
      {capture, u"Enable_MAGICVOICE", nullptr, false},
      {capture, u"MagicVoice_Selection", nullptr, false},
  };
  // Each property is probed with a read. Only a property that fails its read gets a zero written:
  // 0.0f for level entries, 0 for the others.
  for (const Default& d : rest) {
    if (Read(d.record, d.name, d.channel).ok) continue;
    if (d.level) {
      std::ignore = WriteFloat(d.record, d.name, 0.0f, d.channel);
    } else {
      std::ignore = WriteInt(d.record, d.name, 0, d.channel);
    }
  }
}

void HeadsetAudio::ReadAudioState() {
  const auto& render = endpoints_.render;
  const auto& capture = endpoints_.capture;
  for (const char16_t* name : {u"GetMaxVol", u"GetMinVol", u"GetVolStep"}) {
    // These reads only query the library. Their answers are dropped.
    std::ignore = Read(capture, name, nullptr);  // values not used
  }
  std::ignore = Read(capture, u"VolumeControl", &kAllChannels);
  if (auto mute = Read(capture, u"MuteControl", nullptr); mute.ok) {
    micMuted_ = ToInt(mute.text);
    // The profile's setting is the inverse of the mute value: a mute of 0 stores 1, anything else
    // stores 0.
    settings_[kMicInSelect] = micMuted_ == 0 ? 1 : 0;
  }
  if (auto level = Read(capture, u"VolumeScalarControl", &kAllChannels); level.ok) {
    // The level text is a fraction. For example, "0.5" becomes 50.
    settings_[kMicInValue] = static_cast<int32_t>(ToDouble(level.text) * 100);
  }
  // The monitor values and the band slider reads happen only when "GetAAMaxVol" can be read.
  if (Read(capture, u"GetAAMaxVol", nullptr).ok) {
    std::ignore = Read(capture, u"GetAAMinVol", nullptr);
    std::ignore = Read(capture, u"GetAAVolStep", nullptr);
    std::ignore = Read(capture, u"AAVolumeControl", &kChannel0);
    if (auto mute = Read(capture, u"AAMuteControl", nullptr); mute.ok) {
      monitorMuted_ = ToInt(mute.text);
      settings_[kMicMonitorSelect] = monitorMuted_ == 0 ? 1 : 0;
    }
    if (auto level = Read(capture, u"AAVolumeScalarControl", &kChannel0); level.ok) {
      settings_[kMicMonitorValue] = static_cast<int32_t>(ToDouble(level.text) * 100);
    }
    for (const char16_t* name : kSliderNames) std::ignore = Read(render, name, nullptr);
  }
  // The on state is read only when feature word 1 of the capture record has this bit. Otherwise
  // the profile's value stays.
  if ((capture.features[0] & kVoiceChangerStateReadable) != 0) {
    if (auto on = Read(capture, u"Enable_MAGICVOICE", nullptr); on.ok) {
      settings_[kMagicEnable] = ToInt(on.text);
    }
  }
  if (auto preset = Read(capture, u"MagicVoice_Selection", nullptr); preset.ok) {
    const int32_t v = ToInt(preset.text);
    // The library numbers presets 0 to 3, and the profile numbers them 1 to 4. For example, 2
    // becomes 3. Other values leave the setting alone.
    if (v >= 0 && v <= 3) settings_[kMagicType] = v + 1;
  }
}

void HeadsetAudio::WriteBands() {
  for (int i = 0; i < kEqualiserBands; ++i) {
    // Writes all ten bands and ignores each result.
    std::ignore = WriteInt(endpoints_.render, kSliderNames[i], bands_[i], nullptr);
  }
}

void HeadsetAudio::ShowBands() {
  if (voice_ == nullptr) return;
  for (int i = 0; i < kEqualiserBands; ++i) voice_->SetBandValue(i, bands_[i]);
}

// ----- The panels' operations -----

void HeadsetAudio::SetMicrophoneLevel() {
  // A slider value outside 0 to 100 gives BadValue and changes nothing.
  std::ignore =
      SetMicrophoneLevelTo(voice_ ? voice_->GetMicrophoneSlider() : settings_[kMicInValue]);
}

void HeadsetAudio::SetMonitorLevel() {
  std::ignore =
      SetMonitorLevelTo(voice_ ? voice_->GetMonitorSlider() : settings_[kMicMonitorValue]);
}

// A mute value of 0 means the microphone is on, so this mutes it. Any other value unmutes it.
void HeadsetAudio::ToggleMicrophone() { std::ignore = SetMicrophoneMuted(micMuted_ == 0); }

void HeadsetAudio::ToggleMonitor() { std::ignore = SetMonitorMuted(monitorMuted_ == 0); }

void HeadsetAudio::SelectEqualiser(int preset) {
  // The custom path applies the selected slot, which stores settings_ itself, then calls save_
  // again. Any other value goes to the preset operation, which checks its range.
  if (preset == kCustomEqualiserType) {
    settings_[kEqType] = kCustomEqualiserType;
    if (voice_) {
      voice_->ShowEqualiserType(kCustomEqualiserType);
      voice_->SetCustomMode(true);
    }
    ApplyCustomEqualiser();
    if (save_) save_();
    return;
  }
  std::ignore = SelectEqualiserPreset(preset);
}

void HeadsetAudio::SetEqualiserBand(int band) {
  // A band outside 0 to 9 is ignored. Only that one band is written to the library, and the
  // profile is not written here.
  if (band < 0 || band >= kEqualiserBands) return;
  EnterCustomBands();
  const int value = voice_ ? voice_->GetBandValue(band) : bands_[band];
  std::ignore = WriteInt(endpoints_.render, kSliderNames[band], value, nullptr);
}

void HeadsetAudio::ApplyCustomEqualiser() {
  // ApplyCustomSlot ignores a negative index, which means no custom slot is selected.
  ApplyCustomSlot(voice_ ? voice_->GetSelectedCustom() : settings_[kCustomEqSelectIndex]);
}

CustomEqualiserSave HeadsetAudio::SaveCustomEqualiser() {
  if (voice_ == nullptr) return CustomEqualiserSave::Refused;
  const std::string name = voice_->GetCustomNameText();
  // An empty name overwrites the selected slot with the panel's bands. Without a selection, the
  // save is Refused.
  if (name.empty()) {
    const int slot = voice_->GetSelectedCustom();
    if (slot < 0) return CustomEqualiserSave::Refused;
    for (int i = 0; i < kEqualiserBands; ++i) bands_[i] = voice_->GetBandValue(i);
    settings_[kCustomEqSelectIndex] = slot;
    profile_.SetSystemSetStages(settings_);
    profile_.SetCustomEQValues(static_cast<uint32_t>(slot), bands_);
    if (save_) save_();
    return CustomEqualiserSave::Saved;
  }
  if (static_cast<int>(customNames_.size()) >= kMaxCustomEqualisers) {
    return CustomEqualiserSave::Refused;
  }
  if (!NameUsable(name)) return CustomEqualiserSave::NameUnusable;
  // bands_ takes the panel's values first because SaveCustomEqualiserAs stores bands_.
  for (int i = 0; i < kEqualiserBands; ++i) bands_[i] = voice_->GetBandValue(i);
  return SaveCustomEqualiserAs(name) == HeadsetAudioResult::Done
             ? CustomEqualiserSave::Saved
             : CustomEqualiserSave::NameUnusable;
}

void HeadsetAudio::DeleteCustomEqualiser() {
  if (voice_ == nullptr) return;
  // Works on the panel's selection, so nothing happens without a voice panel.
  DeleteCustomSlot(voice_->GetSelectedCustom());
}

void HeadsetAudio::ToggleVoiceChanger() {
  // With a panel, the checkbox already shows the target state. Without one, the stored state is
  // flipped.
  std::ignore =
      SetVoiceChanger(changer_ ? changer_->IsVoiceChangerChecked() : settings_[kMagicEnable] == 0);
}

void HeadsetAudio::SelectVoiceChanger(int preset) {
  // Preset 0 is ignored. The library gets preset - 1, so 3 is written as 2. Only
  // SelectVoiceChangerPreset checks the upper bound.
  if (preset == 0) return;
  std::ignore = WriteInt(endpoints_.capture, u"MagicVoice_Selection", preset - 1, nullptr);
  settings_[kMagicType] = preset;
  if (changer_) changer_->ShowVoiceChangerType(preset);
  Store();
}

// ----- The operations given their values -----

// The microphone and monitoring controls: the level and its read-back, the mute switch, where
// they are kept and how the panel shows them.
struct HeadsetAudio::VoiceControl {
  const char16_t* level;
  const int32_t* levelChannel;
  // The level is read back from this property after the write, and the answer is ignored.
  const char16_t* levelReadBack;
  const int32_t* readBackChannel;
  const char16_t* mute;
  HeadsetSetting levelSetting;
  HeadsetSetting onSetting;
  // Points to this object's mute flag, and the two function pointers point to the panel's own
  // methods, so SetLevel and SetMuted serve both controls.
  int32_t HeadsetAudio::*muted;
  void (HeadsetVoicePanel::*showLevel)(int);
  void (HeadsetVoicePanel::*showOn)(bool);
};

const HeadsetAudio::VoiceControl HeadsetAudio::kMicrophone{u"VolumeScalarControl",
                                                           &kAllChannels,
                                                           u"VolumeControl",
                                                           &kAllChannels,
                                                           u"MuteControl",
                                                           kMicInValue,
                                                           kMicInSelect,
                                                           &HeadsetAudio::micMuted_,
                                                           &HeadsetVoicePanel::SetMicrophoneSlider,
                                                           &HeadsetVoicePanel::ShowMicrophoneOn};
// The monitor writes its level on channel 0 and reads it back on channel 1.
const HeadsetAudio::VoiceControl HeadsetAudio::kMonitor{u"AAVolumeScalarControl",
                                                        &kChannel0,
                                                        u"AAVolumeControl",
                                                        &kChannel1,
                                                        u"AAMuteControl",
                                                        kMicMonitorValue,
                                                        kMicMonitorSelect,
                                                        &HeadsetAudio::monitorMuted_,
                                                        &HeadsetVoicePanel::SetMonitorSlider,
                                                        &HeadsetVoicePanel::ShowMonitorOn};

HeadsetAudioResult HeadsetAudio::SetLevel(const VoiceControl& control, int level) {
  // Example: level 40 is written as 0.4f to the capture endpoint. If the write fails, nothing else
  // changes.
  if (level < 0 || level > kMaxAudioLevel) return HeadsetAudioResult::BadValue;
  if (!WriteFloat(endpoints_.capture, control.level, level / 100.0f, control.levelChannel)) {
    return HeadsetAudioResult::LibraryFailed;
  }
  std::ignore = Read(endpoints_.capture, control.levelReadBack, control.readBackChannel);
  settings_[control.levelSetting] = level;
  if (voice_) (voice_->*control.showLevel)(level);
  Store();
  return HeadsetAudioResult::Done;
}

HeadsetAudioResult HeadsetAudio::SetMuted(const VoiceControl& control, bool muted) {
  // The flag and the panel change before the write. If the write fails, settings_ and the profile
  // keep the old state.
  this->*control.muted = muted ? 1 : 0;
  if (voice_) (voice_->*control.showOn)(!muted);
  if (!WriteInt(endpoints_.capture, control.mute, this->*control.muted, nullptr)) {
    return HeadsetAudioResult::LibraryFailed;
  }
  // The stored on setting is the inverse of muted.
  settings_[control.onSetting] = muted ? 0 : 1;
  Store();
  return HeadsetAudioResult::Done;
}

HeadsetAudioResult HeadsetAudio::SetMicrophoneLevelTo(int level) {
  return SetLevel(kMicrophone, level);
}

HeadsetAudioResult HeadsetAudio::SetMonitorLevelTo(int level) { return SetLevel(kMonitor, level); }

HeadsetAudioResult HeadsetAudio::SetMicrophoneMuted(bool muted) {
  return SetMuted(kMicrophone, muted);
}

HeadsetAudioResult HeadsetAudio::SetMonitorMuted(bool muted) { return SetMuted(kMonitor, muted); }

HeadsetAudioResult HeadsetAudio::SelectEqualiserPreset(int preset) {
  // Presets run from 1 to 12 and index kPresetEqualisers[preset - 1]. For example, preset 5 is the
  // all-zero row.
  if (preset <= 0 || preset > kPresetEqualiserCount) return HeadsetAudioResult::BadValue;
  // The library's answers are not examined: the choice is stored whatever it says.
  std::ignore = WriteInt(endpoints_.render, u"Enable_EQ_GFX", 1, nullptr);
  const EqualiserBands& values = kPresetEqualisers[preset - 1];
  for (int i = 0; i < kEqualiserBands; ++i) {
    if (voice_) voice_->SetBandValue(i, values[i]);
    bands_[i] = values[i];
    std::ignore = WriteInt(endpoints_.render, kSliderNames[i], values[i], nullptr);
  }
  settings_[kEqType] = preset;
  if (voice_) {
    voice_->ShowEqualiserType(preset);
    voice_->SetCustomMode(false);
  }
  profile_.SetSystemSetStages(settings_);
  // The bands are stored under the preset's own type number.
  profile_.SetEQValues(static_cast<uint32_t>(preset), bands_);
  if (save_) save_();
  return HeadsetAudioResult::Done;
}

void HeadsetAudio::EnterCustomBands() {
  // Does nothing when already custom. SelectCustom(-1) clears the panel's choice so that the bands
  // belong to no saved slot. The stored custom index is not changed.
  if (settings_[kEqType] == kCustomEqualiserType) return;
  settings_[kEqType] = kCustomEqualiserType;
  if (voice_) {
    voice_->ShowEqualiserType(kCustomEqualiserType);
    voice_->SelectCustom(-1);
    voice_->SetCustomMode(true);
  }
}

HeadsetAudioResult HeadsetAudio::SetEqualiserBands(std::span<const int32_t> bands) {
  // Exactly ten levels, each from -20 to 20, are required. A 21 anywhere gives BadValue with
  // nothing changed.
  const bool fits = bands.size() == static_cast<size_t>(kEqualiserBands) &&
                    std::all_of(bands.begin(), bands.end(), [](int32_t level) {
                      return level >= kMinBandLevel && level <= kMaxBandLevel;
                    });
  if (!fits) return HeadsetAudioResult::BadValue;
  EnterCustomBands();
  bands_.assign(bands.begin(), bands.end());
  std::ignore = WriteInt(endpoints_.render, u"Enable_EQ_GFX", 1, nullptr);
  ShowBands();
  WriteBands();
  return HeadsetAudioResult::Done;
}

int HeadsetAudio::FindCustomEqualiser(const std::string& name) const {
  // Returns the first match ignoring case, or -1 when there is none.
  for (size_t j = 0; j < customNames_.size(); ++j) {
    if (SameNameIgnoringCase(customNames_[j], name)) return static_cast<int>(j);
  }
  return -1;
}

HeadsetAudioResult HeadsetAudio::ApplyCustomEqualiserNamed(const std::string& name) {
  const int slot = FindCustomEqualiser(name);
  if (slot < 0) return HeadsetAudioResult::NoSuchEqualiser;
  settings_[kEqType] = kCustomEqualiserType;
  // The panel switches to custom mode and selects the slot before ApplyCustomSlot loads, writes
  // and stores the bands.
  if (voice_) {
    voice_->ShowEqualiserType(kCustomEqualiserType);
    voice_->SetCustomMode(true);
    voice_->SelectCustom(slot);
  }
  ApplyCustomSlot(slot);
  return HeadsetAudioResult::Done;
}

void HeadsetAudio::ApplyCustomSlot(int slot) {
  // A negative slot means no selection and is ignored.
  if (slot < 0) return;
  bands_ = profile_.GetCustomEQValues(static_cast<uint32_t>(slot));
  bands_.resize(kEqualiserBands, 0);
  std::ignore = WriteInt(endpoints_.render, u"Enable_EQ_GFX", 1, nullptr);
  ShowBands();
  WriteBands();
  settings_[kCustomEqSelectIndex] = slot;
  Store();
}

// A name that would break the list or the document's line is not taken, nor one the list has.
bool HeadsetAudio::NameUsable(const std::string& name) const {
  // Control characters such as tab or newline are rejected. The length counts bytes. Duplicates
  // are compared ignoring case, so "Bass" blocks "BASS".
  const bool control = std::any_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return !name.empty() && !control && name.size() <= kMaxCustomNameBytes &&
         FindCustomEqualiser(name) < 0;
}

HeadsetAudioResult HeadsetAudio::SaveCustomEqualiserAs(const std::string& name) {
  if (static_cast<int>(customNames_.size()) >= kMaxCustomEqualisers) {
    return HeadsetAudioResult::ListFull;
  }
  if (!NameUsable(name)) return HeadsetAudioResult::NameUnusable;
  // The new name is appended, so with two names already saved the new slot is 2. The current
  // bands_ are stored under it.
  customNames_.push_back(name);
  const int slot = static_cast<int>(customNames_.size()) - 1;
  settings_[kCustomEqSelectIndex] = slot;
  if (voice_) {
    voice_->AddCustomName(name);
    voice_->SelectCustom(slot);
  }
  profile_.SetSystemSetStages(settings_);
  profile_.SetCustomEQValues(static_cast<uint32_t>(slot), bands_);
  profile_.SetCustomEQNames(customNames_);
  if (save_) save_();
  return HeadsetAudioResult::Done;
}

HeadsetAudioResult HeadsetAudio::DeleteCustomEqualiserNamed(const std::string& name) {
  const int slot = FindCustomEqualiser(name);
  // Names are matched ignoring case.
  if (slot < 0) return HeadsetAudioResult::NoSuchEqualiser;
  DeleteCustomSlot(slot);
  return HeadsetAudioResult::Done;
}

void HeadsetAudio::DeleteCustomSlot(int slot) {
  // A slot out of range is ignored. After the erase, every later name moves down one index.
  if (slot < 0 || slot >= static_cast<int>(customNames_.size())) return;
  customNames_.erase(customNames_.begin() + slot);
  if (voice_) voice_->RemoveCustom(slot);
  // With no custom equaliser left, preset 1 and its stored bands take over. Otherwise slot 0 is
  // selected. Only bands_ and the panel take the new bands.
  if (customNames_.empty()) {
    if (voice_) voice_->ShowEqualiserType(1);
    settings_[kEqType] = 1;
    profile_.SetSystemSetStages(settings_);
    bands_ = profile_.GetEQValues(1);
    bands_.resize(kEqualiserBands, 0);
    ShowBands();
    if (voice_) voice_->SetCustomMode(false);
  } else {
    settings_[kCustomEqSelectIndex] = 0;
    if (voice_) voice_->SelectCustom(0);
    profile_.SetSystemSetStages(settings_);
    bands_ = profile_.GetCustomEQValues(0);
    bands_.resize(kEqualiserBands, 0);
    ShowBands();
  }
  profile_.SetCustomEQNames(customNames_);
  if (save_) save_();
}

HeadsetAudioResult HeadsetAudio::SetVoiceChanger(bool on) {
  if (changer_) {
    changer_->ShowVoiceChangerOn(on);
    changer_->SetOptionsEnabled(on);
  }
  // The library's answers are not examined: the switch is stored whatever it says.
  std::ignore = WriteInt(endpoints_.capture, u"Enable_MAGICVOICE", on ? 1 : 0, nullptr);
  // Turning the changer on also writes 0 to "Enable_MICECHO". Turning it off leaves that property
  // alone.
  if (on) std::ignore = WriteInt(endpoints_.capture, u"Enable_MICECHO", 0, nullptr);
  settings_[kMagicEnable] = on ? 1 : 0;
  Store();
  return HeadsetAudioResult::Done;
}

HeadsetAudioResult HeadsetAudio::SelectVoiceChangerPreset(int preset) {
  // Accepts presets 1 to 4. Any other value gives BadValue with nothing written.
  if (preset < 1 || preset > kVoiceChangerPresets) return HeadsetAudioResult::BadValue;
  SelectVoiceChanger(preset);
  return HeadsetAudioResult::Done;
}

}  // namespace velmora::devices
