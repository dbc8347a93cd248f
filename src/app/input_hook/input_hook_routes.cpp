#include "app/input_hook/input_hook_routes.h"

#include <linux/input-event-codes.h>

#include <tuple>

#include "app/dispatch/key_assign_routes.h"
#include "app/dispatch/route_call.h"
#include "app/main_window.h"
#include "devices/device_links.h"
#include "devices/usb_device.h"
#include "hook/hook_modes.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/input_capture/in_window_capture_backend.h"
#include "platform/input_capture/key_translation.h"

namespace velmora::app {

InputHookRoutes::InputHookRoutes(platform::InputCapture& capture,
                                 platform::InWindowCaptureBackend* inWindow)
    : capture_(capture), inWindow_(inWindow), hook_(capture) {
  // The X11 backend sees the focus move while it holds the keyboard: the key capture ends then.
  hook_.SetFocusLostHandler([this] { SuspendKeyCapture(); });
}

void InputHookRoutes::SetWindow(CMainWnd* window, KeyAssignRoutes* keyAssign) {
  if (window == nullptr) std::ignore = hook_.Uninstall();  // nothing may reach a gone window
  window_ = window;
  keyAssign_ = keyAssign;
  if (inWindow_ != nullptr) inWindow_->SetWindowPresent(window != nullptr);
}

bool InputHookRoutes::InstallKeyCapture() {
  if (window_ == nullptr) return false;
  if (hook_.Install(0, hook::kHookModeKeyCapture, window_, true, true) != 0) return true;
  platform::DebugOutputF("key capture unavailable: %s", capture_.UnavailableReason().c_str());
  return false;
}

bool InputHookRoutes::InstallMacroRecording(uint32_t mode) {
  if (window_ == nullptr) return false;
  if (hook_.Install(0, mode, window_, true, true) != 0) return true;
  platform::DebugOutputF("macro recording unavailable: %s", capture_.UnavailableReason().c_str());
  return false;
}

void InputHookRoutes::RemoveMacroRecording() {
  // A key capture wanted meanwhile gets its hook back.
  std::ignore = hook_.Uninstall();
  if (keyCaptureWanted_) std::ignore = InstallKeyCapture();
}

void InputHookRoutes::SuspendKeyCapture() {
  if (hook_.Mode() == hook::kHookModeKeyCapture && hook_.HasKeyboardHook())
    std::ignore = hook_.Uninstall();  // installed again when the window has the focus again
}

// The field that captures tells the user when keys are captured only in this window, or not at
// all, with the line that fixes it.
void InputHookRoutes::ShowCaptureNotice() {
  if (window_ == nullptr) return;
  devices::COrvaneUSBDevice* device = window_->GetCurrentDevice();
  if (device == nullptr || device->GetKeyAssignPanel() == nullptr) return;
  device->GetKeyAssignPanel()->ShowCaptureNotice(Notice().textKey);
}

void InputHookRoutes::SetInputHook(bool installed) {
  keyCaptureWanted_ = installed;
  if (installed) {
    std::ignore = InstallKeyCapture();  // without a backend the field captures nothing
    ShowCaptureNotice();
  } else {
    std::ignore = hook_.Uninstall();  // removing what is not installed is no fault
  }
}

void InputHookRoutes::OnWindowActivated(bool active) {
  if (!keyCaptureWanted_) return;
  if (active) {
    if (!hook_.HasKeyboardHook()) std::ignore = InstallKeyCapture();
    return;
  }
  // The X11 backend's own grab moves the focus as the window sees it; that backend reports a
  // real move itself.
  if (capture_.RunningBackend() != "X11") SuspendKeyCapture();
}

void InputHookRoutes::OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) {
  if (name != "WM_HOOK_KEY_SINGLEKEY_MSG" || lParam == 0 || window_ == nullptr ||
      keyAssign_ == nullptr)
    return;
  devices::COrvaneUSBDevice* device = window_->GetCurrentDevice();
  if (!DeviceMeets(DeviceNeed::KeyboardOrMouse, device)) return;
  // The record lives in the hook's call, which sent this message and waits for it.
  const auto* record = reinterpret_cast<const platform::LowLevelKeyRecord*>(lParam);
  keyAssign_->KeyCaptured(*device, static_cast<uint32_t>(wParam), *record);
}

bool InputHookRoutes::OnWindowInput(const toolkit::HostInputEvent& event) {
  if (inWindow_ == nullptr) return false;
  platform::RawInput input;
  input.time = static_cast<uint32_t>(platform::TickCountMs());
  switch (event.type) {
    case toolkit::HostInputType::KeyDown:
    case toolkit::HostInputType::KeyUp:
      if (event.keyCode < platform::kX11KeycodeOffset) return false;
      input.kind = platform::RawInput::Kind::Key;
      input.code = event.keyCode - platform::kX11KeycodeOffset;
      input.down = event.type == toolkit::HostInputType::KeyDown;
      break;
    case toolkit::HostInputType::ButtonDown:
    case toolkit::HostInputType::ButtonUp: {
      if (event.button == toolkit::HostMouseButton::None) return false;
      input.kind = platform::RawInput::Kind::Button;
      input.code = event.button == toolkit::HostMouseButton::Left    ? BTN_LEFT
                   : event.button == toolkit::HostMouseButton::Right ? BTN_RIGHT
                                                                     : BTN_MIDDLE;
      input.down = event.type == toolkit::HostInputType::ButtonDown;
      const toolkit::HostRect bounds = window_ != nullptr && window_->GetHWND() != nullptr
                                           ? window_->GetHWND()->Bounds()
                                           : toolkit::HostRect{};
      input.x = bounds.left + event.x;
      input.y = bounds.top + event.y;
      break;
    }
    default:
      return false;
  }
  return inWindow_->Feed(input);
}

}  // namespace velmora::app
