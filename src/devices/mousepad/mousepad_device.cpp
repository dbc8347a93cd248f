#include "devices/mousepad/mousepad_device.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "devices/family_identities.h"
#include "devices/light_info_conversion.h"
#include "devices/mousepad/mousepad_light_effects.h"

namespace velmora::devices {
namespace {

constexpr int kMousePadLedCount = 15;
constexpr size_t kPadStatusSize = 6;
constexpr size_t kPadStatusLinkByte = 3;
constexpr size_t kPadStatusMessageByte = 4;

}  // namespace

COrvaneMousePadDevice::COrvaneMousePadDevice() {
  deviceType_ = FamilyCode(kMousePadIdentity.cableFamily);
  familyIndex_ = kMousePadIdentity.familyIndex;
  deviceFolderName_ = kMousePadIdentity.folderName;
  lightConfigName_ = profiles::kLightConfigName;
  SetKeyCount(0);
  SetLedCount(kMousePadLedCount);
  profile_.SetDefaultPath(DefaultProfilePath());
  profile_.SetProfileIndex(0);
}

// The threads run the pad's own light loop: they stop before its members go.
COrvaneMousePadDevice::~COrvaneMousePadDevice() { StopWorkerThreads(); }

// ----- Reading the pad -----

// The record is read before the document is applied: the document then gives the light
// settings, and the profile number and the bytes the pad keeps for itself (9-20) are the
// pad's own when the record is written back.
void COrvaneMousePadDevice::Initialise() {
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

void COrvaneMousePadDevice::Resynchronise() {
  const int profile = ReadParameterRecord();
  if (mainWindow_ != nullptr) mainWindow_->PostDeviceMessage(kPadProfileMessage, profile, 0);
}

// ----- Parameter record -----

int COrvaneMousePadDevice::ReadParameterRecord() {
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

transport::CommandResult COrvaneMousePadDevice::WriteParameterRecord(int profileIndex, int value) {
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

MousePadRecord COrvaneMousePadDevice::ParameterCopy() const {
  platform::CriticalSectionLock lock(frameLock_);
  return record_;
}

// ----- Light settings -----

void COrvaneMousePadDevice::ApplyLight(const LightSettings& light) {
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

void COrvaneMousePadDevice::SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                             uint16_t lastWord) {
  COrvaneUSBDevice::SetLightSettings(word1, word2, value, lastWord);
  profile_.SetLightInfo(word1, word2, value, lastWord);
  ApplyLight(LightSettingsOf(profiles::LightInfoRecord::FromWords(word1, word2, value, lastWord)));
}

void COrvaneMousePadDevice::StoreLightRecord(const profiles::LightInfoRecord& record) {
  COrvaneUSBDevice::StoreLightRecord(record);
  profile_.SetLightInfo(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

void COrvaneMousePadDevice::RefreshLightOutput() { ApplyLight(StoredLightSettings()); }

transport::CommandResult COrvaneMousePadDevice::SendLightSettings() {
  return WriteParameterRecord(ParameterCopy()[kPadProfileByte], 0);
}

void COrvaneMousePadDevice::StoreAudioLightRecord(const profiles::AudioLightRecord& record) {
  COrvaneUSBDevice::StoreAudioLightRecord(record);
  profile_.SetAudioLight(record.Word1(), record.Word2(), record.colorType);
}

void COrvaneMousePadDevice::SetEffectPhase(uint8_t phase) {
  platform::CriticalSectionLock lock(frameLock_);
  effectState_.phase = phase;
}

uint8_t COrvaneMousePadDevice::GetEffectPhase() const {
  platform::CriticalSectionLock lock(frameLock_);
  return effectState_.phase;
}

// ----- The pad's effects -----

MarqueeFrame COrvaneMousePadDevice::MarqueeOf() {
  return MarqueeFrame{effectState_, lightSettings_, ledColors_, keyFade_, marquee_, marqueeSteps_};
}

void COrvaneMousePadDevice::EffectWave() {
  platform::CriticalSectionLock lock(frameLock_);
  StepPadWave(effectState_, lightSettings_, ledColors_);
}

void COrvaneMousePadDevice::EffectPairMarquee() {
  platform::CriticalSectionLock lock(frameLock_);
  StepPairMarquee(MarqueeOf());
}

void COrvaneMousePadDevice::EffectLedMarquee() {
  platform::CriticalSectionLock lock(frameLock_);
  StepLedMarquee(MarqueeOf());
}

void COrvaneMousePadDevice::MarkPressedKeys() {
  platform::CriticalSectionLock lock(frameLock_);
  MarkLitLeds(marquee_, keyFade_, static_cast<size_t>(ledCount_));
}

// ----- Status and notifications -----

void COrvaneMousePadDevice::ReadPowerStatus() {
  if (!ChannelOpen()) return;
  std::array<uint8_t, kPadStatusSize> status{};
  if (!Succeeded(commandChannel_.ReadStatus(status, 0))) return;
  status[kPadStatusLinkByte] = IsReceiverConnection() ? 1 : 0;
  if (powerIndicatorLink_ != nullptr) powerIndicatorLink_->ShowPowerStatus(status);
  if (mainWindow_ != nullptr) {
    mainWindow_->PostDeviceMessage(kPadStatusMessage, status[kPadStatusMessageByte], 0);
  }
}

}  // namespace velmora::devices
