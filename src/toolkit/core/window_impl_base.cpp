/*
 * Implements WindowImplBase's message routing and skin setup. HandleMessage tries the six built-in
 * On… handlers, then HandleCustomMessage, then CWindowWnd::HandleMessage, and stops at the first
 * that sets handled. The default On… handlers other than OnCreate clear handled, so WM_CLOSE,
 * WM_SYSCOMMAND and the others still reach the base. Host paint, input and caret queries are
 * forwarded to m_pm_, which OnCreate binds to the host window and which WM_DESTROY and the
 * destructor unbind.
 */
#include "toolkit/core/window_impl_base.h"

#include "platform/debug_output.h"

namespace velmora::toolkit {

WindowImplBase::~WindowImplBase() {
  // The host window outlives the manager by a moment (the base class owns it): make sure
  // nothing paints or routes input into the manager any more.
  m_pm_.Init(GetHost(), nullptr, m_pm_.GetName());
}

void WindowImplBase::Notify(TNotifyUI& msg) { NotifyPump(msg); }

CControlUI* WindowImplBase::CreateControl(const std::string&) { return nullptr; }

std::string WindowImplBase::QueryControlText(const std::string&, const std::string&) {
  return std::string();
}

UiLResult WindowImplBase::HandleMessage(uint32_t msg, UiWParam wParam, UiLParam lParam) {
  bool handled = true;
  UiLResult result = 0;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate(wParam, lParam, handled);
      break;
    case WM_CLOSE:
      result = OnClose(wParam, lParam, handled);
      break;
    case WM_DESTROY:
      result = OnDestroy(wParam, lParam, handled);
      break;
    case WM_SIZE:
      result = OnSize(wParam, lParam, handled);
      break;
    case WM_SYSCOMMAND:
      result = OnSysCommand(wParam, lParam, handled);
      break;
    case WM_GETMINMAXINFO:
      result = OnGetMinMaxInfo(wParam, lParam, handled);
      break;
    default:
      handled = false;
      break;
  }
  if (handled) return result;
  result = HandleCustomMessage(msg, wParam, lParam, handled);
  if (handled) return result;
  // Runs only when no handler claimed WM_DESTROY, and unbinds the manager before the base tears
  // the host window down.
  if (msg == WM_DESTROY) m_pm_.Init(GetHost(), nullptr, m_pm_.GetName());
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

UiLResult WindowImplBase::HandleCustomMessage(uint32_t, UiWParam, UiLParam, bool& handled) {
  handled = false;
  return 0;
}

UiLResult WindowImplBase::OnCreate(UiWParam, UiLParam, bool& handled) {
  handled = true;
  m_pm_.Init(GetHost(), GetHWND(), GetWindowClassName());
  m_pm_.SetOwnerWindow(this);
  const std::string folder = GetSkinFolder();
  // The resource path is set before the builder runs, because GetSkinFile may name a file under
  // it.
  if (!folder.empty())
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + folder);
  CDialogBuilder builder;
  CControlUI* root = builder.Create(GetSkinFile(), std::string(), this, &m_pm_);
  if (root == nullptr) {
    platform::DebugOutputF("toolkit: window '%s' has no skin", GetWindowClassName().c_str());
    // Returning -1 makes CWindowWnd::Create drop the host window and report failure.
    return -1;
  }
  m_pm_.AttachDialog(root);
  m_pm_.AddNotifier(this);
  const UiSize initial = m_pm_.GetInitSize();
  // A positive size from the skin resizes the window; the manager then takes the window's actual
  // bounds as its client size.
  if (initial.cx > 0 && initial.cy > 0) ResizeClient(initial.cx, initial.cy);
  const UiRect rc = GetWindowRect();
  m_pm_.SetClientSize(rc.Width(), rc.Height());
  InitWindow();
  return 0;
}

UiLResult WindowImplBase::OnClose(UiWParam, UiLParam, bool& handled) {
  handled = false;
  return 0;
}

UiLResult WindowImplBase::OnDestroy(UiWParam, UiLParam, bool& handled) {
  handled = false;
  return 0;
}

UiLResult WindowImplBase::OnSize(UiWParam, UiLParam lParam, bool& handled) {
  // Width and height arrive as the low and high 16-bit words. Layout runs only while the window is
  // visible, and ShowWindow runs it when the window is shown.
  m_pm_.SetClientSize(LowWord(lParam), HighWord(lParam));
  if (IsWindow() && GetHWND()->IsVisible()) m_pm_.UpdateLayout();
  handled = false;
  return 0;
}

UiLResult WindowImplBase::OnSysCommand(UiWParam, UiLParam, bool& handled) {
  handled = false;
  return 0;
}

UiLResult WindowImplBase::OnGetMinMaxInfo(UiWParam, UiLParam, bool& handled) {
  handled = false;
  return 0;
}

void WindowImplBase::ShowWindow(bool show, bool takeFocus) {
  CWindowWnd::ShowWindow(show, takeFocus);
  if (show) m_pm_.UpdateLayout();
}

void WindowImplBase::OnHostPaint(cairo_t* cr, const HostRect& dirty) {
  m_pm_.Paint(cr, {dirty.left, dirty.top, dirty.right, dirty.bottom});
}

void WindowImplBase::OnHostInput(const HostInputEvent& event) {
  // Activation and the pointer entering or leaving reach the window as messages too, before
  // the controls see the event (a control may close the window on focus loss).
  switch (event.type) {
    case HostInputType::FocusIn:
    case HostInputType::FocusOut:
      HandleMessage(WM_ACTIVATE, event.type == HostInputType::FocusIn ? 1 : 0, 0);
      break;
    case HostInputType::MouseLeave:
      pointerInside_ = false;
      HandleMessage(WM_MOUSELEAVE, 0, 0);
      break;
    case HostInputType::MouseMove:
      // The first move after a leave, or after creation, becomes one WM_MOUSEHOVER carrying the
      // packed point; later moves add nothing.
      if (!pointerInside_) {
        pointerInside_ = true;
        HandleMessage(WM_MOUSEHOVER, 0, MakeLParam(event.x, event.y));
      }
      break;
    default:
      break;
  }
  // The controls get every event, including the ones turned into messages above.
  m_pm_.HandleInput(event);
}

HostRect WindowImplBase::HostCaretRect() {
  const UiRect rc = m_pm_.GetCaretRect();
  return {rc.left, rc.top, rc.right, rc.bottom};
}

}  // namespace velmora::toolkit
