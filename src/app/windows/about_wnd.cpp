/*
 * Shows the About window. InitWindow finds the caption buttons. Notify turns clicks on them into
 * closing or system commands and passes everything else to the base class. Open creates, labels
 * and centres the window for the caller's ShowModal. The version text is kept in versionText_ so
 * that a language change can compose the label again in the new language.
 */
#include "app/windows/about_wnd.h"

#include "update/update_target.h"

namespace velmora::app {

std::string ApplicationVersionText() { return update::UpdateTargets().back().versionText; }

void CAboutWnd::InitWindow() {
  // A missing control stays nullptr. Since the sender of a handled click is never nullptr, a
  // missing button simply matches no click.
  closeButton_ = m_pm_.FindControl("closebtn");
  maxButton_ = m_pm_.FindControl("maxbtn");
  restoreButton_ = m_pm_.FindControl("restorebtn");
  minButton_ = m_pm_.FindControl("minbtn");
  menuButton_ = m_pm_.FindControl("menubtn");
}

void CAboutWnd::Notify(toolkit::TNotifyUI& msg) {
  // Only clicks on the known buttons return early. Any other click, and every other notification,
  // reaches the base class.
  if (msg.sType == toolkit::kNotifyClick && msg.pSender != nullptr) {
    // "menubtn" and "homepage_btn" have no action.
    if (msg.pSender == menuButton_) return;
    if (msg.pSender == closeButton_) {
      Close(0);
      return;
    }
    if (msg.pSender == minButton_) {
      // Minimize, maximize and restore are sent to this window as WM_SYSCOMMAND, the message
      // OnSysCommand handles.
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MINIMIZE, 0);
      return;
    }
    if (msg.pSender == maxButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MAXIMIZE, 0);
      return;
    }
    if (msg.pSender == restoreButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_RESTORE, 0);
      return;
    }
  }
  WindowImplBase::Notify(msg);
}

toolkit::UiLResult CAboutWnd::OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                           bool& handled) {
  // ModalSysCommand handles the command and keeps the maximized state that IsMaximized reports.
  return sysCommand_.Handle(*this, wParam, lParam, handled);
}

toolkit::UiLResult CAboutWnd::HandleCustomMessage(uint32_t msg, toolkit::UiWParam,
                                                  toolkit::UiLParam, bool& handled) {
  handled = false;  // the language change goes on to the default handling
  if (msg == kLanguageChangedMessage) {
    // The version label was composed from the old language's text: compose it again, then
    // let every control take its text anew.
    if (!versionText_.empty()) ShowVersion(versionText_);
    m_pm_.Invalidate();
    if (toolkit::CControlUI* root = m_pm_.GetRoot()) root->NeedUpdate();
    m_pm_.UpdateLayout();
  }
  return 0;
}

bool CAboutWnd::Open(toolkit::Host& host, toolkit::CWindowWnd* owner) {
  // A failed Create returns before any control is touched, so no label is composed.
  if (!Create(host, owner, "  ", toolkit::kWindowToolWindow, 0, 0, kAboutWndWidth, kAboutWndHeight))
    return false;
  // The label is composed only after Create, when the layout's controls exist.
  ShowVersion(ApplicationVersionText());
  CenterWindow();
  return true;
}

void CAboutWnd::ShowVersion(const std::string& versionText) {
  versionText_ = versionText;
  toolkit::CControlUI* probe = m_pm_.FindControl("text_test");
  toolkit::CControlUI* label = m_pm_.FindControl("software_ver_label");
  // Without either control nothing is shown. versionText_ is set first either way.
  if (probe == nullptr || label == nullptr) return;
  probe->SetResourceText(true);
  probe->SetText("software_rev_text");
  // No separator is added, so any space between the two must be part of the resource text.
  label->SetText(probe->GetText() + versionText);
}

}  // namespace velmora::app
