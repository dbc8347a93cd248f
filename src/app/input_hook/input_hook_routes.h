// The main window's side of the input hook: message 1054 installs the hook for the key capture
// of the key assignment panel and removes it, "WM_HOOK_KEY_SINGLEKEY_MSG" goes to the current
// keyboard's or mouse's key assignment handlers, and the window's own input feeds the in-window
// capture. A key capture is released while the window does not have the focus and comes back
// when it has it again (the capture field still has the focus then).
#pragma once

#include <cstdint>
#include <string>

#include "app/input_hook/key_capture_notice.h"
#include "hook/device_hook.h"

namespace velmora::platform {
class InWindowCaptureBackend;
}
namespace velmora::toolkit {
struct HostInputEvent;
}

namespace velmora::app {

class CMainWnd;
class KeyAssignRoutes;

class InputHookRoutes {
 public:
  // inWindow: the capture's in-window backend that the window's input is fed to; may be null.
  InputHookRoutes(platform::InputCapture& capture, platform::InWindowCaptureBackend* inWindow);

  // The window the hook sends its messages to and whose current device gets the captured keys,
  // and the key assignment panel's handlers; null for none.
  void SetWindow(CMainWnd* window, KeyAssignRoutes* keyAssign);

  // Message 1054: wParam 1 installs the hook for the key capture (mode 1, with the mouse side),
  // wParam 0 removes it.
  void SetInputHook(bool installed);
  void OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam);
  // A macro recording: the hook over keys and mouse buttons in mode (the placement's), sending
  // its messages to the window. False when no input capture works here.
  [[nodiscard]] bool InstallMacroRecording(uint32_t mode);
  void RemoveMacroRecording();
  void OnWindowActivated(bool active);
  // A key or button of the window while the in-window capture runs; true: captured, kept from
  // the controls.
  [[nodiscard]] bool OnWindowInput(const toolkit::HostInputEvent& event);

  // Where keys can be captured, for the key capture field.
  KeyCaptureNotice Notice() { return KeyCaptureNoticeOf(capture_); }
  hook::CDeviceHook& Hook() { return hook_; }

 private:
  bool InstallKeyCapture();
  void ShowCaptureNotice();
  void SuspendKeyCapture();

  platform::InputCapture& capture_;
  platform::InWindowCaptureBackend* inWindow_;
  hook::CDeviceHook hook_;
  CMainWnd* window_ = nullptr;
  KeyAssignRoutes* keyAssign_ = nullptr;
  bool keyCaptureWanted_ = false;  // from message 1054 with wParam 1 until one with 0
};

}  // namespace velmora::app
