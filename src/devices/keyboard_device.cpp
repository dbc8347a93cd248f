/*
 * Drives the keyboard: it reads the key and LED maps and the parameter record over the command
 * channel, writes records, key maps and colour tables back, and runs the light engine's steps and
 * events. Initialise reads the maps, reopens the settings document, reads the record (which
 * applies the light settings and stores them in the document) and starts the light pacing.
 * frameLock guards the state the light frame shares: position maps, LED colours, effect state, the
 * engine and the audio input. Configuration exchanges run under the channel's sequence lock
 * between BeginConfiguration and EndConfiguration.
 */
#include "devices/keyboard_device.h"

#include <algorithm>
#include <tuple>

#include "devices/family_identities.h"
#include "devices/keyboard_colour_table.h"
#include "devices/keyboard_key_assignments.h"
#include "devices/keyboard_light_audio.h"
#include "devices/keyboard_light_frame.h"
#include "platform/clock.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

// The pause taken after the keyboard refuses a colour table.
constexpr uint32_t kFailedSendPauseMs = 200;
constexpr int kCustomColourMode = 20;
constexpr int kAudioMode = 29;
constexpr uint32_t kBreathingMode = 5;
constexpr uint32_t kStaticMode = 6;
// The audio style that, in the audio mode, takes the spectrum bands but no level pulse.
constexpr int kAudioStyleWithoutLevels = 2;
// In a status reply, byte 3 is replaced by the connection kind and byte 4 is the value sent to the
// main window.
constexpr size_t kStatusLinkByte = 3;
constexpr size_t kStatusMessageByte = 4;
constexpr int kFunctionLockKeyButton = 110;

}  // namespace

// Shared by every keyboard device in the process; Resynchronise clears it with exchange, so one
// raised flag leads to one reload.
std::atomic<bool>& ProfileListChangedFlag() {
  static std::atomic<bool> changed{false};
  return changed;
}

COrvaneKeyboardDevice::COrvaneKeyboardDevice() {
  deviceType = FamilyCode(kKeyboardIdentity.cableFamily);
  familyIndex = kKeyboardIdentity.familyIndex;
  deviceFolderName = kKeyboardIdentity.folderName;
  lightConfigName = profiles::kLightConfigName;
  SetKeyCount(kMaxKeyCount);
  SetLedCount(kMaxLedCount);
  profile.SetDefaultPath(DefaultProfilePath());
  profile.SetProfileIndex(0);
  // Until ReadKeyboard succeeds, no position maps to a key, so OnKeyEvent ignores every key.
  positionMaps.keyIndex.fill(kNoMappedIndex);
  positionMaps.ledIndex.fill(kNoMappedIndex);
}

COrvaneKeyboardDevice::~COrvaneKeyboardDevice() = default;

// ----- Reading the keyboard -----

bool COrvaneKeyboardDevice::ReadKeyboard() {
  if (!ChannelOpen()) return false;
  const transport::CommandSequenceLock sequence(commandChannel);
  BeginConfiguration();
  // A failed read leaves the record as it was; its key count then bounds the data size.
  std::ignore = commandChannel.ReadDeviceInfo(deviceInfo);
  // Device info byte 5 is the key count; it also bounds the colour table sent and the key map
  // written.
  const int keys = deviceInfo.Byte(5);
  if (!Succeeded(commandChannel.SetDataSize(static_cast<uint32_t>(keys) * kKeyFunctionSize))) {
    // Every return after BeginConfiguration ends the configuration first.
    EndConfiguration();
    return false;
  }
  std::fill(keyMapBlock.begin(), keyMapBlock.end(), 0);
  std::fill(ledMapBlock.begin(), ledMapBlock.end(), 0);
  // A map that is not read stays zero: its keys and LEDs are left without a position.
  std::ignore = commandChannel.ReadKeyMap(std::span(keyMapBlock).first(commandChannel.DataSize()));
  std::ignore =
      commandChannel.ReadLedMap(std::span(ledMapBlock).first(commandChannel.DataSize() / 3));
  EndConfiguration();
  // Lets WriteKeyAssignments build on this block.
  keyMapRead = true;
  // The maps are built without the lock; only the assignment that frames read is guarded.
  const KeyPositionMaps maps = BuildKeyPositionMaps(keyMapBlock, ledMapBlock, keys);
  {
    // Frames read the LED positions under the frame lock.
    platform::CriticalSectionLock lock(frameLock);
    positionMaps = maps;
  }
  // The same indices are copied into the position lookups keyed by int.
  for (size_t position = 0; position < kKeyboardPositionCount; ++position) {
    positionToKeyIndex[static_cast<int>(position)] = positionMaps.keyIndex[position];
    positionToLedIndex[static_cast<int>(position)] = positionMaps.ledIndex[position];
  }
  return true;
}

// ReloadProfile comes before ReadParameterRecord so the record's light settings are stored into
// the freshly opened document, and ShowProfile then shows them.
void COrvaneKeyboardDevice::Initialise() {
  // Each step stands on its own: a keyboard whose maps or record cannot be read keeps its
  // keys unmapped or its document's settings, and the keyboard always has a document.
  std::ignore = ReadKeyboard();
  std::ignore = ReloadProfile();
  std::ignore = ReadParameterRecord();
  ShowProfile();
  StartLightPacing();
}

void COrvaneKeyboardDevice::Resynchronise() {
  if (ProfileListChangedFlag().exchange(false)) {
    if (profilePanel != nullptr) profilePanel->ReloadProfileList();
    std::ignore = ReloadProfile();  // the keyboard always has a document
  }
  // A record that cannot be read leaves the running settings as they are.
  std::ignore = ReadParameterRecord();
  ShowProfile();
}

// ----- Parameter record -----

int COrvaneKeyboardDevice::ReadParameterRecord() {
  // The light is unpaused even when the read below fails.
  commandChannel.SetLightPaused(false);
  if (!ChannelOpen()) return -1;
  std::array<uint8_t, 1> number{};
  // The byte at offset 0 is the active profile p, and its record starts at p x 25, so profile 2 is
  // read from offset 50.
  if (!Succeeded(commandChannel.ReadParams(number, 0))) return -1;
  const int p = number[0];
  ParameterRecord record{};
  if (!Succeeded(
          commandChannel.ReadParams(record, static_cast<uint16_t>(p * kParameterRecordStride)))) {
    return -1;
  }
  // activeProfile and lastRecord change only after both reads succeed.
  activeProfile = p;
  lastRecord = record;

  const ParsedParameterRecord parsed =
      ParseParameterRecord(record, lightModeValues, GetLightState().mode);
  // Passing true restarts the custom colour mode even when it is already running, so its table is
  // written to the keyboard again.
  ApplyLightState(parsed.light, true);
  systemSettings.wFlag = parsed.wFlag;
  systemSettings.sixKey = parsed.sixKey;
  systemSettings.winLock = parsed.winLock;
  // repeatRate, repeatDelay and pollingRate are not in the parsed record and keep their document
  // values.
  SetSystemSettings(systemSettings);
  StoreLightSettingsInDocument();
  return p;
}

transport::CommandResult COrvaneKeyboardDevice::WriteParameterRecord(int profileIndex, int value) {
  // The record is built from the document; taking its light settings may start a new mode before
  // anything is written.
  TakeLightSettingsFromDocument();
  TakeSystemSettingsFromDocument();
  const ParameterRecord record = BuildParameterRecord(static_cast<uint8_t>(value), GetLightState(),
                                                      lightModeValues, systemSettings);
  if (!ChannelOpen()) return transport::CommandResult::NotDone;
  const transport::CommandSequenceLock sequence(commandChannel);
  BeginConfiguration();
  const transport::CommandResult result = commandChannel.WriteParams(
      record, static_cast<uint16_t>(std::max(profileIndex, 0) * kParameterRecordStride));
  EndConfiguration();
  return result;
}

void COrvaneKeyboardDevice::SetSystemSettings(const KeyboardSystemSettings& settings) {
  systemSettings = settings;
  // The six fields go into three words, in the same pairs that TakeSystemSettingsFromDocument
  // splits back.
  profile.SetSystemStages(profiles::JoinHalves(settings.repeatRate, settings.repeatDelay),
                          profiles::JoinHalves(settings.sixKey, settings.pollingRate),
                          profiles::JoinHalves(settings.wFlag, settings.winLock));
}

// ----- Light modes -----

KeyboardLightFrame COrvaneKeyboardDevice::LightFrame() {
  // Every caller shown holds frameLock while the engine works on this frame.
  return KeyboardLightFrame{lightSettings, effectState, ledColors};
}

void COrvaneKeyboardDevice::ApplyLightState(const LightSettings& light, bool restartCustomMode) {
  const uint8_t previous = GetLightState().mode;
  SetLightState(light);
  // The mode restarts when it changes, or when the caller asks and the mode is custom colour: mode
  // 20 set again with restartCustomMode true restarts, and with false it does nothing.
  if (light.mode != previous || (restartCustomMode && light.mode == kCustomColourMode)) {
    StartLightMode(light.mode);
  }
}

void COrvaneKeyboardDevice::StartLightMode(int mode) {
  // A refused table has already cost its pause; the mode starts all the same.
  if (mode == kCustomColourMode) std::ignore = WriteCustomColourTable();
  platform::CriticalSectionLock lock(frameLock);
  // Fades, marquee and effect state are cleared so the new mode starts from its beginning.
  keyFade.fill(0);
  marquee.fill(0);
  effectState = BaseEffectState{};
  lightEngine.Restart(LightFrame(), static_cast<uint32_t>(mode));
}

void COrvaneKeyboardDevice::EffectBreathing() {
  platform::CriticalSectionLock lock(frameLock);
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  // Runs one step of mode 5 at the current tick, whatever mode is selected.
  lightEngine.RunModeStep(LightFrame(), kBreathingMode, now);
}

void COrvaneKeyboardDevice::EffectStatic() {
  platform::CriticalSectionLock lock(frameLock);
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  lightEngine.RunModeStep(LightFrame(), kStaticMode, now);
}

void COrvaneKeyboardDevice::StartLightPacing() {
  platform::CriticalSectionLock lock(frameLock);
  lightEngine.StartPacing(static_cast<uint32_t>(platform::TickCountMs()));
}

bool COrvaneKeyboardDevice::RunLightLoop() {
  platform::CriticalSectionLock lock(frameLock);
  // The custom effect steps are passed together with their own lock.
  const CustomEffectList effects{effectListLock, effectSteps, effectStepCount, effectStepIndex};
  const bool stepped =
      lightEngine.RunLoop(LightFrame(), &effects, static_cast<uint32_t>(platform::TickCountMs()));
  // The per-LED layer is composed over the engine's output before the frame lock is released.
  ComposePerLedLayer();
  return stepped;
}

void COrvaneKeyboardDevice::OnKeyEvent(int position, int kind) {
  if (position < 0 || static_cast<size_t>(position) >= kKeyboardPositionCount) return;
  // Keys without a mapped index give no light event; both checks come before the lock is taken.
  if (positionMaps.keyIndex[position] == kNoMappedIndex) return;
  platform::CriticalSectionLock lock(frameLock);
  lightEngine.OnKeyEvent(lightSettings.mode, static_cast<size_t>(position), kind);
}

transport::CommandResult COrvaneKeyboardDevice::WriteCustomColourTable() {
  const LightSettings light = GetLightState();
  // The document's colours for the selected custom table, one per keyboard position.
  const std::vector<profiles::CustomLightColor> stored =
      profile.GetCustomLightColors(light.customTable, kKeyboardPositionCount);
  std::vector<LedColor> colours(stored.size());
  {
    platform::CriticalSectionLock lock(frameLock);
    const uint8_t brightness = BrightnessForLevel(light.brightness);
    // Both sizes bound the copy; entries past ledColors stay default-constructed in the table
    // sent.
    for (size_t i = 0; i < stored.size() && i < ledColors.size(); ++i) {
      ledColors[i] = LedColor{stored[i].red, stored[i].green, stored[i].blue, brightness};
      colours[i] = ledColors[i];
    }
  }
  return SendColourTable(BuildCustomColourTable(colours, positionMaps.ledIndex, true),
                         light.customTable);
}

transport::CommandResult COrvaneKeyboardDevice::SendColourTable(const ColourTable& table,
                                                                uint8_t tableIndex) {
  if (!ChannelOpen()) return transport::CommandResult::NotDone;
  // Only key count x 3 bytes are sent, and at most the table's size: 104 keys send 312 bytes when
  // the table is that long.
  const size_t keyBytes = std::min<size_t>(size_t{deviceInfo.Byte(5)} * 3, table.size());
  const transport::CommandResult result = commandChannel.WriteColorTable(
      std::span(table).first(keyBytes), tableIndex, kColourTableSize);
  // Every failed send costs kFailedSendPauseMs.
  if (!Succeeded(result)) platform::SleepMs(kFailedSendPauseMs);
  return result;
}

void COrvaneKeyboardDevice::SetCustomKeyColor(int position) {
  const LightSettings light = GetLightState();
  std::vector<profiles::CustomLightColor> stored =
      profile.GetCustomLightColors(light.customTable, kKeyboardPositionCount);
  // A colour is set only in the custom colour mode and for a position below both the LED count and
  // the stored table's length; the key list is saved and the table is sent either way.
  if (light.mode == kCustomColourMode && position >= 0 && position < ledCount &&
      static_cast<size_t>(position) < stored.size()) {
    // currentColour holds the colour last taken from the document.
    const auto red = static_cast<uint8_t>(currentColour[0]);
    const auto green = static_cast<uint8_t>(currentColour[1]);
    const auto blue = static_cast<uint8_t>(currentColour[2]);
    {
      platform::CriticalSectionLock lock(frameLock);
      LedColor& led = ledColors[position];
      led.red = red;
      led.green = green;
      led.blue = blue;
    }
    // Only the colour the user gave this key is kept, so it survives a reload.
    stored[position] = profiles::CustomLightColor{red, green, blue, 255};
    profile.SetCustomLightColors(stored, light.customTable);
  }
  profile.SetKeyList(keyAssignments);
  SaveProfile();
  // The table is built from the stored custom colours, never from what the running effect
  // shows, so the keyboard's custom table holds only colours the user chose.
  std::vector<LedColor> colours(stored.size());
  // Every entry is sent at full brightness, 255.
  for (size_t i = 0; i < stored.size(); ++i) {
    colours[i] = LedColor{stored[i].red, stored[i].green, stored[i].blue, 255};
  }
  // The colour is kept in the document either way; a refused table has cost its pause.
  std::ignore = SendColourTable(BuildCustomColourTable(colours, positionMaps.ledIndex, false),
                                light.customTable);
}

void COrvaneKeyboardDevice::SendLightFrame() {
  // The light buttons are repainted on every call, but a frame is streamed only for a
  // software-driven mode on a direct connection.
  if (!IsLightControlEnabled()) return;
  std::vector<uint8_t> frame;
  {
    platform::CriticalSectionLock lock(frameLock);
    PaintLightButtons();
    if (IsReceiverConnection() || !IsSoftwareDrivenMode(lightSettings.mode)) return;
    // Three bytes per LED, packed through the LED index map.
    frame.assign(ledColors.size() * 3, 0);
    PackKeyboardFrame(ledColors, positionMaps.ledIndex, frame);
  }
  // Streamed after the lock is released.
  StreamFrame(frame);
}

// ----- Key assignments -----

void COrvaneKeyboardDevice::SetKeyAssignments(const std::vector<profiles::KeyAssignEntry>& list) {
  // Only held in memory; WriteKeyAssignments sends it and SetCustomKeyColor saves it.
  keyAssignments = list;
}

bool COrvaneKeyboardDevice::WriteKeyAssignments(const std::vector<profiles::KeyAssignEntry>& list) {
  if (!ChannelOpen()) return false;
  if (!Succeeded(commandChannel.ReadDeviceInfo(deviceInfo))) return false;
  // The copy starts from the key map read from this keyboard; without one (or when the key
  // count changed since) it would overwrite the keyboard's keys with zeros.
  const size_t keyBytes = size_t{deviceInfo.Byte(5)} * kKeyFunctionSize;
  if (!keyMapRead || keyBytes != commandChannel.DataSize()) return false;
  std::vector<uint8_t> copy(keyMapBlock.begin(), keyMapBlock.begin() + keyBytes);
  // A missing or malformed macro file gives a macro count of 0.
  const Json::Value config = profiles::ReadJsonFile(MacroConfigPath());
  const Json::Value& macros =
      config.isObject() ? config["MacroInfo"] : Json::Value::nullSingleton();
  const size_t macroCount = macros.isArray() ? macros.size() : 0;
  ApplyKeyAssignments(list, positionMaps.keyIndex, macroCount, copy);
  const transport::CommandSequenceLock sequence(commandChannel);
  BeginConfiguration();
  const transport::CommandResult result = commandChannel.WriteKeyMap(copy, 0);
  EndConfiguration();
  if (!Succeeded(result)) return false;
  // The stored block follows only a successful write, so the next write starts from what the
  // keyboard holds.
  std::copy(copy.begin(), copy.end(), keyMapBlock.begin());
  return true;
}

bool COrvaneKeyboardDevice::WriteProfileKeyAssignments(int profileIndex) {
  (void)profileIndex;
  // The current assignments are written whatever profile index is passed.
  const std::vector<profiles::KeyAssignEntry> copy = keyAssignments;
  return WriteKeyAssignments(copy);
}

// Macro numbers in order of first use, each listed once.
std::vector<int> COrvaneKeyboardDevice::ListMacroKeys() {
  std::vector<int> used;
  for (const profiles::KeyAssignEntry& entry : keyAssignments) {
    if (!entry.current.IsMacro()) continue;
    const int macro = entry.current.first;
    if (std::find(used.begin(), used.end(), macro) == used.end()) used.push_back(macro);
  }
  return used;
}

void COrvaneKeyboardDevice::PruneMacroAssignments() {
  LoadMacroConfig();
  bool changed = false;
  for (profiles::KeyAssignEntry& entry : keyAssignments) {
    // A macro number at or past the count of names LoadMacroConfig just read has no macro, so the
    // key falls back to its factory assignment: with 3 names, macro 3 is reset.
    if (entry.current.IsMacro() && entry.current.first >= macroNames.size()) {
      entry.current = entry.factory;
      changed = true;
    }
  }
  if (!changed) return;
  profile.SetKeyList(keyAssignments);
  SaveProfile();
  // The pruned list is in the document; a keyboard that refuses it now gets it with the next
  // key assignment write.
  std::ignore = WriteKeyAssignments(keyAssignments);
}

// ----- Status and notifications -----

bool COrvaneKeyboardDevice::IsReceiverLinked() {
  // The link is queried only for a receiver connection.
  return ChannelOpen() && IsReceiverConnection() && commandChannel.QueryLink();
}

void COrvaneKeyboardDevice::ReadPowerStatus() {
  if (!ChannelOpen() || IsStatusReadSuppressed() || !commandChannel.QueryLink()) return;
  std::array<uint8_t, kStatusSize> status{};
  if (!Succeeded(commandChannel.ReadStatus(status, 0))) return;
  status[kStatusLinkByte] = IsReceiverConnection() ? 1 : 0;
  if (powerIndicatorLink != nullptr) powerIndicatorLink->ShowPowerStatus(status);
  if (mainWindow != nullptr) {
    mainWindow->PostDeviceMessage(kPowerStatusMessage, status[kStatusMessageByte], 0);
  }
}

void COrvaneKeyboardDevice::HandleNotificationCode(uint32_t code) {
  // Only codes above 0x402 whose second byte is 0x10 or 0x11 act. Example: 0x1123 sets the active
  // profile to 3 and, being 0x11, sets record byte 18 to 2; 0x1003 only sets profile 3.
  const uint32_t high = (code >> 8) & 0xFF;
  if (code <= 0x402 || (high != 0x10 && high != 0x11) || !ChannelOpen()) return;
  activeProfile = static_cast<int>(code & 0x0F);
  if (high == 0x11) lastRecord[kSecondaryProfileByte] = static_cast<uint8_t>((code >> 4) & 0x0F);
  ShowProfile();
}

// ----- Audio -----

void COrvaneKeyboardDevice::FeedAudioSpectrum(const int32_t* values, size_t count) {
  // At most 500 values are taken, and no more than audioInput holds.
  constexpr size_t kMaxValues = 500;
  constexpr uint32_t kPulseLevel = KeyboardLightEngine::kAudioRippleLevel;
  constexpr size_t kAudioPulseKey = 51;
  if (values == nullptr) return;
  count = std::min(count, kMaxValues);
  platform::CriticalSectionLock lock(frameLock);
  // Zeroed first so that a short block leaves the remaining bands at zero.
  audioInput.fill(0);
  std::copy_n(values, std::min(count, audioInput.size()), audioInput.begin());
  lightEngine.SetAudioBands(audioInput);
  // In the audio mode with style 2, the bands are set but no level is added or pulsed.
  if (lightSettings.mode == kAudioMode && audioStyle.load() == kAudioStyleWithoutLevels) return;
  // Bands beyond 2000 add more than 25; the total saturates rather than wrap round.
  const int64_t total = int64_t{audioLevelTotal} + AudioBlockLevel(audioInput);
  audioLevelTotal = static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX));
  // Key 51 pulses from the running total.
  lightEngine.OnAudioLevel(kAudioPulseKey, audioLevelTotal);
  // Only a total that has reached the pulse level is kept.
  if (audioLevelTotal < kPulseLevel) audioLevelTotal = 0;
}

void COrvaneKeyboardDevice::SetAudioLightParams(const uint32_t* values, size_t count) {
  if (values == nullptr) return;
  platform::CriticalSectionLock lock(frameLock);
  // Extra values are ignored; a short array leaves the later parameters unchanged.
  std::copy_n(values, std::min(count, audioLightParams.size()), audioLightParams.begin());
}

// Returns a copy taken under the frame lock.
std::array<int32_t, kAudioInputSize> COrvaneKeyboardDevice::AudioInput() const {
  platform::CriticalSectionLock lock(frameLock);
  return audioInput;
}

// ----- Switches and selection -----

void COrvaneKeyboardDevice::SetFunctionSwitch(int state) {
  COrvaneUSBDevice::SetFunctionSwitch(state);
  PageControl* button = GetKeyButton(kFunctionLockKeyButton);
  if (button == nullptr) return;
  // State 1 enables the function lock key and state 2 disables it; other states leave it as it is.
  if (state == 1) button->SetEnabled(true);
  if (state == 2) button->SetEnabled(false);
}

void COrvaneKeyboardDevice::SelectKey(int index) {
  // The selection is kept even without a panel; an assignment is shown only for an index inside
  // the list.
  selectedKey = index;
  if (keyAssignPanel == nullptr) return;
  keyAssignPanel->ShowPanel();
  if (index >= 0 && static_cast<size_t>(index) < keyAssignments.size()) {
    const profiles::KeyAssignment& code = keyAssignments[index].current;
    keyAssignPanel->ShowAssignment(code.type, code.first, code.second);
  }
}

}  // namespace velmora::devices
