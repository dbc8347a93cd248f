// CSetWnd, the modal settings window: the interface language and the update page. Each opening
// asks the update server about every update target on a thread of its own and lists the
// answers as rows; the user picks rows and has them downloaded by velmora-updater, one after
// the other, following its reports (the forwarded update message).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/language_settings.h"
#include "app/windows/modal_sys_command.h"
#include "platform/event.h"
#include "toolkit/core/window_impl_base.h"
#include "update/update_rows.h"
#include "update/updater_process.h"

namespace velmora::toolkit {
class CComboUI;
class CListUI;
class CTabLayoutUI;
}  // namespace velmora::toolkit

namespace velmora::app {

class CUpdateInfoListItemUI;

inline constexpr const char* kSetWndLayout = "XML/setwnd.xml";
inline constexpr const char* kSetWndTitle = "SetWnd";
inline constexpr const char* kSetWndDpiError = "SET_WND DPI SET ERROR";
// The window's size as it is opened, at 96 DPI.
inline constexpr int kSetWndWidth = 630;
inline constexpr int kSetWndHeight = 500;
// The message the window sends itself when the row being updated has ended; it starts the
// next chosen row. The design's number, kept so that every part agrees on it.
inline constexpr uint32_t kMsgUpdateRowEnded = 3092;

// The software installer an application package is handed to, looked up on the PATH.
inline constexpr const char* kPackageInstaller = "xdg-open";

// The update targets the window asks about: the table's targets, entry k of the device
// selector giving target k its version (entryVersions[k], 0 for an entry without an open
// device; at most as many targets as there are entries), then the application target taking
// installedVersion; only targets with a version other than 0, in table order.
std::vector<update::UpdateTarget> TargetsForSettings(const std::vector<int32_t>& entryVersions,
                                                     int32_t installedVersion);

// What the main window gives the settings window.
struct SetWndServices {
  toolkit::CWindowWnd* mainWindow = nullptr;  // receives the language choice and 3094
  std::vector<LanguageEntry> languages;       // the combo's list, in order
  int languageIndex = 0;
  std::vector<update::UpdateTarget> targets;
  update::UpdateQueryFunction query;          // empty: update::QueryUpdate
  std::string updateTimeFile;                 // empty: update::UpdateTimeFilePath()
  std::string programFolder;                  // holds velmora-updater; empty: the executable's
  std::string updateDataFolder;               // empty: update::UpdateDataFolder()
  std::function<std::string()> today;         // empty: update::TodayText
  std::string installer = kPackageInstaller;  // a name on the PATH or a path
};

class CSetWnd : public toolkit::WindowImplBase {
 public:
  explicit CSetWnd(SetWndServices services);
  ~CSetWnd() override;

  std::string GetSkinFile() override { return kSetWndLayout; }
  std::string GetWindowClassName() const override { return "SetWnd"; }
  toolkit::CControlUI* CreateControl(const std::string& className) override;
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::UiLResult OnClose(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                             bool& handled) override;
  toolkit::UiLResult OnDestroy(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                               bool& handled) override;
  toolkit::UiLResult OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                  bool& handled) override;
  toolkit::UiLResult HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                         toolkit::UiLParam lParam, bool& handled) override;

  // Creates the window over owner: a pop-up tool window titled "SetWnd", 630 x 500 at 96 DPI.
  // False when the window cannot be built.
  [[nodiscard]] bool Open(toolkit::Host& host, toolkit::CWindowWnd* owner);
  // A supported DPI, or 96 with the log kSetWndDpiError, becomes the window's; the window
  // takes its layout's size at that DPI.
  void SetSettingsDpi(int dpi);
  int GetDpi() const { return dpi_; }

  // Stops the check thread: it has 500 ms to end, after which it is left to end on its own
  // with nothing it reports reaching the window any more.
  void StopWorkers();
  // True once the check thread has ended (or none runs).
  bool IsCheckFinished() const;
  // Waits at most timeoutMs for the check thread to end; true when it has.
  bool WaitForCheck(uint32_t timeoutMs) const;

  int32_t GetStatus() const { return status_; }
  const std::string& GetLastCheckDate() const { return lastCheckDate_; }
  int RowCount() const;
  CUpdateInfoListItemUI* RowAt(int index) const;
  // The row being updated; -1 when there is none.
  int UpdatingRow() const { return updating_; }
  // The running velmora-updater of the row being updated; null when none runs.
  const update::SpawnedProcess* Updater() const { return updater_.get(); }

 private:
  struct CheckShared;
  void FindControls();
  void FillLanguageCombo();
  void StartCheck();
  void ShowCheckedRow(size_t index, const update::UpdateRow& row, bool failed);
  void FinishCheck();
  void ShowStatus(int32_t status);
  void UpdateChoiceButton();
  void StartUpdate();
  void StartNextRow();
  void OnUpdateReport(toolkit::UiWParam wParam, toolkit::UiLParam lParam);
  void RowDownloaded(size_t index);
  bool CanClose() const;
  CUpdateInfoListItemUI* AddRow(const update::UpdateRow& row);

  SetWndServices services_;
  int dpi_ = 96;
  ModalSysCommand sysCommand_;
  std::vector<update::UpdateRow> rows_;
  std::vector<CUpdateInfoListItemUI*> items_;
  size_t failures_ = 0;
  int32_t status_ = update::kStatusChecking;
  std::string lastCheckDate_;
  int updating_ = -1;
  bool forceClose_ = false;
  std::unique_ptr<update::SpawnedProcess> updater_;
  std::shared_ptr<CheckShared> check_;
  std::thread checkThread_;

  toolkit::CControlUI* closeButton_ = nullptr;
  toolkit::CControlUI* laterButton_ = nullptr;
  toolkit::CControlUI* minButton_ = nullptr;
  toolkit::CControlUI* maxButton_ = nullptr;
  toolkit::CControlUI* restoreButton_ = nullptr;
  toolkit::CControlUI* menuButton_ = nullptr;
  toolkit::CControlUI* homepageButton_ = nullptr;
  toolkit::CControlUI* setInUpdateButton_ = nullptr;
  toolkit::CControlUI* updateHint_ = nullptr;
  toolkit::CControlUI* chooseButton_ = nullptr;  // "update_fw_and_ap"
  toolkit::CControlUI* okButton_ = nullptr;      // "update_OK_btn"
  toolkit::CControlUI* statusRing_ = nullptr;
  toolkit::CControlUI* statusText_ = nullptr;
  toolkit::CControlUI* statusImage_ = nullptr;
  toolkit::CListUI* list_ = nullptr;
  toolkit::CComboUI* languageCombo_ = nullptr;
  toolkit::CTabLayoutUI* tabs_ = nullptr;
};

// Opens the settings window over owner at dpi, places it (centred on the screen, or with its
// right edge 30 and its top 60 DPI-scaled units inside the owner's right and top) and runs it
// modally. openSlot holds the window while it runs; a slot that holds a window already means
// one is open, and nothing is opened then.
void OpenSetWnd(toolkit::Host& host, toolkit::CWindowWnd* owner, int dpi, bool centred,
                SetWndServices services, toolkit::CWindowWnd** openSlot);

}  // namespace velmora::app
