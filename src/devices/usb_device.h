// The base of every device family; its virtual operations keep the design's fixed slot numbers.
#pragma once

#include <json/json.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/device_links.h"
#include "devices/device_page.h"
#include "devices/light_effects.h"
#include "devices/light_state.h"
#include "devices/light_tables.h"
#include "devices/per_led_layer.h"
#include "devices/supported_interfaces.h"
#include "devices/worker_thread.h"
#include "platform/critical_section.h"
#include "platform/liveness_token.h"
#include "profiles/key_assign_entry.h"
#include "profiles/light_name_lists.h"
#include "profiles/light_records.h"
#include "transport/device_channel.h"
#include "transport/device_info_record.h"

namespace velmora::profiles {
class CBasicProfiledata;
}

namespace velmora::devices {

inline constexpr int kMaxKeyCount = 170;
inline constexpr int kMaxLedCount = 170;
// Key-press fade entries are addressed by key index 1-170.
inline constexpr size_t kFadeEntryCount = 171;
inline constexpr size_t kMarqueeSize = 23;
// The first 25 spectrum values (100 bytes) are kept.
inline constexpr size_t kAudioInputSize = 25;
inline constexpr size_t kAudioLightParamCount = 6;

// The selector entry's timer that sends the light frames, and how the device paces it: a
// settled light's unchanged frame is repeated once a second; a change brings the timer back
// at once.
inline constexpr int kFrameTimerId = 1000;
inline constexpr uint32_t kSettledFrameRepeatMs = 1000;
inline constexpr uint32_t kFrameTimerResumeMs = 1;
// The period of a tick that streams nothing and only paints the page's light buttons: the
// picture follows the light at 20 frames a second.
inline constexpr uint32_t kPreviewFrameMs = 50;

// What a key clicked on the device picture for assignment came to.
enum class KeyPick {
  Selected,        // the key is selected for assignment
  KeepsLeftClick,  // a mouse's only left button: not selected, "message_text_6" is to be shown
  NoDocument,      // the device's key document cannot be read: nothing happens
};

// The base of every device family: identity, command and notification channels, light state
// and software light effects, key buttons and LEDs, and the folders of the device's data.
//
// Locks: frameLock guards the light state shared by the light thread, the frame timer and the
// UI (LED colour array, light settings, effect phases, per-LED layer, fade and marquee
// arrays); effectListLock guards the custom light effect step list and its indices. Flags read
// by other threads are atomic.
class COrvaneUSBDevice {
 public:
  COrvaneUSBDevice();
  virtual ~COrvaneUSBDevice();
  COrvaneUSBDevice(const COrvaneUSBDevice&) = delete;
  COrvaneUSBDevice& operator=(const COrvaneUSBDevice&) = delete;

  // The control-type name the toolkit's class query answers.
  virtual std::string GetClass() const { return "OrvaneUSBDevice"; }

  // ----- Virtual operations, in slot order -----
  virtual void BindPageControls();                                // 139
  virtual void RefreshPage() {}                                   // 140
  virtual void EffectBreathing();                                 // 141
  virtual void EffectBreathingPalette();                          // 142
  virtual void EffectStatic();                                    // 143
  virtual void EffectSpectrum();                                  // 144
  virtual void EffectFlash();                                     // 145
  virtual void EffectFlashPalette();                              // 146
  virtual void EffectOff();                                       // 147
  virtual void SendLightFrame();                                  // 148
  virtual void SetLedColor(int index, uint32_t packed);           // 149
  virtual uint32_t GetLedColor(int index) const;                  // 150
  virtual void Initialise() {}                                    // 151
  virtual void Resynchronise() {}                                 // 152
  virtual void ReadPowerStatus() {}                               // 155
  [[nodiscard]] virtual bool IsReceiverLinked() { return true; }  // 156
  // True when the family has a settings document and read it again.
  [[nodiscard]] virtual bool ReloadProfile() { return false; }  // 157
  virtual void ShowProfile() {}                                 // 158
  virtual void PruneMacroAssignments() {}                       // 159
  virtual void LoadProfile() {}                                 // 160
  virtual std::vector<int> ListMacroKeys() { return {}; }       // 161
  // The key and macro writers: true when the device took the data.
  [[nodiscard]] virtual bool WriteKeyAssignments(
      const std::vector<profiles::KeyAssignEntry>& list);                   // 162
  [[nodiscard]] virtual bool WriteProfileKeyAssignments(int profileIndex);  // 163
  // Writes the macros of macroIndices ("MacroInfo" places of "macro.config", in device order)
  // into the device's macro memory: 0 when done (also with nothing to write or a device out
  // of reach), -1 when the image could not be made, or the number of actions too many for
  // the memory (nothing is written then).
  [[nodiscard]] virtual int UploadMacros(const std::vector<int>& macroIndices);        // 164
  virtual transport::CommandResult WriteParameterRecord(int profileIndex, int value);  // 165
  virtual void LoadMacroConfig() {}                                                    // 166
  virtual void SetKeyValueMap(const std::map<int, int>& map);                          // 167
  virtual uint8_t FadeKey(int keyIndex, int mode);                                     // 168
  virtual void MarkPressedKeys();                                                      // 169
  virtual void RotateMarquee(int direction);                                           // 170
  virtual void ClearKeyEffects();                                                      // 171
  virtual void SetFunctionSwitch(int state);                                           // 172
  virtual int GetFunctionSwitch() const { return functionSwitch_.load(); }             // 173
  virtual void OpenProfileFiles() {}                                                   // 174
  virtual std::string GetProfileName() { return {}; }                                  // 175
  virtual void SaveProfile() {}                                                        // 176
  virtual void SetFamilyIndex(int index) { familyIndex_ = index; }                     // 177
  virtual int GetFamilyIndex() const { return familyIndex_; }                          // 178
  virtual void SetLightSettings(uint32_t word1, uint32_t word2, uint32_t value,
                                uint16_t lastWord);            // 179
  virtual void SetLightColor(int red, int green, int blue);    // 180
  virtual void GetLightColor();                                // 181
  virtual void SelectKey(int index) { selectedKey_ = index; }  // 182
  int GetSelectedKey() const { return selectedKey_; }
  // The key assignments of a keyboard's key positions or a mouse's buttons (empty for other
  // families). Replacing them stores them in the profile and relabels the page; the caller
  // saves the profile.
  virtual std::vector<profiles::KeyAssignEntry> AssignedKeys() const { return {}; }
  virtual void ReplaceAssignedKeys(const std::vector<profiles::KeyAssignEntry>&) {}
  // The name of key index as the page shows it (a keyboard key's legend, a mouse button's
  // name); empty when the device has no such key.
  virtual std::string KeyDisplayName(int) const { return {}; }
  // Spectrum values of the capture program (band levels first).
  virtual void FeedAudioSpectrum(const int32_t* values, size_t count) {  // 183
    (void)values;
    (void)count;
  }
  virtual void SetAudioLightParams(const uint32_t* values, size_t count) {  // 184
    (void)values;
    (void)count;
  }
  virtual void BuildPage() {}  // 185
  // The four values of SetLightSettings (shared by all families).
  virtual PackedLightSettings GetLightSettings() const;  // 186
  // Every LED takes one colour at once: no frame streamed meanwhile shows part of the change.
  void SetAllLedColors(uint32_t packed);

  // ----- Lighting operations (the lighting panel's handlers and game-event lighting) -----
  // The family's lighting modes in the order the record's mode number counts them, and the
  // highest brightness and speed levels; no modes for a family without built-in lighting.
  struct LightRanges {
    std::vector<profiles::LightModeName> modes = {};
    int maxBrightness = 0;
    int maxSpeed = 0;
  };
  virtual LightRanges GetLightRanges() const { return {}; }
  // The texts of the program's current language; null before the page is built.
  const LanguageTexts* GetLanguageTexts() const { return languageTexts_; }
  // The lighting record: the running light settings, with the saved mode of the stored light
  // settings as its last byte.
  [[nodiscard]] profiles::LightInfoRecord ReadLightRecord() const;
  // Keeps record as the device's light settings (the four values of SetLightSettings); a
  // family with a settings document also puts it there as "LightInfo". The running light
  // follows with RefreshLightOutput.
  virtual void StoreLightRecord(const profiles::LightInfoRecord& record);
  // The stored light settings become the running ones; a changed mode starts afresh.
  virtual void RefreshLightOutput();
  // Writes the light settings to the device: the family's parameter record of the profile the
  // device runs (profile 0 for a family that keeps no profile number).
  [[nodiscard]] virtual transport::CommandResult SendLightSettings();
  // The audio-lighting record: the base keeps it; a family with a settings document also puts
  // it there as "AudioLightInfo", and one with music lighting makes it its running style.
  virtual void StoreAudioLightRecord(const profiles::AudioLightRecord& record) {
    audioLightRecord_ = record;
  }
  profiles::AudioLightRecord GetAudioLightRecord() const { return audioLightRecord_; }
  // Whether the device takes part in synchronised lighting; any edit of its own lighting that
  // synchronised lighting cannot reproduce takes it out. Leaving synchronisation wakes the
  // light thread: the device paints its own light again.
  void SetSynchronised(bool on) {
    const bool was = synchronised_.exchange(on);
    if (was && !on) WakeLightThread();
    // Synchronised now, the device is streamed the engine's frames: frames that waited because
    // there was nothing to stream go out at their period again.
    if (!was && on) ResumeFramePeriod();
  }
  bool IsSynchronised() const { return synchronised_.load(); }

  // The battery as the device last reported it: level 0-100 (-1 while it reports none),
  // whether it is charging and whether it runs on outside power (cable or charger).
  struct BatteryReport {
    int level = -1;
    bool charging = false;
    bool externalPower = false;
  };
  virtual BatteryReport GetBatteryReport() const { return {}; }

  // A key clicked on the device's picture while its key page is shown: the key is selected
  // for assignment (SelectKey), unless the family's rules keep it from being picked.
  virtual KeyPick PickKey(int index) {
    SelectKey(index);
    return KeyPick::Selected;
  }

  // ----- Non-virtual operations -----
  void SetKeyCount(int n);
  void SetLedCount(int n);
  int GetKeyCount() const { return keyCount_; }
  int GetLedCount() const { return ledCount_; }
  // The slot the device was attached through: its row gives the device type and kind.
  void SetIdentity(const InterfaceSlot& slot);
  const InterfaceSlot& GetIdentity() const { return interfaceRow_; }

  void SetSettingsName(const std::string& name) { settingsName_ = name; }
  void SetLightConfigName(const std::string& name) { lightConfigName_ = name; }
  void SetDeviceFolderName(const std::string& name) { deviceFolderName_ = name; }
  const std::string& GetSettingsName() const { return settingsName_; }
  const std::string& GetDeviceFolderName() const { return deviceFolderName_; }
  void SetLayoutPath(const std::string& path) { layoutPath_ = path; }
  void SetMainWindow(MainWindowLink* window) { mainWindow_ = window; }
  void SetPageRowIndex(int index) { pageRowIndex_ = index; }
  int GetPageRowIndex() const { return pageRowIndex_; }
  void SetSelectorEntry(SelectorEntryLink* entry) { selectorEntry_ = entry; }
  SelectorEntryLink* GetSelectorEntry() const { return selectorEntry_; }
  // The device's page root; the page outlives the device's use of it.
  void SetPage(PageControl* root) { page_ = root; }
  PageControl* GetPage() const { return page_; }
  void SetLightingPanel(LightingPanelLink* panel) { lightingPanel_ = panel; }
  // The page's profile panel: it follows a profile switch made on the device itself.
  void SetProfilePanel(ProfilePanelLink* panel) { profilePanel_ = panel; }
  ProfilePanelLink* GetProfilePanel() const { return profilePanel_; }
  LightingPanelLink* GetLightingPanel() const { return lightingPanel_; }
  // The key assignment panel of a keyboard's or mouse's page, and the vocabulary that names
  // assignments on the page; null while the page has none.
  void SetKeyAssignPanel(KeyAssignPanelLink* panel) { keyAssignPanel_ = panel; }
  KeyAssignPanelLink* GetKeyAssignPanel() const { return keyAssignPanel_; }
  void SetKeyLabelSource(const KeyLabelSource* source) { keyLabels_ = source; }
  // The legends of the user's keyboard layout for the key picture; null: the key table's names.
  void SetKeyLegendSource(const KeyLegendSource* source) { keyLegends_ = source; }
  void SetLanguageTexts(const LanguageTexts* texts) { languageTexts_ = texts; }
  // The power indicator control: its "device_power_Layout" child is shown or hidden by the
  // power indicator shown flag.
  void SetPowerIndicator(PageControl* control, PowerIndicatorLink* link);
  void SetPowerIndicatorShown(bool shown);
  bool IsPowerIndicatorShown() const { return powerIndicatorShown_.load() != 0; }
  // Takes effect only while the power indicator is shown.
  void SetStatusReadSuppressed(bool suppressed);
  bool IsStatusReadSuppressed() const { return statusReadSuppressed_.load(); }

  void SetLightControl(bool on);
  bool IsLightControlEnabled() const { return lightControlEnabled_.load(); }
  // Whether the pointer is over the main window (pages redraw their live views only then).
  void SetHoverFlag(bool hovered) { hovered_ = hovered; }
  bool IsHovered() const { return hovered_.load(); }
  // Whether the main window is hidden; a device without an open interface ignores it.
  // Showing the window again brings the frame timer back to its normal period.
  void SetWindowHidden(bool hidden);
  bool IsWindowHidden() const { return windowHidden_.load(); }
  int GetDeviceType() const { return deviceType_.load(); }
  // The kind the device type names, the same on the cable and through the receiver.
  DeviceKind GetDeviceKind() const { return DeviceKindOf(deviceType_.load()); }
  bool IsReceiverConnection() const { return receiverFlag_.load() != 0; }
  // 1 while the device is reached through its receiver, 0 on its cable.
  void SetReceiverFlag(bool throughReceiver);

  // Folders: "<program>/DefaultData/", "<data home>/VELMORA Q7 PRO/<device folder>/" (both
  // created when missing) and the default document "<default data>/<device folder>.Json".
  std::string DefaultDataFolder() const;
  std::string UserDataFolder() const;
  std::string DefaultProfilePath() const;
  // First start: copies the named files the device reads from its user data folder out of
  // the default data folder, wherever the user has none yet (a user's file is kept).
  void CopyMissingUserFiles(std::span<const std::string_view> names) const;
  // The device's documents in its user data folder: copies the missing user files (the light
  // configuration, and "macro.config" for a family with macros) and points the profile at the
  // settings document and the light configuration. A settings name that is not a plain file
  // name could point outside the data folder: the profile is then left without paths.
  void OpenDocuments(profiles::CBasicProfiledata& profile, bool withMacros) const;
  // "macro.config" in the user data folder: the names of the device's macros.
  std::string MacroConfigPath() const;
  // The names of the macros "macro.config" lists now, in macro order, and their number.
  std::vector<std::string> MacroNameList() const;
  size_t MacroCount() const { return MacroNameList().size(); }

  transport::CDeviceChannel& Channel() { return commandChannel_; }
  transport::CDeviceChannel& NotificationChannel() { return notificationChannel_; }

  // Light state access for the UI and tests (each takes the frame lock).
  LightSettings GetLightState() const;
  void SetLightState(const LightSettings& settings);
  // Replaces the per-LED entries from a "LightList" and resets the layer.
  void SetLightList(const std::vector<profiles::LightListEntry>& list);
  // Replaces the custom light effect step list and restarts it at step 0.
  void SetLightEffects(const std::vector<profiles::LightEffectEntry>& steps);
  // Runs the per-LED effect layer once over every LED (the light thread calls it after each
  // step, under the frame lock).
  void ComposePerLedLayer();
  uint8_t GetFadeEntry(int keyIndex) const;
  void SetFadeEntry(int keyIndex, uint8_t value);
  // The picture whose "DeviceKeyButton" children are the device's key and light buttons, as
  // the page binding found it; nullptr when the page has none.
  PageControl* KeyPicture() const { return keyPicture_; }
  // The UI side's binding of the picture's buttons; the device keeps it while it lives.
  void SetKeyButtons(std::unique_ptr<KeyButtonBoard> buttons);
  // The name prefix of the picture's light buttons ("light_<n>"; the mouse paints
  // "light_0_<n>").
  virtual std::string LightButtonPrefix() const { return "light_"; }
  // Key button index and light button index of the picture; nullptr when not bound.
  PageControl* GetKeyButton(int index) const;
  PageControl* GetLightButton(int index) const;

  // ----- Worker threads -----
  // Notification interface kinds: the wired collection and the receiver's.
  static constexpr int kNotifyWired = 1;
  static constexpr int kNotifyReceiver = 9;
  // Starts the light thread (a running one is stopped first); it runs the family's light loop
  // while the command channel is open and light is not paused. Nothing when the light thread
  // is switched off.
  void StartLightThread();
  // Devices used for one job on a caller's thread (tests stepping the light loop themselves, a
  // tool reading a device once) switch their light thread off; it is on by default.
  void SetLightThreadEnabled(bool enabled) { lightThreadEnabled_ = enabled; }
  void StopLightThread();
  bool IsLightThreadRunning() const { return lightThread_.IsRunning(); }
  // Under that interface's lock closes and re-opens the notification interface of kind on path
  // and, when it opened, starts its notification thread. A thread of that kind already running
  // is detached first.
  void AttachNotification(const std::string& path, int kind);
  // When the interface of kind is open: stops its thread (closing the interface ends a blocked
  // read), then under its lock clears its open flag and closes it.
  void DetachNotification(int kind);
  void StopNotificationThread(int kind);
  bool IsNotificationOpen(int kind) const;
  // Stops every worker thread of the device (bounded waits, logged) and closes its
  // notification interfaces; a thread that did not end within its wait is then waited for
  // without limit. For a device about to be destroyed: each family's destructor calls it.
  void StopWorkerThreads();
  // A waiting light thread takes its next loop at once: the light settings changed. A settled
  // light (see MarkLightSettled) takes its steps again, and frames go out at their normal
  // period again.
  void WakeLightThread() {
    lightSettled_ = false;
    lightWake_.Set();
    ResumeFramePeriod();
  }

  // The frame thread streams the light frames at a fixed period on a thread of its own, so
  // that a device streamed every few milliseconds does not wake the UI thread for each frame.
  // A frame that repeats the last one is not sent: the thread waits until the LEDs change
  // (or the settled repeat period has passed) and sends the new frame at the next tick.
  // The selector entry's frame timer then only paints the picture (RunPictureTick). Devices
  // shown in the program switch it on; without it the entry's timer sends the frames itself
  // (RunFrameTick). The thread ends when the command channel closes. While it streams,
  // SendLightFrame only paints the picture.
  void SetFrameThreadEnabled(bool enabled) { frameThreadEnabled_ = enabled; }
  // Starts the frame thread at periodMs (a running one is stopped first); false, starting
  // nothing, while it is switched off or the command channel is closed. UI thread.
  [[nodiscard]] bool StartFrameThread(uint32_t periodMs);
  void StopFrameThread();
  // Whether the frames go from the frame thread (it was started and not stopped since).
  bool IsFrameThreadStreaming() const { return frameThreadStreaming_.load(); }
  // Whether the page's light buttons can be seen: the window and the picture are shown. UI
  // thread.
  bool IsPictureShown() const;
  // IsPictureShown as the entry's frame timer last found it; any thread. A light thread that
  // computes its effect only for the picture waits while it is unseen: the tick that finds it
  // shown again wakes the thread.
  bool WasPictureSeen() const { return pictureSeen_.load(); }
  // Whether the entry's timer paints the picture with RunPictureTick and its last tick found
  // it shown: only then can that tick take the light's steps. Any thread.
  bool PictureTickSeesPicture() const { return pictureTickSees_.load(); }

  // One tick of the selector entry's frame timer: sends the light frame and says when the
  // next tick is due. While the light is settled and the frame repeats the last one sent, the
  // device already shows it: the frame is then repeated every kSettledFrameRepeatMs only (so a
  // device that drops software control without frames keeps it), and the timer is brought
  // back to normalMs as soon as the light changes. The same holds without light control, and
  // while the window is hidden for a device that is streamed nothing (it runs its own effect
  // and the tick would only paint the unseen page). A shown page that is streamed nothing is
  // painted every kPreviewFrameMs at most. UI thread.
  [[nodiscard]] uint32_t RunFrameTick(uint32_t normalMs);
  // One tick of the entry's frame timer while the frame thread streams: paints the picture
  // and says when it is due again: every kPreviewFrameMs while the picture is shown and the
  // light moves, every kSettledFrameRepeatMs while nothing changed on a settled light, the
  // picture is not shown or there is no light control (a change of light, showing the window
  // again or the entry showing the page brings it back). UI thread.
  [[nodiscard]] uint32_t RunPictureTick();
  // Where the picture tick takes the light's steps (PictureTickTakesLightSteps), runs the
  // loops due since its last tick as the light thread would have, at most two pictures' worth.
  // UI thread (RunPictureTick), or a test's own.
  void RunPictureLightSteps();
  // Where the device's threads hand work for the UI thread; without one that work is dropped.
  void SetUiThread(UiThreadLink* ui) { uiThread_ = ui; }

  platform::CriticalSection& FrameLock() const { return frameLock_; }
  platform::CriticalSection& EffectListLock() const { return effectListLock_; }

 protected:
  // ----- What the worker threads run (on their own threads) -----
  // The light thread starts: the light modes note the clock.
  virtual void StartLightPacing() {}
  // One loop of the light thread; true when a light step ran.
  virtual bool RunLightLoop() { return false; }
  // Milliseconds the light thread sleeps after each loop besides its 1 ms exit wait.
  virtual uint32_t LightLoopSleepMs() const { return 0; }
  // Milliseconds the light thread may wait before its next loop without changing what the
  // loops do: a family whose next step is not due yet says how long; 0 keeps the thread
  // looping every millisecond. Called on the light thread after each loop.
  virtual uint32_t LightLoopIdleMs() { return 0; }
  // The thread waited past loops that would have run after lastLoopMs and before nowMs: the
  // family counts them as its loops would have (their pacing ticks).
  virtual void CatchUpLightLoops(uint32_t lastLoopMs, uint32_t nowMs) {
    (void)lastLoopMs;
    (void)nowMs;
  }
  // Whether the page's picture tick runs the light's steps (RunPictureLightSteps) while the
  // light thread waits: a light computed only to paint the page, while the page is seen, needs
  // no thread wake-up of its own between two pictures. Takes the frame lock.
  virtual bool PictureTickTakesLightSteps() const { return false; }
  // The last step painted the LEDs from the light settings alone: until the settings or an LED
  // change, further steps would paint the same (LightLoopIdleMs may then wait without end).
  void MarkLightSettled() { lightSettled_ = true; }
  bool IsLightSettled() const { return lightSettled_.load(); }
  // True while a per-LED entry changes its LED from one loop to the next (breathing,
  // spectrum or flash): the layer must then be composed every loop. Under the frame lock.
  bool PerLedLayerAnimates() const;
  virtual const char* LightThreadExitText() const { return "MS灯光线程设定退出"; }
  // What the light thread does after a wait that ended at nowMs (lastLoopMs: when its last
  // loop ran, updated here): the loop it runs, and how long it sleeps and then waits before
  // the next turn. Tests drive it on a clock of their own.
  struct LightTurn {
    bool stepped = false;  // a light step ran
    uint32_t sleepMs = 0;  // slept before the next wait (an exit ends it)
    uint32_t waitMs = 0;   // the next wait for the exit event or a wake
  };
  LightTurn TakeLightTurn(uint32_t nowMs, uint32_t& lastLoopMs);
  virtual const char* NotificationThreadExitText() const { return "MS设备同步线程设定退出"; }
  // A notification code read on the notification thread. The base asks for a resynchronise
  // (timer 1002 after 500 ms) on 0x401 and ignores the rest; families with more codes
  // override it. Runs on the notification thread: it may only hand work to the UI thread.
  virtual void OnNotificationCode(uint32_t code);
  // Starts the selector entry's timer on the UI thread.
  void RequestDeviceTimer(int timerId, uint32_t intervalMs);
  // Hands work to the UI thread (dropped when the device has no UI thread link). The work may
  // use the device: it is dropped when the device is destroyed before it runs.
  void PostToUiThread(std::function<void()> work);

  // The stored light settings (the four values of SetLightSettings) unpacked.
  LightSettings StoredLightSettings() const;
  // Hands the light mode list (names and whether each shows) to the lighting panel.
  void ShowLightModes(const std::vector<profiles::LightModeName>& modes, int maxBrightness,
                      int maxSpeed);

  // Names container as the picture whose "DeviceKeyButton" children are the key and light
  // buttons; the UI side binds them (SetKeyButtons), the device never walks them itself.
  void BindKeyButtons(PageControl& container);
  // Paints each light button whose LED changed since it was last painted; true when one
  // was. Nothing while the window or the picture is hidden. Under the frame lock, UI thread.
  bool PaintLightButtons();
  // Whether the LEDs are streamed as frames now: not through the receiver, nor in a mode the
  // device runs itself. Under the frame lock.
  virtual bool StreamsLightFrames() const;
  // Fills frame with the bytes to stream from the LED colours; false when nothing is to be
  // streamed now (StreamsLightFrames). Under the frame lock; frame thread, light thread or UI
  // thread.
  virtual bool BuildLightFrame(std::vector<uint8_t>& frame);
  // The frame bytes: red, green and blue of each LED, each scaled by its brightness.
  static void ScaleIntoFrame(const LedColor& led, uint8_t* out);
  // Sends one built frame to the device; true when it took it. The base streams it with
  // StreamLightFrame; a family whose frames go another way (the headset's output reports)
  // sends them its own way. Frame thread or UI thread.
  [[nodiscard]] virtual bool TransmitLightFrame(const std::vector<uint8_t>& frame);
  // Sends a frame with TransmitLightFrame and notes whether it differs from the one sent
  // before; sleeps 200 ms when it is not accepted.
  void StreamFrame(const std::vector<uint8_t>& frame);
  // Notes for the frame tick that this tick streamed a frame, and whether it was a new one.
  void NoteFrameStreamed(bool changed);
  // Open and close a configuration sequence (under a CommandSequenceLock). Their own results
  // are not looked at: the transfer between them reports whether the sequence got through.
  void BeginConfiguration();
  void EndConfiguration();

  // ----- Fields -----
  transport::CDeviceChannel commandChannel_;
  std::atomic<int> receiverFlag_{0};
  // Holds the wired and receiver notification interfaces; its exchange lock guards opening
  // and closing the wired one, its second lock the receiver one (their open flags and threads
  // are the notification lines below).
  transport::CDeviceChannel notificationChannel_;
  transport::DeviceInfoRecord deviceInfo_;

  // Companion controls of the page.
  LightingPanelLink* lightingPanel_ = nullptr;
  KeyAssignPanelLink* keyAssignPanel_ = nullptr;
  const KeyLabelSource* keyLabels_ = nullptr;
  const KeyLegendSource* keyLegends_ = nullptr;
  ProfilePanelLink* profilePanel_ = nullptr;
  PageControl* keyPicture_ = nullptr;  // the base binds the child of class "SelectPanel"
  std::unique_ptr<KeyButtonBoard> keyButtons_;
  // The ARGB colour each light button was last painted (guarded by frameLock).
  static constexpr int64_t kNotPainted = -1;
  std::vector<int64_t> paintedColours_;
  SelectorEntryLink* selectorEntry_ = nullptr;
  PageControl* powerIndicator_ = nullptr;
  PowerIndicatorLink* powerIndicatorLink_ = nullptr;
  PageControl* functionSwitchControl_ = nullptr;     // "device_function_switch"
  PageControl* keyFunctionSwitchControl_ = nullptr;  // "device_key_function_switch"
  PageControl* page_ = nullptr;
  const LanguageTexts* languageTexts_ = nullptr;

  std::string layoutPath_;
  MainWindowLink* mainWindow_ = nullptr;
  std::string settingsName_;
  std::string lightConfigName_;
  std::string deviceFolderName_;

  std::atomic<int> deviceType_{0};
  int interfaceKind_ = 0;
  int keyCount_ = 0;
  int ledCount_ = 0;
  int pageRowIndex_ = -1;
  int selectedKey_ = -1;
  std::atomic<int> functionSwitch_{1};

  // Key position (0-169) -> key index, LED index, and a third per-key value.
  std::map<int, int> positionToKeyIndex_;
  std::map<int, int> positionToLedIndex_;
  std::map<int, int> positionToKeyValue_;

  // Guarded by frameLock.
  std::vector<LedColor> ledColors_;
  LightSettings lightSettings_;
  PackedLightSettings packedLightSettings_;

  std::array<Json::Value, 3> workingDocuments_;

  mutable platform::CriticalSection effectListLock_;
  mutable platform::CriticalSection frameLock_;

  // Guarded by effectListLock.
  std::vector<profiles::LightEffectEntry> effectSteps_;
  size_t effectStepCount_ = 0;
  size_t effectStepIndex_ = 0;

  // Guarded by frameLock.
  std::vector<profiles::LightListEntry> perLedEntries_;
  PerLedLayer perLedLayer_;

  std::atomic<bool> synchronised_{false};
  profiles::AudioLightRecord audioLightRecord_{};  // UI thread
  std::atomic<int> lightControlEnabled_{1};
  std::atomic<bool> hovered_{false};
  // Frame pacing (RunFrameTick, the frame thread): the last frame sent, the frame the tick
  // builds (kept between ticks, so that a device streamed every 5 ms does not allocate one each
  // time), whether the current tick changed it, and whether the entry's timer runs at the
  // settled repeat period. Used by whichever sends the frames: the frame thread and the light
  // thread's steps while the frame thread streams (under streamLock_), else the UI thread.
  std::vector<uint8_t> lastFrame_;
  std::vector<uint8_t> frameBuffer_;
  bool frameChanged_ = false;
  bool frameStreamed_ = false;
  bool frameFailed_ = false;
  // Whether a frame that repeats the last one sent is sent all the same: always on the UI
  // thread's ticks; on the frame thread only at the ticks that no change woke (the first one
  // and the repeat of what the device shows), so that a wake for LEDs that came back to what
  // they were sends nothing.
  std::atomic<bool> sendUnchangedFrame_{true};
  std::atomic<bool> framesSlowed_{false};
  void ResumeFramePeriod();
  // One tick of frames: sends them with send and says when the next is due (RunFrameTick's
  // rules); slowed is marked while the ticks run at the settled repeat period. When the
  // picture is painted apart (the frame thread), a tick that streams nothing, and one whose
  // frame reached the device, waits as a settled one does: the light or the LEDs changing, or
  // synchronisation starting, wakes it.
  uint32_t PaceFrameTick(uint32_t normalMs, void (COrvaneUSBDevice::*send)(),
                         std::atomic<bool>& slowed, bool picturePaintedApart);
  // Builds and streams the frame without painting the picture (the frame thread's send).
  void StreamOwnFrame();
  // Notes whether the picture is seen (WasPictureSeen). UI thread.
  void NotePictureSeen();
  std::atomic<bool> pictureSeen_{true};
  uint32_t pictureStepsAtMs_ = 0;  // the picture tick's last loop (RunPictureLightSteps)
  std::atomic<bool> pictureTickSees_{false};
  std::atomic<bool> windowHidden_{false};
  std::atomic<int> secondEnable_{1};

  // Guarded by frameLock.
  // Effect phase, colour index, blink state and last blink time of the base effects.
  BaseEffectState effectState_;

  std::atomic<int> powerIndicatorShown_{0};
  std::atomic<int> statusReadSuppressed_{0};

  InterfaceSlot interfaceRow_;
  int familyIndex_ = 0;
  // Mirrored from the lighting panel.
  std::array<uint32_t, 3> currentColour_{};

  // Guarded by frameLock.
  std::array<uint8_t, kFadeEntryCount> keyFade_{};
  std::array<uint8_t, kMarqueeSize> pressedKeyMarks_{};
  std::array<uint8_t, kMarqueeSize> marquee_{};

  std::array<int32_t, kAudioInputSize> audioInput_{};
  std::array<uint32_t, kAudioLightParamCount> audioLightParams_{};

 private:
  // One notification interface: its HID interface (of the notification channel), the lock
  // that guards opening and closing it, its open flag and its thread.
  struct NotificationLine {
    NotificationLine(transport::CHidDevice& hid, platform::CriticalSection& guard)
        : device(hid), lock(guard) {}
    transport::CHidDevice& device;
    platform::CriticalSection& lock;
    std::atomic<bool> open{false};
    WorkerThread thread;
  };
  void MakeNotificationLines();
  NotificationLine& LineOf(int kind);
  const NotificationLine& LineOf(int kind) const;
  void LightThreadBody(platform::Event& exit);
  void FrameThreadBody(platform::Event& exit, uint32_t periodMs);
  void NotificationThreadBody(NotificationLine& line, platform::Event& exit);

  UiThreadLink* uiThread_ = nullptr;
  // Guards the work posted to the UI thread. Declared before the threads that post it, so
  // they are joined before it goes.
  platform::LivenessToken alive_;
  bool lightThreadEnabled_ = true;
  platform::Event lightWake_{platform::Event::ResetMode::Auto};
  std::atomic<bool> lightSettled_{false};
  std::unique_ptr<NotificationLine> wiredLine_;
  std::unique_ptr<NotificationLine> receiverLine_;
  bool frameThreadEnabled_ = false;
  std::atomic<bool> frameThreadStreaming_{false};
  // Wakes a frame thread that waits at the settled repeat period (the light changed) or for
  // the LEDs to change after a frame that repeated the last one.
  platform::Event frameWake_{platform::Event::ResetMode::Auto};
  std::atomic<bool> streamSlowed_{false};
  // The LEDs were written from outside the light thread: the light or the frames take them.
  void TakeLedsSetFromOutside();
  void WakeFrameThread() {
    if (streamSlowed_.exchange(false)) frameWake_.Set();
  }
  // After a light loop: when the LEDs differ from what they were at the last loop that
  // streamed them (whoever changed them), sends them or wakes the frame thread. Light thread.
  void StreamLedChange();
  // Sends the LEDs' frame from the light thread; false when the frame thread is to send it.
  bool SendStepFromLightThread();
  std::vector<LedColor> ledsAtLastWake_;  // light thread
  // Serialises the frames of the frame thread's ticks and of the light thread's steps while
  // the frame thread streams (frameBuffer_, lastFrame_ and the tick's notes are shared).
  platform::CriticalSection streamLock_;
  // When the last frame reached the device (any sender), and the frame thread's period.
  std::atomic<uint64_t> lastFrameMs_{0};
  std::atomic<uint32_t> framePeriodMs_{0};
  // Declared last: destroyed first, so no thread outlives what it reaches.
  WorkerThread lightThread_;
  WorkerThread frameThread_;
};

}  // namespace velmora::devices
