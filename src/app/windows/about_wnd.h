// CAboutWnd, the modal window that shows the application's version.
#pragma once

#include <cstdint>
#include <string>

#include "app/windows/language_changed_message.h"
#include "app/windows/modal_sys_command.h"
#include "toolkit/core/window_impl_base.h"

namespace velmora::app {

inline constexpr const char* kAboutWndLayout = "XML/AboutWnd.xml";
// The window's size as it is opened, at 96 DPI.
inline constexpr int kAboutWndWidth = 800;
inline constexpr int kAboutWndHeight = 572;

// The application's version text: that of the last update target, the application's.
std::string ApplicationVersionText();

class CAboutWnd : public toolkit::WindowImplBase {
 public:
  std::string GetSkinFile() override { return kAboutWndLayout; }
  std::string GetWindowClassName() const override { return "AboutWnd"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::UiLResult OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                  bool& handled) override;
  toolkit::UiLResult HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                         toolkit::UiLParam lParam, bool& handled) override;

  // Creates the window over owner (a pop-up tool window titled "  ", 800 x 572), shows the
  // version label and centres it; the caller then runs it with ShowModal. False when the
  // window cannot be built.
  [[nodiscard]] bool Open(toolkit::Host& host, toolkit::CWindowWnd* owner);
  // "software_ver_label" becomes the current language's text of "software_rev_text"
  // (through the hidden label "text_test") directly followed by the version text.
  void ShowVersion(const std::string& versionText);
  bool IsMaximized() const { return sysCommand_.IsMaximized(); }

 private:
  toolkit::CControlUI* closeButton_ = nullptr;
  toolkit::CControlUI* maxButton_ = nullptr;
  toolkit::CControlUI* restoreButton_ = nullptr;
  toolkit::CControlUI* minButton_ = nullptr;
  toolkit::CControlUI* menuButton_ = nullptr;
  ModalSysCommand sysCommand_;
  std::string versionText_;
};

}  // namespace velmora::app
