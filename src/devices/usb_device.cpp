#include "devices/usb_device.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "devices/function_switch.h"
#include "devices/key_fade.h"
#include "devices/keys/macro_image.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "profiles/basic_profiledata.h"
#include "profiles/default_files.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr uint32_t kFailedFramePauseMs = 200;
// Light control is announced to a keyboard on its cable only: through the receiver no light
// frames are sent.
constexpr int kDeviceTypeKeyboard = FamilyCode(Family::Keyboard);

uint32_t NowMs32() { return static_cast<uint32_t>(platform::TickCountMs()); }

bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

COrvaneUSBDevice::COrvaneUSBDevice() { MakeNotificationLines(); }

// A family stops the threads in its own destructor, before its members go; this is for the
// base's own members.
COrvaneUSBDevice::~COrvaneUSBDevice() { StopWorkerThreads(); }

// ----- Page binding -----

void COrvaneUSBDevice::BindPageControls() {
  if (layoutPath_.empty()) {
    SetKeyCount(0);
    SetLedCount(0);
    keyPicture_ = nullptr;
    keyButtons_.reset();
    return;
  }
  if (page_ == nullptr) return;
  PageControl* panel = FindChildByClass(*page_, "SelectPanel");
  if (panel != nullptr) BindKeyButtons(*panel);
}

void COrvaneUSBDevice::BindKeyButtons(PageControl& container) { keyPicture_ = &container; }

void COrvaneUSBDevice::ShowLightModes(const std::vector<profiles::LightModeName>& modes,
                                      int maxBrightness, int maxSpeed) {
  if (lightingPanel_ == nullptr) return;
  std::vector<std::string> names;
  std::vector<bool> visible;
  for (const profiles::LightModeName& mode : modes) {
    names.push_back(mode.name);
    visible.push_back(mode.visible);
  }
  lightingPanel_->InitLightModes(names, visible, maxBrightness, maxSpeed);
}

void COrvaneUSBDevice::SetKeyButtons(std::unique_ptr<KeyButtonBoard> buttons) {
  platform::CriticalSectionLock lock(frameLock_);
  keyButtons_ = std::move(buttons);
  paintedColours_.clear();
}

PageControl* COrvaneUSBDevice::GetKeyButton(int index) const {
  return keyButtons_ != nullptr && InRange(index, static_cast<size_t>(keyCount_))
             ? keyButtons_->KeyButton(index)
             : nullptr;
}

PageControl* COrvaneUSBDevice::GetLightButton(int index) const {
  return keyButtons_ != nullptr && InRange(index, static_cast<size_t>(ledCount_))
             ? keyButtons_->LightButton(index)
             : nullptr;
}

// ----- Base effects -----

void COrvaneUSBDevice::EffectBreathing() {
  platform::CriticalSectionLock lock(frameLock_);
  StepBreathing(effectState_, lightSettings_, ledColors_);
}

void COrvaneUSBDevice::EffectBreathingPalette() {
  platform::CriticalSectionLock lock(frameLock_);
  StepBreathingPalette(effectState_, lightSettings_, ledColors_);
}

void COrvaneUSBDevice::EffectStatic() {
  platform::CriticalSectionLock lock(frameLock_);
  StepStatic(lightSettings_, ledColors_);
}

void COrvaneUSBDevice::EffectSpectrum() {
  platform::CriticalSectionLock lock(frameLock_);
  StepSpectrum(effectState_, lightSettings_, ledColors_);
}

void COrvaneUSBDevice::EffectFlash() {
  platform::CriticalSectionLock lock(frameLock_);
  StepFlash(effectState_, lightSettings_, NowMs32(), ledColors_);
}

void COrvaneUSBDevice::EffectFlashPalette() {
  platform::CriticalSectionLock lock(frameLock_);
  StepFlashPalette(effectState_, lightSettings_, NowMs32(), ledColors_);
}

void COrvaneUSBDevice::EffectOff() {
  platform::CriticalSectionLock lock(frameLock_);
  StepOff(ledColors_);
}

// ----- Frames -----

void COrvaneUSBDevice::ScaleIntoFrame(const LedColor& led, uint8_t* out) {
  out[0] = ScaleByBrightness(led.red, led.brightness);
  out[1] = ScaleByBrightness(led.green, led.brightness);
  out[2] = ScaleByBrightness(led.blue, led.brightness);
}

bool COrvaneUSBDevice::IsPictureShown() const {
  // Nobody sees the picture of a hidden or iconified window; and the picture's buttons are
  // hidden with it while another device's page is shown.
  return keyButtons_ != nullptr && !IsWindowHidden() &&
         (keyPicture_ == nullptr || keyPicture_->IsVisible());
}

bool COrvaneUSBDevice::PaintLightButtons() {
  // Showing the picture again paints every colour that changed meanwhile, as the cache still
  // holds what was painted last; a device that streams every few milliseconds would otherwise
  // look at each of its hidden buttons at each frame.
  if (!IsPictureShown()) return false;
  paintedColours_.resize(ledColors_.size(), kNotPainted);
  bool painted = false;
  for (size_t i = 0; i < ledColors_.size(); ++i) {
    const LedColor& led = ledColors_[i];
    const uint32_t argb = MakeArgb(led.brightness, led.red, led.green, led.blue);
    // A button keeps what it was painted; only a colour that changed is painted again.
    if (paintedColours_[i] == argb) continue;
    PageControl* button = keyButtons_->LightButton(static_cast<int>(i));
    if (button == nullptr || !button->IsVisible()) continue;
    button->SetBkColor(argb);
    paintedColours_[i] = argb;
    painted = true;
  }
  return painted;
}

bool COrvaneUSBDevice::StreamsLightFrames() const {
  // Through the receiver the device runs its own effect.
  return !IsReceiverConnection();
}

bool COrvaneUSBDevice::BuildLightFrame(std::vector<uint8_t>& frame) {
  if (!StreamsLightFrames()) return false;
  frame.resize(ledColors_.size() * 3);
  for (size_t i = 0; i < ledColors_.size(); ++i) ScaleIntoFrame(ledColors_[i], &frame[3 * i]);
  return true;
}

void COrvaneUSBDevice::SendLightFrame() {
  if (!IsLightControlEnabled()) return;
  bool stream = false;
  {
    platform::CriticalSectionLock lock(frameLock_);
    PaintLightButtons();
    // While the frame thread streams, the frames and their pacing state are its own.
    stream = !IsFrameThreadStreaming() && BuildLightFrame(frameBuffer_);
  }
  if (stream) StreamFrame(frameBuffer_);
}

void COrvaneUSBDevice::StreamOwnFrame() {
  if (!IsLightControlEnabled()) return;
  bool stream = false;
  {
    platform::CriticalSectionLock lock(frameLock_);
    stream = BuildLightFrame(frameBuffer_);
  }
  if (stream) StreamFrame(frameBuffer_);
}

void COrvaneUSBDevice::StreamFrame(const std::vector<uint8_t>& frame) {
  const bool changed = frame != lastFrame_;
  NoteFrameStreamed(changed);
  // A tick that a change woke sends only a new frame: the device shows the last one already.
  if (!changed && !sendUnchangedFrame_) return;
  if (changed) lastFrame_ = frame;
  if (!TransmitLightFrame(frame)) {
    frameFailed_ = true;
    lastFrame_.clear();  // the device may not show it: the next frame counts as a change
    platform::SleepMs(kFailedFramePauseMs);
    return;
  }
  lastFrameMs_ = platform::TickCountMs();
}

bool COrvaneUSBDevice::TransmitLightFrame(const std::vector<uint8_t>& frame) {
  return Succeeded(commandChannel_.StreamLightFrame(frame));
}

void COrvaneUSBDevice::NoteFrameStreamed(bool changed) {
  frameStreamed_ = true;
  if (changed) frameChanged_ = true;
}

uint32_t COrvaneUSBDevice::RunFrameTick(uint32_t normalMs) {
  NotePictureSeen();
  // This tick steps no light: a light thread that left the steps to the picture tick takes
  // them back.
  if (pictureTickSees_.exchange(false)) lightWake_.Set();
  return PaceFrameTick(normalMs, &COrvaneUSBDevice::SendLightFrame, framesSlowed_, false);
}

void COrvaneUSBDevice::NotePictureSeen() {
  const bool seen = IsPictureShown();
  // A light thread that computes its effect only for the picture waits while it is unseen, or
  // while the picture's tick takes its steps; either way the picture's change wakes it.
  const bool wasSeen = pictureSeen_.exchange(seen);
  if (!wasSeen && seen) {
    WakeLightThread();
  } else if (wasSeen && !seen) {
    lightWake_.Set();
  }
}

uint32_t COrvaneUSBDevice::PaceFrameTick(uint32_t normalMs, void (COrvaneUSBDevice::*send)(),
                                         std::atomic<bool>& slowed, bool picturePaintedApart) {
  // Marked before the frame is built, so that a change of light or of the LEDs after the frame
  // was compared with the last one still brings the ticks back (WakeLightThread and
  // WakeFrameThread see the mark).
  slowed = true;
  frameChanged_ = false;
  frameStreamed_ = false;
  frameFailed_ = false;
  (this->*send)();
  // Without light control nothing is sent; a settled light repeats what the device shows; and
  // while the window is hidden a tick that streams nothing (the device runs its own effect)
  // only paints the unseen page, or nothing at all where the picture is painted apart. The
  // frame thread, which paints no picture, waits after every frame that reached the device:
  // the device shows it until the LEDs or the light change, which wakes the thread (a frame
  // that failed is sent again at the period).
  const bool shown = picturePaintedApart ? !frameFailed_ : !frameChanged_ && IsLightSettled();
  const bool idle = !IsLightControlEnabled() || shown ||
                    (!frameStreamed_ && (picturePaintedApart || IsWindowHidden()));
  if (!idle) {
    slowed = false;
    return frameStreamed_ ? normalMs : std::max(normalMs, kPreviewFrameMs);
  }
  return std::max(normalMs, kSettledFrameRepeatMs);
}

void COrvaneUSBDevice::RunPictureLightSteps() {
  const auto now = static_cast<uint32_t>(platform::TickCountMs());
  const uint32_t since = pictureStepsAtMs_;
  pictureStepsAtMs_ = now;
  if (!PictureTickTakesLightSteps()) return;
  // The loops the light thread ran before the picture's tick took them over are not counted
  // again (CatchUpLightLoops starts after the last one counted); a long gap counts two
  // pictures' loops at most, as the light thread drops older steps after a long wait.
  const uint32_t from = now - since > 2 * kPreviewFrameMs ? now - 2 * kPreviewFrameMs : since;
  if (now - from > 1) CatchUpLightLoops(from, now);
  std::ignore = RunLightLoop();
}

uint32_t COrvaneUSBDevice::RunPictureTick() {
  // Noted before the picture's change wakes the light thread, which looks at it then.
  pictureTickSees_ = IsPictureShown();
  NotePictureSeen();
  bool painted = false;
  if (IsLightControlEnabled()) {
    platform::CriticalSectionLock lock(frameLock_);
    RunPictureLightSteps();
    painted = PaintLightButtons();
  }
  // Marked first, as for the frame ticks.
  framesSlowed_ = true;
  const bool idle = !IsLightControlEnabled() || !IsPictureShown() || (!painted && IsLightSettled());
  if (!idle) {
    framesSlowed_ = false;
    return kPreviewFrameMs;
  }
  return kSettledFrameRepeatMs;
}

void COrvaneUSBDevice::ResumeFramePeriod() {
  WakeFrameThread();
  if (framesSlowed_.exchange(false) && commandChannel_.IsOpen())
    RequestDeviceTimer(kFrameTimerId, kFrameTimerResumeMs);
}

void COrvaneUSBDevice::BeginConfiguration() { std::ignore = commandChannel_.BeginConfig(); }

void COrvaneUSBDevice::EndConfiguration() { std::ignore = commandChannel_.EndConfig(); }

// ----- LED entries -----

void COrvaneUSBDevice::SetLedColor(int index, uint32_t packed) {
  {
    platform::CriticalSectionLock lock(frameLock_);
    if (InRange(index, ledColors_.size())) ledColors_[index] = LedColor::Unpack(packed);
  }
  TakeLedsSetFromOutside();
}

void COrvaneUSBDevice::SetAllLedColors(uint32_t packed) {
  {
    platform::CriticalSectionLock lock(frameLock_);
    std::fill(ledColors_.begin(), ledColors_.end(), LedColor::Unpack(packed));
  }
  TakeLedsSetFromOutside();
}

void COrvaneUSBDevice::TakeLedsSetFromOutside() {
  // A settled light would otherwise keep the new colours instead of painting its own again;
  // any other light streams them with its next frame.
  if (IsLightSettled()) {
    WakeLightThread();
  } else {
    WakeFrameThread();
  }
}

uint32_t COrvaneUSBDevice::GetLedColor(int index) const {
  platform::CriticalSectionLock lock(frameLock_);
  return InRange(index, ledColors_.size()) ? ledColors_[index].Pack() : 0;
}

LightSettings COrvaneUSBDevice::GetLightState() const {
  platform::CriticalSectionLock lock(frameLock_);
  return lightSettings_;
}

void COrvaneUSBDevice::SetLightState(const LightSettings& settings) {
  {
    platform::CriticalSectionLock lock(frameLock_);
    lightSettings_ = settings;
  }
  WakeLightThread();
}

void COrvaneUSBDevice::SetLightList(const std::vector<profiles::LightListEntry>& list) {
  platform::CriticalSectionLock lock(frameLock_);
  std::fill(perLedEntries_.begin(), perLedEntries_.end(), profiles::LightListEntry{});
  std::copy_n(list.begin(), std::min(list.size(), perLedEntries_.size()), perLedEntries_.begin());
  perLedLayer_.Reset(perLedEntries_);
  WakeLightThread();
}

bool COrvaneUSBDevice::PerLedLayerAnimates() const {
  return std::any_of(perLedEntries_.begin(), perLedEntries_.end(), [](const auto& entry) {
    return entry.mode == kPerLedFlash ||
           (entry.valid && (entry.mode == kPerLedBreathing || entry.mode == kPerLedSpectrum));
  });
}

void COrvaneUSBDevice::ComposePerLedLayer() {
  platform::CriticalSectionLock lock(frameLock_);
  perLedLayer_.Compose(perLedEntries_, NowMs32(), ledColors_);
}

void COrvaneUSBDevice::SetLightEffects(const std::vector<profiles::LightEffectEntry>& steps) {
  platform::CriticalSectionLock lock(effectListLock_);
  effectSteps_ = steps;
  effectStepCount_ = steps.size();
  effectStepIndex_ = 0;
  WakeLightThread();
}

// ----- Sizes and identity -----

void COrvaneUSBDevice::SetKeyCount(int n) {
  n = std::clamp(n, 0, kMaxKeyCount);
  if (n == keyCount_) return;
  keyCount_ = n;
}

void COrvaneUSBDevice::SetLedCount(int n) {
  n = std::clamp(n, 0, kMaxLedCount);
  platform::CriticalSectionLock lock(frameLock_);
  if (n != ledCount_) {
    ledCount_ = n;
    ledColors_.resize(n);
    perLedEntries_.resize(n);
  }
  std::fill(perLedEntries_.begin(), perLedEntries_.end(), profiles::LightListEntry{});
  std::fill(ledColors_.begin(), ledColors_.end(), LedColor{});
  perLedLayer_.Reset(perLedEntries_);
}

void COrvaneUSBDevice::SetIdentity(const InterfaceSlot& slot) {
  interfaceRow_ = slot;
  deviceType_ = FamilyCode(slot.entry.family);
  interfaceKind_ = static_cast<int>(slot.entry.kind);
}

void COrvaneUSBDevice::SetReceiverFlag(bool throughReceiver) {
  receiverFlag_ = throughReceiver ? 1 : 0;
}

// ----- Power indicator -----

void COrvaneUSBDevice::SetPowerIndicator(PageControl* control, PowerIndicatorLink* link) {
  powerIndicator_ = control;
  powerIndicatorLink_ = link;
  if (powerIndicator_ == nullptr) return;
  if (PageControl* layout = FindChildByName(*powerIndicator_, "device_power_Layout")) {
    layout->SetVisible(powerIndicatorShown_.load() != 0);
  }
}

void COrvaneUSBDevice::SetPowerIndicatorShown(bool shown) { powerIndicatorShown_ = shown ? 1 : 0; }

void COrvaneUSBDevice::SetStatusReadSuppressed(bool suppressed) {
  if (powerIndicatorShown_.load()) statusReadSuppressed_ = suppressed ? 1 : 0;
}

// ----- Key maps and key effects -----

void COrvaneUSBDevice::SetKeyValueMap(const std::map<int, int>& map) { positionToKeyValue_ = map; }

uint8_t COrvaneUSBDevice::GetFadeEntry(int keyIndex) const {
  platform::CriticalSectionLock lock(frameLock_);
  return InRange(keyIndex, keyFade_.size()) ? keyFade_[keyIndex] : 0;
}

void COrvaneUSBDevice::SetFadeEntry(int keyIndex, uint8_t value) {
  platform::CriticalSectionLock lock(frameLock_);
  if (InRange(keyIndex, keyFade_.size())) keyFade_[keyIndex] = value;
}

uint8_t COrvaneUSBDevice::FadeKey(int keyIndex, int mode) {
  platform::CriticalSectionLock lock(frameLock_);
  if (!InRange(keyIndex, keyFade_.size())) return 0;
  keyFade_[keyIndex] = FadeStep(keyFade_[keyIndex], mode);
  return keyFade_[keyIndex];
}

void COrvaneUSBDevice::MarkPressedKeys() {
  platform::CriticalSectionLock lock(frameLock_);
  constexpr size_t kMarkedEntries = 9;
  for (size_t i = 0; i < kMarkedEntries; ++i) {
    if (marquee_[i] != 0) keyFade_[i] = 255;
  }
}

void COrvaneUSBDevice::RotateMarquee(int direction) {
  platform::CriticalSectionLock lock(frameLock_);
  if (direction == 0) {
    std::rotate(marquee_.begin(), marquee_.begin() + 1, marquee_.end());
  } else {
    std::rotate(marquee_.rbegin(), marquee_.rbegin() + 1, marquee_.rend());
  }
}

void COrvaneUSBDevice::ClearKeyEffects() {
  platform::CriticalSectionLock lock(frameLock_);
  keyFade_.fill(0);
  marquee_.fill(0);
}

// ----- Switches -----

void COrvaneUSBDevice::SetFunctionSwitch(int state) {
  functionSwitch_ = state;
  if (page_ != nullptr) {
    functionSwitchControl_ = FindChildByName(*page_, "device_function_switch");
    keyFunctionSwitchControl_ = FindChildByName(*page_, "device_key_function_switch");
  }
  const FunctionSwitchPages pages = FunctionSwitchPagesFor(state, deviceType_.load());
  // A page whose switch lacks the tab keeps the tab it shows.
  if (functionSwitchControl_ != nullptr) {
    std::ignore = functionSwitchControl_->SelectTabPage(pages.function);
  }
  if (pages.keyFunction >= 0 && keyFunctionSwitchControl_ != nullptr) {
    std::ignore = keyFunctionSwitchControl_->SelectTabPage(pages.keyFunction);
  }
}

void COrvaneUSBDevice::SetWindowHidden(bool hidden) {
  if (!commandChannel_.IsOpen()) return;
  windowHidden_ = hidden;
  if (!hidden) WakeLightThread();  // the page is painted again, at the normal frame period
}

void COrvaneUSBDevice::SetLightControl(bool on) {
  lightControlEnabled_ = on ? 1 : 0;
  if (on) ResumeFramePeriod();
  // A keyboard that misses the announcement still shows the frames that follow; it is
  // announced again the next time light control is turned on.
  if (on && deviceType_.load() == kDeviceTypeKeyboard) {
    std::ignore = commandChannel_.AnnounceLightControl();
  }
}

// ----- Light settings and colour -----

void COrvaneUSBDevice::SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                        uint16_t lastWord) {
  platform::CriticalSectionLock lock(frameLock_);
  packedLightSettings_ = PackedLightSettings{word1, word2, value, lastWord};
}

PackedLightSettings COrvaneUSBDevice::GetLightSettings() const {
  platform::CriticalSectionLock lock(frameLock_);
  return packedLightSettings_;
}

void COrvaneUSBDevice::SetLightColor(int red, int green, int blue) {
  currentColour_ = {static_cast<uint32_t>(red), static_cast<uint32_t>(green),
                    static_cast<uint32_t>(blue)};
  if (lightingPanel_ != nullptr) {
    lightingPanel_->SetColour(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                              static_cast<uint8_t>(blue));
  }
}

void COrvaneUSBDevice::GetLightColor() {
  uint8_t red = 0, green = 0, blue = 0;
  if (lightingPanel_ != nullptr && lightingPanel_->GetColour(red, green, blue)) {
    currentColour_ = {red, green, blue};
  }
}

// ----- Operations the families provide -----

bool COrvaneUSBDevice::WriteKeyAssignments(const std::vector<profiles::KeyAssignEntry>&) {
  return false;
}

bool COrvaneUSBDevice::WriteProfileKeyAssignments(int) { return false; }

int COrvaneUSBDevice::UploadMacros(const std::vector<int>& macroIndices) {
  const bool present = commandChannel_.IsOpen();
  // A device behind its receiver that is not linked gets nothing, as on every other write.
  if (present && !commandChannel_.QueryLink()) return 0;
  if (present) {
    const transport::CommandSequenceLock sequence(commandChannel_);
    transport::DeviceInfoRecord info;
    if (Succeeded(commandChannel_.ReadDeviceInfo(info))) deviceInfo_ = info;
  }
  const Json::Value config = profiles::ReadJsonFile(MacroConfigPath());
  if (config.isNull() || macroIndices.empty()) return 0;
  const size_t capacity = size_t{deviceInfo_.Byte(kMacroCapacityByte)} * kMacroCapacityUnit;
  MacroImage image;
  try {
    image = BuildMacroImage(config.isObject() ? config["MacroInfo"] : Json::Value(), macroIndices,
                            capacity, UserDataFolder());
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (image.excessActions > 0) return image.excessActions;
  if (present) {
    const transport::CommandSequenceLock sequence(commandChannel_);
    BeginConfiguration();
    // A refused write is the device's answer to the next key map write too; the flow goes on.
    std::ignore = commandChannel_.WriteMacroData(image.bytes);
    EndConfiguration();
  }
  return 0;
}

transport::CommandResult COrvaneUSBDevice::WriteParameterRecord(int, int) {
  return transport::CommandResult::NotDone;
}

// ----- Folders -----

std::string COrvaneUSBDevice::DefaultDataFolder() const {
  return platform::JoinPath(platform::ProgramDataDir(), "DefaultData") + "/";
}

std::string COrvaneUSBDevice::DefaultProfilePath() const {
  return DefaultDataFolder() + deviceFolderName_ + ".Json";
}

void COrvaneUSBDevice::CopyMissingUserFiles(std::span<const std::string_view> names) const {
  // How many were copied does not matter here: a file still missing is tried again at the
  // next start, and the shipped document is read in its place meanwhile.
  std::ignore = profiles::CopyMissingDefaultFiles(DefaultDataFolder(), UserDataFolder(), names);
}

// The list of the device's macros, beside its profile documents.
constexpr const char* kMacroConfigName = "macro.config";

void COrvaneUSBDevice::OpenDocuments(profiles::CBasicProfiledata& profile, bool withMacros) const {
  const std::string lightConfig = lightConfigName_ + profiles::kLightConfigExtension;
  const std::string_view userFiles[] = {lightConfig, kMacroConfigName};
  CopyMissingUserFiles(std::span(userFiles).first(withMacros ? 2 : 1));
  if (!platform::IsPlainFileName(settingsName_ + ".Json")) return;
  const std::string folder = UserDataFolder();
  profile.SetProfilePath(folder + settingsName_ + ".Json");
  profile.SetConfigPath(folder + lightConfig);
}

std::string COrvaneUSBDevice::MacroConfigPath() const {
  return UserDataFolder() + kMacroConfigName;
}

std::vector<std::string> COrvaneUSBDevice::MacroNameList() const {
  return profiles::ReadMacroNames(profiles::ReadJsonFile(MacroConfigPath()));
}

std::string COrvaneUSBDevice::UserDataFolder() const {
  const std::string appFolder = platform::JoinPath(platform::DataHome(), platform::kAppFolderName);
  platform::MakeDirectories(appFolder);
  const std::string deviceFolder = platform::JoinPath(appFolder, deviceFolderName_);
  platform::MakeDirectories(deviceFolder);
  return deviceFolder + "/";
}

}  // namespace velmora::devices
