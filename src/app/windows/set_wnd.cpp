/*
 * Runs the settings window: a language combo, plus an update list filled by a background check
 * that then drives downloads one at a time. InitWindow starts a thread that queries each target
 * and posts each result through CheckShared to the UI thread. FinishCheck then ticks the rows with
 * something newer. OK marks ticked rows as waiting, and StartNextRow spawns the updater for the
 * first of them. Each row's end sends kMsgUpdateRowEnded, which starts the next row. Closing is
 * refused while a row waits or downloads, and every way out stops the check thread first.
 */
#include "app/windows/set_wnd.h"

#include <algorithm>
#include <mutex>
#include <tuple>
#include <utility>

#include "app/app_identity.h"
#include "app/windows/language_changed_message.h"
#include "app/windows/update_info_list_item_ui.h"
#include "app/windows/window_dpi.h"
#include "platform/debug_output.h"
#include "platform/paths.h"
#include "platform/registered_messages.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/host.h"
#include "toolkit/core/message_loop.h"
#include "update/update_query.h"
#include "update/update_time_file.h"

namespace velmora::app {
namespace {

// Messages of the main window the settings window sends (the design's numbers).
constexpr uint32_t kMsgNothingNewer = 3094;
// How long closing waits for the check thread.
constexpr uint32_t kStopWaitMs = 500;
// The forwarded update message's wParam values.
constexpr toolkit::UiWParam kReportDone = 1;
constexpr toolkit::UiWParam kReportFailed = 2;
constexpr toolkit::UiWParam kReportFailedToo = 3;
constexpr toolkit::UiWParam kReportProgress = 4;

// Looks a control up by name and returns what its GetInterface gives for the named interface; null
// when no control has that name.
template <typename Control>
Control* FindAs(toolkit::CPaintManagerUI& manager, const char* name, const char* interface) {
  toolkit::CControlUI* control = manager.FindControl(name);
  return control != nullptr ? static_cast<Control*>(control->GetInterface(interface)) : nullptr;
}

void SetShown(toolkit::CControlUI* control, bool shown) {
  if (control != nullptr) control->SetVisible(shown);
}

}  // namespace

// Overlays the caller's versions on the update table by position, gives the last entry the
// installed version, and keeps only entries whose version is non-zero. For example, with a
// three-entry table and entryVersions {5, 0}, entry 0 gets 5 and stays, entry 1 gets 0 and is
// dropped, and entry 2 gets installedVersion. Entries past entryVersions keep the table's own
// version, and extra entryVersions are ignored.
std::vector<update::UpdateTarget> TargetsForSettings(const std::vector<int32_t>& entryVersions,
                                                     int32_t installedVersion) {
  std::vector<update::UpdateTarget> table = update::UpdateTargets();
  for (size_t k = 0; k < entryVersions.size() && k < table.size(); ++k)
    table[k].currentVersion = entryVersions[k];
  // This runs after the loop, so the installed version wins even when entryVersions reaches the
  // last entry.
  if (!table.empty()) table.back().currentVersion = installedVersion;
  std::vector<update::UpdateTarget> targets;
  for (const update::UpdateTarget& target : table) {
    if (target.currentVersion != 0) targets.push_back(target);
  }
  return targets;
}

// What the check thread and the window share: the loop the thread reports to (null once the
// window stopped listening) and the thread's events.
struct CSetWnd::CheckShared {
  std::mutex lock;
  toolkit::MessageLoop* loop = nullptr;
  // These are manual-reset events: once set they stay set, so any number of checks and waits see
  // them.
  platform::Event exit{platform::Event::ResetMode::Manual};
  platform::Event finished{platform::Event::ResetMode::Manual};

  // Read under the lock, because StopWorkers clears loop on the UI thread while the check thread
  // posts.
  bool Listening() {
    std::lock_guard<std::mutex> guard(lock);
    return loop != nullptr;
  }
  // Queues work for the UI thread while the window listens; work that is queued runs only if
  // the window still listens by then (it stops listening before it goes).
  static void Post(const std::shared_ptr<CheckShared>& shared, std::function<void()> work) {
    std::lock_guard<std::mutex> guard(shared->lock);
    // Checked under the same lock that StopWorkers takes to clear loop, so nothing is queued after
    // it has been cleared.
    if (shared->loop == nullptr) return;
    // The queued lambda holds shared, so the block lives until that work has run, even after both
    // the window and the thread are gone.
    shared->loop->Post([shared, work = std::move(work)] {
      if (shared->Listening()) work();
    });
  }
};

// Fills each service left empty with the program's own: the real update query, the default
// update-time file, the executable's folder, the update data folder and the date text of today.
CSetWnd::CSetWnd(SetWndServices services) : services_(std::move(services)) {
  if (!services_.query) services_.query = update::QueryUpdate;
  if (services_.updateTimeFile.empty()) services_.updateTimeFile = update::UpdateTimeFilePath();
  if (services_.programFolder.empty()) services_.programFolder = platform::ExecutableDir();
  if (services_.updateDataFolder.empty()) services_.updateDataFolder = update::UpdateDataFolder();
  if (!services_.today) services_.today = update::TodayText;
}

// Stops the thread here too, because the work it posts captures this and must not run once the
// object is gone.
CSetWnd::~CSetWnd() { StopWorkers(); }

// Lets the dialog builder make the row class, compared without regard to case; any other class
// name gets null from here.
toolkit::CControlUI* CSetWnd::CreateControl(const std::string& className) {
  if (toolkit::EqualsNoCase(className, kUpdateInfoListItemClass))
    return new CUpdateInfoListItemUI();
  return nullptr;
}

void CSetWnd::InitWindow() {
  FindControls();
  FillLanguageCombo();
  // Read once before the check starts. ShowCheckedRow later writes today's date to the file, but
  // lastCheckDate_ keeps this value, and the "latest" status shows it.
  lastCheckDate_ = update::ReadOrCreateLastCheckDate(services_.updateTimeFile, services_.today());
  StartCheck();
}

void CSetWnd::FindControls() {
  closeButton_ = m_pm_.FindControl("closebtn");
  laterButton_ = m_pm_.FindControl("laterbtn");
  minButton_ = m_pm_.FindControl("minbtn");
  maxButton_ = m_pm_.FindControl("maxbtn");
  restoreButton_ = m_pm_.FindControl("restorebtn");
  menuButton_ = m_pm_.FindControl("menubtn");
  homepageButton_ = m_pm_.FindControl("homepage_btn");
  setInUpdateButton_ = m_pm_.FindControl("set_in_update_wnd_btn");
  updateHint_ = m_pm_.FindControl("update_tishi_layout");
  chooseButton_ = m_pm_.FindControl("update_fw_and_ap");
  okButton_ = m_pm_.FindControl("update_OK_btn");
  statusRing_ = m_pm_.FindControl("update_status_ring");
  statusText_ = m_pm_.FindControl("Update_Status_text");
  statusImage_ = m_pm_.FindControl("update_status_image");
  list_ = FindAs<toolkit::CListUI>(m_pm_, "device_update_list_info", "List");
  languageCombo_ = FindAs<toolkit::CComboUI>(m_pm_, "Language_combox_info", "Combo");
  tabs_ = FindAs<toolkit::CTabLayoutUI>(m_pm_, "get_update_tab_layout", "TabLayout");
}

void CSetWnd::FillLanguageCombo() {
  if (languageCombo_ == nullptr) return;
  for (const LanguageEntry& language : services_.languages) {
    auto* element = new toolkit::CListLabelElementUI();
    // A language with a text key shows that key's resolved text, and one without shows its name as
    // plain text. Badly formed languages stay listed but cannot be picked.
    element->SetResourceText(!language.textKey.empty());
    element->SetText(language.textKey.empty() ? language.name : language.textKey);
    element->SetEnabled(language.wellFormed);
    languageCombo_->Add(element);
  }
  std::ignore = languageCombo_->SelectItem(services_.languageIndex, false, false);  // may be -1
}

CUpdateInfoListItemUI* CSetWnd::AddRow(const update::UpdateRow& row) {
  if (list_ == nullptr) return nullptr;
  toolkit::CDialogBuilder builder;
  builder.KeepInsideSkin();
  // this is passed as the builder's third argument, which is how CreateControl gets to make the
  // custom row class from the row layout.
  toolkit::CControlUI* built = builder.Create(kUpdateInfoListItemLayout, "", this, &m_pm_);
  auto* item =
      built != nullptr
          ? static_cast<CUpdateInfoListItemUI*>(built->GetInterface(kUpdateInfoListItemClass))
          : nullptr;
  // When the layout's root is not the row class, it is deleted and no row is added.
  if (item == nullptr) {
    delete built;
    platform::DebugOutputF("update row %s not built", row.name.c_str());
    return nullptr;
  }
  list_->Add(item);
  item->SetFixedHeight(kUpdateInfoListItemHeight);
  item->SetRowName(row.name);
  item->SetCurrentVersionText(row.currentVersionText);
  item->SetNewVersionText(row.newVersionText);
  item->SetState(row.state);
  // Rows cannot be ticked while the check runs; FinishCheck enables the ones with something newer.
  item->SetCheckEnabled(false);
  return item;
}

void CSetWnd::StartCheck() {
  // Each check gets a fresh shared block. Without a host, loop stays null, and then Post drops
  // every result.
  check_ = std::make_shared<CheckShared>();
  check_->loop = GetHost() != nullptr ? &GetHost()->Loop() : nullptr;
  ShowStatus(update::kStatusChecking);
  for (const update::UpdateTarget& target : services_.targets) {
    rows_.push_back(update::PlaceholderRow(target));
    // A failed AddRow pushes null, which keeps items_ and rows_ the same length with matching
    // indices. Later loops skip null items, and a null row is never started.
    items_.push_back(AddRow(rows_.back()));
  }
  // The thread holds copies of what it needs, so that it may outlive the window.
  checkThread_ =
      std::thread([shared = check_, targets = services_.targets, query = services_.query, this] {
        // The exit event stops the loop between targets; a query that is already running is not
        // interrupted.
        for (size_t k = 0; k < targets.size() && !shared->exit.IsSet(); ++k) {
          update::CheckedRow checked = update::CheckTarget(targets[k], query);
          CheckShared::Post(shared, [this, k, checked = std::move(checked)] {
            ShowCheckedRow(k, checked.row, checked.failed);
          });
        }
        // Posted even after an early exit, but then the window has stopped listening and Post
        // drops it.
        CheckShared::Post(shared, [this] { FinishCheck(); });
        // Set last, after the final post, so a successful wait in StopWorkers means the thread is
        // returning and join will not block for long.
        shared->finished.Set();
      });
}

void CSetWnd::ShowCheckedRow(size_t index, const update::UpdateRow& row, bool failed) {
  if (index >= rows_.size()) return;
  // Failures are counted for StatusAfterCheck, which FinishCheck calls at the end.
  if (failed) ++failures_;
  rows_[index] = row;
  if (CUpdateInfoListItemUI* item = items_[index]) {
    item->SetRowName(row.name);
    item->SetCurrentVersionText(row.currentVersionText);
    item->SetNewVersionText(row.newVersionText);
    item->SetState(row.state);
    item->SetCheckEnabled(false);
  }
  // Today's date is written after every checked row, failed ones included; a failed write is only
  // logged.
  if (!update::WriteLastCheckDate(services_.updateTimeFile, services_.today()))
    platform::DebugOutputF("%s not written", services_.updateTimeFile.c_str());
}

void CSetWnd::FinishCheck() {
  for (size_t k = 0; k < rows_.size(); ++k) {
    CUpdateInfoListItemUI* item = items_[k];
    // Any state other than newest or unavailable enables the row's check box and ticks it.
    const bool newer =
        rows_[k].state != update::kRowNewest && rows_[k].state != update::kRowUnavailable;
    if (item == nullptr) continue;
    item->SetCheckEnabled(newer);
    if (newer) item->SetChecked(true);
  }
  UpdateChoiceButton();
  ShowStatus(update::StatusAfterCheck(rows_, failures_));
}

// Stores the status, shows the ring only while checking and the image otherwise, and sets the text
// from the status's resource id. The "latest" status also appends lastCheckDate_ and tells the
// main window.
void CSetWnd::ShowStatus(int32_t status) {
  status_ = status;
  const bool checking = status == update::kStatusChecking;
  SetShown(statusRing_, checking);
  SetShown(statusImage_, !checking);
  if (statusText_ == nullptr) return;
  statusText_->SetResourceText(true);
  statusText_->SetText(std::string(update::StatusTextId(status)));
  if (status != update::kStatusLatest) return;
  // The resolved text followed by the date, as plain text.
  const std::string shown = statusText_->GetText();
  statusText_->SetResourceText(false);
  statusText_->SetText(shown + lastCheckDate_);
  // This is sent on every "latest" status, including the repeat that follows a language change.
  if (services_.mainWindow != nullptr) services_.mainWindow->SendMessage(kMsgNothingNewer, 0, 0);
}

void CSetWnd::UpdateChoiceButton() {
  // The choose button is shown and enabled only while at least one built row is ticked.
  const bool chosen = std::any_of(items_.begin(), items_.end(), [](CUpdateInfoListItemUI* item) {
    return item != nullptr && item->IsChecked();
  });
  if (chooseButton_ == nullptr) return;
  chooseButton_->SetEnabled(chosen);
  chooseButton_->SetVisible(chosen);
}

// Among rows that are newer or failed, ticked ones become waiting and unticked ones lose their
// check box; other rows are left as they are. StartNextRow then begins the first waiting row.
void CSetWnd::StartUpdate() {
  for (size_t k = 0; k < rows_.size(); ++k) {
    CUpdateInfoListItemUI* item = items_[k];
    if (item == nullptr) continue;
    const int32_t state = item->GetState();
    // A failed row may be tried again.
    if (state != update::kRowNewer && state != update::kRowNewerToo && state != update::kRowFailed)
      continue;
    if (item->IsChecked()) {
      item->SetState(update::kRowWaiting);
    } else {
      item->SetCheckEnabled(false);
    }
  }
  ShowStatus(update::kStatusUpdating);
  StartNextRow();
}

void CSetWnd::StartNextRow() {
  // Only one download runs at a time. updating_ is -1 when none runs, and the kMsgUpdateRowEnded
  // handler sets it back to -1.
  if (updating_ >= 0) return;
  for (size_t k = 0; k < items_.size(); ++k) {
    CUpdateInfoListItemUI* item = items_[k];
    if (item == nullptr || item->GetState() != update::kRowWaiting || !item->IsChecked()) continue;
    updating_ = static_cast<int>(k);
    const update::UpdateRow& row = rows_[k];
    // A folder that cannot be made is only logged, and the updater is still started.
    if (!platform::MakeDirectories(services_.updateDataFolder))
      platform::DebugOutputF("%s cannot be made", services_.updateDataFolder.c_str());
    const std::string output =
        update::LocalFileName(services_.updateDataFolder, row.name, row.downloadPath);
    updater_ = std::make_unique<update::SpawnedProcess>(
        platform::JoinPath(services_.programFolder, update::kUpdaterProgram),
        update::UpdaterDownloadArguments(row.downloadPath, output, row.sha256),
        services_.programFolder);
    // An updater that cannot start fails the row and sends the same end message a finished
    // download sends, which clears updating_ and moves on to the next waiting row.
    if (!updater_->Started()) {
      item->SetState(update::kRowFailed);
      SendMessage(kMsgUpdateRowEnded, 0, 0);
    }
    // Only one row is started here; the rest start as each one ends.
    return;
  }
  // Nothing is waiting any more: the rows that may be chosen again can be, and the status says
  // whether something newer is left.
  bool left = false;
  for (CUpdateInfoListItemUI* item : items_) {
    if (item == nullptr) continue;
    const bool choosable = update::LookOfRowState(item->GetState()).choosable;
    item->SetCheckEnabled(choosable);
    left = left || choosable;
  }
  UpdateChoiceButton();
  ShowStatus(left ? update::kStatusAvailable : update::kStatusLatest);
}

// Applies the updater's report to the running row. Progress moves a waiting row to downloading and
// sets its percentage, clamped to 0..100 (an lParam of 150 shows 100). Done and both failure codes
// end the row with kMsgUpdateRowEnded. Reports that arrive while no row runs, and unknown wParam
// values, are ignored.
void CSetWnd::OnUpdateReport(toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
  if (updating_ < 0) return;
  const auto index = static_cast<size_t>(updating_);
  CUpdateInfoListItemUI* item = items_[index];
  switch (wParam) {
    case kReportProgress:
      if (item->GetState() == update::kRowWaiting) item->SetState(update::kRowDownloading);
      item->SetProgress(static_cast<int>(std::clamp<toolkit::UiLParam>(lParam, 0, 100)));
      break;
    case kReportDone:
      RowDownloaded(index);
      SendMessage(kMsgUpdateRowEnded, 0, 0);
      break;
    case kReportFailed:
    case kReportFailedToo:
      item->SetState(update::kRowFailed);
      SendMessage(kMsgUpdateRowEnded, 0, 0);
      break;
    default:
      break;
  }
}

// Unticks the row and shows the downloaded file's path as its tip. A firmware row ends as
// downloaded. Any other row hands the file to the installer found from services_.installer,
// started in the update data folder, and becomes installing; it is failed when no installer is
// found or the installer cannot start.
void CSetWnd::RowDownloaded(size_t index) {
  CUpdateInfoListItemUI* item = items_[index];
  const update::UpdateRow& row = rows_[index];
  // The same name StartNextRow gave the updater as its output, because it is built from the same
  // inputs.
  const std::string file =
      update::LocalFileName(services_.updateDataFolder, row.name, row.downloadPath);
  item->SetChecked(false);
  item->SetStatusTip(file);
  if (row.firmware) {
    // Flashing firmware is not this program's work: the file stays where the row says.
    item->SetState(update::kRowDownloaded);
    return;
  }
  const std::string installer = update::FindProgram(services_.installer);
  const bool handedOver =
      !installer.empty() &&
      update::SpawnedProcess(installer, {file}, services_.updateDataFolder).Started();
  item->SetState(handedOver ? update::kRowInstalling : update::kRowFailed);
}

// False while any built row waits or downloads; OnClose uses this to refuse closing.
bool CSetWnd::CanClose() const {
  return std::none_of(items_.begin(), items_.end(), [](CUpdateInfoListItemUI* item) {
    return item != nullptr &&
           (item->GetState() == update::kRowWaiting || item->GetState() == update::kRowDownloading);
  });
}

void CSetWnd::Notify(toolkit::TNotifyUI& msg) {
  toolkit::CControlUI* sender = msg.pSender;
  if (sender == nullptr) {
    WindowImplBase::Notify(msg);
    return;
  }
  if (msg.sType == toolkit::kNotifyClick) {
    // Stops the check thread and then asks to close; Close still goes through OnClose, which
    // refuses while a download waits or runs.
    if (sender == closeButton_ || sender == laterButton_) {
      StopWorkers();
      Close(0);
    } else if (sender == minButton_) {
      // The caption buttons go through WM_SYSCOMMAND, so that ModalSysCommand swaps "maxbtn" and
      // "restorebtn".
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MINIMIZE, 0);
    } else if (sender == maxButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MAXIMIZE, 0);
    } else if (sender == restoreButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_RESTORE, 0);
    } else if (sender == setInUpdateButton_) {
      // Hides the hint and sets the window to the full settings size at the current scale, keeping
      // its top-left corner where it is.
      SetShown(updateHint_, false);
      const toolkit::UiRect rc = GetWindowRect();
      MoveWindow({rc.left, rc.top, rc.left + m_pm_.ScaleValue(kSetWndWidth),
                  rc.top + m_pm_.ScaleValue(kSetWndHeight)});
    } else if (sender == chooseButton_) {
      // Selects the second page of the tab layout; OK switches back to the first.
      if (tabs_ != nullptr) tabs_->SelectItem(1);
    } else if (sender == okButton_) {
      // First, since rows that fail at once may end the run and offer the button again.
      if (chooseButton_ != nullptr) chooseButton_->SetEnabled(false);
      if (tabs_ != nullptr) tabs_->SelectItem(0);
      StartUpdate();
    }
    return;  // "menubtn" and "homepage_btn" have no action
  }
  // A change on a control named check_name_select, such as a row's check box, refreshes the choose
  // button.
  if (msg.sType == toolkit::kNotifySelectChanged && sender->GetName() == "check_name_select") {
    UpdateChoiceButton();
    return;
  }
  if (msg.sType == toolkit::kNotifyItemSelect && sender == languageCombo_) {
    const int index = languageCombo_->GetCurSel();
    // A selection outside the language list, such as -1 when nothing is selected, is ignored.
    if (index < 0 || static_cast<size_t>(index) >= services_.languages.size()) return;
    services_.languageIndex = index;
    // The main window takes the language by its id.
    if (services_.mainWindow != nullptr) {
      services_.mainWindow->SendMessage(
          kLanguageChangedMessage,
          static_cast<toolkit::UiWParam>(services_.languages[static_cast<size_t>(index)].id), 0);
    }
    return;
  }
  WindowImplBase::Notify(msg);
}

toolkit::UiLResult CSetWnd::OnClose(toolkit::UiWParam, toolkit::UiLParam, bool& handled) {
  // forceClose_ is set only by the system-menu close; without it, a waiting or running download
  // keeps the window open.
  if (!forceClose_ && !CanClose()) {
    platform::DebugOutput("SetWnd stays open: a download is waiting or running");
    handled = true;  // refused: the window stays
    return 0;
  }
  StopWorkers();
  handled = false;
  return 0;
}

toolkit::UiLResult CSetWnd::OnDestroy(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                      bool& handled) {
  StopWorkers();
  // The window's end (and the program's) stops a download cleanly: the updater removes its
  // partial file when told to end.
  if (updater_ != nullptr) updater_->Terminate();
  return WindowImplBase::OnDestroy(wParam, lParam, handled);
}

toolkit::UiLResult CSetWnd::OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                         bool& handled) {
  // Masked the same way ModalSysCommand masks it, because the system uses the low four bits.
  if ((wParam & 0xFFF0) == toolkit::SC_CLOSE) {
    // The system-menu close always ends the window.
    forceClose_ = true;
    StopWorkers();
  }
  // For a close, ModalSysCommand's Close(0) reaches OnClose with forceClose_ already set, so it
  // passes the download check.
  return sysCommand_.Handle(*this, wParam, lParam, handled);
}

toolkit::UiLResult CSetWnd::HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                                toolkit::UiLParam lParam, bool& handled) {
  handled = false;
  // Its id is registered at run time, so it is compared by lookup rather than as a fixed constant.
  if (msg == platform::RegisterWindowMessage(kSettingsForwardMessage)) {
    OnUpdateReport(wParam, lParam);
    handled = true;
  } else if (msg == kMsgUpdateRowEnded) {
    // The running row has ended: clear it, drop the updater and start the next waiting row.
    updating_ = -1;
    updater_.reset();  // an ended updater is reaped by its own thread
    StartNextRow();
    handled = true;
  } else if (msg == kLanguageChangedMessage) {
    // The date follows a text of the language: compose it again.
    if (status_ == update::kStatusLatest) ShowStatus(status_);
    m_pm_.Invalidate();
    if (toolkit::CControlUI* root = m_pm_.GetRoot()) root->NeedUpdate();
    m_pm_.UpdateLayout();
  } else if (msg == toolkit::WM_DPICHANGED) {
    dpi_ = ApplyDpiChange(*this, wParam, lParam);
  }
  return 0;
}

bool CSetWnd::Open(toolkit::Host& host, toolkit::CWindowWnd* owner) {
  // Created at the design size; SetSettingsDpi then resizes it to the layout's size at the
  // caller's DPI.
  return Create(host, owner, kSetWndTitle, toolkit::kWindowToolWindow, 0, 0, kSetWndWidth,
                kSetWndHeight);
}

void CSetWnd::SetSettingsDpi(int dpi) {
  // Unlike CMsgWnd::ApplyDpi, this sets only this window's paint manager, and does so even when
  // the DPI is unchanged.
  dpi_ = SupportedDpiOr96(dpi, kSetWndDpiError);
  m_pm_.SetDPI(dpi_);
  const toolkit::UiSize size = m_pm_.GetInitSize();
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
}

void CSetWnd::StopWorkers() {
  // There is nothing to stop before StartCheck has run.
  if (check_ == nullptr) return;
  {
    std::lock_guard<std::mutex> guard(check_->lock);
    // Cleared first, under the lock, so Post queues nothing more and work already queued finds the
    // window no longer listening.
    check_->loop = nullptr;
  }
  check_->exit.Set();
  // A later call finds the thread already joined or detached and returns here, so calling
  // StopWorkers more than once does no harm.
  if (!checkThread_.joinable()) return;
  // Waits at most kStopWaitMs, that is 500 ms, for the thread's finished event before joining it.
  if (check_->finished.Wait(kStopWaitMs)) {
    checkThread_.join();
    platform::DebugOutput("所有对象处于激发状态\n");
  } else {
    // A query still waits for the server: the thread ends on its own after it, and nothing
    // it reports reaches the window.
    platform::DebugOutput("所有对象处于非激发状态，超时\n");
    checkThread_.detach();
  }
}

// True before any check has started, and once the thread has set finished.
bool CSetWnd::IsCheckFinished() const { return check_ == nullptr || check_->finished.IsSet(); }

bool CSetWnd::WaitForCheck(uint32_t timeoutMs) const {
  return check_ == nullptr || check_->finished.Wait(timeoutMs);
}

// Counts only the rows that were built; the null entries are left out.
int CSetWnd::RowCount() const {
  return static_cast<int>(std::count_if(
      items_.begin(), items_.end(), [](CUpdateInfoListItemUI* item) { return item != nullptr; }));
}

CUpdateInfoListItemUI* CSetWnd::RowAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

// Runs the settings window modally as a local object, so the window lives exactly as long as its
// run. Nothing is opened when openSlot already holds a window. Otherwise the window is centred, or
// aligned in from the owner's right edge and down from its top, and openSlot is cleared when the
// run ends.
void OpenSetWnd(toolkit::Host& host, toolkit::CWindowWnd* owner, int dpi, bool centred,
                SetWndServices services, toolkit::CWindowWnd** openSlot) {
  if (openSlot != nullptr && *openSlot != nullptr) return;
  CSetWnd window(std::move(services));
  if (!window.Open(host, owner)) {
    platform::DebugOutput("SetWnd could not be opened");
    return;
  }
  window.SetSettingsDpi(dpi);
  // Centred when asked to be, or when there is no owner window to align with.
  if (centred || owner == nullptr || owner->GetHWND() == nullptr) {
    window.CenterWindow();
  } else {
    const toolkit::UiRect main = owner->GetWindowRect();
    const toolkit::UiRect rc = window.GetWindowRect();
    // The offsets scale with the DPI: at 144 DPI, 30 * 144 / 96 = 45 in from the right and 60 *
    // 144 / 96 = 90 down from the top.
    const int right = main.right - 30 * window.GetDpi() / 96;
    const int top = main.top + 60 * window.GetDpi() / 96;
    window.MoveWindow({right - rc.Width(), top, right, top + rc.Height()});
  }
  if (openSlot != nullptr) *openSlot = &window;
  std::ignore = window.ShowModal();  // the window reports nothing to its opener
  if (openSlot != nullptr) *openSlot = nullptr;
  // The run also ends when the program quits with the window open: it goes with it.
  if (window.IsWindow()) window.DestroyWindow();
}

}  // namespace velmora::app
