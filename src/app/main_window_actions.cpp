// The main window's operations that the dispatch tables run, and its skin receiver.
#include <tuple>

#include "app/language_keys.h"
#include "app/main_window.h"
#include "app/main_window_device_stack.h"
#include "app/music/music_lighting.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "app/windows/about_wnd.h"
#include "app/windows/msg_wnd.h"
#include "app/windows/set_wnd.h"
#include "app/windows/skin_frame.h"
#include "devices/usb_device.h"
#include "platform/debug_output.h"
#include "platform/desktop_settings_tool.h"
#include "platform/paths.h"
#include "toolkit/core/control.h"
#include "toolkit/core/resource_manager.h"
#include "transport/device_channel.h"
#include "transport/hid_device.h"
#include "update/installed_version.h"
#include "update/updater_process.h"

namespace velmora::app {
namespace {

// The menu of interface languages, in the tray menu's style; each entry names its language id.
std::string LanguageMenuXml(const std::vector<LanguageEntry>& languages, int current) {
  std::string xml =
      "<Window defaultfontcolor=\"#FFE6E8EE\"><Font id=\"0\" name=\"Tarvelin\" size=\"13\" "
      "default=\"true\"/><Menu name=\"language_menu_list\" width=\"208\" inset=\"6,6,6,6\" "
      "bkcolor=\"#FF1C1F26\" bordercolor=\"#FF2C313B\" bordersize=\"1\" "
      "itemtextcolor=\"#FFE6E8EE\" itemhottextcolor=\"#FFFFFFFF\" itemhotbkcolor=\"#FF2C313B\" "
      "itemtextpadding=\"32,0,12,0\">";
  // The loop index i, not the language id, is compared with current, so current is a position in
  // languages. An entry that is not well formed is skipped but still uses up an index. For
  // example, with entries 0 (malformed), 1 and 2 and current 2, only the last two are listed and
  // the last one is checked.
  for (size_t i = 0; i < languages.size(); ++i) {
    const LanguageEntry& language = languages[i];
    if (!language.wellFormed) continue;
    // An entry with a text key is written as %[key] in place of its name; an entry with an empty
    // key shows its raw name.
    const std::string text =
        language.textKey.empty() ? language.name : "%[" + language.textKey + "]";
    // Every item carries the same command name. Items differ only by userdata, which holds the
    // language id, and by the checked flag.
    xml += "<MenuElement name=\"" + std::string(kLanguageMenuCommand) + "\" userdata=\"" +
           std::to_string(language.id) + "\" text=\"" + text +
           "\" height=\"30\" checkable=\"true\" checked=\"" +
           (static_cast<int>(i) == current ? "true" : "false") + "\"/>";
  }
  return xml + "</Menu></Window>";
}

}  // namespace

void CMainWnd::OpenLanguageMenu(toolkit::CControlUI& anchor) {
  // Without a host or any language there is no menu. An open menu is dismissed first, so
  // languageMenu_ only ever refers to the newest one.
  if (GetHost() == nullptr || languages_.empty()) return;
  if (toolkit::CMenuWnd::IsOpen(languageMenu_)) languageMenu_->Dismiss();
  // The button's bottom-right corner is offset by the window's top-left. For example, a window at
  // (100, 50) with a button whose right is 300 and bottom is 40 gives the point (400, 90).
  const toolkit::UiRect window = GetWindowRect();
  const toolkit::UiRect button = anchor.GetPos();
  // Right-aligned under the button, as the skin drop-down opens.
  toolkit::MenuCheckMap* noChecks = nullptr;
  languageMenu_ = toolkit::CMenuWnd::CreateMenu(
      LanguageMenuXml(languages_, languageIndex_),
      {window.left + button.right, window.top + button.bottom}, &m_pm_, noChecks,
      toolkit::eMenuAlignment_Right | toolkit::eMenuAlignment_Top);
}

void CMainWnd::OnRootResized() {
  // A resize only re-applies the DPI layout after a display change. The flag is cleared first, so
  // later ordinary resizes do nothing.
  if (!displayChanged_) return;
  displayChanged_ = false;
  ApplyDpiLayout();
}

void CMainWnd::SendSystemCommand(SystemCommand command) {
  // Each command is sent synchronously as WM_SYSCOMMAND, so the window's own system-command
  // handling does the work before this returns.
  switch (command) {
    case SystemCommand::Minimise:
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MINIMIZE, 0);
      break;
    case SystemCommand::Maximise:
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MAXIMIZE, 0);
      break;
    case SystemCommand::Restore:
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_RESTORE, 0);
      break;
  }
}

void CMainWnd::OpenSkinWindow(toolkit::CControlUI& anchor) {
  if (GetHost() == nullptr) return;
  std::ignore = CSkinFrame::Open(*GetHost(), this, &anchor);  // it owns and deletes itself
}

// Returns one version per selector entry, in entry order. An entry without a device or with a
// closed channel gets 0, so the result lines up with the selector index by index.
std::vector<int32_t> CMainWnd::SelectorEntryVersions() const {
  std::vector<int32_t> versions;
  if (stack_ == nullptr) return versions;
  for (int i = 0; i < stack_->selection.EntryCount(); ++i) {
    CDeviceOptionUI* entry = stack_->selection.EntryAt(i);
    devices::COrvaneUSBDevice* device = entry != nullptr ? entry->GetDevice() : nullptr;
    int32_t version = 0;
    if (device != nullptr && device->Channel().IsOpen()) {
      transport::CDeviceChannel& channel = device->Channel();
      // A receiver connection reads the receiver's attributes; any other connection reads the
      // wired ones.
      version = (device->IsReceiverConnection() ? channel.Receiver() : channel.Wired())
                    .Attributes()
                    .versionNumber;
    }
    versions.push_back(version);
  }
  return versions;
}

void CMainWnd::OpenSettingsWindow(bool centred) {
  // Slot 0 of childWindows_ holds the settings window, and while it is set a second call does
  // nothing. OpenSetWnd is given the slot's address.
  if (GetHost() == nullptr || childWindows_[0] != nullptr) return;
  SetWndServices services;
  services.mainWindow = this;
  services.languages = languages_;
  services.languageIndex = languageIndex_;
  // The targets combine the entries' versions, in selector order, with the installed program
  // version.
  services.targets = TargetsForSettings(SelectorEntryVersions(), update::ReadInstalledVersion());
  OpenSetWnd(*GetHost(), this, dpi_, centred, std::move(services), &childWindows_[0]);
}

void CMainWnd::StartUpdaterHandOver(int64_t lParam) {
  // The program that sends the message tells with lParam whether an update runs already.
  if (lParam >= kUpdaterRunningThreshold) {
    updateRunning_ = true;
    return;
  }
  updateRunning_ = false;
  ShowNoDeviceNotice(true);
  const std::string title =
      toolkit::CResourceManager::GetInstance().GetText(std::string(kTipsTitle));
  // The question text is passed as a language key (the true flag), and kTipsTitle's text is the
  // title. Any answer other than confirm ends the program.
  if (app::ShowMessageBox(*this, title, std::string(kMessageStartUpdater), dpi_, true,
                          kMsgBoxQuestion) != kMsgBoxConfirmed) {
    // Declined: the program ends at once, as the tray menu's exit ends it.
    CloseChildWindows();
    Close(0);
    return;
  }
  // An empty programFolder falls back to the executable's directory. The updater is looked for in
  // that folder and also started there, with the hand-over argument.
  const std::string folder =
      services_.programFolder.empty() ? platform::ExecutableDir() : services_.programFolder;
  const update::SpawnedProcess updater(platform::JoinPath(folder, update::kUpdaterProgram),
                                       {update::kUpdaterHandOverArgument}, folder);
  // A failed start is only logged: the window stays open and updateRunning_ stays false.
  if (!updater.Started()) platform::DebugOutputF("%s not started", update::kUpdaterProgram);
}

void CMainWnd::OpenAboutWindow() {
  // Slot 1 blocks a second about window. The window lives in this stack frame, so the slot points
  // at it only while ShowModal blocks and is cleared before the frame ends.
  if (GetHost() == nullptr || childWindows_[1] != nullptr) return;
  CAboutWnd about;
  if (!about.Open(*GetHost(), this)) return;
  childWindows_[1] = &about;
  std::ignore = about.ShowModal();  // the about window has nothing to report
  childWindows_[1] = nullptr;
}

ColourPickerResult CMainWnd::ChooseColour(uint32_t start, ColourPickerOptions options) {
  if (GetHost() == nullptr) return {};
  // Slot 2 of childWindows_ always replaces whatever slot the caller put in the options. Without a
  // host the result is default-constructed.
  options.openSlot = &childWindows_[2];
  return OpenColourPicker(*GetHost(), this, dpi_, start, options);
}

int CMainWnd::ShowMessageBox(const std::string& textKey, MessageBoxButtons buttons) {
  // The true flag marks the text as a language key; ShowMessageText passes false so its text is
  // shown as given. Both use an empty title.
  return app::ShowMessageBox(*this, std::string(), textKey, dpi_, true, static_cast<int>(buttons));
}

int CMainWnd::ShowMessageText(const std::string& text, MessageBoxButtons buttons) {
  return app::ShowMessageBox(*this, std::string(), text, dpi_, false, static_cast<int>(buttons));
}

// OnTimer kills each timer as it fires, so this runs the profile switch once, 400 ms after the
// call.
void CMainWnd::StartProfileSwitchTimer() { SetTimer(kTimerProfileSwitch, 400); }

void CMainWnd::PostWindowMessage(uint32_t message, toolkit::UiWParam wParam,
                                 toolkit::UiLParam lParam) {
  PostMessage(message, wParam, lParam);
}

bool CMainWnd::IsAudioDaemonKnown() const {
  // Without a music service the answer is false, and nothing is sent.
  return services_.music != nullptr && services_.music->IsAudioDaemonKnown();
}

bool CMainWnd::SendAudioDaemonMessage(toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
  return services_.music != nullptr &&
         services_.music->SendAudioDaemonMessage(static_cast<int64_t>(wParam),
                                                 static_cast<int64_t>(lParam));
}

void CMainWnd::LaunchDesktopSettings(DesktopSettings which) {
  // Any value other than Keyboard opens the mouse page. If the page cannot be opened, the
  // no-desktop-settings notice is shown.
  const platform::DesktopSettingsPage page = which == DesktopSettings::Keyboard
                                                 ? platform::DesktopSettingsPage::Keyboard
                                                 : platform::DesktopSettingsPage::Mouse;
  if (!platform::OpenDesktopSettings(page))
    std::ignore = ShowMessageBox(std::string(kMessageNoDesktopSettings), MessageBoxButtons::Notice);
}

toolkit::CControlUI* CMainWnd::GetTitleButton(TitleButton button) const {
  // An index past the end of titleButtons_ yields null instead of reading past the array.
  const auto index = static_cast<size_t>(button);
  return index < std::size(titleButtons_) ? titleButtons_[index] : nullptr;
}

// These selection calls do nothing, or answer false, while stack_ is null.
void CMainWnd::OnDeviceEntrySelected() {
  if (stack_ != nullptr) stack_->selection.OnDeviceEntrySelected();
}

void CMainWnd::SelectPreviousDevice() {
  if (stack_ != nullptr) stack_->selection.SelectPreviousDevice();
}

void CMainWnd::SelectNextDevice() {
  if (stack_ != nullptr) stack_->selection.SelectNextDevice();
}

void CMainWnd::SetEditLock(bool lockSelector, bool locked) {
  if (stack_ != nullptr) stack_->selection.SetEditLock(lockSelector, locked);
}

bool CMainWnd::IsEditLocked() const {
  return stack_ != nullptr && stack_->selection.IsEditLocked();
}

int32_t CMainWnd::Receive(SkinChangedParam param) {
  // The skin is applied to the control named root. When that control is missing nothing changes,
  // yet 1 is still returned, exactly as on success.
  toolkit::CControlUI* root = m_pm_.FindControl("root");
  if (root == nullptr) return 1;
  // A colour skin clears the image so the colour shows. An image skin sets colour 0 under the
  // image, so only one of the two is ever in force.
  if (param.bColor) {
    root->SetBkColor(param.bkcolor);
    root->SetBkImage(std::string());
  } else {
    root->SetBkColor(0);
    root->SetBkImage(param.bgimage);
  }
  return 1;
}

}  // namespace velmora::app
