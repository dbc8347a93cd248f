// The mouse page's shooting pattern panel in the main window over the real skin and the
// simulated mouse: its tab, the bullet editor writing the pattern file, the bullet and pattern
// choices, import and export through the host's file dialogs, and the write to the mouse.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/shooting/shooting_handlers.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/mouse/mouse_device.h"
#include "panels/shooting/shoot_control_ui.h"
#include "panels/shooting/shoot_pattern_view_ui.h"
#include "profiles/shoot_pattern_file.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/ui_notify.h"

namespace velmora::app {
namespace {

using profiles::ShootBullet;
using sim::ProductKind;

// Reads the whole file as bytes, so pattern files can be compared byte for byte.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShootingPanelTest : public testing::SkinWindowTest {
 protected:
  // The mouse is plugged in and the notice and chooser hooks are set before the window starts. The
  // chooser returns an empty path when the dialog is cancelled.
  void SetUp() override {
    machine_.Plug(ProductKind::Mouse);
    handlers_.SetNotice([this](std::string_view key) { notices_.emplace_back(key); });
    handlers_.SetFileChooser([this](bool save, const toolkit::FileDialogOptions& options) {
      std::string path;
      const bool chosen = save ? host_.SaveFileDialog(nullptr, options, path)
                               : host_.OpenFileDialog(nullptr, options, path);
      return chosen ? path : std::string();
    });
    MainWindowServices services = BasicServices();
    services.panels.shooting = &handlers_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(500);
    const auto mice = window_->Devices().Devices(devices::DeviceList::Mice);
    ASSERT_EQ(mice.size(), 1u);
    mouse_ = dynamic_cast<devices::COrvaneMouseDevice*>(mice[0]);
    ASSERT_NE(mouse_, nullptr);
    mouse_->SetLightThreadEnabled(false);
    // Steps through the devices at most four times until the mouse is the current device; the
    // assertion after the loop fails if it never becomes current.
    for (int i = 0; i < 4 && window_->GetCurrentDevice() != mouse_; ++i)
      window_->SelectNextDevice();
    ASSERT_EQ(window_->GetCurrentDevice(), mouse_);
    panel_ = ShootPanelOf(*mouse_);
    ASSERT_NE(panel_, nullptr);
    folder_ = mouse_->UserDataFolder();
    // The user turns the page to the shooting patterns.
    page_ = panel_;
    while (page_ != nullptr && page_->GetName() != "mouse_device_page") page_ = page_->GetParent();
    ASSERT_NE(page_, nullptr);
    tab_ = static_cast<toolkit::COptionUI*>(
        page_->FindSubControl("magic_Op_tab")->GetInterface("Option"));
    ASSERT_NE(tab_, nullptr);
    // The tab is activated the way a user click would activate it, and pending work is run so the
    // page has switched before each test.
    ASSERT_TRUE(tab_->Activate());
    host_.Loop().RunPending();
  }

  toolkit::CControlUI* Control(const std::string& name) { return ControlIn(*panel_, name); }
  toolkit::COptionUI* Option(const std::string& name) {
    toolkit::CControlUI* control = Control(name);
    return control != nullptr ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                              : nullptr;
  }
  void Notify(const char* type, toolkit::CControlUI* sender) {
    NotifyWindow(type, sender);
    host_.Loop().RunPending();
  }
  // A click as the user makes it on a button or an option.
  void Click(const std::string& name) {
    toolkit::CControlUI* control = Control(name);
    ASSERT_NE(control, nullptr);
    // Options are activated as a user click would activate them; any other control gets a click
    // notification through the window.
    if (auto* option = static_cast<toolkit::COptionUI*>(control->GetInterface("Option")))
      std::ignore = option->Activate();
    else
      Notify(toolkit::kNotifyClick, control);
    host_.Loop().RunPending();
  }
  // The panel reads an edit when it loses focus, so the text is set first and then the focus-loss
  // notice is sent.
  void Type(const std::string& edit, const std::string& text) {
    toolkit::CControlUI* control = Control(edit);
    ASSERT_NE(control, nullptr);
    control->SetText(text);
    Notify(toolkit::kNotifyKillFocus, control);
  }
  std::string Text(const std::string& name) {
    toolkit::CControlUI* control = Control(name);
    return control != nullptr ? control->GetText() : std::string();
  }
  ShootBullet Saved(int pattern, int bullet) {
    // Reads the pattern file from disk on every call, so each check sees what the panel has
    // written.
    return profiles::BulletOf(profiles::ReadUserShootPattern(folder_, pattern), bullet);
  }

  ShootingHandlers handlers_;
  std::vector<std::string> notices_;
  devices::COrvaneMouseDevice* mouse_ = nullptr;
  panels::CShootControlUI* panel_ = nullptr;
  toolkit::CControlUI* page_ = nullptr;
  toolkit::COptionUI* tab_ = nullptr;
  std::string folder_;
};

TEST_F(ShootingPanelTest, TheTabShowsThePanelWithEveryControlAndTheDefaultsInPlace) {
  EXPECT_TRUE(panel_->IsReady());
  // Tab 7 of a mouse page is named for the shooting patterns and turned to their panel.
  EXPECT_TRUE(tab_->IsVisible());
  EXPECT_EQ(tab_->GetRawText(), "%[feature_tab_shooting_text]");
  auto* switcher = static_cast<toolkit::CTabLayoutUI*>(
      page_->FindSubControl("device_key_function_switch")->GetInterface("TabLayout"));
  ASSERT_NE(switcher, nullptr);
  // Page 2 of the page's function switch is the one showing the shooting panel.
  EXPECT_EQ(switcher->GetCurSel(), 2);
  // After start-up, every pattern file in the user folder reads without a problem.
  for (int n = 0; n < profiles::kShootPatternCount; ++n) {
    Json::Value document;
    EXPECT_EQ(profiles::ReadShootPatternFile(profiles::ShootPatternPath(folder_, n), document),
              profiles::ShootFileProblem::None)
        << n;
  }
  EXPECT_EQ(panel_->SelectedPattern(), 0);
  EXPECT_EQ(panel_->SelectedBullet(), 0);
  // The bullet index is shown counted from 1, so bullet 0 shows "1".
  EXPECT_EQ(Text("bullet_select_index"), "1");
  EXPECT_EQ(Text("bullet_delay_eidt"), std::to_string(Saved(0, 0).delay));
  auto* view = static_cast<panels::CShootPatternViewUI*>(
      Control("shoot_pattern_view_0")->GetInterface(panels::kShootPatternViewClass));
  ASSERT_NE(view, nullptr);
  // The view draws one point per bullet, 30 in all, matching bullet_op_0 to bullet_op_29.
  EXPECT_EQ(view->Path().size(), 30u);
}

TEST_F(ShootingPanelTest, EditsWriteTheBulletAndAreHeldWithinWhatTheMouseTakes) {
  Click("bullet_op_4");
  ASSERT_EQ(panel_->SelectedBullet(), 4);
  EXPECT_EQ(Text("bullet_select_index"), "5");
  struct Case {
    const char* edit;
    const char* typed;
    const char* shown;
    ShootBullet saved;
  };
  // The array is built before any edit, so Saved(0, 4) gives bullet 4's original y and delay. Each
  // later case carries forward the edits made before it.
  const Case cases[] = {
      {"bullet_x_eidt", "3", "3", {.x = 3, .y = Saved(0, 4).y, .delay = Saved(0, 4).delay}},
      {"bullet_y_eidt", "12", "12", {.x = 3, .y = 12, .delay = Saved(0, 4).delay}},
      {"bullet_delay_eidt", "90", "90", {.x = 3, .y = 12, .delay = 90}},
      // What the mouse cannot take is held at its largest value, not cut to its low byte.
      {"bullet_x_eidt", "300", "255", {.x = 255, .y = 12, .delay = 90}},
      {"bullet_delay_eidt", "70000", "65535", {.x = 255, .y = 12, .delay = 65535}},
      {"bullet_y_eidt", "", "0", {.x = 255, .y = 0, .delay = 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
    // Examples: typing "300" into x shows and saves 255; "70000" in delay gives 65535; an empty y
    // gives 0.
    Type(c.edit, c.typed);
    EXPECT_EQ(Text(c.edit), c.shown);
    EXPECT_EQ(Saved(0, 4), c.saved);
  }
  // A direction changed on its own is written at once, so choosing another bullet keeps it.
  Click("bullet_x_check");
  // Selecting the check changes its label to the left-move text.
  EXPECT_EQ(Control("bullet_x_check")->GetRawText(), "%[mouse_move_to_left_text]");
  Click("bullet_op_5");
  EXPECT_TRUE(Saved(0, 4).left);
  Click("bullet_op_4");
  EXPECT_TRUE(Option("bullet_x_check")->IsSelected());
  EXPECT_TRUE(notices_.empty());
}

TEST_F(ShootingPanelTest, BulletAndPatternChoicesStayWithinTheirRanges) {
  // Prev at bullet 0 and next at bullet 29 leave the bullet as it is. Choosing pattern 3 keeps
  // bullet 29, and prev then gives 28.
  struct Case {
    const char* click;
    int pattern;
    int bullet;
  };
  const Case cases[] = {
      {"bullet_selected_prev", 0, 0},  // bullet 0 stays
      {"bullet_selected_next", 0, 1},  {"bullet_op_29", 0, 29},
      {"bullet_selected_next", 0, 29},  // bullet 29 stays
      {"shoot_gun_op_3", 3, 29},       {"bullet_selected_prev", 3, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    Click(c.click);
    EXPECT_EQ(panel_->SelectedPattern(), c.pattern);
    EXPECT_EQ(panel_->SelectedBullet(), c.bullet);
    EXPECT_EQ(Text("bullet_select_index"), std::to_string(c.bullet + 1));
    EXPECT_EQ(Text("bullet_y_eidt"), std::to_string(Saved(c.pattern, c.bullet).y));
  }
  auto* pictures = static_cast<toolkit::CTabLayoutUI*>(
      Control("shoot_image_display_switch")->GetInterface("TabLayout"));
  ASSERT_NE(pictures, nullptr);
  // The picture switch follows the chosen pattern and shows page 3.
  EXPECT_EQ(pictures->GetCurSel(), 3);
}

TEST_F(ShootingPanelTest, ImportExportAndResetGoThroughTheDialogsAndRefuseForeignFiles) {
  const std::string theirs = folder_ + "../theirs.shoot";
  Json::Value document = profiles::NeutralShootPattern();
  profiles::SetBullet(document, 0, {.left = true, .x = 9, .up = true, .y = 8, .delay = 7});
  // The pattern is written as number 9 one folder up and then renamed, which gives a valid pattern
  // file with a name of its own choosing.
  ASSERT_TRUE(profiles::WriteUserShootPattern(folder_ + "../", 9, document));
  std::rename((folder_ + "../" + profiles::ShootPatternFileName(9)).c_str(), theirs.c_str());

  // The import replaces the pattern selected here, pattern 1.
  Click("shoot_gun_op_1");
  host_.QueueFileDialogAnswer(true, theirs);
  Click("shootdate_import_btn");
  EXPECT_EQ(host_.LastFileDialogOptions().filter, "Shoot Files(*.shoot)|*.shoot;");
  EXPECT_EQ(Saved(1, 0), (ShootBullet{.left = true, .x = 9, .up = true, .y = 8, .delay = 7}));
  EXPECT_EQ(Text("bullet_x_eidt"), "9");  // the editor shows the imported bullet

  // A file that is not a pattern is refused with its message; pattern 1 stays.
  const std::string before = ReadText(profiles::ShootPatternPath(folder_, 1));
  // A file whose Events array holds three entries is refused with the bullet-count message, and
  // pattern 1 keeps its bytes.
  std::ofstream(folder_ + "../bad.shoot") << "{\"Events\": [1, 2, 3]}";
  host_.QueueFileDialogAnswer(true, folder_ + "../bad.shoot");
  Click("shootdate_import_btn");
  EXPECT_EQ(notices_, std::vector<std::string>{"shoot_file_bullet_count_text"});
  EXPECT_EQ(ReadText(profiles::ShootPatternPath(folder_, 1)), before);
  // A cancelled dialog does nothing.
  host_.QueueFileDialogAnswer(false);
  // The cancelled dialog adds no message and leaves the pattern unchanged.
  Click("shootdate_import_btn");
  EXPECT_EQ(notices_.size(), 1u);

  host_.QueueFileDialogAnswer(true, folder_ + "../out.shoot");
  Click("shootdate_export_btn");
  // The export offers a file name built from the pattern number and writes pattern 1's file
  // unchanged.
  EXPECT_EQ(host_.LastFileDialogOptions().initialName, "ShootData_1.Shoot");
  EXPECT_EQ(ReadText(folder_ + "../out.shoot"), before);

  // Reset copies pattern 1 from the default data folder, and the editor shows the restored bullet.
  Click("shootdate_reset_btn");
  EXPECT_EQ(ReadText(profiles::ShootPatternPath(folder_, 1)),
            ReadText(profiles::ShootPatternPath(mouse_->DefaultDataFolder(), 1)));
  EXPECT_EQ(Text("bullet_x_eidt"), std::to_string(Saved(1, 0).x));
}

TEST_F(ShootingPanelTest, TheWriteButtonPutsTheFourPatternsOnTheMouse) {
  Type("bullet_y_eidt", "44");
  // The button writes all four patterns to the mouse, including the y of 44 just typed into bullet
  // 0 of pattern 0.
  Click("shootdate_save_btn");
  const std::vector<uint8_t> held =
      machine_.Firmware(ProductKind::Mouse).Snapshot(sim::MemoryArea::Shooting);
  ASSERT_GE(held.size(), 2920u);
  EXPECT_EQ(held[0], 0xAA);
  // Bytes 2 and 3, read low byte first, must give 2920, the same size the snapshot is required to
  // reach.
  EXPECT_EQ(held[2] | held[3] << 8, 2920);
  // Bullet 0 of pattern 0: its vertical move is the block's fourth event.
  EXPECT_EQ(held[24 + 4 + 3 * 4 + 3], 44);
  EXPECT_TRUE(notices_.empty());
}

}  // namespace
}  // namespace velmora::app
