/*
 * Handles the system commands of a modal window: close ends only that window's run with code 0,
 * and every other command gets the base window's default handling. A maximised flag, changed only
 * by maximise and restore, keeps the caption's "maxbtn" and "restorebtn" in step.
 */
#include "app/windows/modal_sys_command.h"

namespace velmora::app {

toolkit::UiLResult ModalSysCommand::Handle(toolkit::WindowImplBase& window,
                                           toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                           bool& handled) {
  handled = true;
  // The system uses the low four bits of a system command's wParam, so they are masked off before
  // comparing.
  const uint32_t command = static_cast<uint32_t>(wParam & 0xFFF0);
  if (command == toolkit::SC_CLOSE) {
    // Only this window's run ends: a quit of the thread's loop would end the whole program.
    window.Close(0);
    return 0;
  }
  const bool wasMaximized = maximized_;
  const toolkit::UiLResult result =
      window.CWindowWnd::HandleMessage(toolkit::WM_SYSCOMMAND, wParam, lParam);
  if (command == toolkit::SC_MAXIMIZE) maximized_ = true;
  if (command == toolkit::SC_RESTORE) maximized_ = false;
  if (maximized_ != wasMaximized) {
    toolkit::CPaintManagerUI& manager = window.GetPaintManager();
    if (toolkit::CControlUI* maxButton = manager.FindControl("maxbtn"))
      maxButton->SetVisible(!maximized_);
    if (toolkit::CControlUI* restoreButton = manager.FindControl("restorebtn"))
      restoreButton->SetVisible(maximized_);
  }
  return result;
}

}  // namespace velmora::app
