#include "devices/mouse/mouse_device.h"

#include <algorithm>
#include <tuple>

#include "devices/family_identities.h"
#include "devices/keys/key_map_assignments.h"
#include "devices/light_info_conversion.h"
#include "platform/debug_output.h"

namespace velmora::devices {
namespace {

// The key number of a list entry that stands for no button.
constexpr uint16_t kNoButtonMarker = 0xAA;

// Button i of the list is key i of the key map, for the buttons the mouse has.
std::vector<uint8_t> ButtonKeyIndex(std::span<const profiles::KeyAssignEntry> list,
                                    size_t buttons) {
  std::vector<uint8_t> keyIndex(list.size(), kNoKeyIndex);
  for (size_t i = 0; i < list.size() && i < buttons && i < kNoKeyIndex; ++i) {
    if (list[i].current.position != kNoButtonMarker) keyIndex[i] = static_cast<uint8_t>(i);
  }
  return keyIndex;
}

constexpr size_t kStatusBatteryByte = 0;
constexpr size_t kStatusChargeByte = 1;
constexpr size_t kStatusLinkByte = 3;
constexpr size_t kStatusMessageByte = 4;
constexpr int kMaxBatteryPercent = 100;
// Report kinds: the device's profile, and its profile with its active stage.
constexpr int kProfileReport = 16;
constexpr int kProfileAndStageReport = 17;

uint16_t ReadHalf(const MouseParameterRecord& record, size_t at) {
  return static_cast<uint16_t>(record[at] | record[at + 1] << 8);
}

uint16_t ScreenDimension(int value) { return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)); }

}  // namespace

COrvaneMouseDevice::COrvaneMouseDevice() {
  deviceType_ = FamilyCode(kMouseIdentity.cableFamily);
  familyIndex_ = kMouseIdentity.familyIndex;
  deviceFolderName_ = kMouseIdentity.folderName;
  lightConfigName_ = profiles::kLightConfigName;
  SetKeyCount(kMouseIdentity.page.keyCount);
  SetLedCount(static_cast<int>(kMouseLedCount));
  profile_.SetDefaultPath(DefaultProfilePath());
  profile_.SetProfileIndex(0);
  buttonMap_.functionOfButton.fill(kNoFunction);
  buttonMap_.buttonOfFunction.fill(kNoButton);
  platform::CriticalSectionLock lock(frameLock_);
  StartMouseEffects(mouseEffects_);
}

// The threads run the mouse's own light loop and codes: they stop before its members go.
COrvaneMouseDevice::~COrvaneMouseDevice() { StopWorkerThreads(); }

bool COrvaneMouseDevice::Reachable() {
  // QueryLink answers at once on the cable and asks the receiver otherwise.
  return commandChannel_.IsOpen() && commandChannel_.QueryLink();
}

// ----- Reading the mouse -----

void COrvaneMouseDevice::Initialise() {
  // A mouse that cannot be read keeps its slider ranges; its document still applies.
  std::ignore = ReadDeviceInfo();
  std::ignore = ReloadProfile();  // the mouse always has a document
  ShowProfile();
  StartLightThread();
}

void COrvaneMouseDevice::Resynchronise() {
  // A record that cannot be read leaves the profile's settings as they are.
  std::ignore = ReadParameterRecord();
  ShowProfile();
}

bool COrvaneMouseDevice::ReadDeviceInfo() {
  if (!Reachable()) return false;
  MouseSensorInfo info;
  transport::DeviceInfoRecord record;
  std::vector<uint8_t> keyMap(kMouseKeyMapBufferSize, 0);
  {
    const transport::CommandSequenceLock sequence(commandChannel_);
    BeginConfiguration();
    bool read = Succeeded(commandChannel_.ReadDeviceInfo(record));
    if (read) {
      info = MouseSensorInfo::FromInfoRecord(record);
      const size_t bytes = std::min(size_t{info.buttons} * kMouseKeyCodeSize, keyMap.size());
      read = Succeeded(commandChannel_.SetDataSize(static_cast<uint32_t>(bytes)));
      // A mouse without programmable buttons has no key map to read.
      if (read && bytes > 0) read = Succeeded(commandChannel_.ReadKeyMap(keyMap));
    }
    EndConfiguration();
    if (!read) return false;
  }
  deviceInfo_ = record;
  rawKeyMap_ = keyMap;
  sensor_ = info;
  sensorRead_ = true;
  buttonMap_ = MapButtonFunctions(rawKeyMap_, info.buttons);
  const int highest = UsableHighestPosition(sensor_);
  for (int n = 0; n < kMouseStageCount; ++n) {
    if (PageControl* slider = IndexedChild("DPI_slider_", n)) slider->SetRange(0, highest);
    if (PageControl* edit = IndexedChild("DPI_edit_", n)) {
      edit->SetRange(0, highest * UsableDpiStep(sensor_));
    }
  }
  return true;
}

bool COrvaneMouseDevice::ReadParameterRecord() {
  commandChannel_.SetLightPaused(false);
  if (!Reachable()) return false;
  std::array<uint8_t, 1> number{};
  MouseParameterRecord record{};
  {
    const transport::CommandSequenceLock sequence(commandChannel_);
    if (!Succeeded(commandChannel_.ReadParams(number, 0))) return false;
    if (!Succeeded(commandChannel_.ReadParams(
            record, static_cast<uint16_t>(number[0] * kMouseRecordStride)))) {
      return false;
    }
  }
  deviceProfile_ = number[0];
  lastRecord_ = record;
  recordRead_ = true;
  profiles::LightInfoRecord light =
      LightOfMouseRecord(record, lightModeValues_, profile_.GetLightInfo());
  light.unstored[0] = 0;  // byte 9 is not kept
  profile_.SetActiveStage(std::min<uint32_t>(record[kMouseActiveStageByte], kMouseStageCount - 1));
  activeStage_ = static_cast<int>(profile_.GetActiveStage());
  profile_.SetLightInfo(light.Word1(), light.Word2(), light.Word3(), light.Half4());
  SaveProfile();
  TakeLightFromDocument();
  return true;
}

transport::CommandResult COrvaneMouseDevice::WriteParameterRecord(int profileIndex, int value) {
  const MonitorSize monitor =
      mainWindow_ != nullptr ? mainWindow_->GetMonitorSize() : MonitorSize{};
  return WriteParameterRecord(profileIndex, value, 1, monitor.width, monitor.height);
}

transport::CommandResult COrvaneMouseDevice::WriteParameterRecord(int slot, int byte0, int byte59,
                                                                  int width, int height) {
  // An offset beyond 16 bits would wrap round onto another profile's record.
  constexpr int kLastSlot = (0xFFFF - static_cast<int>(kMouseRecordWriteSize)) / kMouseRecordStride;
  if (slot < 0 || slot > kLastSlot) return transport::CommandResult::NotDone;
  // Without a known monitor the size the mouse holds is written back unchanged.
  if ((width <= 0 || height <= 0) && recordRead_) {
    width = ReadHalf(lastRecord_, kMouseScreenWidthByte);
    height = ReadHalf(lastRecord_, kMouseScreenHeightByte);
  }
  const std::vector<profiles::CorrectInfoEntry> correction = profile_.GetCorrectInfo();
  const MouseRecordImage image =
      BuildMouseRecord({.byte0 = static_cast<uint8_t>(byte0),
                        .byte59 = static_cast<uint8_t>(byte59),
                        .light = profile_.GetLightInfo(),
                        .modeValues = lightModeValues_,
                        .reportRate = static_cast<uint16_t>(GetReportRate()),
                        .activeStage = static_cast<uint8_t>(activeStage_.load()),
                        .stages = stages_,
                        .screenWidth = ScreenDimension(width),
                        .screenHeight = ScreenDimension(height),
                        .correction = correction});
  if (!Reachable()) return transport::CommandResult::NotDone;
  const transport::CommandSequenceLock sequence(commandChannel_);
  if (!Succeeded(commandChannel_.BeginConfig())) return transport::CommandResult::NotDone;
  // Through the receiver each step needs the link again: a mouse that lost it gets nothing.
  if (!commandChannel_.QueryLink()) return transport::CommandResult::NotDone;
  const transport::CommandResult result =
      commandChannel_.WriteParams(image, static_cast<uint16_t>(slot * kMouseRecordStride));
  if (!commandChannel_.QueryLink()) return transport::CommandResult::NotDone;
  EndConfiguration();
  return result;
}

void COrvaneMouseDevice::SendParameterRecord() {
  // A mouse out of reach keeps the change in its document and gets it with the next write.
  lastSend_ = WriteParameterRecord(0, 0);
}

// ----- Status, reports and notifications -----

bool COrvaneMouseDevice::IsReceiverLinked() {
  return commandChannel_.IsOpen() && IsReceiverConnection() && commandChannel_.QueryLink();
}

void COrvaneMouseDevice::ReadPowerStatus() {
  if (!commandChannel_.IsOpen() || IsStatusReadSuppressed() || !commandChannel_.QueryLink()) {
    return;
  }
  std::array<uint8_t, kMouseStatusSize> status{};
  if (!Succeeded(commandChannel_.ReadStatus(status, 0))) return;
  status[kStatusLinkByte] = IsReceiverConnection() ? 1 : 0;
  {
    platform::CriticalSectionLock lock(frameLock_);
    battery_ =
        MouseBattery{.known = true,
                     .percent = std::min<int>(status[kStatusBatteryByte], kMaxBatteryPercent),
                     .chargeState = status[kStatusChargeByte]};
  }
  if (powerIndicatorLink_ != nullptr) powerIndicatorLink_->ShowPowerStatus(status);
  if (mainWindow_ != nullptr) {
    mainWindow_->PostDeviceMessage(kDeviceStatusMessage, status[kStatusMessageByte], 0);
  }
}

MouseBattery COrvaneMouseDevice::GetBattery() const {
  platform::CriticalSectionLock lock(frameLock_);
  return battery_;
}

COrvaneUSBDevice::BatteryReport COrvaneMouseDevice::GetBatteryReport() const {
  const MouseBattery battery = GetBattery();
  if (!battery.known) return {};
  return {.level = battery.percent,
          .charging = battery.chargeState == 1,
          .externalPower = battery.chargeState != 2};
}

void COrvaneMouseDevice::OnNotificationCode(uint32_t code) {
  constexpr uint32_t kResynchronise = 0x401;
  constexpr uint32_t kProfileListChanged = 0x402;
  constexpr int kResynchroniseTimer = 1002;
  constexpr uint32_t kResynchroniseDelayMs = 50;
  if (code == kResynchronise) {
    platform::DebugOutput("接收到自动添加设备的同步信息要求");
    RequestDeviceTimer(kResynchroniseTimer, kResynchroniseDelayMs);
  } else if (code > kProfileListChanged) {
    OnDeviceReport(static_cast<int>((code >> 8) & 0xFF), static_cast<uint8_t>(code & 0xFF));
  }
}

void COrvaneMouseDevice::OnDeviceReport(int kind, uint8_t value) {
  if (kind != kProfileReport && kind != kProfileAndStageReport) return;
  if (!commandChannel_.IsOpen()) return;
  deviceProfile_ = value & 0x0F;
  if (kind == kProfileAndStageReport) {
    activeStage_ = std::min<int>((value >> 4) & 0x0F, kMouseStageCount - 1);
  }
  // The page and the profile follow on the UI thread.
  PostToUiThread([this] {
    profile_.SetActiveStage(static_cast<uint32_t>(activeStage_.load()));
    ShowProfile();
    // The profile panel follows the switch made on the mouse.
    if (profilePanel_ != nullptr) profilePanel_->DeviceSwitchedProfile(deviceProfile_.load());
  });
}

// ----- Buttons -----

void COrvaneMouseDevice::SetKeys(const std::vector<profiles::KeyAssignEntry>& list) {
  keys_ = list;
  profile_.SetKeyList(keys_);
}

void COrvaneMouseDevice::SetKey(int index, const profiles::KeyAssignEntry& entry) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= keys_.size()) {
    if (index >= GetKeyCount()) return;
    keys_.resize(static_cast<size_t>(index) + 1);
  }
  keys_[index] = entry;
  profile_.SetKeyList(keys_);
}

void COrvaneMouseDevice::SetOtherKeys(const std::vector<profiles::KeyAssignEntry>& list) {
  otherKeys_ = list;
  profile_.SetOtherKeyList(otherKeys_);
}

std::vector<int> COrvaneMouseDevice::ListMacroKeys() {
  return UsedMacros(keys_, ButtonKeyIndex(keys_, keys_.size()), MacroCount());
}

bool COrvaneMouseDevice::WriteKeyAssignments(const std::vector<profiles::KeyAssignEntry>& list) {
  if (!Reachable()) return false;
  const transport::CommandSequenceLock sequence(commandChannel_);
  transport::DeviceInfoRecord info;
  if (!Succeeded(commandChannel_.ReadDeviceInfo(info))) return false;
  // The image starts from the key map read from this mouse; without one (or when its button
  // count changed since) the buttons not in the list would be written as zeros.
  const size_t buttons = info.Byte(5);
  const size_t bytes = buttons * kMouseKeyCodeSize;
  if (!sensorRead_ || buttons != sensor_.buttons || bytes > rawKeyMap_.size()) return false;
  std::vector<uint8_t> image(rawKeyMap_.begin(), rawKeyMap_.begin() + bytes);
  ApplyKeyAssignments(list, ButtonKeyIndex(list, buttons), MacroCount(), image);
  BeginConfiguration();
  const bool written = Succeeded(commandChannel_.SetDataSize(static_cast<uint32_t>(bytes))) &&
                       Succeeded(commandChannel_.WriteKeyMap(image, 0));
  EndConfiguration();
  if (!written) return false;
  std::copy(image.begin(), image.end(), rawKeyMap_.begin());
  return true;
}

bool COrvaneMouseDevice::WriteProfileKeyAssignments(int profileIndex) {
  (void)profileIndex;  // every flow writes bank 0
  const std::vector<profiles::KeyAssignEntry> copy = keys_;
  return WriteKeyAssignments(copy);
}

void COrvaneMouseDevice::PruneMacroAssignments() {
  LoadMacroConfig();
  std::vector<profiles::KeyAssignEntry> list = keys_;
  bool changed = false;
  for (profiles::KeyAssignEntry& entry : list) {
    if (entry.current.IsMacro() && entry.current.first >= macroNames_.size()) {
      entry.current = entry.factory;
      changed = true;
    }
  }
  if (!changed) return;
  SetKeys(list);
  RefreshKeyInfo();
}

KeyPick COrvaneMouseDevice::PickButton(int button) {
  if (profile_.GetProfilePath().empty() ||
      !profiles::ReadJsonFile(profile_.GetProfilePath()).isObject()) {
    return KeyPick::NoDocument;
  }
  const auto holdsLeft = [](const profiles::KeyAssignEntry& entry) {
    const auto& left = kMouseButtonFunctions[kLeftClickFunction].code;
    return entry.current.type == left[0] && entry.current.first == left[1] &&
           entry.current.second == left[2];
  };
  if (button >= 0 && static_cast<size_t>(button) < keys_.size() && holdsLeft(keys_[button]) &&
      std::count_if(keys_.begin(), keys_.end(), holdsLeft) == 1) {
    return KeyPick::KeepsLeftClick;
  }
  SelectKey(button);
  return KeyPick::Selected;
}

void COrvaneMouseDevice::SelectKey(int index) {
  // The picture marks the button being assigned, and only that one.
  if (PageControl* before = GetKeyButton(selectedKey_)) before->SetCheck(false);
  selectedKey_ = index;
  if (PageControl* picked = GetKeyButton(index)) picked->SetCheck(true);
  if (keyAssignPanel_ == nullptr) return;
  keyAssignPanel_->ShowPanel();
  if (index >= 0 && static_cast<size_t>(index) < keys_.size()) {
    keyAssignPanel_->LoadKey(keys_[index].current, keys_[index].factory);
  }
}

}  // namespace velmora::devices
