/*
 * Builds, sets up and runs the modal message box, and turns the way it closed into a confirm or
 * dismiss code. ShowMessageBox creates the box, sets its texts, DPI and buttons and centres it
 * before the modal run. The box deletes itself from OnFinalMessage, so the caller watches the
 * shared gone flag and never the pointer once the run has ended.
 */
#include "app/windows/msg_wnd.h"

#include "app/windows/window_dpi.h"
#include "platform/debug_output.h"

namespace velmora::app {

void CMsgWnd::InitWindow() { closeButton_ = m_pm_.FindControl("closebtn"); }

void CMsgWnd::Notify(toolkit::TNotifyUI& msg) {
  if (msg.sType == toolkit::kNotifyClick && msg.pSender != nullptr) {
    const std::string& name = msg.pSender->GetName();
    // The caption's close and the cancel button both count as dismissing the box.
    if (msg.pSender == closeButton_ || name == "cancel_btn") {
      Close(kMsgBoxDismissed);
      return;
    }
    if (name == "confirm_btn") {
      Close(kMsgBoxConfirmed);
      return;
    }
  }
  WindowImplBase::Notify(msg);
}

toolkit::UiLResult CMsgWnd::HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                                toolkit::UiLParam lParam, bool& handled) {
  handled = false;
  if (msg == toolkit::WM_DPICHANGED) {
    // The new DPI is the low word of wParam, and lParam points at the rectangle the system
    // suggests for the window at that DPI.
    m_pm_.SetDPI(toolkit::LowWord(static_cast<toolkit::UiLParam>(wParam)));
    m_pm_.ResetDPIAssets();
    if (const auto* suggested = reinterpret_cast<const toolkit::UiRect*>(lParam))
      MoveWindow(*suggested);
    if (toolkit::CControlUI* root = m_pm_.GetRoot()) root->NeedUpdate();
    m_pm_.UpdateLayout();
  }
  return 0;
}

void CMsgWnd::SetTexts(const std::string& title, const std::string& text, bool textIsKey) {
  if (!title.empty()) {
    if (toolkit::CControlUI* label = m_pm_.FindControl("MessageTitle")) label->SetText(title);
  }
  if (!text.empty()) {
    if (toolkit::CControlUI* label = m_pm_.FindControl("MessageText")) {
      label->SetResourceText(textIsKey);
      label->SetText(text);
    }
  }
}

void CMsgWnd::ApplyDpi(int dpi) {
  // An unchanged DPI skips both the global SetAllDPI and the resize.
  if (dpi == dpi_) return;
  dpi_ = SupportedDpiOr96(dpi, kMsgWndDpiError);
  toolkit::CPaintManagerUI::SetAllDPI(dpi_);
  const toolkit::UiSize size = m_pm_.GetInitSize();
  // A layout without an initial size keeps the window's current size.
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
}

void CMsgWnd::ApplyButtonSet(int buttonSet) {
  if (buttonSet != kMsgBoxNotice && buttonSet != kMsgBoxQuestion) return;
  if (toolkit::CControlUI* confirm = m_pm_.FindControl("confirm_btn")) confirm->SetVisible(true);
  if (toolkit::CControlUI* cancel = m_pm_.FindControl("cancel_btn"))
    cancel->SetVisible(buttonSet == kMsgBoxQuestion);
}

int ShowMessageBox(toolkit::Host& host, toolkit::CWindowWnd* owner, const std::string& title,
                   const std::string& text, int dpi, bool textIsKey, int buttonSet) {
  auto* box = new CMsgWnd();
  if (!box->Create(host, owner, "msgwnd", toolkit::kWindowToolWindow)) {
    platform::DebugOutputF("message box '%s' could not be shown", text.c_str());
    delete box;
    return kMsgBoxDismissed;
  }
  box->SetTexts(title, text, textIsKey);
  box->ApplyDpi(dpi);
  box->ApplyButtonSet(buttonSet);
  box->CenterWindow();
  // Taken before the run, because once ShowModal returns the box may already be deleted and only
  // the flag can be read.
  const std::shared_ptr<bool> gone = box->GoneFlag();
  const int code = box->ShowModal();  // the box deletes itself once its window is gone
  // The run also ends when the program quits with the box still open: it goes then.
  if (!*gone) box->DestroyWindow();
  return code;
}

int ShowMessageBox(toolkit::CWindowWnd& owner, const std::string& title, const std::string& text,
                   int dpi, bool textIsKey, int buttonSet) {
  // Without a host there is nothing to create the box on, so the result is the same as a dismissed
  // box.
  if (owner.GetHost() == nullptr) {
    platform::DebugOutputF("message box '%s' has no window to show over", text.c_str());
    return kMsgBoxDismissed;
  }
  return ShowMessageBox(*owner.GetHost(), &owner, title, text, dpi, textIsKey, buttonSet);
}

}  // namespace velmora::app
