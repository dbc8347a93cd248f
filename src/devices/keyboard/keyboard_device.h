// The keyboard device family and its power status message, which keeps the design's fixed number.
#pragma once

#include <json/json.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devices/keyboard/keyboard_colour_table.h"
#include "devices/keyboard/keyboard_key_maps.h"
#include "devices/keyboard/keyboard_light_engine.h"
#include "devices/keyboard/keyboard_parameter_record.h"
#include "devices/usb_device.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/light_name_lists.h"

namespace velmora::devices {

// Main window message carrying the keyboard's status byte 4.
inline constexpr uint32_t kPowerStatusMessage = kDeviceStatusMessage;
inline constexpr size_t kStatusSize = 6;

// Set by a notification thread on code 0x402 and taken by the next Resynchronise.
std::atomic<bool>& ProfileListChangedFlag();

// The keyboard family: reads and writes the keyboard's key map, LED map, parameter records and
// per-key colour tables, keeps them in step with its settings document, and drives its light
// modes (its KeyboardLightEngine).
class COrvaneKeyboardDevice : public COrvaneUSBDevice {
 public:
  COrvaneKeyboardDevice();
  ~COrvaneKeyboardDevice() override;

  std::string GetClass() const override { return "OrvaneKeyboardDevice"; }

  void BindPageControls() override;
  LightRanges GetLightRanges() const override;
  void RefreshPage() override;
  // The keyboard's own breathing (columns in their wheel colours) and static (key groups in
  // their wheel colours) effects: the steps of modes 5 and 6.
  void EffectBreathing() override;
  void EffectStatic() override;
  // Streams the LEDs on the cable in the software-driven modes (29, 30) and while
  // synchronised; otherwise the keyboard runs its own effect and only the page is painted.
  void Initialise() override;
  void Resynchronise() override;
  void ReadPowerStatus() override;
  [[nodiscard]] bool IsReceiverLinked() override;
  [[nodiscard]] bool ReloadProfile() override;
  void ShowProfile() override;
  void PruneMacroAssignments() override;
  void LoadProfile() override;
  std::vector<int> ListMacroKeys() override;
  [[nodiscard]] bool WriteKeyAssignments(
      const std::vector<profiles::KeyAssignEntry>& list) override;
  [[nodiscard]] bool WriteProfileKeyAssignments(int profileIndex) override;
  transport::CommandResult WriteParameterRecord(int profileIndex, int value) override;
  void LoadMacroConfig() override;
  void SetFunctionSwitch(int state) override;
  void OpenProfileFiles() override;
  std::string GetProfileName() override;
  void SaveProfile() override;
  void SetFamilyIndex(int index) override;
  void SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value, uint16_t lastWord) override;
  void SetLightColor(int red, int green, int blue) override;
  // The record also goes into the settings document; a refresh restarts the custom colour
  // mode (20), whose table then goes to the keyboard again, and any changed mode.
  void StoreLightRecord(const profiles::LightInfoRecord& record) override;
  void RefreshLightOutput() override;
  // The parameter record of the keyboard's active profile.
  [[nodiscard]] transport::CommandResult SendLightSettings() override;
  // The record also goes into the document and becomes the music lighting's style.
  void StoreAudioLightRecord(const profiles::AudioLightRecord& record) override;
  void GetLightColor() override;
  void SelectKey(int index) override;
  std::vector<profiles::KeyAssignEntry> AssignedKeys() const override { return keyAssignments_; }
  void ReplaceAssignedKeys(const std::vector<profiles::KeyAssignEntry>& list) override;
  std::string KeyDisplayName(int index) const override {
    return index >= 0 && static_cast<size_t>(index) < keyAssignments_.size()
               ? KeyLegend(static_cast<size_t>(index))
               : std::string();
  }
  void FeedAudioSpectrum(const int32_t* values, size_t count) override;
  void SetAudioLightParams(const uint32_t* values, size_t count) override;
  void BuildPage() override;

  // Reads the device information, key map and LED map and builds the position maps. False
  // when the channel is closed or the key count does not fit the key map block.
  [[nodiscard]] bool ReadKeyboard();
  // Reads the active profile number and its parameter record and applies it; returns the
  // profile number, or -1 when nothing was read.
  [[nodiscard]] int ReadParameterRecord();
  // Gives a position the current user colour while mode 20 is selected and keeps it in the
  // document's custom colours, saves, and sends the stored custom colour table (slot 238).
  void SetCustomKeyColor(int position);
  // What painting keys of the custom colour table gives them: the current user colour, or
  // dark. The choice lasts while the program runs and starts bright.
  enum class CustomKeyBrush { Off = 0, Bright = 1 };
  void SetCustomKeyBrush(CustomKeyBrush brush) { customKeyBrush_ = brush; }
  // Paints the positions with the brush while mode 20 is selected, keeps them in the
  // document's custom colours, saves once and sends the stored table once. False, with
  // nothing changed or sent, in another mode or when no position has an LED.
  [[nodiscard]] bool PaintCustomKeys(std::span<const int> positions);
  // Sends the mode 20 table: the document's custom colours, scaled by brightness.
  transport::CommandResult WriteCustomColourTable();
  // A notification code above 0x402: a profile change made on the keyboard. Runs on the UI
  // thread, to which the notification thread hands the code.
  void HandleNotificationCode(uint32_t code);
  // Codes read by the notification threads: 0x401 asks for a resynchronise, 0x402 also for a
  // new profile list, higher codes go to HandleNotificationCode on the UI thread.
  void OnNotificationCode(uint32_t code) override;

  // The light thread starts: the light modes note the clock.
  void StartLightPacing() override;
  // One loop of the light thread: the light mode's step when due, then the per-LED layer.
  // Takes the frame lock (and, inside it, the effect-list lock). True when a step ran.
  bool RunLightLoop() override;
  // True while the light thread computes the mode only to paint the page: the keyboard runs it
  // itself, nobody synchronises with it and no animated per-LED layer is over it. Frame lock.
  bool ComputedForPageOnly() const;
  // Such a mode is stepped by the page's picture tick while the page is seen.
  bool PictureTickTakesLightSteps() const override;
  uint32_t LightLoopIdleMs() override;
  void CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) override;
  // A key event from the input hook (slot 191): key position, kind 1 press or 2 release.
  // Positions without a key on this keyboard are ignored.
  void OnKeyEvent(int position, int kind);
  // The light modes' own buffers (for the page and tests); read under FrameLock().
  const KeyboardLightEngine& LightEngine() const { return lightEngine_; }
  void SetMacroPanel(MacroPanelLink* panel) { macroPanel_ = panel; }
  MacroPanelLink* GetMacroPanel() const { return macroPanel_; }

  profiles::CKeyboardProfiledata& Profile() { return profile_; }
  const KeyPositionMaps& PositionMaps() const { return positionMaps_; }
  const std::vector<uint8_t>& KeyMapBlock() const { return keyMapBlock_; }
  const ParameterRecord& LastParameterRecord() const { return lastRecord_; }
  int GetActiveProfile() const { return activeProfile_.load(); }
  KeyboardSystemSettings GetSystemSettings() const { return systemSettings_; }
  void SetSystemSettings(const KeyboardSystemSettings& settings);
  const std::vector<profiles::KeyAssignEntry>& KeyAssignments() const { return keyAssignments_; }
  void SetKeyAssignments(const std::vector<profiles::KeyAssignEntry>& list);
  const std::vector<int32_t>& LightModeValues() const { return lightModeValues_; }
  const std::vector<std::string>& MacroNames() const { return macroNames_; }
  std::array<int32_t, kAudioInputSize> AudioInput() const;

 protected:
  // The packed frame, only while a software mode or synchronised lighting runs on the cable.
  bool StreamsLightFrames() const override;
  bool BuildLightFrame(std::vector<uint8_t>& frame) override;
  const char* LightThreadExitText() const override { return "KB灯光线程设定退出"; }
  const char* NotificationThreadExitText() const override { return "MS 设备同步线程设定退出"; }

  // The light settings as the document's "LightInfo" words.
  void StoreLightSettingsInDocument();
  // The document's light settings become the running ones (a new mode is started).
  void TakeLightSettingsFromDocument();
  // Repeat rate and delay and the polling rate are kept only in the document.
  void TakeSystemSettingsFromDocument();
  void TakeCurrentColourFromDocument();
  // Makes light the running light settings and starts its mode when the mode changed (and,
  // with restartCustomMode, when it is mode 20, whose table is then sent again).
  void ApplyLightState(const LightSettings& light, bool restartCustomMode);
  void StartLightMode(int mode);
  void ShowSystemSettings();
  void ShowKeyLabels();
  // What the cap of key position shows: the layout's legend for a plain key, else the name of
  // the key's default assignment.
  std::string KeyLegend(size_t position) const;
  std::string LanguageText(const std::string& key) const;
  // Sends the first K x 3 bytes of a colour table; pauses 200 ms when it is refused.
  transport::CommandResult SendColourTable(const ColourTable& table, uint8_t tableIndex);
  // Gives one position the brush's colour on the LEDs and in stored; false for a position
  // without an LED.
  bool PaintCustomKey(std::vector<profiles::CustomLightColor>& stored, int position,
                      CustomKeyBrush brush);
  // Sends stored, unscaled, as the custom table tableIndex.
  void SendStoredCustomColours(const std::vector<profiles::CustomLightColor>& stored,
                               uint8_t tableIndex);
  PageControl* PageChild(const std::string& name) const;
  bool ChannelOpen() { return commandChannel_.IsOpen(); }

  std::vector<profiles::KeyAssignEntry> keyAssignments_;
  Json::Value macroList_;
  KeyboardSystemSettings systemSettings_;
  profiles::CKeyboardProfiledata profile_;
  std::vector<uint8_t> keyMapBlock_ = std::vector<uint8_t>(kKeyBlockSize, 0);
  std::vector<uint8_t> ledMapBlock_ = std::vector<uint8_t>(kKeyBlockSize, 0);
  bool keyMapRead_ = false;
  ParameterRecord lastRecord_{};
  std::atomic<int> activeProfile_{0};
  KeyPositionMaps positionMaps_{};

  // Name lists of LoadMacroConfig.
  std::vector<std::string> macroNames_;
  std::vector<profiles::LightModeName> lightModes_;
  std::vector<int32_t> lightModeValues_;
  std::vector<std::string> areaLightNames_;
  std::vector<std::string> customLightNames_;

  // Guarded by frameLock.
  KeyboardLightEngine lightEngine_;
  MacroPanelLink* macroPanel_ = nullptr;
  PageControl* keyPicture_ = nullptr;  // "keyboard_device_key_light"

  // Audio: the running level total of FeedAudioSpectrum (guarded by frameLock) and the audio
  // light style of the document.
  uint32_t audioLevelTotal_ = 0;
  std::atomic<int> audioStyle_{0};
  CustomKeyBrush customKeyBrush_ = CustomKeyBrush::Bright;

 private:
  KeyboardLightFrame LightFrame();
};

}  // namespace velmora::devices
