#include "devices/keyboard/keyboard_device.h"

#include <algorithm>
#include <tuple>

#include "devices/family_identities.h"
#include "devices/keyboard/keyboard_colour_table.h"
#include "devices/keyboard/keyboard_light_audio.h"
#include "devices/keyboard/keyboard_light_frame.h"
#include "devices/keys/key_map_assignments.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr uint32_t kFailedSendPauseMs = 200;
constexpr int kCustomColourMode = 20;
constexpr int kAudioMode = 29;
constexpr uint32_t kBreathingMode = 5;
constexpr uint32_t kStaticMode = 6;
constexpr int kAudioStyleWithoutLevels = 2;
constexpr size_t kStatusLinkByte = 3;
constexpr size_t kStatusMessageByte = 4;
constexpr int kFunctionLockKeyButton = 110;

}  // namespace

std::atomic<bool>& ProfileListChangedFlag() {
  static std::atomic<bool> changed{false};
  return changed;
}

COrvaneKeyboardDevice::COrvaneKeyboardDevice() {
  deviceType_ = FamilyCode(kKeyboardIdentity.cableFamily);
  familyIndex_ = kKeyboardIdentity.familyIndex;
  deviceFolderName_ = kKeyboardIdentity.folderName;
  lightConfigName_ = profiles::kLightConfigName;
  SetKeyCount(kMaxKeyCount);
  SetLedCount(kMaxLedCount);
  profile_.SetDefaultPath(DefaultProfilePath());
  profile_.SetProfileIndex(0);
  positionMaps_.keyIndex.fill(kNoMappedIndex);
  positionMaps_.ledIndex.fill(kNoMappedIndex);
}

// The threads run the keyboard's own light loop and codes: they stop before its members go.
COrvaneKeyboardDevice::~COrvaneKeyboardDevice() { StopWorkerThreads(); }

// ----- Reading the keyboard -----

bool COrvaneKeyboardDevice::ReadKeyboard() {
  if (!ChannelOpen()) return false;
  const transport::CommandSequenceLock sequence(commandChannel_);
  BeginConfiguration();
  // A failed read leaves the record as it was; its key count then bounds the data size.
  std::ignore = commandChannel_.ReadDeviceInfo(deviceInfo_);
  const int keys = deviceInfo_.Byte(5);
  if (!Succeeded(commandChannel_.SetDataSize(static_cast<uint32_t>(keys) * kKeyFunctionSize))) {
    EndConfiguration();
    return false;
  }
  std::fill(keyMapBlock_.begin(), keyMapBlock_.end(), 0);
  std::fill(ledMapBlock_.begin(), ledMapBlock_.end(), 0);
  // A map that is not read stays zero: its keys and LEDs are left without a position.
  std::ignore =
      commandChannel_.ReadKeyMap(std::span(keyMapBlock_).first(commandChannel_.DataSize()));
  std::ignore =
      commandChannel_.ReadLedMap(std::span(ledMapBlock_).first(commandChannel_.DataSize() / 3));
  EndConfiguration();
  keyMapRead_ = true;
  const KeyPositionMaps maps = BuildKeyPositionMaps(keyMapBlock_, ledMapBlock_, keys);
  {
    // Frames read the LED positions under the frame lock.
    platform::CriticalSectionLock lock(frameLock_);
    positionMaps_ = maps;
  }
  for (size_t position = 0; position < kKeyboardPositionCount; ++position) {
    positionToKeyIndex_[static_cast<int>(position)] = positionMaps_.keyIndex[position];
    positionToLedIndex_[static_cast<int>(position)] = positionMaps_.ledIndex[position];
  }
  return true;
}

void COrvaneKeyboardDevice::Initialise() {
  // Each step stands on its own: a keyboard whose maps or record cannot be read keeps its
  // keys unmapped or its document's settings, and the keyboard always has a document.
  std::ignore = ReadKeyboard();
  std::ignore = ReloadProfile();
  std::ignore = ReadParameterRecord();
  ShowProfile();
  StartLightThread();
}

void COrvaneKeyboardDevice::Resynchronise() {
  if (ProfileListChangedFlag().exchange(false)) {
    if (profilePanel_ != nullptr) profilePanel_->ReloadProfileList();
    std::ignore = ReloadProfile();  // the keyboard always has a document
  }
  // A record that cannot be read leaves the running settings as they are.
  std::ignore = ReadParameterRecord();
  ShowProfile();
}

// ----- Parameter record -----

int COrvaneKeyboardDevice::ReadParameterRecord() {
  commandChannel_.SetLightPaused(false);
  if (!ChannelOpen()) return -1;
  std::array<uint8_t, 1> number{};
  if (!Succeeded(commandChannel_.ReadParams(number, 0))) return -1;
  const int p = number[0];
  ParameterRecord record{};
  if (!Succeeded(
          commandChannel_.ReadParams(record, static_cast<uint16_t>(p * kParameterRecordStride)))) {
    return -1;
  }
  activeProfile_ = p;
  lastRecord_ = record;

  const ParsedParameterRecord parsed =
      ParseParameterRecord(record, lightModeValues_, GetLightState().mode);
  ApplyLightState(parsed.light, true);
  systemSettings_.wFlag = parsed.wFlag;
  systemSettings_.sixKey = parsed.sixKey;
  systemSettings_.winLock = parsed.winLock;
  SetSystemSettings(systemSettings_);
  StoreLightSettingsInDocument();
  return p;
}

transport::CommandResult COrvaneKeyboardDevice::WriteParameterRecord(int profileIndex, int value) {
  TakeLightSettingsFromDocument();
  TakeSystemSettingsFromDocument();
  const ParameterRecord record = BuildParameterRecord(static_cast<uint8_t>(value), GetLightState(),
                                                      lightModeValues_, systemSettings_);
  if (!ChannelOpen()) return transport::CommandResult::NotDone;
  const transport::CommandSequenceLock sequence(commandChannel_);
  BeginConfiguration();
  const transport::CommandResult result = commandChannel_.WriteParams(
      record, static_cast<uint16_t>(std::max(profileIndex, 0) * kParameterRecordStride));
  EndConfiguration();
  return result;
}

void COrvaneKeyboardDevice::SetSystemSettings(const KeyboardSystemSettings& settings) {
  systemSettings_ = settings;
  profile_.SetSystemStages(profiles::JoinHalves(settings.repeatRate, settings.repeatDelay),
                           profiles::JoinHalves(settings.sixKey, settings.pollingRate),
                           profiles::JoinHalves(settings.wFlag, settings.winLock));
}

// ----- Light modes -----

KeyboardLightFrame COrvaneKeyboardDevice::LightFrame() {
  return KeyboardLightFrame{lightSettings_, effectState_, ledColors_};
}

void COrvaneKeyboardDevice::ApplyLightState(const LightSettings& light, bool restartCustomMode) {
  const uint8_t previous = GetLightState().mode;
  SetLightState(light);
  if (light.mode != previous || (restartCustomMode && light.mode == kCustomColourMode)) {
    StartLightMode(light.mode);
  }
}

void COrvaneKeyboardDevice::StartLightMode(int mode) {
  // A refused table has already cost its pause; the mode starts all the same.
  if (mode == kCustomColourMode) std::ignore = WriteCustomColourTable();
  platform::CriticalSectionLock lock(frameLock_);
  keyFade_.fill(0);
  marquee_.fill(0);
  effectState_ = BaseEffectState{};
  lightEngine_.Restart(LightFrame(), static_cast<uint32_t>(mode));
}

void COrvaneKeyboardDevice::EffectBreathing() {
  platform::CriticalSectionLock lock(frameLock_);
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  lightEngine_.RunModeStep(LightFrame(), kBreathingMode, now);
}

void COrvaneKeyboardDevice::EffectStatic() {
  platform::CriticalSectionLock lock(frameLock_);
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  lightEngine_.RunModeStep(LightFrame(), kStaticMode, now);
}

void COrvaneKeyboardDevice::StartLightPacing() {
  platform::CriticalSectionLock lock(frameLock_);
  lightEngine_.StartPacing(static_cast<uint32_t>(platform::TickCountMs()));
}

bool COrvaneKeyboardDevice::ComputedForPageOnly() const {
  return !IsSoftwareDrivenMode(lightSettings_.mode) && !IsSynchronised() && !PerLedLayerAnimates();
}

bool COrvaneKeyboardDevice::PictureTickTakesLightSteps() const {
  platform::CriticalSectionLock lock(frameLock_);
  return ComputedForPageOnly() && PictureTickSeesPicture();
}

bool COrvaneKeyboardDevice::RunLightLoop() {
  platform::CriticalSectionLock lock(frameLock_);
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  if (ComputedForPageOnly()) {
    // Woken at the page's pace: the steps due since the last loop run together. A wake later
    // than two pictures (the window was hidden) drops the older steps.
    const bool stepped = lightEngine_.RunDueSteps(LightFrame(), now, 2 * kPreviewFrameMs) > 0;
    ComposePerLedLayer();
    if (stepped && KeyboardLightEngine::StepPaintsFromSettingsOnly(lightSettings_.mode)) {
      MarkLightSettled();
    }
    return stepped;
  }
  const CustomEffectList effects{effectListLock_, effectSteps_, effectStepCount_, effectStepIndex_};
  const bool stepped = lightEngine_.RunLoop(LightFrame(), &effects, now);
  ComposePerLedLayer();
  if (stepped && KeyboardLightEngine::StepPaintsFromSettingsOnly(lightSettings_.mode)) {
    MarkLightSettled();
  }
  return stepped;
}

uint32_t COrvaneKeyboardDevice::LightLoopIdleMs() {
  platform::CriticalSectionLock lock(frameLock_);
  // A mode the keyboard runs itself is computed here only to paint the page: while the window
  // is hidden nothing is due until it is shown again (which wakes the thread).
  if (IsWindowHidden() && !IsSoftwareDrivenMode(lightSettings_.mode))
    return KeyboardLightEngine::kNoStepDueMs;
  if (PerLedLayerAnimates()) return 0;
  if (IsLightSettled()) return KeyboardLightEngine::kNoStepDueMs;
  const uint32_t idleMs = lightEngine_.IdleMs(lightSettings_.mode, lightSettings_.speed,
                                              static_cast<uint32_t>(platform::TickCountMs()));
  // Nothing but the page shows the steps of a mode the keyboard runs itself, and the page is
  // painted every kPreviewFrameMs: waking for each step (every 2-10 ms) would compute states
  // nobody sees. The thread wakes once a picture and runs the steps due meanwhile.
  if (ComputedForPageOnly() && HasOwnStep(lightSettings_.mode))
    return std::max(idleMs, kPreviewFrameMs);
  return idleMs;
}

void COrvaneKeyboardDevice::CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) {
  platform::CriticalSectionLock lock(frameLock_);
  lightEngine_.CatchUp(lastLoopMs, nowMs);
}

void COrvaneKeyboardDevice::OnKeyEvent(int position, int kind) {
  if (position < 0 || static_cast<size_t>(position) >= kKeyboardPositionCount) return;
  if (positionMaps_.keyIndex[position] == kNoMappedIndex) return;
  platform::CriticalSectionLock lock(frameLock_);
  lightEngine_.OnKeyEvent(lightSettings_.mode, static_cast<size_t>(position), kind);
}

transport::CommandResult COrvaneKeyboardDevice::WriteCustomColourTable() {
  const LightSettings light = GetLightState();
  const std::vector<profiles::CustomLightColor> stored =
      profile_.GetCustomLightColors(light.customTable, kKeyboardPositionCount);
  std::vector<LedColor> colours(stored.size());
  {
    platform::CriticalSectionLock lock(frameLock_);
    const uint8_t brightness = BrightnessForLevel(light.brightness);
    for (size_t i = 0; i < stored.size() && i < ledColors_.size(); ++i) {
      ledColors_[i] = LedColor{stored[i].red, stored[i].green, stored[i].blue, brightness};
      colours[i] = ledColors_[i];
    }
  }
  return SendColourTable(BuildCustomColourTable(colours, positionMaps_.ledIndex, true),
                         light.customTable);
}

transport::CommandResult COrvaneKeyboardDevice::SendColourTable(const ColourTable& table,
                                                                uint8_t tableIndex) {
  if (!ChannelOpen()) return transport::CommandResult::NotDone;
  const size_t keyBytes = std::min<size_t>(size_t{deviceInfo_.Byte(5)} * 3, table.size());
  const transport::CommandResult result = commandChannel_.WriteColorTable(
      std::span(table).first(keyBytes), tableIndex, kColourTableSize);
  if (!Succeeded(result)) platform::SleepMs(kFailedSendPauseMs);
  return result;
}

void COrvaneKeyboardDevice::SetCustomKeyColor(int position) {
  const LightSettings light = GetLightState();
  std::vector<profiles::CustomLightColor> stored =
      profile_.GetCustomLightColors(light.customTable, kKeyboardPositionCount);
  if (light.mode == kCustomColourMode && PaintCustomKey(stored, position, CustomKeyBrush::Bright)) {
    WakeLightThread();
    profile_.SetCustomLightColors(stored, light.customTable);
  }
  profile_.SetKeyList(keyAssignments_);
  SaveProfile();
  SendStoredCustomColours(stored, light.customTable);
}

bool COrvaneKeyboardDevice::PaintCustomKeys(std::span<const int> positions) {
  const LightSettings light = GetLightState();
  if (light.mode != kCustomColourMode) return false;
  std::vector<profiles::CustomLightColor> stored =
      profile_.GetCustomLightColors(light.customTable, kKeyboardPositionCount);
  bool painted = false;
  for (const int position : positions) {
    painted = PaintCustomKey(stored, position, customKeyBrush_) || painted;
  }
  if (!painted) return false;
  // A settled light's frames and picture take the new colours at their normal period.
  WakeLightThread();
  profile_.SetCustomLightColors(stored, light.customTable);
  SaveProfile();
  SendStoredCustomColours(stored, light.customTable);
  return true;
}

bool COrvaneKeyboardDevice::PaintCustomKey(std::vector<profiles::CustomLightColor>& stored,
                                           int position, CustomKeyBrush brush) {
  if (position < 0 || position >= ledCount_ || static_cast<size_t>(position) >= stored.size()) {
    return false;
  }
  const bool bright = brush == CustomKeyBrush::Bright;
  const auto red = static_cast<uint8_t>(bright ? currentColour_[0] : 0);
  const auto green = static_cast<uint8_t>(bright ? currentColour_[1] : 0);
  const auto blue = static_cast<uint8_t>(bright ? currentColour_[2] : 0);
  {
    platform::CriticalSectionLock lock(frameLock_);
    LedColor& led = ledColors_[position];
    led.red = red;
    led.green = green;
    led.blue = blue;
  }
  // Only the colour the user gave this key is kept, so it survives a reload.
  stored[position] = profiles::CustomLightColor{red, green, blue, 255};
  return true;
}

void COrvaneKeyboardDevice::SendStoredCustomColours(
    const std::vector<profiles::CustomLightColor>& stored, uint8_t tableIndex) {
  // The table is built from the stored custom colours, never from what the running effect
  // shows, so the keyboard's custom table holds only colours the user chose.
  std::vector<LedColor> colours(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    colours[i] = LedColor{stored[i].red, stored[i].green, stored[i].blue, 255};
  }
  // The colours are kept in the document either way; a refused table has cost its pause.
  std::ignore =
      SendColourTable(BuildCustomColourTable(colours, positionMaps_.ledIndex, false), tableIndex);
}

bool COrvaneKeyboardDevice::StreamsLightFrames() const {
  // Synchronised lighting computes every frame in software, whatever mode the keyboard's
  // record names, so that the keyboard shows it in step with the other devices.
  const bool software = IsSoftwareDrivenMode(lightSettings_.mode) || IsSynchronised();
  return !IsReceiverConnection() && software;
}

bool COrvaneKeyboardDevice::BuildLightFrame(std::vector<uint8_t>& frame) {
  if (!StreamsLightFrames()) return false;
  frame.assign(ledColors_.size() * 3, 0);
  PackKeyboardFrame(ledColors_, positionMaps_.ledIndex, frame);
  return true;
}

// ----- Key assignments -----

void COrvaneKeyboardDevice::SetKeyAssignments(const std::vector<profiles::KeyAssignEntry>& list) {
  keyAssignments_ = list;
}

void COrvaneKeyboardDevice::ReplaceAssignedKeys(const std::vector<profiles::KeyAssignEntry>& list) {
  keyAssignments_ = list;
  profile_.SetKeyList(keyAssignments_);
  ShowKeyLabels();
}

bool COrvaneKeyboardDevice::WriteKeyAssignments(const std::vector<profiles::KeyAssignEntry>& list) {
  if (!ChannelOpen()) return false;
  if (!Succeeded(commandChannel_.ReadDeviceInfo(deviceInfo_))) return false;
  // The copy starts from the key map read from this keyboard; without one (or when the key
  // count changed since) it would overwrite the keyboard's keys with zeros.
  const size_t keyBytes = size_t{deviceInfo_.Byte(5)} * kKeyFunctionSize;
  if (!keyMapRead_ || keyBytes != commandChannel_.DataSize()) return false;
  std::vector<uint8_t> copy(keyMapBlock_.begin(), keyMapBlock_.begin() + keyBytes);
  ApplyKeyAssignments(list, positionMaps_.keyIndex, MacroCount(), copy);
  const transport::CommandSequenceLock sequence(commandChannel_);
  BeginConfiguration();
  const transport::CommandResult result = commandChannel_.WriteKeyMap(copy, 0);
  EndConfiguration();
  if (!Succeeded(result)) return false;
  std::copy(copy.begin(), copy.end(), keyMapBlock_.begin());
  return true;
}

bool COrvaneKeyboardDevice::WriteProfileKeyAssignments(int profileIndex) {
  (void)profileIndex;
  const std::vector<profiles::KeyAssignEntry> copy = keyAssignments_;
  return WriteKeyAssignments(copy);
}

std::vector<int> COrvaneKeyboardDevice::ListMacroKeys() {
  return UsedMacros(keyAssignments_, positionMaps_.keyIndex, MacroCount());
}

void COrvaneKeyboardDevice::PruneMacroAssignments() {
  LoadMacroConfig();
  bool changed = false;
  for (profiles::KeyAssignEntry& entry : keyAssignments_) {
    if (entry.current.IsMacro() && entry.current.first >= macroNames_.size()) {
      entry.current = entry.factory;
      changed = true;
    }
  }
  if (!changed) return;
  profile_.SetKeyList(keyAssignments_);
  SaveProfile();
  // The pruned list is in the document; a keyboard that refuses it now gets it with the next
  // key assignment write.
  std::ignore = WriteKeyAssignments(keyAssignments_);
}

// ----- Status and notifications -----

bool COrvaneKeyboardDevice::IsReceiverLinked() {
  return ChannelOpen() && IsReceiverConnection() && commandChannel_.QueryLink();
}

void COrvaneKeyboardDevice::ReadPowerStatus() {
  if (!ChannelOpen() || IsStatusReadSuppressed() || !commandChannel_.QueryLink()) return;
  std::array<uint8_t, kStatusSize> status{};
  if (!Succeeded(commandChannel_.ReadStatus(status, 0))) return;
  status[kStatusLinkByte] = IsReceiverConnection() ? 1 : 0;
  if (powerIndicatorLink_ != nullptr) powerIndicatorLink_->ShowPowerStatus(status);
  if (mainWindow_ != nullptr) {
    mainWindow_->PostDeviceMessage(kPowerStatusMessage, status[kStatusMessageByte], 0);
  }
}

void COrvaneKeyboardDevice::OnNotificationCode(uint32_t code) {
  constexpr uint32_t kResynchronise = 0x401;
  constexpr uint32_t kProfileListChanged = 0x402;
  constexpr int kResynchroniseTimer = 1002;
  constexpr uint32_t kResynchroniseDelayMs = 50;
  if (code == kProfileListChanged) ProfileListChangedFlag() = true;
  if (code == kResynchronise || code == kProfileListChanged) {
    platform::DebugOutput("接收到自动添加设备的同步信息要求");
    RequestDeviceTimer(kResynchroniseTimer, kResynchroniseDelayMs);
  } else if (code > kProfileListChanged) {
    PostToUiThread([this, code] { HandleNotificationCode(code); });
  }
}

void COrvaneKeyboardDevice::HandleNotificationCode(uint32_t code) {
  const uint32_t high = (code >> 8) & 0xFF;
  if (code <= 0x402 || (high != 0x10 && high != 0x11) || !ChannelOpen()) return;
  activeProfile_ = static_cast<int>(code & 0x0F);
  if (high == 0x11) lastRecord_[kSecondaryProfileByte] = static_cast<uint8_t>((code >> 4) & 0x0F);
  ShowProfile();
  // The profile panel follows the switch made on the keyboard.
  if (profilePanel_ != nullptr) profilePanel_->DeviceSwitchedProfile(activeProfile_.load());
}

// ----- Audio -----

void COrvaneKeyboardDevice::FeedAudioSpectrum(const int32_t* values, size_t count) {
  constexpr size_t kMaxValues = 500;
  constexpr uint32_t kPulseLevel = KeyboardLightEngine::kAudioRippleLevel;
  constexpr size_t kAudioPulseKey = 51;
  if (values == nullptr) return;
  count = std::min(count, kMaxValues);
  platform::CriticalSectionLock lock(frameLock_);
  audioInput_.fill(0);
  std::copy_n(values, std::min(count, audioInput_.size()), audioInput_.begin());
  lightEngine_.SetAudioBands(audioInput_);
  if (lightSettings_.mode == kAudioMode && audioStyle_.load() == kAudioStyleWithoutLevels) return;
  // Bands beyond 2000 add more than 25; the total saturates rather than wrap round.
  const int64_t total = int64_t{audioLevelTotal_} + AudioBlockLevel(audioInput_);
  audioLevelTotal_ = static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX));
  lightEngine_.OnAudioLevel(kAudioPulseKey, audioLevelTotal_);
  // Only a total that has reached the pulse level is kept.
  if (audioLevelTotal_ < kPulseLevel) audioLevelTotal_ = 0;
}

void COrvaneKeyboardDevice::SetAudioLightParams(const uint32_t* values, size_t count) {
  if (values == nullptr) return;
  platform::CriticalSectionLock lock(frameLock_);
  std::copy_n(values, std::min(count, audioLightParams_.size()), audioLightParams_.begin());
}

std::array<int32_t, kAudioInputSize> COrvaneKeyboardDevice::AudioInput() const {
  platform::CriticalSectionLock lock(frameLock_);
  return audioInput_;
}

// ----- Switches and selection -----

void COrvaneKeyboardDevice::SetFunctionSwitch(int state) {
  COrvaneUSBDevice::SetFunctionSwitch(state);
  PageControl* button = GetKeyButton(kFunctionLockKeyButton);
  if (button == nullptr) return;
  if (state == 1) button->SetEnabled(true);
  if (state == 2) button->SetEnabled(false);
}

void COrvaneKeyboardDevice::SelectKey(int index) {
  selectedKey_ = index;
  if (keyAssignPanel_ == nullptr) return;
  keyAssignPanel_->ShowPanel();
  if (index >= 0 && static_cast<size_t>(index) < keyAssignments_.size()) {
    keyAssignPanel_->LoadKey(keyAssignments_[index].current, keyAssignments_[index].factory);
  }
}

}  // namespace velmora::devices
