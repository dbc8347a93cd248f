// CMainWnd: the program's one top-level window. It hosts the device selector and the page of
// the selected device, owns the device state, the tray icon and menu, the worker threads, the
// screen-DPI layout and the single-instance child windows, and handles the messages other
// programs send it. Every control notification goes to the dispatch tables.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/dispatch/main_dispatch.h"
#include "app/language_settings.h"
#include "app/selector/device_selection_links.h"
#include "app/windows/colour_select_wnd.h"
#include "app/windows/language_changed_message.h"
#include "app/windows/skin_broadcaster.h"
#include "app/windows/skin_changed_param.h"
#include "toolkit/controls/menu_window.h"
#include "toolkit/core/tray_icon.h"
#include "toolkit/core/window_impl_base.h"

namespace velmora::devices {
class COrvaneUSBDevice;
class MainWindowDevices;
}  // namespace velmora::devices

namespace velmora::platform {
class InputCapture;
class SettingsStore;
}  // namespace velmora::platform

namespace velmora::app {

class GameLighting;
class MusicLighting;
class DeviceLightingAccess;
class SyncLighting;
class DeviceEntryObserver;
struct DeviceStack;

// Private window messages the main window accepts (and kLanguageChangedMessage).
inline constexpr uint32_t kMsgInputHook = 1054;
inline constexpr uint32_t kMsgDpiChangedLog = 1224;
inline constexpr uint32_t kMsgShowSettingProgress = 3072;
inline constexpr uint32_t kMsgOpenSettingsCentred = 3093;
inline constexpr uint32_t kMsgClearUpdateBadge = 3094;
inline constexpr uint32_t kMsgIgnored = 3330;
inline constexpr uint32_t kMsgStartUpdater = 3332;
// Message 3332's lParam from this value on says an update runs already.
inline constexpr int64_t kUpdaterRunningThreshold = 261;

// The most blocks of the capture program waiting for the UI thread; more are dropped.
inline constexpr size_t kMaxQueuedCopyData = 64;

// Main window timers.
inline constexpr uint32_t kTimerScreenLayout = 1011;
inline constexpr uint32_t kTimerTrayMenu = 1032;
inline constexpr uint32_t kTimerProfileSwitch = 1055;
inline constexpr uint32_t kTimerGameLighting = 1066;
inline constexpr uint32_t kScreenLayoutDelayMs = 100;
inline constexpr uint32_t kTrayMenuDelayMs = 10;
// How long BringToFront keeps the window above the others.
inline constexpr uint32_t kTopmostMs = 10;
// Drops the brief stay above the other windows after BringToFront.
inline constexpr uint32_t kTimerDropTopmost = 1012;

inline constexpr const char* kSettingProgressName = "setting_progress";
// The command of the language menu's entries; their user data is the language id.
inline constexpr const char* kLanguageMenuCommand = "language_menu";
inline constexpr const char* kLightStatusButtonName = "control_light_status";

// The window size at 96 DPI.
inline constexpr int kMainWindowWidth = 1000;
inline constexpr int kMainWindowHeight = 640;

// The DPI for a monitor: 144 on one wider than 1500 and higher than 960 pixels, else 96.
int DpiForMonitor(int width, int height);

// Where the tray menu opens: the pointer, with the menu's corner at it chosen so the menu
// opens away from the screen edge nearest to the pointer (where the panel with the tray is).
struct TrayMenuPlace {
  int x = 0, y = 0;
  uint32_t alignment = 0;
};
TrayMenuPlace PlaceTrayMenu(int pointerX, int pointerY, const toolkit::HostRect& monitor);

// Window messages whose operations belong to the feature parts built on the window: the input
// hook and its key and macro messages, the profile switch, the update program and the capture
// program's audio data. The window routes; these do the work.
class WindowMessageRoutes {
 public:
  virtual ~WindowMessageRoutes() = default;
  // A hook message (its registered name) with its parameters.
  virtual void OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) = 0;
  // Message 1054: install (true) or remove the input hook for the window.
  virtual void SetInputHook(bool installed) = 0;
  // Timer 1055: switch the current device to the profile chosen in "device_profile_combo".
  virtual void SwitchProfile() = 0;
  // A menu command of a menu the feature parts opened (the macro editor's action menu).
  virtual void OnMenuCommand(const std::string& name, const std::string& userData) = 0;
  // A block of the capture program (kind 1 or 2, never empty).
  virtual void OnAudioData(uint32_t kind, const std::vector<uint8_t>& data) = 0;
  // The window got (true) or lost the keyboard focus.
  virtual void OnWindowActivated(bool /*active*/) {}
  // Input of the window before its controls see it; true keeps it from them (a key captured
  // by the input hook while it reads the window's own keys).
  virtual bool OnWindowInput(const toolkit::HostInputEvent& /*event*/) { return false; }
};

// What the window needs from the rest of the program.
struct MainWindowServices {
  platform::SettingsStore* settings = nullptr;  // the chosen language
  std::string defaultDataPath;                  // the DefaultData folder
  std::string trayIconPath;                     // image file of the tray icon
  bool demo = false;         // the devices are simulated: the title says so, in the user's language
  bool runDiscovery = true;  // start the grab thread on worker slot 0
  // Posts a message to other programs (broadcast); null when there is no session bus.
  std::function<void(const std::string& name, int64_t wParam, int64_t lParam)> broadcast;
  // The device side of game-event lighting; null leaves game messages timing only.
  DeviceLightingAccess* lighting = nullptr;
  // The feature parts' message handling; null drops those messages.
  WindowMessageRoutes* routes = nullptr;
  // The feature panels the dispatch routes notifications to.
  PanelRoutes panels;
  // Synchronised lighting: its thread runs on worker slot 8 over the window's devices.
  SyncLighting* syncLighting = nullptr;
  // Told of the devices that come and go (the device API on the session bus); null: nobody.
  DeviceEntryObserver* deviceEntries = nullptr;
  // Told of each power status a device has read (battery notifications); null: nobody.
  std::function<void(devices::COrvaneUSBDevice&)> powerStatusRead;
  // The folder velmora-updater is started from; empty: the executable's folder.
  std::string programFolder;
  // The desktop's key and button capture of the input hook; null: none (the device API's
  // key capture then fails).
  platform::InputCapture* inputCapture = nullptr;
  // The music lighting: the capture program, its blocks and the audio styles; null: none.
  MusicLighting* music = nullptr;
};

class CMainWnd : public toolkit::WindowImplBase,
                 public MainWindowActions,
                 public SkinReceiver,
                 public SelectorDevices,
                 public DeviceHidingSteps {
 public:
  explicit CMainWnd(MainWindowServices services);
  ~CMainWnd() override;

  // Creates the window (800 x 572, centred) on host; false when the skin cannot be built.
  [[nodiscard]] bool CreateMainWindow(toolkit::Host& host);

  // WindowImplBase
  std::string GetWindowClassName() const override { return "MainWnd"; }
  std::string GetSkinFile() override { return "XML_MAIN"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::CControlUI* CreateControl(const std::string& className) override;
  std::string QueryControlText(const std::string&, const std::string&) override { return {}; }
  toolkit::UiLResult HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                         toolkit::UiLParam lParam, bool& handled) override;
  toolkit::UiLResult OnClose(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                             bool& handled) override;
  toolkit::UiLResult OnDestroy(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                               bool& handled) override;
  // An iconified window shows no page: the devices stop painting their pictures meanwhile.
  void OnHostMinimizedChanged(bool minimized) override;
  // The input hook may take the window's input first (WindowMessageRoutes::OnWindowInput).
  void OnHostInput(const toolkit::HostInputEvent& event) override;
  // The desktop's close request sends the window to the tray (CloseToTray) and keeps it.
  bool OnHostCloseRequest() override;

  // Messages from other programs, from any thread: queued for the UI thread. Names the window
  // does not accept from outside are dropped.
  void PostBusMessage(const std::string& name, int64_t wParam, int64_t lParam);
  // A block of the capture program: only kinds 1 and 2 with data are queued, each with a message
  // of its own that takes it off the queue (also while asleep, when it is dropped); at most
  // kMaxQueuedCopyData wait.
  void PostCopyData(uint32_t kind, std::vector<uint8_t> data);
  // Suspend (true) and resume (false) of the machine, from any thread; returns once the UI
  // thread handled it.
  void OnSleep(bool suspending);

  // MainWindowActions (the dispatch's operations).
  void RunWindowInit() override;
  void OnRootResized() override;
  void CloseToTray() override;
  // Hides the window to the tray; without a tray host it is minimised instead.
  void HideWindow() override;
  void FlipLightControl() override;
  void SendSystemCommand(SystemCommand command) override;
  void OpenSkinWindow(toolkit::CControlUI& anchor) override;
  void OpenLanguageMenu(toolkit::CControlUI& anchor) override;
  void OpenSettingsWindow(bool centred) override;
  [[nodiscard]] int ShowMessageBox(const std::string& textKey, MessageBoxButtons buttons) override;
  void StartProfileSwitchTimer() override;
  void PostWindowMessage(uint32_t message, toolkit::UiWParam wParam,
                         toolkit::UiLParam lParam) override;
  [[nodiscard]] bool IsAudioDaemonKnown() const override;
  [[nodiscard]] bool SendAudioDaemonMessage(toolkit::UiWParam wParam,
                                            toolkit::UiLParam lParam) override;
  void LaunchDesktopSettings(DesktopSettings which) override;
  [[nodiscard]] devices::COrvaneUSBDevice* GetCurrentDevice() const override;
  [[nodiscard]] toolkit::CControlUI* GetTitleButton(TitleButton button) const override;
  void OnDeviceEntrySelected() override;
  void SelectPreviousDevice() override;
  void SelectNextDevice() override;
  void SetEditLock(bool lockSelector, bool locked) override;
  [[nodiscard]] int ShowMessageText(const std::string& text, MessageBoxButtons buttons) override;
  [[nodiscard]] bool IsEditLocked() const;

  // SkinReceiver: the skin window's choice becomes the background of "root".
  int32_t Receive(SkinChangedParam param) override;

  void BringToFront();
  void CloseChildWindows() override;
  void SetLightControl(bool on);
  void SetDevicesHover(bool hover);
  void SetDevicesHidden(bool hidden);
  void ApplyDpiLayout();
  void ToggleFromTray();
  void ShowTrayMenu();
  void OpenAboutWindow();
  // Message 3332: lParam from kUpdaterRunningThreshold on sets the update-running flag and
  // nothing else; below it the flag is cleared, "No_device_Link" shows and the user is asked
  // ("message_text_26") whether velmora-updater may take over: OK starts it with "On the
  // upgrade" in the program folder, anything else ends the program.
  void StartUpdaterHandOver(int64_t lParam);
  bool IsUpdateRunning() const { return updateRunning_; }
  // The HID version of the interface in use of each selector entry's device (0 for an entry
  // without a device whose channel is open), in entry order.
  std::vector<int32_t> SelectorEntryVersions() const;
  // Runs the colour picker over the window at its DPI from start, held in child slot 2; a
  // picker that is open already makes this call return kPickerClosed at once.
  [[nodiscard]] ColourPickerResult ChooseColour(uint32_t start, ColourPickerOptions options);
  // Applies the language at index of the language list; nothing when it is the current one.
  void ApplyLanguage(int index);
  void ApplyLanguageId(int id);
  // The window title and the tray icon's tool tip in the current language.
  void ShowTitleTexts();

  // One pass of device discovery on the calling (UI) thread, for a window that does not run
  // discovery on its worker slot (tests, benchmarks). False when the pass could not list.
  [[nodiscard]] bool RunDiscoveryPass();

  int GetDpi() const { return dpi_; }
  int LanguageIndex() const { return languageIndex_; }
  bool IsLightControlOn() const { return lightControl_ != 0; }
  bool IsAwake() const { return awake_; }
  bool IsStarted() const { return started_; }
  bool IsActiveFlag() const { return active_; }
  bool IsHoverFlag() const { return hover_; }
  const std::vector<LanguageEntry>& Languages() const { return languages_; }
  devices::MainWindowDevices& Devices();
  platform::InputCapture* GetInputCapture() const { return services_.inputCapture; }
  // The music lighting; null in a window without it.
  MusicLighting* GetMusic() const { return services_.music; }
  // The feature panels' handlers the window routes to.
  const PanelRoutes& GetPanelRoutes() const { return services_.panels; }
  // The macro editor's handlers the dispatch routes to; null in a window without them.
  MacroRoutes* GetMacroRoutes() const { return services_.panels.macros; }
  toolkit::CTrayIcon& TrayIcon() { return tray_; }
  // The number of selector entries that have a device.
  int CountDeviceEntries() const;

  // SelectorDevices
  std::vector<devices::COrvaneUSBDevice*> Devices() const override;
  void SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) override;
  void LeaveSynchronisation(devices::COrvaneUSBDevice& device) override;
  // DeviceHidingSteps
  void RemoveInputHook() override;
  void StopMacroRecording() override;

 private:
  void OnTimer(uint32_t id);
  void OnMenuCommand(toolkit::UiWParam wParam);
  bool OnRegisteredMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam);
  bool OnPrivateMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam);
  void OnRoutedMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam);
  void OnDeviceMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam);
  void OnCopyData();
  void OnLightOwnerRequest(toolkit::UiWParam wParam, toolkit::UiLParam lParam);
  void ShowLightControlText();
  void ShowNoDeviceNotice(bool shown);
  bool IsShownOnScreen() const;
  void StopWorkers();
  void StartDeviceStack();
  void Broadcast(const std::string& name, int64_t wParam, int64_t lParam);

  MainWindowServices services_;
  std::vector<LanguageEntry> languages_;
  toolkit::CMenuWnd* trayMenu_ = nullptr;
  toolkit::CMenuWnd* languageMenu_ = nullptr;
  toolkit::MenuCheckMap menuChecks_;
  toolkit::CTrayIcon tray_;
  std::unique_ptr<DeviceStack> stack_;
  std::unique_ptr<GameLighting> gameLighting_;
  std::unique_ptr<MainDispatch> dispatch_;
  toolkit::CControlUI* titleButtons_[9] = {};
  int lightControl_ = 1;
  toolkit::CWindowWnd* childWindows_[4] = {};
  int dpi_ = 96;
  bool displayChanged_ = false;
  bool active_ = false, hover_ = false;
  bool awake_ = true;
  bool started_ = false;
  int languageIndex_ = -1;
  bool updateRunning_ = false;
  bool audioDaemonStopped_ = false;
  std::mutex copyLock_;
  std::deque<std::pair<uint32_t, std::vector<uint8_t>>> copyData_;
};

}  // namespace velmora::app
