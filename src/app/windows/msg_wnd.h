// CMsgWnd, the modal notice or question box, and ShowMessageBox, the one way the program asks
// or warns the user.
#pragma once

#include <memory>
#include <string>

#include "toolkit/core/window_impl_base.h"

namespace velmora::app {

// The box's layout: a resource id of res.xml.
inline constexpr const char* kMsgWndLayout = "XML_MSG";
inline constexpr const char* kMsgWndDpiError = "MSG_WND DPI SET ERROR";

// Button sets of ShowMessageBox; any other value leaves the buttons as the layout has them.
inline constexpr int kMsgBoxNotice = 0;    // "confirm_btn" only
inline constexpr int kMsgBoxQuestion = 1;  // "confirm_btn" and "cancel_btn"

// Close codes: the user confirmed, or closed the box any other way.
inline constexpr int kMsgBoxConfirmed = 1;
inline constexpr int kMsgBoxDismissed = 0;

class CMsgWnd : public toolkit::WindowImplBase {
 public:
  CMsgWnd() = default;
  ~CMsgWnd() override { *gone_ = true; }

  std::string GetSkinFile() override { return kMsgWndLayout; }
  std::string GetWindowClassName() const override { return "MsgWnd"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::UiLResult HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                         toolkit::UiLParam lParam, bool& handled) override;

  // Sets the title and message texts (empty ones leave the layout's text); textIsKey makes
  // the message a language key.
  void SetTexts(const std::string& title, const std::string& text, bool textIsKey);
  // Unless dpi is the box's DPI already: a supported DPI, or 96 with the log kMsgWndDpiError,
  // becomes the box's DPI and that of every toolkit window, and the box takes its layout's
  // size at that DPI.
  void ApplyDpi(int dpi);
  // Shows or hides "cancel_btn" by the button set.
  void ApplyButtonSet(int buttonSet);
  int GetDpi() const { return dpi_; }
  // Set once the box is deleted, for a caller that may outlive it.
  std::shared_ptr<bool> GoneFlag() const { return gone_; }

 protected:
  void OnFinalMessage() override { delete this; }

 private:
  std::shared_ptr<bool> gone_ = std::make_shared<bool>(false);
  toolkit::CControlUI* closeButton_ = nullptr;
  int dpi_ = 96;
};

// Shows a modal box over owner (may be null) and returns kMsgBoxConfirmed when the user
// pressed "confirm_btn", kMsgBoxDismissed when the box was closed any other way (also when
// it could not be built). title and text may be empty; textIsKey says text is a language key
// such as "message_text_22"; dpi is the caller's (the main window's) DPI.
[[nodiscard]] int ShowMessageBox(toolkit::Host& host, toolkit::CWindowWnd* owner,
                                 const std::string& title, const std::string& text, int dpi,
                                 bool textIsKey, int buttonSet);
// The same over owner, on owner's host.
[[nodiscard]] int ShowMessageBox(toolkit::CWindowWnd& owner, const std::string& title,
                                 const std::string& text, int dpi, bool textIsKey, int buttonSet);

}  // namespace velmora::app
