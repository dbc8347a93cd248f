/*
 * Builds the drop-down in which the user picks the main window's background. Open creates the tool
 * window; its WM_CREATE builds the layout, sizes the window and moves it under the anchor control.
 * Clicks arrive in Notify, which broadcasts the new background through the process's skin
 * broadcaster and, for a fixed image or the reset, records the choice in the user's settings file.
 * Losing the focus closes the window, except while the custom image dialog runs: then the close
 * waits until the dialog returns.
 */
#include "app/windows/skin_frame.h"

#include <tuple>

#include "app/windows/skin_broadcaster.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {
namespace {

// The window lost the keyboard focus.
constexpr uint32_t kKillFocusMessage = 0x0008;

}  // namespace

CSkinFrame* CSkinFrame::Open(toolkit::Host& host, toolkit::CWindowWnd* mainWindow,
                             toolkit::CControlUI* anchor) {
  // When Create fails, the frame is deleted here and the caller gets null.
  auto* frame = new CSkinFrame(mainWindow, anchor);
  // Made a window of the main window's, so that the desktop keeps it above that window.
  if (!frame->Create(host, mainWindow, "skinframe", toolkit::kWindowToolWindow)) {
    delete frame;
    return nullptr;
  }
  frame->ShowWindow(true);
  frame->pm_.UpdateLayout();
  return frame;
}

std::string CSkinFrame::SettingsPath() { return platform::UserDataPath() + kSkinSettingsFile; }

toolkit::UiLResult CSkinFrame::OnCreate() {
  pm_.Init(GetHost(), GetHWND(), GetWindowClassName());
  pm_.SetOwnerWindow(this);
  // The drop-down is drawn at the DPI of the window it belongs to.
  if (anchor_ != nullptr && anchor_->GetManager() != nullptr)
    pm_.SetDPI(anchor_->GetManager()->GetDPI());
  toolkit::CDialogBuilder builder;
  toolkit::CControlUI* root = builder.Create(kSkinFrameLayout, std::string(), nullptr, &pm_);
  if (root == nullptr) return -1;
  pm_.AttachDialog(root);
  pm_.AddNotifier(this);
  const toolkit::UiSize size = pm_.GetInitSize();
  // A layout without an initial size (zero in either direction) keeps the size the window was
  // created with.
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
  const toolkit::UiRect rc = GetWindowRect();
  pm_.SetClientSize(rc.Width(), rc.Height());
  PlaceUnderAnchor();
  return 0;
}

void CSkinFrame::PlaceUnderAnchor() {
  if (anchor_ == nullptr || mainWindow_ == nullptr) return;
  const toolkit::UiRect anchor = anchor_->GetPos();  // the main window's client coordinates
  const toolkit::UiRect mainWindow = mainWindow_->GetWindowRect();
  const toolkit::UiRect own = GetWindowRect();
  // Lines up the frame's right edge with the anchor's right edge. For example, the main window's
  // left is 100, the anchor's right is 400 and the frame is 200 wide: left becomes 300, so the
  // right edge falls at 500 = 100 + 400. The top is the main window's top plus the anchor's
  // bottom.
  const int left = mainWindow.left + anchor.right - own.Width();
  const int top = mainWindow.top + anchor.bottom;
  MoveWindow({left, top, left + own.Width(), top + own.Height()});
}

toolkit::UiLResult CSkinFrame::HandleMessage(uint32_t msg, toolkit::UiWParam wParam,
                                             toolkit::UiLParam lParam) {
  switch (msg) {
    case toolkit::WM_CREATE:
      return OnCreate();
    // Losing the focus asks the drop-down to close; the WM_CLOSE case below may hold that close
    // back.
    case kKillFocusMessage:
      Close(0);
      return 0;
    case toolkit::WM_CLOSE:
      // While the file dialog runs, the close is only remembered. ChooseCustomImage closes the
      // window after the dialog returns, so the window is not deleted under the click still
      // running.
      if (dialogOpen_) {
        closeAfterDialog_ = true;
        return 0;
      }
      break;
    case toolkit::WM_SIZE:
      // The low word is the new client width and the high word is the height.
      pm_.SetClientSize(toolkit::LowWord(lParam), toolkit::HighWord(lParam));
      break;
    case toolkit::WM_DESTROY:
      pm_.RemoveNotifier(this);
      // Detaches the paint manager from the window being destroyed and keeps its name.
      pm_.Init(GetHost(), nullptr, pm_.GetName());
      break;
    default:
      break;
  }
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

void CSkinFrame::OnHostPaint(cairo_t* cr, const toolkit::HostRect& dirty) {
  pm_.Paint(cr, {dirty.left, dirty.top, dirty.right, dirty.bottom});
}

void CSkinFrame::OnHostInput(const toolkit::HostInputEvent& event) {
  // A focus loss from the host takes the same path as the kill-focus message, so it closes the
  // drop-down the same way.
  if (event.type == toolkit::HostInputType::FocusOut) {
    HandleMessage(kKillFocusMessage, 0, 0);
    return;
  }
  pm_.HandleInput(event);
}

void CSkinFrame::Notify(toolkit::TNotifyUI& msg) {
  if (msg.sType != toolkit::kNotifyClick || msg.pSender == nullptr) return;
  const std::string& name = msg.pSender->GetName();
  if (toolkit::EqualsNoCase(name, "skin_image_btn")) {
    // The button's user data holds the image name. The value "1" is written as FLAGS for a picked
    // image; the reset writes "0".
    ChooseImage(msg.pSender->GetUserData(), "1");
  } else if (toolkit::EqualsNoCase(name, "skin_color_btn")) {
    GetSkinBroadcaster().Broadcast(SkinChangedParam::Colour(msg.pSender->GetBkColor()));
  } else if (toolkit::EqualsNoCase(name, "skin_color")) {
    // Per these handlers, page 1 of "skin_tab" holds the colours and page 0 holds the images.
    SelectTab(1);
  } else if (toolkit::EqualsNoCase(name, "skin_image")) {
    SelectTab(0);
  } else if (toolkit::EqualsNoCase(name, "skin_reset")) {
    ChooseImage(kDefaultBackgroundImage, "0");
  } else if (toolkit::EqualsNoCase(name, "skin_Custom")) {
    ChooseCustomImage();
  }
}

void CSkinFrame::ChooseImage(const std::string& image, const char* flags) {
  GetSkinBroadcaster().Broadcast(SkinChangedParam::Image(image));
  // The file only remembers the choice for the user; a failed write changes nothing shown.
  const std::string path = SettingsPath();
  std::ignore = platform::WriteProfileString(path, kSkinSettingsSection, "FLAGS", flags);
  std::ignore = platform::WriteProfileString(path, kSkinSettingsSection, "IMAGE", image);
}

void CSkinFrame::ChooseCustomImage() {
  toolkit::FileDialogOptions options;
  options.filter = kCustomImageFilter;
  options.initialName = "*.png";
  std::string path;
  // The dialog takes the focus, so the close that the focus loss posts runs inside its loop.
  dialogOpen_ = true;
  // A cancelled dialog or an empty path broadcasts nothing. A custom image is broadcast but not
  // written to the settings file.
  const bool chosen = GetHost()->OpenFileDialog(nullptr, options, path) && !path.empty();
  dialogOpen_ = false;
  if (chosen) GetSkinBroadcaster().Broadcast(SkinChangedParam::Image(path));
  if (closeAfterDialog_) Close(0);  // posted: runs after this click has returned
}

void CSkinFrame::SelectTab(int page) {
  toolkit::CControlUI* control = pm_.FindControl("skin_tab");
  if (control == nullptr) return;
  if (auto* tab = static_cast<toolkit::CTabLayoutUI*>(control->GetInterface("TabLayout")))
    tab->SelectItem(page);
}

}  // namespace velmora::app
