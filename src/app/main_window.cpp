/*
 * Implements the main window: a few layout helpers, start-up, the tray, the light-control switch,
 * the language and the shutdown of the workers. The constructor loads the language list and builds
 * the game lighting with hooks that call back into the window. InitWindow then wires the title
 * buttons, the tray icon, the device stack and the dispatch, in that order. The first "windowinit"
 * runs RunWindowInit once, which creates the initial devices and starts the discovery,
 * sync-lighting and music workers. StopWorkers ends them on destruction and stops the capture
 * program at most once.
 */
#include "app/main_window.h"

#include <algorithm>
#include <future>

#include "app/app_identity.h"
#include "app/control_catalogue.h"
#include "app/device_loop_links.h"
#include "app/device_pages.h"
#include "app/language_keys.h"
#include "app/lighting/game_lighting.h"
#include "app/lighting/sync_lighting.h"
#include "app/main_window_device_stack.h"
#include "app/music/music_lighting.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "app/windows/window_dpi.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_grab_thread.h"
#include "devices/discovery/main_window_devices.h"
#include "platform/debug_output.h"
#include "platform/registered_messages.h"
#include "toolkit/core/control.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {

namespace {

// Title buttons, in the order the window holds them.
constexpr const char* kTitleButtonNames[9] = {"closebtn", "maxbtn",       "restorebtn",
                                              "minbtn",   "skinbtn",      "gamemodebtn",
                                              "cloudbtn", "smarteyesbtn", "setbtn"};
// Shown on the light status button while lightControl_ is non-zero; the other text is shown while
// it is zero.
constexpr const char* kLightControlText = "控制灯光";
constexpr const char* kNoLightControlText = "不控制灯光";
// The monitor size above which the window is laid out at 144 DPI.
constexpr int kHighDpiMinWidth = 1500;
constexpr int kHighDpiMinHeight = 960;

}  // namespace

// Both bounds are strict. A 1920 x 1080 monitor gets 144, a 1366 x 768 one gets 96, and a 1500 x
// 1080 one also gets 96 because its width does not exceed 1500.
int DpiForMonitor(int width, int height) {
  return width > kHighDpiMinWidth && height > kHighDpiMinHeight ? 144 : 96;
}

// Measures the pointer's distance to each monitor edge and picks the alignment by the nearest one.
// On a 0..1920 x 0..1080 monitor, a pointer at (1900, 1070) is 10 from the bottom, so it gets
// Right|Bottom; one at (960, 3) gets Top|Right; one at (5, 500) gets Left|Bottom. Every branch
// replaces the initial Left|Top.
TrayMenuPlace PlaceTrayMenu(int pointerX, int pointerY, const toolkit::HostRect& monitor) {
  using namespace toolkit;
  const int toLeft = pointerX - monitor.left, toRight = monitor.right - pointerX;
  const int toTop = pointerY - monitor.top, toBottom = monitor.bottom - pointerY;
  const int nearest = std::min({toLeft, toRight, toTop, toBottom});
  TrayMenuPlace place{pointerX, pointerY, eMenuAlignment_Left | eMenuAlignment_Top};
  // Bottom and right are tested first, so a tie with the top or the left resolves to Right|Bottom.
  if (nearest == toBottom || nearest == toRight) {
    place.alignment = eMenuAlignment_Right | eMenuAlignment_Bottom;
  } else if (nearest == toTop) {
    place.alignment = eMenuAlignment_Top | eMenuAlignment_Right;
  } else {
    place.alignment = eMenuAlignment_Left | eMenuAlignment_Bottom;
  }
  return place;
}

// The hooks capture this, so game lighting reads the current device, its timer and the monitor
// size from this window. Without a host, screenSize reports the size of a default rectangle.
CMainWnd::CMainWnd(MainWindowServices services) : services_(std::move(services)) {
  languages_ = LoadLanguageList(services_.defaultDataPath);
  GameLighting::Hooks hooks;
  hooks.currentDevice = [this] { return GetCurrentDevice(); };
  // Game lighting's timing runs on the window timer kTimerGameLighting.
  hooks.restartTimer = [this](uint32_t ms) { SetTimer(kTimerGameLighting, ms); };
  hooks.screenSize = [this](int& width, int& height) {
    const toolkit::HostRect screen =
        GetHost() != nullptr ? GetHost()->MonitorArea(GetHWND()) : toolkit::HostRect{};
    width = screen.Width();
    height = screen.Height();
  };
  gameLighting_ = std::make_unique<GameLighting>(services_.lighting, std::move(hooks));
}

// Menus are dismissed only if still open. StopWorkers runs last so the workers end before the
// members they use are destroyed.
CMainWnd::~CMainWnd() {
  if (toolkit::CMenuWnd::IsOpen(trayMenu_)) trayMenu_->Dismiss();
  if (toolkit::CMenuWnd::IsOpen(languageMenu_)) languageMenu_->Dismiss();
  StopWorkers();
}

bool CMainWnd::CreateMainWindow(toolkit::Host& host) {
  // This is the initial size; ApplyDpiLayout later resizes the window to the scaled
  // kMainWindowWidth x kMainWindowHeight.
  if (!Create(host, nullptr, kApplicationName, 0, 0, 0, 800, 572)) return false;
  CenterWindow();
  // The window is made visible: its first layout runs the "windowinit" sequence.
  ShowWindow(true);
  return true;
}

// stack_ is created in InitWindow, so this may only be called after it.
devices::MainWindowDevices& CMainWnd::Devices() { return stack_->devices; }

// titleButtons_[i] is found by kTitleButtonNames[i], so both arrays share one order. The device
// stack is built before the dispatch is created and bound, and Notify ignores everything until
// dispatch_ exists.
void CMainWnd::InitWindow() {
  platform::DebugOutput("InitWindow");
  toolkit::CResourceManager::GetInstance().SetTextQueryInterface(this);
  for (size_t i = 0; i < std::size(kTitleButtonNames); ++i)
    titleButtons_[i] = m_pm_.FindControl(kTitleButtonNames[i]);
  GetSkinBroadcaster().AddReceiver(this);
  tray_.CreateTrayIcon(this, services_.trayIconPath, kApplicationName);
  StartDeviceStack();
  dispatch_ = std::make_unique<MainDispatch>(*this, services_.panels);
  dispatch_->BindMessageMap(*this);
}

void CMainWnd::StartDeviceStack() {
  // The stack's callback posts the registered show-instance message to this window rather than
  // acting directly.
  stack_ = std::make_unique<DeviceStack>(*this, m_pm_, GetHost()->Loop(), [this] {
    PostMessage(platform::RegisterWindowMessage(kShowInstanceMessage), 0, 0);
  });
  stack_->pages.SetEntryObserver(services_.deviceEntries);
  stack_->pages.SetPowerStatusWatch(services_.powerStatusRead);
}

toolkit::CControlUI* CMainWnd::CreateControl(const std::string& className) {
  return CreateMainWindowControl(className, this, &m_pm_);
}

// The base class handles a notification only when the dispatch asks for default handling. The
// entry observer is told after every notification, including ones the dispatch consumed.
void CMainWnd::Notify(toolkit::TNotifyUI& msg) {
  if (dispatch_ == nullptr) return;
  if (dispatch_->Notify(msg) == DefaultHandling::Run) WindowImplBase::Notify(msg);
  // An edit in a panel is announced to the device API's listeners at once.
  if (services_.deviceEntries != nullptr) services_.deviceEntries->DevicesMayHaveChanged();
}

// started_ is set only at the end, so a repeated "windowinit" returns here. The language index is
// read from the settings, or 0 without settings. languageIndex_ starts at -1, so that first
// ApplyLanguage always passes its same-index check.
void CMainWnd::RunWindowInit() {
  if (started_) return;
  // lParam 1 announces light control as on, matching lightControl_'s initial value.
  Broadcast(kLightOwnerAnnounceMessage, 1, 1);
  ApplyLanguage(services_.settings != nullptr ? ReadLanguageIndex(*services_.settings, languages_)
                                              : 0);
  stack_->attachment.CreateInitialDevices();
  ShowWindow(true);
  if (services_.runDiscovery) {
    stack_->devices.StartWorker(devices::MainWindowDevices::kGrabWorkerSlot,
                                [this](platform::Event& exit) { stack_->grabber.Run(exit); });
  }
  // The sync lighting gets the device list before its worker starts reading it.
  if (SyncLighting* sync = services_.syncLighting) {
    sync->SetDevices(&stack_->devices);
    stack_->devices.StartWorker(SyncLighting::kWorkerSlot,
                                [sync](platform::Event& exit) { sync->Run(exit); });
  }
  // The capture program: its watch, its start, then (timer 1011) its search.
  if (services_.music != nullptr) services_.music->Start(stack_->devices);
  SetTimer(kTimerScreenLayout, kScreenLayoutDelayMs);
  started_ = true;
}

bool CMainWnd::RunDiscoveryPass() { return stack_ != nullptr && stack_->grabber.RunPass(); }

devices::COrvaneUSBDevice* CMainWnd::GetCurrentDevice() const {
  return stack_ != nullptr ? stack_->selection.CurrentDevice() : nullptr;
}

// Counts only visible entries that have a device, so hidden entries do not keep the no-device
// notice away.
int CMainWnd::CountDeviceEntries() const {
  if (stack_ == nullptr) return 0;
  int count = 0;
  for (int i = 0; i < stack_->selection.EntryCount(); ++i) {
    CDeviceOptionUI* entry = stack_->selection.EntryAt(i);
    if (entry != nullptr && entry->GetDevice() != nullptr && entry->IsEntryVisible()) ++count;
  }
  return count;
}

void CMainWnd::ShowNoDeviceNotice(bool shown) {
  if (toolkit::CControlUI* notice = m_pm_.FindControl(kNoDeviceNoticeName))
    notice->SetVisible(shown);
}

// The window is kept above the others and timer kTimerDropTopmost (1012) drops that after
// kTopmostMs.
void CMainWnd::BringToFront() {
  ShowNoDeviceNotice(CountDeviceEntries() == 0);
  SetDevicesHidden(false);
  if (GetHWND() == nullptr) return;
  if (!GetHWND()->IsVisible()) ShowWindow(true);
  GetHWND()->Restore();
  GetHWND()->SetKeepAbove(true);
  GetHWND()->Present();
  SetTimer(kTimerDropTopmost, kTopmostMs);
}

void CMainWnd::CloseChildWindows() {
  for (toolkit::CWindowWnd* child : childWindows_) {
    if (child != nullptr && child->IsWindow()) child->SendMessage(toolkit::WM_CLOSE, 0, 0);
  }
}

// Only mice, mouse pads and keyboards are switched; headsets are left as they are.
void CMainWnd::SetLightControl(bool on) {
  if (stack_ == nullptr) return;
  for (auto list : {devices::DeviceList::Mice, devices::DeviceList::MousePads,
                    devices::DeviceList::Keyboards}) {
    for (devices::COrvaneUSBDevice* device : stack_->devices.Devices(list))
      device->SetLightControl(on);
  }
  // However it was switched (the window's switch, another program's message, the bus).
  if (services_.deviceEntries != nullptr) services_.deviceEntries->DevicesMayHaveChanged();
}

void CMainWnd::ShowLightControlText() {
  if (toolkit::CControlUI* button = m_pm_.FindControl(kLightStatusButtonName))
    button->SetText(lightControl_ != 0 ? kLightControlText : kNoLightControlText);
}

// Toggles between 0 and 1 and broadcasts (1, new value). That is the same shape
// OnLightOwnerRequest accepts from other programs.
void CMainWnd::FlipLightControl() {
  lightControl_ = lightControl_ != 0 ? 0 : 1;
  Broadcast(kLightOwnerAnnounceMessage, 1, lightControl_);
  ShowLightControlText();
  SetLightControl(lightControl_ != 0);
}

// Only wParam 1 with lParam 0 or 1 is taken; (1, 2) or (0, 1) change nothing. Unlike
// FlipLightControl, this does not broadcast.
void CMainWnd::OnLightOwnerRequest(toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
  if (wParam != 1 || (lParam != 0 && lParam != 1)) return;
  lightControl_ = static_cast<int>(lParam);
  ShowLightControlText();
  SetLightControl(lightControl_ != 0);
}

void CMainWnd::SetDevicesHover(bool hover) {
  if (stack_ == nullptr) return;
  for (auto list : {devices::DeviceList::Mice, devices::DeviceList::MousePads,
                    devices::DeviceList::Keyboards}) {
    for (devices::COrvaneUSBDevice* device : stack_->devices.Devices(list))
      device->SetHoverFlag(hover);
  }
}

// Only mice and keyboards are told; mouse pads and headsets are not.
void CMainWnd::SetDevicesHidden(bool hidden) {
  if (stack_ == nullptr) return;
  for (auto list : {devices::DeviceList::Mice, devices::DeviceList::Keyboards}) {
    for (devices::COrvaneUSBDevice* device : stack_->devices.Devices(list))
      device->SetWindowHidden(hidden);
  }
}

// Devices are also hidden while the window is not shown, even when it is not minimised.
void CMainWnd::OnHostMinimizedChanged(bool minimized) {
  SetDevicesHidden(minimized || !IsShownOnScreen());
}

bool CMainWnd::IsShownOnScreen() const {
  return GetHWND() != nullptr && GetHWND()->IsVisible() && !GetHWND()->IsMinimized();
}

// A hidden window is restored first, so the monitor area and the resize apply to a placed window.
// SetAllDPI sets the DPI for every paint manager before the client area is scaled and centred.
void CMainWnd::ApplyDpiLayout() {
  if (GetHWND() == nullptr) return;
  const bool shown = GetHWND()->IsVisible();
  const bool minimised = GetHWND()->IsMinimized();
  if (!shown) GetHWND()->Restore();
  const toolkit::HostRect monitor = GetHost()->MonitorArea(GetHWND());
  dpi_ =
      SupportedDpiOr96(DpiForMonitor(monitor.Width(), monitor.Height()), "MAIN_WND DPI SET ERROR");
  toolkit::CPaintManagerUI::SetAllDPI(dpi_);
  ResizeClient(m_pm_.ScaleValue(kMainWindowWidth), m_pm_.ScaleValue(kMainWindowHeight));
  CenterWindow();
  // The layout leaves the window as the user left it: a minimised window is laid out where it
  // is and stays minimised, never hidden (without a tray it could not be found again).
  if (!shown) {
    // A window that was hidden goes back through HideWindow, so without a tray icon it ends up
    // minimised instead.
    HideWindow();
  } else if (!minimised) {
    ShowWindow(true, false);
  }
}

void CMainWnd::CloseToTray() {
  CloseChildWindows();
  HideWindow();
  SetDevicesHidden(true);
}

void CMainWnd::HideWindow() {
  // Without a tray icon on the desktop a hidden window could not be found again.
  if (tray_.IsShownByDesktop()) {
    ShowWindow(false);
  } else if (GetHWND() != nullptr) {
    GetHWND()->Minimize();
  }
}

bool CMainWnd::OnHostCloseRequest() {
  // The desktop's close (Alt+F4, a taskbar's "Close") does what the close button does; only
  // the tray menu's exit, SIGTERM, SIGINT and the end of the session end the program.
  CloseToTray();
  return false;
}

// With no visible entries the notice is shown. With entries and an update running it is hidden.
// With entries and no update it is left as it is.
void CMainWnd::ToggleFromTray() {
  const int entries = CountDeviceEntries();
  if (entries == 0) ShowNoDeviceNotice(true);
  // While an update runs the notice stays hidden as long as devices are present.
  if (entries != 0 && updateRunning_) ShowNoDeviceNotice(false);
  const bool wasVisible = IsShownOnScreen();
  CloseChildWindows();
  // Hides with ShowWindow(false), not HideWindow, so there is no minimise fallback here.
  if (wasVisible) {
    ShowWindow(false);
    SetDevicesHidden(true);
    return;
  }
  ShowWindow(true);
  ApplyDpiLayout();
  GetHWND()->Restore();
  GetHWND()->SetKeepAbove(true);
  GetHWND()->Present();
  SetTimer(kTimerDropTopmost, kTopmostMs);
  m_pm_.Invalidate();
  SetDevicesHidden(false);
  m_pm_.NeedUpdate();
}

// The previous menu is dismissed and forgotten first, so at most one tray menu is open. It opens
// at the tray's last recorded menu point.
void CMainWnd::ShowTrayMenu() {
  if (toolkit::CMenuWnd::IsOpen(trayMenu_)) trayMenu_->Dismiss();
  trayMenu_ = nullptr;
  const toolkit::HostRect monitor = GetHost()->MonitorArea(nullptr);
  const TrayMenuPlace place = PlaceTrayMenu(tray_.LastMenuX(), tray_.LastMenuY(), monitor);
  trayMenu_ = toolkit::CMenuWnd::CreateMenu("menu.xml", {place.x, place.y}, &m_pm_, &menuChecks_,
                                            place.alignment);
}

// wParam carries a MenuCmd. Its name and user data are copied before the command goes to
// DeletePtr, so nothing reads it afterwards.
void CMainWnd::OnMenuCommand(toolkit::UiWParam wParam) {
  auto* command = reinterpret_cast<toolkit::MenuCmd*>(wParam);
  if (command == nullptr) return;
  const std::string name = command->szName;
  const std::string userData = command->szUserData;
  m_pm_.DeletePtr(command);
  if (name == "exit") {
    CloseChildWindows();
    Close(0);
  } else if (name == "about_menu") {
    OpenAboutWindow();
  } else if (name == "setwnd_menu") {
    OpenSettingsWindow(false);
  } else if (name == kLanguageMenuCommand) {
    // atoi gives 0 for user data that is not a number, so such an entry applies the language whose
    // id is 0, if there is one.
    ApplyLanguageId(std::atoi(userData.c_str()));
  } else if (services_.routes != nullptr) {
    services_.routes->OnMenuCommand(name, userData);
  }
}

// Rejects the current index, out-of-range indexes and entries that are not well-formed. The font
// face is chosen from the new and the still-unchanged previous index, so languageIndex_ must
// change only after it.
void CMainWnd::ApplyLanguage(int index) {
  if (index == languageIndex_ || index < 0 || static_cast<size_t>(index) >= languages_.size() ||
      !languages_[static_cast<size_t>(index)].wellFormed) {
    return;
  }
  if (std::optional<std::string> face = FontFaceForLanguage(index, languageIndex_))
    ApplyFontFace(m_pm_, *face);
  languageIndex_ = index;
  const LanguageEntry& language = languages_[static_cast<size_t>(index)];
  toolkit::CResourceManager& resources = toolkit::CResourceManager::GetInstance();
  resources.SetLanguage(language.name);
  // A language file that cannot be loaded is only logged; the texts are still reloaded and the
  // language id is still stored.
  if (!resources.LoadLanguage(language.file))
    platform::DebugOutputF("language file %s unreadable", language.file.c_str());
  resources.ReloadText();
  ShowTitleTexts();
  if (services_.settings != nullptr)
    std::ignore = StoreLanguageId(*services_.settings, language.id);
  m_pm_.Invalidate();
  // Open child windows are told of the change through kLanguageChangedMessage.
  for (toolkit::CWindowWnd* child : childWindows_) {
    if (child != nullptr && child->IsWindow()) child->SendMessage(kLanguageChangedMessage, 0, 0);
  }
}

void CMainWnd::ShowTitleTexts() {
  const toolkit::CResourceManager& resources = toolkit::CResourceManager::GetInstance();
  // A language file without the text leaves the plain name rather than the key.
  auto text = [&](std::string_view key) {
    const std::string found = resources.GetText(std::string(key));
    return found.empty() || found == key ? std::string(kApplicationName) : found;
  };
  if (toolkit::HostWindow* window = GetHWND())
    window->SetTitle(services_.demo ? text(kDemoModeTitle) : std::string(kApplicationName));
  if (tray_.IsCreated()) tray_.SetTooltipText(text(kTrayToolTip));
}

// Applies the first well-formed entry with that id; an unknown id changes nothing.
void CMainWnd::ApplyLanguageId(int id) {
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].wellFormed && languages_[i].id == id) {
      ApplyLanguage(static_cast<int>(i));
      return;
    }
  }
}

void CMainWnd::Broadcast(const std::string& name, int64_t wParam, int64_t lParam) {
  if (services_.broadcast) services_.broadcast(name, wParam, lParam);
}

// Lists keyboards, then mice, mouse pads and headsets.
std::vector<devices::COrvaneUSBDevice*> CMainWnd::Devices() const {
  std::vector<devices::COrvaneUSBDevice*> all;
  if (stack_ == nullptr) return all;
  for (auto list : {devices::DeviceList::Keyboards, devices::DeviceList::Mice,
                    devices::DeviceList::MousePads, devices::DeviceList::Headsets}) {
    for (devices::COrvaneUSBDevice* device : stack_->devices.Devices(list)) all.push_back(device);
  }
  return all;
}

void CMainWnd::SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) {
  if (services_.lighting != nullptr) services_.lighting->SetSeveralDevices(device, several);
}

void CMainWnd::LeaveSynchronisation(devices::COrvaneUSBDevice& device) {
  if (services_.lighting != nullptr) services_.lighting->LeaveSynchronisation(device);
}

// wParam 0 asks message 1054 to remove the hook; posting it lets the UI thread do the removal
// later.
void CMainWnd::RemoveInputHook() { PostMessage(kMsgInputHook, 0, 0); }

// Stops only the current device's recording, and only when the window has macro handlers.
void CMainWnd::StopMacroRecording() {
  devices::COrvaneUSBDevice* device = GetCurrentDevice();
  if (services_.panels.macros != nullptr && device != nullptr)
    services_.panels.macros->StopRecordingAndSave(*device);
}

// audioDaemonStopped_ makes the capture program stop at most once. started_ confines this to
// windows whose RunWindowInit started the music lighting.
void CMainWnd::StopWorkers() {
  if (stack_ != nullptr) stack_->Shutdown();
  // Once every worker (the capture program's watch among them) has ended, the capture
  // program is told to stop and end.
  if (services_.music != nullptr && started_ && !audioDaemonStopped_) {
    audioDaemonStopped_ = true;
    services_.music->StopAudioDaemon();
  }
}

}  // namespace velmora::app
