// The settings window built from skin/XML/setwnd.xml in the headless host, asking the real
// local update server (velmora-update-server on a loopback port): the rows and their states,
// the status display with the last-check date, "updatetime.config", the language combo, the
// downloads started through a stand-in velmora-updater and every row state reached through
// the forwarded update message, and the close rules.
#include "app/windows/set_wnd.h"

#include <sys/stat.h>

#include <fstream>
#include <tuple>

#include "../update/server_process.h"
#include "../update/update_environment.h"
#include "app/app_identity.h"
#include "app/windows/language_changed_message.h"
#include "app/windows/update_info_list_item_ui.h"
#include "platform/registered_messages.h"
#include "profiles/json_file.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"
#include "update/update_time_file.h"
#include "windows_fixture.h"

namespace velmora::app {
namespace {

using update::testing::ServerProcess;

constexpr const char* kToday = "2026-12-13";
// Sent as the MS reply's sha256; the test only checks that the updater receives it unchanged.
constexpr const char* kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// Records the messages the settings window sends its main window.
class MainWindowStandIn : public toolkit::CWindowWnd {
 public:
  // Records only the language-change message and message 3094, each with its wParam; everything
  // else is dropped, and every message returns 0.
  toolkit::UiLResult HandleMessage(uint32_t msg, toolkit::UiWParam wParam,
                                   toolkit::UiLParam) override {
    if (msg == kLanguageChangedMessage || msg == 3094) received.emplace_back(msg, wParam);
    return 0;
  }
  // Kept in arrival order; tests clear it before the step whose messages they count.
  std::vector<std::pair<uint32_t, toolkit::UiWParam>> received;
};

// One update target as the main window hands it over.
update::UpdateTarget Target(size_t index, int32_t version) {
  // Copies the entry at index and overrides only currentVersion. Indexes 0, 1, 2 and 3 give the
  // rows named MS, CC, J40 and AP in these tests.
  update::UpdateTarget target = update::UpdateTargets()[index];
  target.currentVersion = version;
  return target;
}

// name is compared as shown, leading space included; an empty newText means "updateRev" is hidden;
// choosable means the row's check box is enabled.
struct ExpectedRow {
  const char* name;
  const char* current;
  const char* newText;
  int32_t state;
  bool checked;
  bool choosable;
};

class SetWndTest : public testing::WindowsTest {
 protected:
  // The base fixture runs first. English is loaded so that the status and row texts compare with
  // English strings. The main window is created before any settings window, because OpenAndCheck
  // hands its address over as services.mainWindow.
  void SetUp() override {
    WindowsTest::SetUp();
    ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage("lang/en.xml"));
    platform::MakeDirectories(scratch_.folder.File("replies"));
    platform::MakeDirectories(scratch_.folder.File("program"));
    ASSERT_TRUE(main_.Create(host_, nullptr, "main"));
  }
  void TearDown() override {
    // The settings window goes before the main window it points at, and both go before the base
    // fixture ends.
    window_.reset();
    if (main_.IsWindow()) main_.DestroyWindow();
    WindowsTest::TearDown();
  }

  void Reply(const update::UpdateTarget& target, const std::string& reply) {
    // The reply file is named by MakeAppKey(target) plus ".json" and lies in the folder that Serve
    // passes to the server with --replies.
    std::ofstream(scratch_.folder.File("replies/" + update::MakeAppKey(target) + ".json")) << reply;
  }
  // Starts the server (unless not listening) and points the query at it.
  void Serve(bool listening = true) {
    // Each call replaces server_, which ends any server started before.
    int port = 9;  // the discard port: nobody answers there
    if (listening) {
      server_ = std::make_unique<ServerProcess>(
          scratch_.folder.File("server.log"),
          std::vector<std::string>{"--replies", scratch_.folder.File("replies")});
      // A port of 0 means the server did not come up; the test stops there.
      ASSERT_NE(server_->port(), 0);
      port = server_->port();
    }
    // The query reads its base address from this variable, so every check in these tests asks the
    // loopback server, or nobody when not listening.
    scratch_.env.Set("VELMORA_UPDATE_URL", "http://127.0.0.1:" + std::to_string(port) + "/api/");
  }
  std::string TimeFile() const { return scratch_.folder.File("updatetime.config"); }

  // Opens the window over the targets and lets its check run to the end.
  void OpenAndCheck(std::vector<update::UpdateTarget> targets) {
    // The languages carry ids 520 and 1031; the combo test expects 1031 to be sent when the second
    // entry is chosen.
    SetWndServices services;
    services.mainWindow = &main_;
    services.languages = {{520, "English", "lang/en.xml", "language_en_text"},
                          {1031, "Deutsch", "lang/de.xml", "language_de_text"}};
    services.languageIndex = 0;
    services.targets = std::move(targets);
    services.updateTimeFile = TimeFile();
    services.programFolder = scratch_.folder.File("program");
    services.updateDataFolder = scratch_.folder.File("UpdateData");
    // A fixed today makes the date that every check writes to the time file predictable.
    services.today = [] { return std::string(kToday); };
    services.installer = scratch_.folder.File("program/installer");
    window_ = std::make_unique<CSetWnd>(std::move(services));
    // Open must succeed before the window is shown and before the check is waited for.
    ASSERT_TRUE(window_->Open(host_, nullptr));
    window_->ShowWindow(true);
    // Fails the test if the check has not ended within the 20000 given. The pending run afterwards
    // delivers what the check posted, so rows, status and messages are final before any
    // expectation.
    ASSERT_TRUE(window_->WaitForCheck(20000));
    host_.Loop().RunPending();
  }

  toolkit::CControlUI* Find(const char* name) {
    return window_->GetPaintManager().FindControl(name);
  }
  std::string Status() { return Find("Update_Status_text")->GetText(); }
  std::string Part(CUpdateInfoListItemUI* row, const char* name) {
    return row->FindSubControl(name)->GetText();
  }
  void ExpectRows(const std::vector<ExpectedRow>& rows) {
    // Asserted first, so the loop below never asks for a row that does not exist.
    ASSERT_EQ(window_->RowCount(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].name);
      CUpdateInfoListItemUI* row = window_->RowAt(static_cast<int>(i));
      EXPECT_EQ(row->GetRowName(), rows[i].name);
      EXPECT_EQ(Part(row, "check_name_select"), rows[i].name);
      EXPECT_EQ(Part(row, "OldRev"), rows[i].current);
      EXPECT_EQ(Part(row, "updateRev"), rows[i].newText);
      // "updateRev" is visible exactly when a new version text is expected.
      EXPECT_EQ(row->FindSubControl("updateRev")->IsVisible(), *rows[i].newText != '\0');
      EXPECT_EQ(row->GetState(), rows[i].state);
      EXPECT_EQ(row->IsChecked(), rows[i].checked);
      EXPECT_EQ(row->IsCheckEnabled(), rows[i].choosable);
    }
  }
  // A stand-in velmora-updater that writes its arguments, one a line, to <name>.args.
  void InstallStandIn(const char* name) {
    const std::string path = scratch_.folder.File(std::string("program/") + name);
    // The script writes each argument on its own line to its own path plus ".args", which is the
    // file StandInArguments polls. chmod 0755 lets it run.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n";
    ::chmod(path.c_str(), 0755);
  }
  std::optional<std::string> StandInArguments(const char* name) {
    const std::string path = scratch_.folder.File(std::string("program/") + name + ".args");
    // 200 rounds of 10000 microseconds make the two seconds. An empty file does not count, because
    // it can exist while the shell is still writing it.
    for (int i = 0; i < 200; ++i) {  // the stand-in runs on its own; give it two seconds
      if (auto text = testing::ReadFileText(path); text && !text->empty()) return text;
      usleep(10000);
    }
    return std::nullopt;
  }
  // "update_fw_and_ap" opens the question page, "update_OK_btn" starts the downloads.
  void Click(const char* name) {
    // The layout is updated first, so the click lands on the control's current place, even when
    // the control has just been shown.
    window_->GetPaintManager().UpdateLayout();
    ClickControl(window_->GetHWND(), Find(name));
    host_.Loop().RunPending();
  }
  void StartDownloads() {
    Click("update_fw_and_ap");
    auto* tabs = static_cast<toolkit::CTabLayoutUI*>(
        Find("get_update_tab_layout")->GetInterface("TabLayout"));
    // Page 1 of the tab layout is the question page that "update_OK_btn" sits on.
    EXPECT_EQ(tabs->GetCurSel(), 1);
    Click("update_OK_btn");
  }
  void Forward(toolkit::UiWParam wParam, toolkit::UiLParam lParam) {
    // The forward message is registered by name and posted; running the pending messages makes the
    // handler finish before the caller checks rows.
    window_->PostMessage(platform::RegisterWindowMessage(kSettingsForwardMessage), wParam, lParam);
    host_.Loop().RunPending();
  }

  // Members are destroyed in reverse: window_ first, then main_, the server, and last the scratch
  // folder and environment.
  update::testing::UpdateScratch scratch_;
  std::unique_ptr<ServerProcess> server_;
  MainWindowStandIn main_;
  std::unique_ptr<CSetWnd> window_;
};

TEST_F(SetWndTest, OpensAsTheSettingsWindowAtItsSizeAndFallsBackTo96ForAnOddDpi) {
  Serve(false);
  OpenAndCheck({});
  EXPECT_EQ(static_cast<toolkit::HeadlessWindow*>(window_->GetHWND())->Title(), "SetWnd");
  EXPECT_EQ(window_->GetWindowRect().Width(), 630);
  EXPECT_EQ(window_->GetWindowRect().Height(), 500);
  window_->SetSettingsDpi(144);
  // 945 is 630 × 144 / 96.
  EXPECT_EQ(window_->GetWindowRect().Width(), 945);
  // 100 is not supported, so the window falls back to 96 and its width to 630.
  window_->SetSettingsDpi(100);
  EXPECT_EQ(window_->GetDpi(), 96);
  EXPECT_EQ(window_->GetWindowRect().Width(), 630);
  // "maxbtn" shows while the window is not maximised, "restorebtn" while it is.
  auto& screen = *static_cast<toolkit::HeadlessWindow*>(window_->GetHWND());
  // The order matters: "restorebtn" is only shown, and so only clickable, once "maxbtn" has
  // maximised the window.
  for (const auto& [press, state, maximised] :
       {std::tuple{"maxbtn", toolkit::HeadlessWindow::State::Maximized, true},
        std::tuple{"restorebtn", toolkit::HeadlessWindow::State::Normal, false},
        std::tuple{"minbtn", toolkit::HeadlessWindow::State::Minimized, false}}) {
    SCOPED_TRACE(press);
    Click(press);
    EXPECT_EQ(screen.GetState(), state);
    EXPECT_EQ(Find("maxbtn")->IsVisible(), !maximised);
    EXPECT_EQ(Find("restorebtn")->IsVisible(), maximised);
  }
}

// The check's edge cases: which rows, their versions and states, the status and the date.
TEST_F(SetWndTest, CheckListsEveryTargetWithItsStateAndTheStatusWithTheDate) {
  // These current versions show as "V0102", "V0200" and "V103" in the rows.
  const update::UpdateTarget ms = Target(0, 0x0102), cc = Target(1, 0x0200), ap = Target(3, 103);
  struct Case {
    const char* label;
    bool listening;
    std::vector<update::UpdateTarget> targets;
    std::vector<std::pair<update::UpdateTarget, std::string>> replies;
    const char* storedFile;  // content of updatetime.config before opening; null: missing
    std::vector<ExpectedRow> rows;
    const char* status;
    bool badgeCleared;
    const char* dateAfter;
  };
  const Case cases[] = {
      {"only the application, newest, date from the file",
       true,
       {ap},
       {{ap, R"({"name": "AP", "version_name": "1.0.3", "version": "103"})"}},
       R"({"updatelasttime": {"value": "2024-3-5"}})",
       {{"AP", "V103", "", update::kRowNewest, false, false}},
       "You are up to date. Last checked: 2024-3-5",
       true,
       kToday},
      {"firmware newer, application newest",
       true,
       {ms, ap},
       {{ms, R"({"name": "MS", "version": "0103", "path": "https://127.0.0.1/ms.bin"})"},
        {ap, R"({"name": "AP", "version_name": "1.0.3", "version": "103"})"}},
       nullptr,
       {{"MS", "V0102", "V0103", update::kRowNewer, true, true},
        {"AP", "V103", "", update::kRowNewest, false, false}},
       "Updates are available",
       false,
       kToday},
      {"a download that is not https is refused",
       true,
       {cc},
       {{cc, R"({"name": "CC", "version": "0201", "path": "http://dl.example/cc.bin"})"}},
       nullptr,
       {{" CC", "V0200", "V0201", update::kRowUnavailable, false, false}},
       "You are up to date. Last checked: 2026-12-13",
       true,
       kToday},
      {"no reply for a target: its placeholder",
       true,
       {ms},
       {},
       R"({"updatelasttime": {"value": "2025-1-2"}})",
       {{"MS", "V0102", "", update::kRowNewest, false, false}},
       "You are up to date. Last checked: 2025-1-2",
       true,
       kToday},
      {"server unreachable: every query failed",
       false,
       {ms, ap},
       {},
       R"({"updatelasttime": {"value": "2025-1-2"}, "other": 1})",
       {{"MS", "V0102", "", update::kRowNewest, false, false},
        {"AP", "V0102", "", update::kRowNewest, false, false}},
       "Could not get update information",
       false,
       kToday},  // every query writes the date, answered or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Replies and the time file are reset each round, because all cases share one scratch folder.
    std::filesystem::remove_all(scratch_.folder.File("replies"));
    platform::MakeDirectories(scratch_.folder.File("replies"));
    for (const auto& [target, reply] : c.replies) Reply(target, reply);
    std::filesystem::remove(TimeFile());
    if (c.storedFile != nullptr) std::ofstream(TimeFile()) << c.storedFile;
    main_.received.clear();
    Serve(c.listening);
    OpenAndCheck(c.targets);
    ExpectRows(c.rows);
    EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(Find("update_status_ring")->IsVisible());
    EXPECT_TRUE(Find("update_status_image")->IsVisible());
    // The button shows only when the first row is checked. In these cases only the first row can
    // be the newer one.
    const bool chosen = c.rows.size() > 0 && c.rows[0].checked;
    EXPECT_EQ(Find("update_fw_and_ap")->IsVisible(), chosen);
    // When the status clears the badge, exactly one message reaches the main window; otherwise
    // none does.
    EXPECT_EQ(main_.received.size(), c.badgeCleared ? 1u : 0u);
    const Json::Value stored = profiles::ReadJsonFile(TimeFile());
    EXPECT_EQ(stored["updatelasttime"]["value"].asString(), c.dateAfter);
    // Only the case whose stored file has the "other" key checks that the key survives the date
    // being written.
    if (c.storedFile != nullptr && std::string(c.storedFile).find("other") != std::string::npos) {
      EXPECT_EQ(stored["other"].asInt(), 1);  // the file's other keys are kept
    }
    // Closing here is allowed because no download runs. The window and the server are dropped so
    // the next case starts new.
    window_->Close(0);
    host_.Loop().RunPending();
    EXPECT_FALSE(window_->IsWindow());
    window_.reset();
    server_.reset();
  }
}

// Each row state's look: status text, progress, done mark, check box and its text colours.
TEST_F(SetWndTest, EveryRowStateShowsItsTextProgressMarkAndColours) {
  // No server is needed: the row's states are set directly below.
  Serve(false);
  OpenAndCheck({Target(0, 0x0102)});
  CUpdateInfoListItemUI* row = window_->RowAt(0);
  // Colours are 0xAARRGGBB values with full alpha.
  constexpr toolkit::UiColor kWhite = 0xFFFFFFFF, kGrey = 0xFF666666, kBlue = 0xFF0099FF,
                             kDarkBlue = 0xFF0078C8;
  const struct {
    int32_t state;
    const char* text;
    bool progress, done, choosable;
    toolkit::UiColor normal, disabled;
  } looks[] = {
      {0, "No download offered", false, false, false, kWhite, kGrey},
      {1, "Update available", false, false, true, kBlue, kDarkBlue},
      {2, "Update available", false, false, true, kBlue, kDarkBlue},
      {3, "Waiting to download", false, false, false, kBlue, kDarkBlue},
      {4, "Downloading", true, false, false, kBlue, kDarkBlue},
      {5, "Downloaded", false, true, false, kBlue, kDarkBlue},
      {6, "Installing", true, false, false, kBlue, kDarkBlue},
      {7, "Up to date", false, false, false, kWhite, kGrey},
      {8, "Update failed", false, false, true, kBlue, kDarkBlue},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.state);
    // States 0 to 8 are set in turn on the same row, so each look must also undo the look of the
    // state before.
    row->SetState(look.state);
    EXPECT_EQ(Part(row, "update_status_text"), look.text);
    EXPECT_EQ(row->FindSubControl("update_status_ing")->IsVisible(), look.progress);
    EXPECT_EQ(row->FindSubControl("update_progress_value")->IsVisible(), look.progress);
    EXPECT_EQ(row->FindSubControl("update_status_ok")->IsVisible(), look.done);
    auto* check = row->CheckBox();
    EXPECT_EQ(check->IsEnabled(), look.choosable);
    EXPECT_EQ(check->GetTextColor(), look.normal);
    EXPECT_EQ(check->GetDisabledTextColor(), look.disabled);
  }
  // Setting the state the row has changes nothing, not even a check box enabled since.
  row->SetCheckEnabled(true);
  // State 8 leaves the check box choosable and state 7 does not; in both, a repeated SetState
  // keeps the box enabled by hand.
  row->SetState(8);
  row->SetState(8);
  EXPECT_TRUE(row->IsCheckEnabled());
  row->SetState(7);
  row->SetCheckEnabled(true);
  row->SetState(7);
  EXPECT_TRUE(row->IsCheckEnabled());
}

TEST_F(SetWndTest, LanguageComboListsTheLanguagesAndSendsTheChosenOnesId) {
  Serve(false);
  OpenAndCheck({});
  auto* combo =
      static_cast<toolkit::CComboUI*>(Find("Language_combox_info")->GetInterface("Combo"));
  ASSERT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->GetItemAt(1)->GetText(), "Deutsch");
  main_.received.clear();  // the status sent 3094: nothing is newer
  combo->SelectItem(1);
  host_.Loop().RunPending();
  ASSERT_EQ(main_.received.size(), 1u);
  // 1031 is the id that OpenAndCheck gave to the second language.
  EXPECT_EQ(main_.received[0], std::make_pair(kLanguageChangedMessage, toolkit::UiWParam{1031}));
}

TEST_F(SetWndTest, StatusWithTheDateIsComposedAgainInTheNewLanguage) {
  // Written before opening, so the first status already carries the stored date.
  std::ofstream(TimeFile()) << R"({"updatelasttime": {"value": "2024-3-5"}})";
  Serve(false);
  OpenAndCheck({});  // no target: nothing newer
  EXPECT_EQ(Status(), "You are up to date. Last checked: 2024-3-5");
  ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage("lang/de.xml"));
  // German is loaded first, and then the message tells the window to rebuild its texts. The status
  // must change language but keep the date.
  window_->SendMessage(kLanguageChangedMessage, 1031, 0);
  EXPECT_NE(Status(), "You are up to date. Last checked: 2024-3-5");
  EXPECT_NE(Status().find("2024-3-5"), std::string::npos) << Status();
}

// update_OK_btn marks the checked rows, starts velmora-updater for the first, and the
// forwarded reports carry each row through its states, one row after the other.
TEST_F(SetWndTest, DownloadsRunRowByRowThroughTheForwardedReports) {
  // Three targets with newer replies. Only the MS reply has a sha256, and only the AP reply has a
  // version_name, which the row shows as its new version.
  const update::UpdateTarget ms = Target(0, 0x0102), j40 = Target(2, 0x0300), ap = Target(3, 103);
  Reply(ms, std::string(R"({"name": "MS", "version": "0103", "path": "https://127.0.0.1/f/ms.bin",
                           "sha256": ")") +
                kDigest + "\"}");
  Reply(j40, R"({"name": "J40", "version": "0301", "path": "https://127.0.0.1/f/j40.bin"})");
  Reply(ap, R"({"name": "AP", "version_name": "1.0.4", "version": "104",
                "path": "https://127.0.0.1/f/velmora.deb"})");
  Serve();
  InstallStandIn("velmora-updater");
  // Installed under the name that services.installer points at.
  InstallStandIn("installer");
  OpenAndCheck({ms, j40, ap});
  ExpectRows({{"MS", "V0102", "V0103", update::kRowNewer, true, true},
              {"J40", "V0300", "V0301", update::kRowNewer, true, true},
              {"AP", "V103", "1.0.4", update::kRowNewer, true, true}});

  // Unchecking every row hides "update_fw_and_ap"; checking one shows it again.
  for (int i : {0, 1, 2}) window_->RowAt(i)->SetChecked(false, true);
  EXPECT_FALSE(Find("update_fw_and_ap")->IsVisible());
  EXPECT_FALSE(Find("update_fw_and_ap")->IsEnabled());
  // Rows 0 and 2 are checked again; J40 stays unchecked.
  for (int i : {0, 2}) window_->RowAt(i)->SetChecked(true, true);
  // J40 is left out: its check box is unchecked and it is not downloaded.
  EXPECT_TRUE(Find("update_fw_and_ap")->IsVisible());
  EXPECT_TRUE(Find("update_fw_and_ap")->IsEnabled());
  StartDownloads();
  auto* tabs =
      static_cast<toolkit::CTabLayoutUI*>(Find("get_update_tab_layout")->GetInterface("TabLayout"));
  // Starting the downloads returns to page 0 and disables the start button until they end.
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_FALSE(Find("update_fw_and_ap")->IsEnabled());
  EXPECT_EQ(Status(), "Updating…");
  EXPECT_EQ(window_->UpdatingRow(), 0);
  const std::string data = scratch_.folder.File("UpdateData");
  // Only the first checked row is launched. The output file is the row name plus the URL's
  // extension, here MS.bin; the AP row later gets AP.deb from velmora.deb.
  EXPECT_EQ(StandInArguments("velmora-updater"),
            "download\n--url\nhttps://127.0.0.1/f/ms.bin\n--output\n" + data +
                "/MS.bin\n--sha256\n" + kDigest + "\n");
  // While downloads run, no check box can be changed: checked rows wait and J40 stays newer and
  // unchecked.
  ExpectRows({{"MS", "V0102", "V0103", update::kRowWaiting, true, false},
              {"J40", "V0300", "V0301", update::kRowNewer, false, false},
              {"AP", "V103", "1.0.4", update::kRowWaiting, true, false}});

  // Each report, the state it leaves the rows in, the progress shown and the row updated.
  struct Step {
    toolkit::UiWParam wParam;
    toolkit::UiLParam lParam;
    int32_t ms, ap;
    int progress;
    bool progressShown;
    int updating;
  };
  // wParam 4 reports progress in lParam, and 250 is capped at 100. wParam 7 changes nothing.
  // wParam 1 finishes row 0 and starts the next checked row, index 2, skipping J40. wParam 3 fails
  // that row and leaves nothing running (-1). A later 1 finds no running row and changes nothing.
  // Row 0 keeps its 100 throughout.
  const Step steps[] = {
      {4, 40, update::kRowDownloading, update::kRowWaiting, 40, true, 0},
      {4, 250, update::kRowDownloading, update::kRowWaiting, 100, true, 0},
      {7, 0, update::kRowDownloading, update::kRowWaiting, 100, true, 0},  // unknown: nothing
      {1, 0, update::kRowDownloaded, update::kRowWaiting, 100, false, 2},
      {4, 5, update::kRowDownloaded, update::kRowDownloading, 100, false, 2},
      {3, 0, update::kRowDownloaded, update::kRowFailed, 100, false, -1},
      {1, 0, update::kRowDownloaded, update::kRowFailed, 100, false, -1},  // none updated
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.wParam) + "/" + std::to_string(step.lParam));
    // The close is tried only while a row waits or runs. Once UpdatingRow is -1, the window stays
    // open until the end of the test.
    if (window_->UpdatingRow() >= 0) {
      // Closing is refused while a download waits or runs.
      window_->Close(0);
      host_.Loop().RunPending();
      EXPECT_TRUE(window_->IsWindow());
    }
    Forward(step.wParam, step.lParam);
    EXPECT_EQ(window_->RowAt(0)->GetState(), step.ms);
    EXPECT_EQ(window_->RowAt(2)->GetState(), step.ap);
    EXPECT_EQ(window_->RowAt(0)->GetProgress(), step.progress);
    EXPECT_EQ(Part(window_->RowAt(0), "update_progress_value"),
              std::to_string(step.progress) + "%");
    EXPECT_EQ(window_->RowAt(0)->FindSubControl("update_status_ing")->IsVisible(),
              step.progressShown);
    EXPECT_EQ(window_->UpdatingRow(), step.updating);
  }
  EXPECT_EQ(Part(window_->RowAt(0), "update_status_text"), "Downloaded");
  EXPECT_TRUE(window_->RowAt(0)->FindSubControl("update_status_ok")->IsVisible());
  // The tooltip of the finished row names the file it was downloaded to.
  EXPECT_EQ(window_->RowAt(0)->FindSubControl("update_status_text")->GetToolTip(),
            data + "/MS.bin");
  // The failed row and the one left out may be chosen again; something newer is left.
  EXPECT_TRUE(window_->RowAt(2)->IsCheckEnabled());
  EXPECT_TRUE(window_->RowAt(1)->IsCheckEnabled());
  EXPECT_EQ(Status(), "Updates are available");

  // Trying the application again: this time it is downloaded and handed to the installer.
  StartDownloads();
  // Only the failed AP row is checked and choosable now, so it is the row that runs.
  EXPECT_EQ(window_->UpdatingRow(), 2);
  Forward(1, 0);
  // A finished download of the application hands its file to the installer script and leaves the
  // row installing, not downloaded.
  EXPECT_EQ(window_->RowAt(2)->GetState(), update::kRowInstalling);
  EXPECT_EQ(StandInArguments("installer"), data + "/AP.deb\n");
  // Nothing waits or downloads any more: the window closes.
  window_->Close(0);
  host_.Loop().RunPending();
  EXPECT_FALSE(window_->IsWindow());
}

TEST_F(SetWndTest, AMissingUpdaterFailsTheRowAndTheSystemCloseAlwaysEndsTheWindow) {
  const update::UpdateTarget ms = Target(0, 0x0102), ap = Target(3, 103);
  Reply(ms, R"({"name": "MS", "version": "0103", "path": "https://127.0.0.1/f/ms.bin"})");
  Reply(ap, R"({"name": "AP", "version_name": "1.0.4", "version": "104",
                "path": "https://127.0.0.1/f/ap.deb"})");
  Serve();
  InstallStandIn("velmora-updater");
  OpenAndCheck({ms, ap});
  // Without velmora-updater in the program folder the row fails at once and the next starts.
  std::filesystem::rename(scratch_.folder.File("program/velmora-updater"),
                          scratch_.folder.File("program/moved"));
  StartDownloads();
  EXPECT_EQ(window_->RowAt(0)->GetState(), update::kRowFailed);
  EXPECT_EQ(window_->RowAt(1)->GetState(), update::kRowFailed);
  EXPECT_EQ(window_->UpdatingRow(), -1);

  std::filesystem::rename(scratch_.folder.File("program/moved"),
                          scratch_.folder.File("program/velmora-updater"));
  // Only row 0 is checked for the second try, so it alone downloads.
  window_->RowAt(0)->SetChecked(true);
  window_->RowAt(1)->SetChecked(false);
  StartDownloads();
  Forward(4, 10);
  EXPECT_EQ(window_->RowAt(0)->GetState(), update::kRowDownloading);
  // A plain close is refused while row 0 downloads.
  window_->Close(0);
  host_.Loop().RunPending();
  EXPECT_TRUE(window_->IsWindow());
  // The system close ends the window even while a download runs.
  window_->SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_CLOSE, 0);
  host_.Loop().RunPending();
  EXPECT_FALSE(window_->IsWindow());
}

}  // namespace
}  // namespace velmora::app
