// The mouse device family: five DPI stages, five report rates, eleven button functions, pointer
// and wheel preferences kept with the profile, the mouse parameter record and the mouse's own
// light effects on its fifteen LEDs.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devices/custom_effect_player.h"
#include "devices/mouse/mouse_button_functions.h"
#include "devices/mouse/mouse_dpi_scale.h"
#include "devices/mouse/mouse_light_effects.h"
#include "devices/mouse/mouse_parameter_record.h"
#include "devices/usb_device.h"
#include "profiles/mouse_profiledata.h"
#include "profiles/shoot_pattern_file.h"
#include "profiles/stage_words.h"

namespace velmora::devices {

// The mouse's five DPI stages and five report rates.
inline constexpr int kMouseStageCount = 5;
inline constexpr int kMouseReportRateCount = 5;
// The report rates of "polling_rate_option_" 0-4, as the page names them.
inline constexpr std::array<int, kMouseReportRateCount> kMouseReportRatesHz = {125, 250, 500, 1000,
                                                                               2000};
// The power status block (six bytes at offset 0): battery percent and charge state.
inline constexpr size_t kMouseStatusSize = 6;

// The battery as the mouse's power status reports it.
struct MouseBattery {
  bool known = false;   // a status block was read
  int percent = 0;      // 0-100
  int chargeState = 0;  // 0 on cable power, 1 charging, 2 on battery
  bool operator==(const MouseBattery&) const = default;
};

// What a shooting pattern upload did: the write's result, or (result NotDone, nothing sent)
// the first pattern file that did not pass the checks and why.
struct ShootUploadResult {
  transport::CommandResult result = transport::CommandResult::NotDone;
  int refusedPattern = -1;
  profiles::ShootFileProblem problem = profiles::ShootFileProblem::None;
};

// The mouse family, on its cable (221C) or through its receiver (221D); the cable takes
// precedence when both are present. Page handlers run on the UI thread; the light thread runs
// the effects and the notification threads hand reports to the UI thread.
class COrvaneMouseDevice : public COrvaneUSBDevice {
 public:
  COrvaneMouseDevice();
  ~COrvaneMouseDevice() override;

  std::string GetClass() const override { return "OrvaneMouseDevice"; }

  // ----- Virtual operations of the device base -----
  void BindPageControls() override;
  LightRanges GetLightRanges() const override;
  void RefreshPage() override;
  void SendLightFrame() override;
  // ReadDeviceInfo, ReloadProfile, ShowProfile, then the light thread.
  void Initialise() override;
  // ReadParameterRecord, then ShowProfile.
  void Resynchronise() override;
  void ReadPowerStatus() override;
  [[nodiscard]] bool IsReceiverLinked() override;
  [[nodiscard]] bool ReloadProfile() override;
  void ShowProfile() override;
  void PruneMacroAssignments() override;
  // The factory settings: the default document, kept in the user's document at once.
  void LoadProfile() override;
  std::vector<int> ListMacroKeys() override;
  [[nodiscard]] bool WriteKeyAssignments(
      const std::vector<profiles::KeyAssignEntry>& list) override;
  [[nodiscard]] bool WriteProfileKeyAssignments(int profileIndex) override;
  // The base form: the record of slot profileIndex with byte 0 = value, byte 59 = 1 and the
  // size of the monitor the window is on.
  transport::CommandResult WriteParameterRecord(int profileIndex, int value) override;
  void LoadMacroConfig() override;
  // Base behaviour, then hides "device_tishi_info".
  void SetFunctionSwitch(int state) override;
  void OpenProfileFiles() override;
  std::string GetProfileName() override;
  void SaveProfile() override;
  void SetFamilyIndex(int index) override;
  void SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value, uint16_t lastWord) override;
  void StoreLightRecord(const profiles::LightInfoRecord& record) override;
  void RefreshLightOutput() override;
  [[nodiscard]] transport::CommandResult SendLightSettings() override;
  void SelectKey(int index) override;
  std::vector<profiles::KeyAssignEntry> AssignedKeys() const override { return keys_; }
  std::string KeyDisplayName(int index) const override;
  void ReplaceAssignedKeys(const std::vector<profiles::KeyAssignEntry>& list) override {
    SetKeys(list);
    RefreshKeyInfo();
  }
  void BuildPage() override;
  std::string LightButtonPrefix() const override { return "light_0_"; }

  // ----- Light zones -----
  // LEDs chosen on the mouse picture take the lighting panel's current colour over whatever
  // effect runs (but the off effect); choosing again LEDs that all wear that colour gives them
  // back to the effect. Kept in the profile document and saved. False, changing nothing, when
  // no index names one of the mouse's LEDs.
  bool PaintZone(std::span<const int> leds);
  // The colour each LED was given (alpha 0: none).
  std::vector<profiles::CustomLightColor> ZoneColors() const;

  // ----- The mouse's own light effects (each takes the frame lock) -----
  virtual void EffectWave();
  virtual void EffectMarquee();
  virtual void EffectRandomFade();

  // ----- Device memory -----
  // Reads the information record and the key map: the button-function map and the DPI slider
  // ranges. False (nothing changed) when the channel is closed, the receiver has no link or a
  // command fails.
  [[nodiscard]] bool ReadDeviceInfo();
  // Reads the device profile number and its record: light settings and active stage go into
  // the profile. False (nothing changed) when nothing was read.
  [[nodiscard]] bool ReadParameterRecord();
  // Builds the 66-byte record from the profile and writes it at slot x 128. NotDone when the
  // channel is closed or, through the receiver, the mouse is not linked.
  [[nodiscard]] transport::CommandResult WriteParameterRecord(int slot, int byte0, int byte59,
                                                              int width, int height);

  // ----- DPI stages -----
  void SelectStage(int n);
  std::vector<profiles::DPIStageRecord> GetStageList() const;
  void SetStageList(const std::vector<profiles::DPIStageRecord>& list);
  // ARGB background of "DPI_color_option_" n (0 without the control).
  uint32_t GetStageColor(int n) const;
  void SetStageColor(int n, uint32_t argb);
  void SetStageEnabled(int n, bool enabled);
  bool IsStageEnabled(int n) const;
  // Slider n at position, edit n at its DPI text; the active stage's enable check is locked.
  void ShowStageValue(int n, int position);
  int GetStagePosition(int n) const;
  // The slider position the text of "DPI_edit_" n names.
  int ReadStageEdit(int n) const;
  int GetActiveStage() const { return activeStage_.load(); }
  // The sensor as the information record gave it (kUnreadSensor before it was read).
  const MouseSensorInfo& SensorInfo() const { return sensor_; }
  bool IsSensorRead() const { return sensorRead_; }

  // ----- Stage editing as the page's handlers do it (change, store, save, send) -----
  // Each returns false, changing nothing, for a change the mouse's rules refuse; true when the
  // profile took it (the mouse gets it at once when it is reachable, else with the next write).
  // "DPI_select_check_" n selected; a stage that is switched off cannot become active.
  bool OnStageSelected(int n);
  // "DPI_enable_check_" n changed; neither the active stage nor the last enabled stage can be
  // switched off (their check is selected again).
  bool OnStageEnabledChanged(int n, bool enabled);
  // "DPI_slider_" n released (or an edit committed) at position; dragging only shows it.
  bool OnStagePositionChanged(int n, int position);
  void OnStagePositionDragged(int n, int position);
  // "DPI_edit_" n committed.
  bool OnStageEditCommitted(int n);
  // The colour picker gave stage n a colour (red, green, blue).
  bool OnStageColourChosen(int n, uint8_t red, uint8_t green, uint8_t blue);

  // ----- Report rate -----
  // Selects "polling_rate_option_" n (n outside 0-4 is taken as 0) and clears the others.
  void ShowReportRate(int n);
  // "polling_rate_option_" n selected: stored, saved and sent; false for n outside 0-4.
  bool OnReportRateChosen(int n);
  int GetReportRate() const;

  // ----- System words and pointer preferences -----
  profiles::StageWords GetSystemWords() const { return systemWords_; }
  void SetSystemWords(uint32_t w1, uint32_t w2, uint32_t w3);
  int GetPointerSpeed() const;
  int GetPointerPrecision() const;
  int GetScrollByPage() const;
  int GetScrollLines() const;
  int GetDoubleClick() const;
  int GetDoubleClickMax() const;
  void ShowScroll(int page, int lines);

  // ----- Buttons -----
  std::vector<profiles::KeyAssignEntry> GetKeys() const { return keys_; }
  void SetKeys(const std::vector<profiles::KeyAssignEntry>& list);
  void SetKey(int index, const profiles::KeyAssignEntry& entry);
  void SetOtherKeys(const std::vector<profiles::KeyAssignEntry>& list);
  // The button-function map: the button holding each of the eleven functions (kNoButton when
  // none does), and the function of each button (kNoFunction when none).
  const MouseButtonMap& ButtonMap() const { return buttonMap_; }
  // A button picked on the picture: nothing without a readable profile document; the only
  // button holding left click is kept (not selected) so that the mouse keeps one; any other
  // is selected and highlighted.
  KeyPick PickButton(int button);
  KeyPick PickKey(int index) override { return PickButton(index); }

  // ----- Reports and the page -----
  // A report of kind 16 (profile) or 17 (profile and active stage) with its value; others are
  // ignored, as is a report while the channel is closed. Any thread: the page follows on the
  // UI thread.
  void OnDeviceReport(int kind, uint8_t value);
  int GetDeviceProfile() const { return deviceProfile_.load(); }
  void ShowMouseTab(int n);
  void RefreshKeyInfo();
  void SetMacroPanel(MacroPanelLink* panel) { macroPanel_ = panel; }
  MacroPanelLink* GetMacroPanel() const { return macroPanel_; }
  // ----- Shooting patterns (mouse_shoot_patterns.cpp) -----
  void SetShootPanel(ShootPanelLink* panel) { shootPanel_ = panel; }
  ShootPanelLink* GetShootPanel() const { return shootPanel_; }
  // Writes the four pattern files of the user data folder to the mouse in one image.
  [[nodiscard]] ShootUploadResult UploadShootPatterns();

  // ----- Battery -----
  // The last power status read through the receiver or the cable.
  MouseBattery GetBattery() const;
  BatteryReport GetBatteryReport() const override;
  // What the last write of the parameter record after a page edit came to.
  transport::CommandResult LastSendResult() const { return lastSend_; }

  profiles::CMouseProfiledata& Profile() { return profile_; }
  const MouseParameterRecord& LastParameterRecord() const { return lastRecord_; }
  const std::vector<int32_t>& LightModeValues() const { return lightModeValues_; }
  const std::vector<std::string>& MacroNames() const { return macroNames_; }
  // A copy of the LED frame, taken under the frame lock.
  std::vector<LedColor> LedFrame() const;

  // ----- Worker threads -----
  void StartLightPacing() override;
  bool RunLightLoop() override;
  // Codes read on the notification threads: 0x401 asks for a resynchronise (timer 1002 after
  // 50 ms); a code above 0x402 is a report whose high byte is its kind.
  void OnNotificationCode(uint32_t code) override;

 protected:
  const char* LightThreadExitText() const override { return "MS灯光线程设定退出"; }
  uint32_t LightLoopIdleMs() override;
  void CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) override;

 private:
  bool Reachable();
  PageControl* PageChild(const std::string& name) const;
  PageControl* IndexedChild(const char* prefix, int n) const;
  std::string LanguageText(const std::string& key) const;
  void TakeLightFromDocument();
  void ApplyLight(const LightSettings& light);
  void ReadStagesFromDocument();
  void StoreStagePosition(int n, int position);
  void SendParameterRecord();
  void UpdateEnableLocks();
  int ClampPosition(int position) const;
  MouseEffectFrame EffectFrame();
  // Paints the zone colours over the LEDs. Frame lock.
  void OverlayZoneColors();

  profiles::CMouseProfiledata profile_;
  std::vector<profiles::KeyAssignEntry> keys_;
  std::vector<profiles::KeyAssignEntry> otherKeys_;
  std::vector<profiles::DPIStageRecord> stages_;
  profiles::StageWords systemWords_{};
  std::atomic<int> activeStage_{0};
  std::atomic<int> deviceProfile_{0};
  MouseSensorInfo sensor_ = kUnreadSensor;
  bool sensorRead_ = false;
  MouseButtonMap buttonMap_{};
  std::vector<uint8_t> rawKeyMap_ = std::vector<uint8_t>(kMouseKeyMapBufferSize, 0);
  MouseParameterRecord lastRecord_{};
  transport::CommandResult lastSend_ = transport::CommandResult::NotDone;
  bool recordRead_ = false;

  MacroPanelLink* macroPanel_ = nullptr;
  ShootPanelLink* shootPanel_ = nullptr;
  PageControl* logo_ = nullptr;
  int selectedLed_ = -1;
  int lastScrollLines_ = 0;
  int lastScrollPage_ = 0;

  // Guarded by frameLock: the pacing ticks (one per 2 ms of the clock) and when the last was
  // counted.
  uint32_t ticks_ = 0;
  uint32_t tickNoteMs_ = 0;
  MouseEffectState mouseEffects_{};
  CustomLightEffectPlayer player_;
  // The profile's zone colours, one per LED.
  std::vector<profiles::CustomLightColor> zoneColors_;

  // Guarded by frameLock: the last power status.
  MouseBattery battery_{};

  // Name lists of LoadMacroConfig.
  std::vector<std::string> macroNames_;
  std::vector<profiles::LightModeName> lightModes_;
  std::vector<int32_t> lightModeValues_;
};

}  // namespace velmora::devices
