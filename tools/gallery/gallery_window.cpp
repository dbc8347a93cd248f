/*
 * Drives the gallery window. Each notification is printed as one line, then React handles a few of
 * them by sender name, then the base class gets it. Custom messages bring menu commands and tray
 * clicks, which are printed too. The window-init notification prints every named control's
 * rectangle and then "ready". The window's final message quits the host's loop.
 */
#include "gallery_window.h"

#include "notification_line.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"

namespace velmora::gallery {

using toolkit::CControlUI;
using toolkit::TNotifyUI;

namespace {

// Options of a group report both the newly selected one and the one that lost the selection.
bool IsSelectedOption(CControlUI* control) {
  auto* option = dynamic_cast<toolkit::COptionUI*>(control);
  return option != nullptr && option->IsSelected();
}

}  // namespace

void GalleryWindow::PrintLine(const std::string& line) {
  // Flushed after each line, so every line leaves at once even when out_ is a pipe.
  std::fputs(line.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

// Every named control once the first layout has placed them, then "ready".
void GalleryWindow::PrintLayout() {
  CControlUI* root = m_pm_.GetRoot();
  // Without a root, neither layout lines nor "ready" are printed.
  if (root == nullptr) return;
  // The predicate always returns false, so the search never stops early and visits each control;
  // only named ones are printed.
  root->FindControl(
      [this](CControlUI* control) {
        if (!control->GetName().empty()) PrintLine(LayoutLine(*control));
        return false;
      },
      toolkit::UIFIND_ALL);
  PrintLine("ready");
}

void GalleryWindow::InitWindow() {
  // A missing control, or one that is not a combo, is simply left alone.
  if (auto* combo = dynamic_cast<toolkit::CComboUI*>(m_pm_.FindControl("gallery_combo")))
    combo->SelectItem(0, false, false);
  const std::string icon = toolkit::CPaintManagerUI::GetResourcePath() + "images/icon.png";
  // A tray that cannot be made is only reported on the output; the window carries on.
  if (!tray_.CreateTrayIcon(this, icon, "VELMORA gallery")) PrintLine("tray none");
}

void GalleryWindow::Notify(TNotifyUI& msg) {
  // Printed before React, so the notification's line comes before any line that React itself
  // prints.
  PrintLine(NotificationLine(msg));
  React(msg);
  WindowImplBase::Notify(msg);
}

void GalleryWindow::React(TNotifyUI& msg) {
  // A notification without a sender gets an empty name, which matches no button.
  const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
  if (msg.sType == toolkit::kNotifyWindowInit) {
    PrintLayout();
  } else if (msg.sType == toolkit::kNotifyClick && sender == "gallery_close") {
    Close(0);
  } else if (msg.sType == toolkit::kNotifyClick && sender == "gallery_menu_btn") {
    OpenMenu(msg.pSender);
  } else if (msg.sType == toolkit::kNotifyClick && sender == "gallery_min") {
    GetHWND()->Minimize();
  } else if (msg.sType == toolkit::kNotifySelectChanged && IsSelectedOption(msg.pSender)) {
    if (sender == "gallery_tab1") SelectTab(0);
    if (sender == "gallery_tab2") SelectTab(1);
  }
}

void GalleryWindow::SelectTab(int index) {
  auto* tabs = dynamic_cast<toolkit::CTabLayoutUI*>(m_pm_.FindControl("gallery_tabs_layout"));
  if (tabs != nullptr) tabs->SelectItem(index);
}

toolkit::UiLResult GalleryWindow::HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                                      toolkit::UiLParam lParam, bool& handled) {
  // handled is cleared only for messages not handled here; the result is 0 either way.
  handled = true;
  if (msg == toolkit::WM_MENUCLICK) {
    // wParam carries the MenuCmd pointer, which OnMenuCommand frees.
    OnMenuCommand(reinterpret_cast<toolkit::MenuCmd*>(wParam));
  } else if (msg == toolkit::WM_TRAYICON) {
    PrintLine("tray lparam=" + std::to_string(lParam));
  } else {
    handled = false;
  }
  return 0;
}

// The menu opens under the button, in screen coordinates.
void GalleryWindow::OpenMenu(CControlUI* button) {
  const toolkit::UiRect window = GetWindowRect();
  const toolkit::UiRect& pos = button->GetPos();
  // Adds the window's origin to the button's rectangle: window at (100, 50) and button left 20,
  // bottom 30 give (120, 80).
  toolkit::UiPoint point{window.left + pos.left, window.top + pos.bottom};
  if (toolkit::CMenuWnd::CreateMenu("menu.xml", point, &m_pm_, &menuChecks_) == nullptr)
    PrintLine("menu failed");
}

void GalleryWindow::OnMenuCommand(toolkit::MenuCmd* command) {
  if (command == nullptr) return;
  // The name is copied first because DeletePtr frees the command right after.
  const std::string name = command->szName;
  m_pm_.DeletePtr(command);
  PrintLine("menu command=" + name);
  if (name == "gallery_menu_exit") Close(0);
}

void GalleryWindow::OnFinalMessage() {
  // Quitting the loop makes main's Loop().Run() return.
  if (GetHost() != nullptr) GetHost()->Loop().Quit(0);
}

}  // namespace velmora::gallery
