// CSkinFrame, the borderless drop-down under the main window's "skinbtn" in which the user
// picks the main window's background image or colour.
#pragma once

#include <string>

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/window_wnd.h"

namespace velmora::app {

inline constexpr const char* kSkinFrameLayout = "XML/skin.xml";
// The settings file the image choices are written to, in the user data folder.
inline constexpr const char* kSkinSettingsFile = "main.ini";
inline constexpr const char* kSkinSettingsSection = "SKINIMAGE";
inline constexpr const char* kDefaultBackgroundImage = "common/background.png";
// The custom image dialog's filter: PNG images, or any file.
inline constexpr const char* kCustomImageFilter = "(*.png) | *.png |(*.*)|*.*||";

class CSkinFrame : public toolkit::CWindowWnd, public toolkit::INotifyUI {
 public:
  // Opens a skin window under anchor (a control of mainWindow, normally "skinbtn"): its right
  // edge at the anchor's right edge and its top at the anchor's bottom, left where it was
  // without an anchor. The window shows itself, closes when it loses the focus and then
  // deletes itself; the caller keeps nothing. Null when it cannot be built.
  static CSkinFrame* Open(toolkit::Host& host, toolkit::CWindowWnd* mainWindow,
                          toolkit::CControlUI* anchor);

  std::string GetWindowClassName() const override { return "UISkinFrame"; }
  toolkit::UiLResult HandleMessage(uint32_t msg, toolkit::UiWParam wParam,
                                   toolkit::UiLParam lParam) override;
  // Clicks: an image or colour button broadcasts the new background (an image choice and the
  // reset also go to "main.ini"), "skin_image" and "skin_color" turn the tab "skin_tab",
  // "skin_Custom" asks for an image file.
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::CPaintManagerUI& GetPaintManager() { return pm_; }

  // Where the image choices are written: UserDataPath() + "main.ini".
  static std::string SettingsPath();

 protected:
  void OnFinalMessage() override { delete this; }
  void OnHostPaint(cairo_t* cr, const toolkit::HostRect& dirty) override;
  void OnHostInput(const toolkit::HostInputEvent& event) override;

 private:
  CSkinFrame(toolkit::CWindowWnd* mainWindow, toolkit::CControlUI* anchor)
      : mainWindow_(mainWindow), anchor_(anchor) {}
  toolkit::UiLResult OnCreate();
  void PlaceUnderAnchor();
  void ChooseImage(const std::string& image, const char* flags);
  void ChooseCustomImage();
  void SelectTab(int page);

  toolkit::CPaintManagerUI pm_;
  toolkit::CWindowWnd* mainWindow_;
  toolkit::CControlUI* anchor_;
  // While the file dialog runs (its own loop, from inside a click of this window) the window
  // must not close and delete itself: a close then only waits for the dialog's return.
  bool dialogOpen_ = false;
  bool closeAfterDialog_ = false;
};

}  // namespace velmora::app
