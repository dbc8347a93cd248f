// The main window's side of the settings window and the update program: the gear button and
// the tray menu open the settings window once, in its place, and its check clears the update
// badge; message 3332 sets the update-running flag, or asks and then hands over to
// velmora-updater or ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "../skin_window_fixture.h"
#include "../update/server_process.h"
#include "../update/update_environment.h"
#include "app/main_window.h"
#include "toolkit/core/paint_manager.h"
#include "update/installed_version.h"
#include "update/update_target.h"

namespace velmora::app {
namespace {

class SettingsWindowTest : public testing::SkinWindowTest {
 protected:
  void Start() {
    std::filesystem::create_directories(home_ / "program");
    std::filesystem::create_directories(home_ / "replies");
    MainWindowServices services = BasicServices();
    services.programFolder = (home_ / "program").string();
    StartWindow(std::move(services));
  }
  toolkit::CControlUI* Control(const std::string& name) {
    return window_->GetPaintManager().FindControl(name);
  }
  // The paint manager of the open window of that class, or null.
  static toolkit::CPaintManagerUI* OpenWindow(const std::string& className) {
    for (toolkit::CPaintManagerUI* manager : toolkit::CPaintManagerUI::GetPaintManagers()) {
      if (manager->GetName() == className && manager->GetRoot() != nullptr) return manager;
    }
    return nullptr;
  }
  static void Click(toolkit::HeadlessWindow* window, toolkit::CPaintManagerUI& manager,
                    const char* name) {
    manager.UpdateLayout();
    toolkit::CControlUI* control = manager.FindControl(name);
    ASSERT_NE(control, nullptr) << name;
    window->ClickCentre(control->GetPos());
  }
  // A stand-in velmora-updater that writes its working folder and arguments to a file. The
  // file is written aside and renamed, so the test, which reads it as soon as it is there,
  // never reads it half written.
  std::string InstallStandIn() {
    const std::string path = (home_ / "program" / "velmora-updater").string();
    std::ofstream(path) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > "
                           "\"$0.part\" && mv \"$0.part\" \"$0.args\"\n";
    ::chmod(path.c_str(), 0755);
    return path + ".args";
  }

  update::testing::ScopedEnvironment env_;
};

TEST_F(SettingsWindowTest, GearButtonAndTrayEntryOpenItOnceInItsPlaceAndItsCheckClearsTheBadge) {
  // The application asks the local server, which has nothing newer.
  std::filesystem::create_directories(home_ / "replies");
  update::UpdateTarget application = update::UpdateTargets().back();
  application.currentVersion = update::ReadInstalledVersion();
  std::ofstream(home_ / "replies" / (update::MakeAppKey(application) + ".json"))
      << R"({"name": "AP", "version_name": "1.0.0", "version": ")" << application.currentVersion
      << "\"}";
  update::testing::ServerProcess server((home_ / "server.log").string(),
                                        {"--replies", (home_ / "replies").string()});
  ASSERT_NE(server.port(), 0);
  env_.Set("VELMORA_UPDATE_URL", "http://127.0.0.1:" + std::to_string(server.port()) + "/api/");
  Start();
  ASSERT_FALSE(Control("setbtn")->GetForeImage().empty());  // the badge

  for (const char* how : {"gear", "tray"}) {
    SCOPED_TRACE(how);
    int opened = 0;
    toolkit::HostRect placed;
    std::string status;
    std::function<void()> watch = [&] {
      toolkit::CPaintManagerUI* settings = OpenWindow("SetWnd");
      toolkit::CControlUI* text =
          settings != nullptr ? settings->FindControl("Update_Status_text") : nullptr;
      // Waits for the check, which ends in a few milliseconds against the local server.
      if (text != nullptr && text->IsResourceText() && ++opened < 2000) {
        usleep(2000);
        host_.Loop().Post(watch);
        return;
      }
      if (settings == nullptr) return;
      status = text->GetText();
      placed = host_.FindWindowByTitle("SetWnd")->Bounds();
      window_->OpenSettingsWindow(true);  // a second one is not opened
      host_.FindWindowByTitle("SetWnd")->RequestClose();
    };
    host_.Loop().Post(watch);
    if (std::string(how) == "gear") {
      Click(&Host(), window_->GetPaintManager(), "setbtn");
      host_.Loop().RunPending();
    } else {
      toolkit::MenuCmd* command = window_->GetPaintManager().CreateMenuCmd();
      command->szName = "setwnd_menu";
      window_->SendMessage(toolkit::WM_MENUCLICK, reinterpret_cast<toolkit::UiWParam>(command), 0);
    }
    EXPECT_EQ(OpenWindow("SetWnd"), nullptr);
    EXPECT_EQ(status.rfind("You are up to date. Last checked: ", 0), 0u) << status;
    // Right edge 30 and top 60 (DPI-scaled) inside the main window's.
    const toolkit::HostRect main = Host().Bounds();
    const int dpi = window_->GetDpi();
    EXPECT_EQ(placed.right, main.right - 30 * dpi / 96);
    EXPECT_EQ(placed.top, main.top + 60 * dpi / 96);
    EXPECT_EQ(placed.right - placed.left, 630 * dpi / 96);
    EXPECT_TRUE(Control("setbtn")->GetForeImage().empty());
  }
}

TEST_F(SettingsWindowTest, HandOverMessageSetsTheFlagOrAsksThenStartsTheUpdaterOrEnds) {
  const struct {
    const char* label;
    int64_t lParam;
    const char* press;  // the question's button; null: no question is asked
    bool flag, ended, started;
  } cases[] = {
      // First: every later case ends its window, which quits the loop too.
      {"lParam 260, cancel: the program ends", 260, "cancel_btn", false, true, false},
      {"lParam 300: the flag, silently", 300, nullptr, true, false, false},
      {"lParam 261: the flag, silently", 261, nullptr, true, false, false},
      {"lParam 0, OK: the updater takes over", 0, "confirm_btn", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Start();
    const std::string args = InstallStandIn();
    std::filesystem::remove(args);
    Control("No_device_Link")->SetVisible(false);
    bool asked = false;
    host_.Loop().Post([&] {
      toolkit::CPaintManagerUI* box = OpenWindow("MsgWnd");
      asked = box != nullptr;
      if (box == nullptr) return;
      EXPECT_EQ(box->FindControl("MessageText")->GetText(), "Start the update program now?");
      Click(host_.FindWindowByTitle("msgwnd"), *box, c.press);
    });
    window_->SendMessage(kMsgStartUpdater, 0, static_cast<toolkit::UiLParam>(c.lParam));
    host_.Loop().RunPending();
    EXPECT_EQ(asked, c.press != nullptr);
    if (c.ended) {
      EXPECT_TRUE(host_.Loop().QuitRequested());
    }
    EXPECT_EQ(window_->IsWindow(), !c.ended);
    if (c.ended) {
      window_.reset();
      continue;
    }
    EXPECT_EQ(window_->IsUpdateRunning(), c.flag);
    if (c.press != nullptr) {
      EXPECT_TRUE(Control("No_device_Link")->IsVisible());
    }
    std::optional<std::string> written;
    for (int i = 0; c.started && i < 200 && !written; ++i) {
      std::ifstream in(args);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!text.empty())
        written = text;
      else
        usleep(10000);
    }
    if (c.started) {
      EXPECT_EQ(written, (home_ / "program").string() + "\nOn the upgrade\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(args));
    }
    window_->DestroyWindow();
    window_.reset();
  }
}

}  // namespace
}  // namespace velmora::app
