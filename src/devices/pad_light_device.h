// The device base of the mouse pad and the headset: LEDs in a row, no programmable keys, a
// 21-byte parameter record, the same light modes paced the same way, the same marquees and
// power status read. The two families differ in their wave, their page and what their settings
// document holds; the headset adds its sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/custom_effect_player.h"
#include "devices/family_identities.h"
#include "devices/pad_light_effects.h"
#include "devices/pad_parameter_record.h"
#include "devices/usb_device.h"
#include "profiles/basic_profiledata.h"
#include "profiles/light_name_lists.h"

namespace velmora::devices {

// What sets one family of LED-row devices apart from the other.
struct PadLightFamily {
  const FamilyIdentity& identity;
  DeviceKind kind;
  int ledCount;
  int lightKind;           // its entries of the light-name lists
  const char* keyPicture;  // the page's picture holding its light buttons
  const WaveShape& wave;
  bool battery;  // its status block reports a battery
};

// Main window message carrying the device's profile number after a resynchronise.
inline constexpr uint32_t kPadProfileMessage = kDeviceProfileMessage;
// Main window message carrying the device's status byte 4.
inline constexpr uint32_t kPadStatusMessage = kDeviceStatusMessage;

// A device with a row of LEDs and no programmable keys (the mouse pad, the headset): reads and
// writes its parameter record, keeps its lighting in step with its settings document and runs
// its light modes for the page's preview.
class CPadLightDevice : public COrvaneUSBDevice {
 public:
  ~CPadLightDevice() override;

  void BindPageControls() override;
  LightRanges GetLightRanges() const override;
  void RefreshPage() override;
  void Initialise() override;
  void Resynchronise() override;
  void ReadPowerStatus() override;
  [[nodiscard]] bool ReloadProfile() override;
  void ShowProfile() override;
  void LoadProfile() override;
  // Writes the device's copy as profile profileIndex's record (value is not used).
  transport::CommandResult WriteParameterRecord(int profileIndex, int value) override;
  void LoadMacroConfig() override;
  // Marks every LED whose marquee entry is lit (not only the first nine).
  void MarkPressedKeys() override;
  void OpenProfileFiles() override;
  std::string GetProfileName() override;
  void SaveProfile() override;
  // Stores the light settings, puts them into the document and makes them the running ones.
  void SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value, uint16_t lastWord) override;
  // The record also goes into the settings document.
  void StoreLightRecord(const profiles::LightInfoRecord& record) override;
  void RefreshLightOutput() override;
  // The device's copy written as the record of the profile it runs.
  [[nodiscard]] transport::CommandResult SendLightSettings() override;
  // The record also goes into the settings document.
  void StoreAudioLightRecord(const profiles::AudioLightRecord& record) override;
  void BuildPage() override;
  // The battery of the last status read (none until one was read).
  BatteryReport GetBatteryReport() const override;

  // Family slots 187-189: the wave and the two marquees (each takes the frame lock).
  virtual void EffectWave();         // 187
  virtual void EffectPairMarquee();  // 188
  virtual void EffectLedMarquee();   // 189

  // Reads the active profile number and its record into the device's copy; the running light
  // settings follow the copy. Returns the copy's profile number afterwards (unchanged when the
  // channel is closed or a read failed).
  [[nodiscard]] int ReadParameterRecord();

  // The light thread starts: the tick count starts again.
  void StartLightPacing() override;
  // One loop of the light thread: one tick; the light mode's step once the ticks reach the
  // speed level's threshold (modes 5 and above 8 run the custom effect player on every loop
  // instead); then the per-LED layer. Takes the frame lock (and, inside it, the effect-list
  // lock). True when a mode step ran.
  bool RunLightLoop() override;
  // A notification code: 0x401 asks for a resynchronise (the selector entry's timer 1002 after
  // 500 ms, started on the UI thread); other codes are not acted on. The notification thread
  // does the same with the codes it reads.
  void HandleNotificationCode(uint32_t code) { OnNotificationCode(code); }

  profiles::CBasicProfiledata& Profile() { return profile_; }
  // A copy of the device's copy of its parameter record, taken under the frame lock.
  MousePadRecord ParameterCopy() const;
  const std::vector<int32_t>& LightModeValues() const { return lightModeValues_; }
  const std::vector<std::string>& MacroNames() const { return macroNames_; }
  const std::vector<std::string>& AreaLightNames() const { return areaLightNames_; }
  void SetEffectPhase(uint8_t phase);
  uint8_t GetEffectPhase() const;

 protected:
  // profile: the family's settings document, owned by the device.
  CPadLightDevice(const PadLightFamily& family,
                  std::unique_ptr<profiles::CBasicProfiledata> profile);

  // The light thread sleeps 1 ms after every loop, besides its exit wait.
  uint32_t LightLoopSleepMs() const override { return 1; }
  // A loop of the thread takes 2 ms (its exit wait and its sleep); while no step is due the
  // thread waits out the loops before the next one.
  uint32_t LightLoopIdleMs() override;
  void CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) override;

  // Makes light the running light settings and puts it into the copy (bytes 1-8); a new mode
  // starts its effect afresh. Takes the frame lock.
  void ApplyLight(const LightSettings& light);
  void TakeLightFromDocument();
  MarqueeFrame MarqueeOf();
  bool ChannelOpen() { return commandChannel_.IsOpen(); }

  const PadLightFamily& family_;
  std::unique_ptr<profiles::CBasicProfiledata> ownedProfile_;
  profiles::CBasicProfiledata& profile_;
  // Guarded by frameLock.
  MousePadRecord record_{};
  uint32_t ticks_ = 0;
  uint32_t marqueeSteps_ = 0;
  CustomLightEffectPlayer player_;
  BatteryReport battery_{};

  // Name lists of LoadMacroConfig.
  std::vector<std::string> macroNames_;
  std::vector<profiles::LightModeName> lightModes_;
  std::vector<int32_t> lightModeValues_;
  std::vector<std::string> areaLightNames_;
};

}  // namespace velmora::devices
