#include "devices/pad_light_device.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "devices/family_identities.h"
#include "devices/light_info_conversion.h"
#include "devices/pad_light_effects.h"

namespace velmora::devices {
namespace {

constexpr size_t kPadStatusSize = 6;
constexpr size_t kPadStatusBatteryByte = 0;
constexpr size_t kPadStatusChargeByte = 1;
constexpr size_t kPadStatusLinkByte = 3;
constexpr size_t kPadStatusMessageByte = 4;
constexpr uint8_t kCharging = 1;
constexpr uint8_t kOnBattery = 2;
constexpr int kMaxBatteryPercent = 100;

}  // namespace

CPadLightDevice::CPadLightDevice(const PadLightFamily& family,
                                 std::unique_ptr<profiles::CBasicProfiledata> profile)
    : family_(family), ownedProfile_(std::move(profile)), profile_(*ownedProfile_) {
  deviceType_ = FamilyCode(family.identity.cableFamily);
  familyIndex_ = family.identity.familyIndex;
  deviceFolderName_ = family.identity.folderName;
  lightConfigName_ = profiles::kLightConfigName;
  SetKeyCount(0);
  SetLedCount(family.ledCount);
  profile_.SetDefaultPath(DefaultProfilePath());
  profile_.SetProfileIndex(0);
}

// The family's own class stops the threads as its destructor begins (they call virtual
// operations, which must not meet a half-destroyed object); stopping again here does nothing.
CPadLightDevice::~CPadLightDevice() { StopWorkerThreads(); }

// ----- Reading the pad -----

// The record is read before the document is applied: the document then gives the light
// settings, and the profile number and the bytes the pad keeps for itself (9-20) are the
// pad's own when the record is written back.
void CPadLightDevice::Initialise() {
  if (ChannelOpen()) {
    const transport::CommandSequenceLock sequence(commandChannel_);
    BeginConfiguration();
    // A block that cannot be read stays as it was; the pad reads nothing else from it.
    std::ignore = commandChannel_.ReadDeviceInfo(deviceInfo_);
    EndConfiguration();
  }
  // A record that cannot be read leaves the copy as it is; the document still applies.
  std::ignore = ReadParameterRecord();
  // The pad always has a document (its shipped default stands in for a missing one).
  std::ignore = ReloadProfile();
  ShowProfile();
  StartLightThread();
}

void CPadLightDevice::Resynchronise() {
  const int profile = ReadParameterRecord();
  if (mainWindow_ != nullptr) mainWindow_->PostDeviceMessage(kPadProfileMessage, profile, 0);
}

// ----- Parameter record -----

int CPadLightDevice::ReadParameterRecord() {
  commandChannel_.SetLightPaused(false);
  std::array<uint8_t, 1> number{};
  std::array<uint8_t, kMousePadReadSize> read{};
  bool wasRead = false;
  if (ChannelOpen()) {
    const transport::CommandSequenceLock sequence(commandChannel_);
    wasRead = Succeeded(commandChannel_.ReadParams(number, 0)) &&
              Succeeded(commandChannel_.ReadParams(
                  read, static_cast<uint16_t>(number[0] * kMousePadReadStride)));
  }
  platform::CriticalSectionLock lock(frameLock_);
  if (wasRead) {
    record_ = MousePadCopyFromDevice(number[0], read, lightModeValues_);
    LightSettings light = MousePadCopyLight(record_);
    light.modeParameter = lightSettings_.modeParameter;
    light.customTable = lightSettings_.customTable;
    ApplyLight(light);
  }
  return record_[kPadProfileByte];
}

transport::CommandResult CPadLightDevice::WriteParameterRecord(int profileIndex, int value) {
  (void)value;
  // An offset beyond 16 bits would wrap round onto another profile's record.
  constexpr int kLastProfile =
      (0xFFFF - static_cast<int>(kMousePadRecordSize)) / static_cast<int>(kMousePadWriteStride);
  if (!ChannelOpen() || profileIndex < 0 || profileIndex > kLastProfile) {
    return transport::CommandResult::NotDone;
  }
  const MousePadRecord record = MousePadRecordForDevice(ParameterCopy(), lightModeValues_);
  const transport::CommandSequenceLock sequence(commandChannel_);
  BeginConfiguration();
  const transport::CommandResult result = commandChannel_.WriteParams(
      record, static_cast<uint16_t>(profileIndex * kMousePadWriteStride));
  EndConfiguration();
  return result;
}

MousePadRecord CPadLightDevice::ParameterCopy() const {
  platform::CriticalSectionLock lock(frameLock_);
  return record_;
}

// ----- Light settings -----

void CPadLightDevice::ApplyLight(const LightSettings& light) {
  {
    platform::CriticalSectionLock lock(frameLock_);
    if (light.mode != lightSettings_.mode) {
      ticks_ = 0;
      marqueeSteps_ = 0;
      effectState_ = BaseEffectState{};
      player_.Restart();
      StartMarquee(keyFade_, marquee_);
    }
    lightSettings_ = light;
    PutLightIntoCopy(light, record_);
  }
  WakeLightThread();
}

void CPadLightDevice::SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                       uint16_t lastWord) {
  COrvaneUSBDevice::SetLightSettings(word1, word2, value, lastWord);
  profile_.SetLightInfo(word1, word2, value, lastWord);
  ApplyLight(LightSettingsOf(profiles::LightInfoRecord::FromWords(word1, word2, value, lastWord)));
}

void CPadLightDevice::StoreLightRecord(const profiles::LightInfoRecord& record) {
  COrvaneUSBDevice::StoreLightRecord(record);
  profile_.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

void CPadLightDevice::RefreshLightOutput() { ApplyLight(StoredLightSettings()); }

transport::CommandResult CPadLightDevice::SendLightSettings() {
  return WriteParameterRecord(ParameterCopy()[kPadProfileByte], 0);
}

void CPadLightDevice::StoreAudioLightRecord(const profiles::AudioLightRecord& record) {
  COrvaneUSBDevice::StoreAudioLightRecord(record);
  profile_.SetAudioLight(record.Word1(), record.Word2(), record.colorType);
}

void CPadLightDevice::SetEffectPhase(uint8_t phase) {
  platform::CriticalSectionLock lock(frameLock_);
  effectState_.phase = phase;
}

uint8_t CPadLightDevice::GetEffectPhase() const {
  platform::CriticalSectionLock lock(frameLock_);
  return effectState_.phase;
}

// ----- The pad's effects -----

MarqueeFrame CPadLightDevice::MarqueeOf() {
  return MarqueeFrame{effectState_, lightSettings_, ledColors_, keyFade_, marquee_, marqueeSteps_};
}

void CPadLightDevice::EffectWave() {
  platform::CriticalSectionLock lock(frameLock_);
  StepPadWave(effectState_, lightSettings_, ledColors_, family_.wave);
}

void CPadLightDevice::EffectPairMarquee() {
  platform::CriticalSectionLock lock(frameLock_);
  StepPairMarquee(MarqueeOf());
}

void CPadLightDevice::EffectLedMarquee() {
  platform::CriticalSectionLock lock(frameLock_);
  StepLedMarquee(MarqueeOf());
}

void CPadLightDevice::MarkPressedKeys() {
  platform::CriticalSectionLock lock(frameLock_);
  MarkLitLeds(marquee_, keyFade_, static_cast<size_t>(ledCount_));
}

// ----- Status and notifications -----

void CPadLightDevice::ReadPowerStatus() {
  if (!ChannelOpen()) return;
  std::array<uint8_t, kPadStatusSize> status{};
  if (!Succeeded(commandChannel_.ReadStatus(status, 0))) return;
  status[kPadStatusLinkByte] = IsReceiverConnection() ? 1 : 0;
  if (family_.battery) {
    platform::CriticalSectionLock lock(frameLock_);
    battery_ =
        BatteryReport{.level = std::min<int>(status[kPadStatusBatteryByte], kMaxBatteryPercent),
                      .charging = status[kPadStatusChargeByte] == kCharging,
                      .externalPower = status[kPadStatusChargeByte] != kOnBattery};
  }
  if (powerIndicatorLink_ != nullptr) powerIndicatorLink_->ShowPowerStatus(status);
  if (mainWindow_ != nullptr) {
    mainWindow_->PostDeviceMessage(kPadStatusMessage, status[kPadStatusMessageByte], 0);
  }
}

COrvaneUSBDevice::BatteryReport CPadLightDevice::GetBatteryReport() const {
  platform::CriticalSectionLock lock(frameLock_);
  return battery_;
}

}  // namespace velmora::devices
