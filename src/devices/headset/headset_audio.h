// The headset's sound operations: starting the audio library and choosing its endpoints,
// putting defaults into the library, reading its state over the profile's values, and the
// operations the voice, equaliser and voice-changer panels start. The values live in the
// profile's "SystemSetStages", "EQHzValueInfo" and the custom equaliser sections.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devices/headset/audio_endpoints.h"
#include "devices/headset/equaliser_presets.h"
#include "devices/headset/headset_audio_panels.h"
#include "profiles/hd7720_profiledata.h"

namespace velmora::devices {

// Positions of the eight values in "SystemSetStages".
enum HeadsetSetting : size_t {
  kMagicEnable = 0,
  kMagicType,
  kEqType,
  kCustomEqSelectIndex,
  kMicInSelect,
  kMicInValue,
  kMicMonitorSelect,
  kMicMonitorValue,
};

inline constexpr int kCustomEqualiserType = 13;
inline constexpr int kMaxCustomEqualisers = 20;

// The longest custom equaliser name kept, in bytes of UTF-8.
inline constexpr size_t kMaxCustomNameBytes = 64;

// What SaveCustomEqualiser answers. NameUnusable (the user is asked for another name): the
// name is already in the list (whatever its letter case), holds a line break or another
// control character, or is longer than kMaxCustomNameBytes.
enum class CustomEqualiserSave { Saved = 1, NameUnusable = 0, Refused = -1 };

// What an operation given its values (from the bus or a panel) answers.
enum class HeadsetAudioResult {
  Done,
  BadValue,         // a level, preset or band outside its range, or a wrong band count
  LibraryFailed,    // the library refused the write: nothing was stored
  NoSuchEqualiser,  // no custom equaliser has the name
  NameUnusable,     // the name is taken (whatever its letter case), too long or has a control
  ListFull,         // there are kMaxCustomEqualisers custom equalisers already
};

class HeadsetAudio {
 public:
  // profile: the headset's document; save: stores it (the device's SaveProfile).
  HeadsetAudio(AudioEndpoints& endpoints, profiles::CHd7720Profiledata& profile,
               std::function<void()> save, AudioNotice notice);

  void SetPanels(HeadsetVoicePanel* voice, HeadsetVoiceChangerPanel* changer);

  // Loads the library from `path`, initialises it and, when it lists a render endpoint,
  // chooses the endpoints, applies the defaults and reads the state.
  void StartAudio(const std::string& path);
  void ApplyAudioDefaults();
  void ReadAudioState();
  // Takes the profile's values: settings, band list and custom names.
  void TakeProfileValues();
  // Shows the values on the panels that are bound: the voice changer's switch and preset, the
  // microphone's and monitoring's switches and levels, the equaliser type, the custom names
  // with the selected one, and the bands.
  void ShowValues();

  // The panels' operations: each takes its value from the panel (the profile's without one)
  // and goes on as the operation given that value below.
  void SetMicrophoneLevel();
  void SetMonitorLevel();
  void ToggleMicrophone();
  void ToggleMonitor();
  void SelectEqualiser(int preset);
  void SetEqualiserBand(int band);
  void ApplyCustomEqualiser();
  [[nodiscard]] CustomEqualiserSave SaveCustomEqualiser();
  void DeleteCustomEqualiser();
  void ToggleVoiceChanger();
  void SelectVoiceChanger(int preset);

  // The operations given their values (the bus's, and the panels' through the above): each
  // writes the library, stores the values, saves the profile and shows them on the panels
  // that are bound.
  // level 0-100.
  [[nodiscard]] HeadsetAudioResult SetMicrophoneLevelTo(int level);
  [[nodiscard]] HeadsetAudioResult SetMonitorLevelTo(int level);
  // The switch is kept in memory and shown even when the library refuses it; it is stored only
  // when the library took it.
  [[nodiscard]] HeadsetAudioResult SetMicrophoneMuted(bool muted);
  [[nodiscard]] HeadsetAudioResult SetMonitorMuted(bool muted);
  // preset 1-12.
  [[nodiscard]] HeadsetAudioResult SelectEqualiserPreset(int preset);
  // Ten levels within kMinBandLevel-kMaxBandLevel: the equaliser becomes custom with no custom
  // equaliser selected (as moving the panel's bands does); the bands are kept and stored as
  // the running ones, a custom equaliser keeps them once saved.
  [[nodiscard]] HeadsetAudioResult SetEqualiserBands(std::span<const int32_t> bands);
  // The custom equaliser of that name (any letter case) becomes the running one.
  [[nodiscard]] HeadsetAudioResult ApplyCustomEqualiserNamed(const std::string& name);
  // The running bands become a new custom equaliser of that name, selected.
  [[nodiscard]] HeadsetAudioResult SaveCustomEqualiserAs(const std::string& name);
  [[nodiscard]] HeadsetAudioResult DeleteCustomEqualiserNamed(const std::string& name);
  // The voice changer on or off, and its preset 1-4.
  [[nodiscard]] HeadsetAudioResult SetVoiceChanger(bool on);
  [[nodiscard]] HeadsetAudioResult SelectVoiceChangerPreset(int preset);
  // The slot of the custom equaliser of that name (any letter case), -1 for none.
  int FindCustomEqualiser(const std::string& name) const;

  const profiles::SystemSetValues& Settings() const { return settings_; }
  profiles::SystemSetValues& Settings() { return settings_; }
  const std::vector<int32_t>& Bands() const { return bands_; }
  const std::vector<std::string>& CustomNames() const { return customNames_; }
  int32_t MicrophoneMuted() const { return micMuted_; }
  int32_t MonitorMuted() const { return monitorMuted_; }
  // True when the library did not load or lacks an entry point (the panels say why).
  bool LibraryUsable() const;
  // True when the library found the headset's sound card when it was last started.
  bool SoundCardFound() const;
  // True when the equaliser and the voice changer are heard: the library says its PipeWire
  // filter chains run ("FilterChainActive"). False when it cannot say.
  [[nodiscard]] bool EffectsHeard();

 private:
  struct ReadResult {
    bool ok;
    std::string text;
  };
  [[nodiscard]] ReadResult Read(const AudioEndpointRecord& record, const char16_t* name,
                                const int32_t* channel);
  [[nodiscard]] bool WriteInt(const AudioEndpointRecord& record, const char16_t* name,
                              int32_t value, const int32_t* channel);
  [[nodiscard]] bool WriteFloat(const AudioEndpointRecord& record, const char16_t* name,
                                float value, const int32_t* channel);
  [[nodiscard]] bool Write(const AudioEndpointRecord& record, const char16_t* name,
                           const void* bytes, size_t size, const int32_t* channel);
  struct VoiceControl;
  static const VoiceControl kMicrophone;
  static const VoiceControl kMonitor;
  [[nodiscard]] HeadsetAudioResult SetLevel(const VoiceControl& control, int level);
  [[nodiscard]] HeadsetAudioResult SetMuted(const VoiceControl& control, bool muted);
  void Store();
  void WriteBands();
  void ShowBands();
  void ShowCustomNames();
  void ApplyCustomSlot(int slot);
  // The equaliser becomes custom with no custom equaliser selected, the panel following.
  void EnterCustomBands();
  [[nodiscard]] bool NameUsable(const std::string& name) const;
  void DeleteCustomSlot(int slot);

  AudioEndpoints& endpoints_;
  profiles::CHd7720Profiledata& profile_;
  std::function<void()> save_;
  AudioNotice notice_;
  HeadsetVoicePanel* voice_ = nullptr;
  HeadsetVoiceChangerPanel* changer_ = nullptr;

  profiles::SystemSetValues settings_{};
  int32_t micMuted_ = 0;
  int32_t monitorMuted_ = 0;
  std::vector<int32_t> bands_ = std::vector<int32_t>(kEqualiserBands, 0);
  std::vector<std::string> customNames_;
  // The value and channel buffers handed to the library.
  std::vector<unsigned char> value_ = std::vector<unsigned char>(platform::kOsConfBufferBytes);
  std::vector<unsigned char> channel_ = std::vector<unsigned char>(platform::kOsConfBufferBytes);
};

}  // namespace velmora::devices
