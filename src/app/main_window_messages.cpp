// The main window's messages: activation and hover, registered messages of other programs,
// suspend and resume, the private messages, timers, and ending.
#include <future>
#include <set>

#include "app/app_identity.h"
#include "app/lighting/game_lighting.h"
#include "app/main_window.h"
#include "app/main_window_device_stack.h"
#include "app/music/music_lighting.h"
#include "app/selector/device_selection.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_messages.h"
#include "devices/discovery/main_window_devices.h"
#include "platform/debug_output.h"
#include "platform/registered_messages.h"
#include "toolkit/core/control.h"

namespace velmora::app {
namespace {

uint32_t Registered(const char* name) { return platform::RegisterWindowMessage(name); }

// Compares msg with each name's registered id in turn; the id is looked up again on every call,
// not cached.
bool IsOneOf(uint32_t msg, const auto& names) {
  for (const char* name : names) {
    if (msg == Registered(name)) return true;
  }
  return false;
}

// Names other programs may send the window; anything else from the bus is dropped.
bool AcceptedFromOutside(const std::string& name) {
  // The accepted set is built once, on first use, from the four fixed names plus every game
  // message name.
  static const std::set<std::string> kAccepted = [] {
    std::set<std::string> names = {kShowInstanceMessage, kSettingsForwardMessage,
                                   kLightOwnerRequestMessage, kToolQueryMessage};
    names.insert(kGameMessages.begin(), kGameMessages.end());
    return names;
  }();
  return kAccepted.count(name) != 0;
}

}  // namespace

// An accepted name is posted, not sent, under its registered id, so it is handled later through
// HandleCustomMessage.
void CMainWnd::PostBusMessage(const std::string& name, int64_t wParam, int64_t lParam) {
  if (!AcceptedFromOutside(name)) {
    platform::DebugOutputF("bus message %s refused", name.c_str());
    return;
  }
  PostMessage(platform::RegisterWindowMessage(name), static_cast<toolkit::UiWParam>(wParam),
              static_cast<toolkit::UiLParam>(lParam));
}

void CMainWnd::PostCopyData(uint32_t kind, std::vector<uint8_t> data) {
  // Only the capture program's two data kinds are taken, never an empty block nor one longer
  // than its buffer.
  if (!IsAcceptedAudioBlock(kind, data.size())) return;
  // The music service sees every accepted block, even one that is then dropped because the queue
  // is full.
  if (services_.music != nullptr) services_.music->NoteBlock(kind, data);
  {
    // copyLock_ guards copyData_, which is filled here and emptied in OnCopyData. When the queue
    // is full the new block is dropped and no message is posted.
    std::lock_guard<std::mutex> lock(copyLock_);
    if (copyData_.size() >= kMaxQueuedCopyData) {
      platform::DebugOutput("copy data dropped: the queue is full");
      return;
    }
    copyData_.emplace_back(kind, std::move(data));
  }
  // One message is posted per queued block, so each WM_COPYDATA takes exactly one block; the
  // message itself carries no data.
  PostMessage(toolkit::WM_COPYDATA, 0, 0);
}

void CMainWnd::OnSleep(bool suspending) {
  // The message is sent, not posted, so the suspend or resume handling has finished before this
  // returns.
  SendMessage(toolkit::WM_POWERBROADCAST,
              suspending ? toolkit::kPowerSuspend : toolkit::kPowerResume, 0);
}

void CMainWnd::OnHostInput(const toolkit::HostInputEvent& event) {
  // The routes see input first. If they return true the input is consumed; otherwise the base
  // window handles it.
  if (services_.routes != nullptr && services_.routes->OnWindowInput(event)) return;
  WindowImplBase::OnHostInput(event);
}

toolkit::UiLResult CMainWnd::HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                                 toolkit::UiLParam lParam, bool& handled) {
  // handled becomes true only for private messages, so the toolkit still processes every other
  // message.
  handled = false;
  if (msg == toolkit::WM_ACTIVATE) {
    // Activation sets both active_ and hover_. While the window is active, mouse leave and hover
    // leave hover_ unchanged.
    active_ = hover_ = wParam != 0;
    SetDevicesHover(hover_);
    if (services_.routes != nullptr) services_.routes->OnWindowActivated(active_);
  }
  if (msg == toolkit::WM_MOUSELEAVE) {
    platform::DebugOutput("鼠标移出");
    if (!active_) {
      hover_ = false;
      SetDevicesHover(false);
    }
  }
  if (msg == toolkit::WM_MOUSEHOVER) {
    platform::DebugOutput("鼠标移入");
    if (!active_) {
      hover_ = true;
      SetDevicesHover(true);
    }
  }
  // Registered messages are tried before the awake check, so the instance, settings-forward and
  // light-owner messages act even during sleep.
  if (msg >= platform::kFirstRegisteredMessage && OnRegisteredMessage(msg, wParam, lParam))
    return 0;
  if (msg == toolkit::WM_POWERBROADCAST) {
    if (wParam == toolkit::kPowerResume) {
      awake_ = true;
      // Devices re-enumerated while the machine slept come back through discovery, which
      // keeps running, and start lighting with this flag.
      SetLightControl(lightControl_ != 0);
    } else if (wParam == toolkit::kPowerSuspend) {
      // Suspend turns lighting off but leaves lightControl_ alone, so resume can restore the
      // earlier setting.
      awake_ = false;
      SetLightControl(false);
    }
  }
  // Each copy-data message takes its block off the queue, awake or not.
  if (msg == toolkit::WM_COPYDATA) {
    OnCopyData();
    return 0;
  }
  // While asleep, routed registered messages, timers, private messages and DPI and display changes
  // all return 0 without action.
  if (!awake_) return 0;
  if (msg >= platform::kFirstRegisteredMessage) {
    OnRoutedMessage(msg, wParam, lParam);
    return 0;
  }
  if (msg == toolkit::WM_TIMER) {
    OnTimer(static_cast<uint32_t>(wParam));
    return 0;
  }
  if (OnPrivateMessage(msg, wParam, lParam)) {
    handled = true;
    return 0;
  }
  if (msg == toolkit::WM_DPICHANGED) {
    // The new DPI is taken from the low word of wParam. Assets are reset and the window is
    // recentred before a repaint is requested.
    m_pm_.SetDPI(toolkit::LowWord(static_cast<toolkit::UiLParam>(wParam)));
    m_pm_.ResetDPIAssets();
    CenterWindow();
    m_pm_.NeedUpdate();
    platform::DebugOutput("界面 DPI 发生变化");
  }
  if (msg == toolkit::WM_DISPLAYCHANGE) {
    platform::DebugOutput("显示器分辨率发生变化");
    // The layout is applied now, and displayChanged_ makes the next root resize apply it once
    // more.
    displayChanged_ = true;
    ApplyDpiLayout();
  }
  return 0;
}

// Messages that act whether the machine is awake or not: the instance message, the settings
// forward and the light-control request.
bool CMainWnd::OnRegisteredMessage(uint32_t msg, toolkit::UiWParam wParam,
                                   toolkit::UiLParam lParam) {
  if (msg == Registered(kShowInstanceMessage)) {
    platform::DebugOutputF("软件标示 %u，%llx%llx", msg, static_cast<unsigned long long>(wParam),
                           static_cast<unsigned long long>(lParam));
    // The grab thread's first pass posts the message with no parameters to announce the
    // program; only another instance (lParam 1) asks for the window.
    if (lParam == 1) BringToFront();
    return true;
  }
  // The message is forwarded unchanged to an open settings window in slot 0. Otherwise it is
  // consumed with no effect.
  if (msg == Registered(kSettingsForwardMessage)) {
    toolkit::CWindowWnd* settings = childWindows_[0];
    if (settings != nullptr && settings->IsWindow()) settings->PostMessage(msg, wParam, lParam);
    return true;
  }
  if (msg == Registered(kLightOwnerRequestMessage)) {
    OnLightOwnerRequest(wParam, lParam);
    return true;
  }
  // Any other registered message goes on to the awake-only handling in OnRoutedMessage.
  return false;
}

// Hook and game messages, dropped while the machine sleeps.
void CMainWnd::OnRoutedMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
  if (msg == Registered(kToolQueryMessage)) {
    if (services_.music != nullptr) services_.music->AnswerToolQuery();
    return;
  }
  if (IsOneOf(msg, kGameMessages)) {
    std::ignore = gameLighting_->OnGameMessage(static_cast<int64_t>(wParam),
                                               static_cast<int64_t>(lParam));  // range checked
    return;
  }
  // A registered message that is not a tool query, a game message or a hook message is ignored.
  if (!IsOneOf(msg, kHookMessages)) return;
  if (msg == Registered("WM_HOOK_KEY_MSMACRO_MSG")) platform::DebugOutput("WM_HOOK_KEY_MSMACRO");
  if (services_.routes != nullptr) {
    // The routes receive the hook message by its registered name rather than by its id.
    services_.routes->OnHookMessage(platform::RegisteredMessageName(msg),
                                    static_cast<int64_t>(wParam), static_cast<int64_t>(lParam));
  }
}

bool CMainWnd::OnPrivateMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
  switch (msg) {
    case toolkit::WM_TRAYICON:
      // A left click toggles the window at once. A right click only starts a timer, and the tray
      // menu opens when kTimerTrayMenu fires.
      if (lParam == toolkit::kTrayLeftButtonUp) ToggleFromTray();
      if (lParam == toolkit::kTrayRightButtonUp) SetTimer(kTimerTrayMenu, kTrayMenuDelayMs);
      return true;
    case kMsgInputHook:
      if (services_.routes != nullptr) services_.routes->SetInputHook(wParam != 0);
      return true;
    case toolkit::WM_MENUCLICK:
      OnMenuCommand(wParam);
      return true;
    case kMsgDpiChangedLog:
      platform::DebugOutput("界面 DPI 1发生变化");
      return true;
    case kMsgShowSettingProgress:
      if (toolkit::CControlUI* progress = m_pm_.FindControl(kSettingProgressName))
        progress->SetVisible(true);
      return true;
    case kLanguageChangedMessage:
      // After the language id is applied, every mouse's and keyboard's page is refreshed.
      ApplyLanguageId(static_cast<int>(wParam));
      for (devices::COrvaneUSBDevice* device : stack_->devices.Devices(devices::DeviceList::Mice))
        device->RefreshPage();
      for (devices::COrvaneUSBDevice* device :
           stack_->devices.Devices(devices::DeviceList::Keyboards))
        device->RefreshPage();
      return true;
    case devices::kInterfaceAppearedMessage:
    case devices::kInterfaceVanishedMessage:
    case devices::kWirelessStateMessage:
      OnDeviceMessage(msg, wParam, lParam);
      return true;
    case kMsgOpenSettingsCentred:
      OpenSettingsWindow(true);
      return true;
    case kMsgClearUpdateBadge:
      // Clears the fore image of title button 8, when that button exists.
      if (titleButtons_[8] != nullptr) titleButtons_[8]->SetForeImage(std::string());
      return true;
    case devices::kDeviceProfileMessage:
    case devices::kDeviceStatusMessage:
      // A device's profile number after a resynchronise and its status byte: the window takes
      // no action on them.
      platform::DebugOutputF("device message %u %llu %lld", msg,
                             static_cast<unsigned long long>(wParam),
                             static_cast<long long>(lParam));
      return true;
    case kMsgIgnored:
      return true;
    case kMsgStartUpdater:
      StartUpdaterHandOver(static_cast<int64_t>(lParam));
      return true;
    default:
      return false;
  }
}

void CMainWnd::OnDeviceMessage(uint32_t msg, toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
  // Discovery messages that arrive without a stack, or after its devices are shut down, are
  // ignored. wParam carries the interface index.
  if (stack_ == nullptr || stack_->devices.IsShutDown()) return;
  if (msg == devices::kInterfaceAppearedMessage) {
    stack_->attachment.OnInterfaceAppeared(static_cast<size_t>(wParam));
  } else if (msg == devices::kInterfaceVanishedMessage) {
    stack_->attachment.OnInterfaceVanished(static_cast<size_t>(wParam));
  } else {
    // For the wireless state message, wParam goes on as an int, and any non-zero lParam counts as
    // true.
    stack_->selection.OnWirelessStateChanged(static_cast<int>(wParam), lParam != 0);
  }
}

void CMainWnd::OnTimer(uint32_t id) {
  // Each timer is killed before its work runs, so every timer here fires once and must be set
  // again to repeat.
  KillTimer(id);
  switch (id) {
    case kTimerScreenLayout:
      ApplyDpiLayout();
      m_pm_.Invalidate();
      if (services_.music != nullptr) services_.music->FindAudioDaemon();
      break;
    case kTimerTrayMenu:
      ShowTrayMenu();
      break;
    case kTimerProfileSwitch:
      if (services_.routes != nullptr) services_.routes->SwitchProfile();
      break;
    case kTimerGameLighting:
      gameLighting_->OnTimer();
      break;
    case kTimerDropTopmost:
      // Removes the keep-above state, but only if the native window exists.
      if (GetHWND() != nullptr) GetHWND()->SetKeepAbove(false);
      break;
    default:
      break;
  }
}

void CMainWnd::OnCopyData() {
  std::pair<uint32_t, std::vector<uint8_t>> block;
  {
    std::lock_guard<std::mutex> lock(copyLock_);
    if (copyData_.empty()) return;
    block = std::move(copyData_.front());
    copyData_.pop_front();
  }
  // While the machine sleeps the block goes with its message.
  if (awake_ && services_.routes != nullptr)
    services_.routes->OnAudioData(block.first, block.second);
}

toolkit::UiLResult CMainWnd::OnClose(toolkit::UiWParam, toolkit::UiLParam, bool& handled) {
  // Only the tray menu's "exit" (or a signal) ends the program; the window is destroyed then.
  handled = true;
  DestroyWindow();
  return 0;
}

toolkit::UiLResult CMainWnd::OnDestroy(toolkit::UiWParam, toolkit::UiLParam, bool& handled) {
  platform::DebugOutput("退出测试");
  // The order is hide, remove the tray icon, stop the workers, then quit the loop, so the workers
  // are stopped before the loop ends.
  ShowWindow(false);
  tray_.DeleteTrayIcon();
  StopWorkers();
  if (GetHost() != nullptr) GetHost()->Loop().Quit(0);
  // handled stays false, so the base window also processes the destroy.
  handled = false;
  return 0;
}

}  // namespace velmora::app
