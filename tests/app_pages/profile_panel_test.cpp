// The profile panel of the keyboard's page in the main window over the real skin and the
// simulated keyboard: the list made on the first start, the panel's buttons and their
// messages, import and export through the host's file dialogs, and the switch of profile that
// the drop-down (or the keyboard itself) asks for, down to the parameter record the keyboard
// receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/profile/profile_handlers.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/keyboard/keyboard_device.h"
#include "panels/profile/device_profile_ui.h"
#include "profiles/json_file.h"
#include "profiles/profile_list.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/combo.h"
#include "toolkit/core/ui_notify.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

// Reads the whole file as bytes, so an exported profile can be compared byte for byte with the
// profile document it came from.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window's feature messages: only timer 1055 is looked at here.
class SwitchOnly : public WindowMessageRoutes {
 public:
  // Holds a reference to handlers_, so the handlers must outlive this object; in the fixture
  // handlers_ is declared before routes_, so it is built first and destroyed last.
  explicit SwitchOnly(ProfileHandlers& handlers) : handlers_(handlers) {}
  void OnHookMessage(const std::string&, int64_t, int64_t) override {}
  void SetInputHook(bool) override {}
  // Only this route does work: it hands the window's switch message to the handlers. Every other
  // route is left empty, so those messages change nothing in these tests.
  void SwitchProfile() override { handlers_.SwitchChosenProfiles(); }
  void OnMenuCommand(const std::string&, const std::string&) override {}
  void OnAudioData(uint32_t, const std::vector<uint8_t>&) override {}

 private:
  ProfileHandlers& handlers_;
};

class ProfilePanelTest : public testing::SkinWindowTest {
 protected:
  // The keyboard is plugged in before the window starts, so discovery finds it. The chooser,
  // notice and confirm hooks are set before StartWindow; the window and device list are set after
  // it, because both need window_.
  void SetUp() override {
    machine_.Plug(ProductKind::Keyboard);
    // Save requests go to the host's save dialog and the rest go to its open dialog. A cancelled
    // dialog gives an empty path, and the cancelled-import case relies on that.
    handlers_.SetFileChooser([this](bool save, const toolkit::FileDialogOptions& options) {
      std::string path;
      const bool chosen = save ? host_.SaveFileDialog(nullptr, options, path)
                               : host_.OpenFileDialog(nullptr, options, path);
      return chosen ? path : std::string();
    });
    // Message keys are kept in the order they were shown, so a test can check the latest one with
    // notices_.back().
    handlers_.SetNotice([this](std::string_view key) { notices_.emplace_back(key); });
    // A question is recorded like a notice and answered with confirm_. The reset test sets
    // confirm_ to false to refuse the question, then back to true to accept it.
    handlers_.SetConfirm([this](std::string_view key) {
      notices_.emplace_back(key);
      return confirm_;
    });
    MainWindowServices services = BasicServices();
    services.panels.profiles = &handlers_;
    services.routes = &routes_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    handlers_.SetWindow(window_.get());
    // The cast makes the call go to the const overload of Devices().
    handlers_.SetDeviceList([this] { return static_cast<const CMainWnd&>(*window_).Devices(); });
    // Each switch adds the profile's display name, so a test can check the whole sequence of
    // switches, not just the last one.
    handlers_.AddSwitchListener([this](devices::COrvaneUSBDevice&, const std::string& name) {
      switchedTo_.push_back(name);
    });
    ASSERT_NO_FATAL_FAILURE(Discover());
    // Advances the simulated clock by 500 ms so the keyboard's timed start-up work runs before the
    // panel is looked up.
    host_.Loop().AdvanceBy(500);
    const auto keyboards = window_->Devices().Devices(devices::DeviceList::Keyboards);
    ASSERT_EQ(keyboards.size(), 1u);
    keyboard_ = dynamic_cast<devices::COrvaneKeyboardDevice*>(keyboards[0]);
    ASSERT_NE(keyboard_, nullptr);
    keyboard_->SetLightThreadEnabled(false);
    panel_ = ProfilePanelOf(*keyboard_);
    ASSERT_NE(panel_, nullptr);
    // The profile list and the profile documents are read from this folder.
    folder_ = keyboard_->UserDataFolder();
  }
  // The handlers are detached from the window and the device list before the base class tears the
  // window down, so they keep no pointer into it.
  void TearDown() override {
    handlers_.SetWindow(nullptr);
    handlers_.SetDeviceList(nullptr);
    SkinWindowTest::TearDown();
  }

  toolkit::CControlUI* Control(const std::string& name) { return ControlIn(*panel_, name); }
  // Runs the pending loop work after the click, so anything the click posted has finished before
  // the test checks.
  void Click(const std::string& name) {
    NotifyWindow(toolkit::kNotifyClick, Control(name));
    host_.Loop().RunPending();
  }
  toolkit::CComboUI* Combo() {
    return static_cast<toolkit::CComboUI*>(
        Control(panels::kProfileComboName)->GetInterface("Combo"));
  }
  std::vector<std::string> ComboNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Combo()->GetCount(); ++i) names.push_back(Combo()->GetItemAt(i)->GetText());
    return names;
  }
  // The user picks item index in the drop-down; the switch follows 400 ms later.
  void Choose(int index) {
    // RunPending delivers the selection change. AdvanceBy then covers the switch delay, so a
    // longer delay would leave the switch unrun when the test checks.
    ASSERT_TRUE(Combo()->SelectItem(index, false, true));
    host_.Loop().RunPending();
    host_.Loop().AdvanceBy(400);
  }
  profiles::ProfileList List() {
    // Reloads the list from disk on every call, so it shows what the handlers saved rather than a
    // copy.
    return profiles::LoadProfileList(folder_, keyboard_->DefaultProfilePath());
  }
  std::vector<uint8_t> Parameters() {
    return machine_.Firmware(ProductKind::Keyboard).Snapshot(sim::MemoryArea::Parameters);
  }

  ProfileHandlers handlers_;
  SwitchOnly routes_{handlers_};
  std::vector<std::string> switchedTo_;
  std::vector<std::string> notices_;
  bool confirm_ = true;
  devices::COrvaneKeyboardDevice* keyboard_ = nullptr;
  panels::CDeviceProfileUI* panel_ = nullptr;
  std::string folder_;
};

TEST_F(ProfilePanelTest, TheFirstStartMakesOneProfileThatTheKeyboardRuns) {
  EXPECT_EQ(ComboNames(), std::vector<std::string>{"profile1"});
  EXPECT_EQ(Combo()->GetCurSel(), 0);
  EXPECT_EQ(Control(panels::kProfileNameEditName)->GetText(), "profile1");
  const profiles::ProfileList list = List();
  ASSERT_EQ(list.entries.size(), 1u);
  // The keyboard runs the only entry: its settings name is that entry's uuid.
  EXPECT_EQ(keyboard_->GetSettingsName(), list.entries[0].uuid);
  EXPECT_TRUE(profiles::ReadJsonFile(
                  profiles::ProfileDocumentPath(folder_, list.entries[0].uuid))["Device"][0]
                  .isObject());
}

TEST_F(ProfilePanelTest, ButtonsAddCopyRenameAndDeleteWithTheirMessages) {
  // Opening the function menu hides the tabs.
  Click("profile_fun_spread_btn");
  EXPECT_TRUE(panel_->IsMenuShown());
  EXPECT_FALSE(Control(panels::kProfileTabsName)->IsVisible());
  Click("device_add_btn");
  Click("device_copy_btn");
  // Add gives the next free number, "profile2". Copy takes the profile the keyboard runs,
  // profile1, and appends " copy" to its name.
  EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile2", "profile1 copy"}));
  // The selection stays on the profile the keyboard runs.
  EXPECT_EQ(Combo()->GetCurSel(), 0);
  EXPECT_TRUE(switchedTo_.empty());

  // "PROFILE2" differs from "profile2" only in case and is refused with message_text_5. A name of
  // only spaces is refused with message_text_25. "Work" is accepted and renames the first entry.
  Control(panels::kProfileNameEditName)->SetText("PROFILE2");
  Click("device_profile_edit_save_btn");
  EXPECT_EQ(notices_.back(), "message_text_5");
  Control(panels::kProfileNameEditName)->SetText("  ");
  Click("device_profile_edit_save_btn");
  EXPECT_EQ(notices_.back(), "message_text_25");
  Control(panels::kProfileNameEditName)->SetText("Work");
  Click("device_profile_edit_save_btn");
  EXPECT_EQ(ComboNames(), (std::vector<std::string>{"Work", "profile2", "profile1 copy"}));

  // Deleting the profile the keyboard runs switches it to the one left first.
  const std::string before = keyboard_->GetSettingsName();
  // The delete is followed by the 400 ms switch delay. Exactly one switch is made, to profile2,
  // and the deleted profile's document file is removed.
  Click("device_sub_btn");
  host_.Loop().AdvanceBy(400);
  EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile2", "profile1 copy"}));
  EXPECT_EQ(switchedTo_, std::vector<std::string>{"profile2"});
  EXPECT_EQ(keyboard_->GetSettingsName(), List().entries[0].uuid);
  EXPECT_FALSE(std::filesystem::exists(profiles::ProfileDocumentPath(folder_, before)));
}

TEST_F(ProfilePanelTest, ASwitchSendsTheNewProfilesParameterRecord) {
  ASSERT_EQ(panel_->AddProfile().change, profiles::ProfileChange::Done);
  const std::string second = profiles::ProfileDocumentPath(folder_, List().entries[1].uuid);
  Json::Value document = profiles::ReadJsonFile(second);
  // Changing the lighting fields of the second document makes its parameter record differ from the
  // first's.
  document["Device"][0]["LightInfo"]["Light"] = 1;
  document["Device"][0]["LightInfo"]["SelectItem"] = 2;
  ASSERT_EQ(profiles::WriteJsonFile(second, document), profiles::WriteResult::Ok);

  // Switching 1, 0, 1 gives back the same bytes for profile 1, so each switch sends the record
  // built from that profile's document.
  ASSERT_NO_FATAL_FAILURE(Choose(1));
  EXPECT_EQ(keyboard_->GetSettingsName(), List().entries[1].uuid);
  EXPECT_EQ(List().selected, 1);
  const std::vector<uint8_t> secondRecord = Parameters();
  ASSERT_NO_FATAL_FAILURE(Choose(0));
  const std::vector<uint8_t> firstRecord = Parameters();
  EXPECT_NE(firstRecord, secondRecord);
  ASSERT_NO_FATAL_FAILURE(Choose(1));
  EXPECT_EQ(Parameters(), secondRecord);
  EXPECT_EQ(switchedTo_, (std::vector<std::string>{"profile2", "profile1", "profile2"}));
}

TEST_F(ProfilePanelTest, AProfileChosenOnTheKeyboardMovesThePanelAndIsApplied) {
  ASSERT_EQ(panel_->AddProfile().change, profiles::ProfileChange::Done);
  // What the keyboard's notification handler tells its panel.
  panel_->DeviceSwitchedProfile(1);
  host_.Loop().RunPending();
  host_.Loop().AdvanceBy(400);
  EXPECT_EQ(Combo()->GetCurSel(), 1);
  EXPECT_EQ(keyboard_->GetSettingsName(), List().entries[1].uuid);
  // A number the list has no profile for changes nothing.
  panel_->DeviceSwitchedProfile(7);
  host_.Loop().AdvanceBy(400);
  EXPECT_EQ(Combo()->GetCurSel(), 1);
}

TEST_F(ProfilePanelTest, ResetAsksFirstThenTheKeyboardRunsTheDefaultsAgain) {
  const std::string path = profiles::ProfileDocumentPath(folder_, keyboard_->GetSettingsName());
  // What the keyboard is sent for the defaults, taken from a fresh profile.
  ASSERT_EQ(panel_->AddProfile().change, profiles::ProfileChange::Done);
  ASSERT_NO_FATAL_FAILURE(Choose(1));
  const std::vector<uint8_t> defaults = Parameters();
  ASSERT_NO_FATAL_FAILURE(Choose(0));
  Json::Value edited = profiles::ReadJsonFile(path);
  edited["Device"][0]["LightInfo"]["SelectItem"] = 2;
  edited["Device"][0]["LightInfo"]["Light"] = 1;
  ASSERT_EQ(profiles::WriteJsonFile(path, edited), profiles::WriteResult::Ok);
  // Choosing 1 and then 0 applies the edited first document again, so `own` is the record of the
  // edited profile.
  ASSERT_NO_FATAL_FAILURE(Choose(1));
  ASSERT_NO_FATAL_FAILURE(Choose(0));
  const std::vector<uint8_t> own = Parameters();
  ASSERT_NE(own, defaults);

  // When the question is refused, message_text_22 is still asked, but the document and the record
  // stay as they were.
  confirm_ = false;
  Click("device_reset_btn");
  EXPECT_EQ(notices_.back(), "message_text_22");
  EXPECT_EQ(profiles::ReadJsonFile(path), edited);
  EXPECT_EQ(Parameters(), own);
  confirm_ = true;
  // When the question is accepted, the document goes back to the defaults, keeps its name
  // "profile1", and the keyboard gets the default record again.
  Click("device_reset_btn");
  const Json::Value reset = profiles::ReadJsonFile(path);
  EXPECT_EQ(reset["Device"][0]["LightInfo"]["SelectItem"], 1);
  EXPECT_EQ(reset["profilename"], "profile1");
  EXPECT_EQ(Parameters(), defaults);
}

TEST_F(ProfilePanelTest, ImportAndExportGoThroughTheFileDialogs) {
  // The import names the new profile after the file's stem, so Game.json becomes "Game".
  const std::string exported = (home_ / "Game.json").string();
  host_.QueueFileDialogAnswer(true, exported);
  Click("device_export_btn");
  EXPECT_EQ(host_.LastFileDialogOptions().filter, kProfileDialogFilter);
  EXPECT_EQ(ReadText(exported),
            ReadText(profiles::ProfileDocumentPath(folder_, List().entries[0].uuid)));
  host_.QueueFileDialogAnswer(true, exported);
  Click("device_import_btn");
  EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "Game"}));

  // A mouse's profile is refused with its message and nothing changes.
  Json::Value mouse = profiles::ReadJsonFile(testing::SourcePath("DefaultData/mouse.Json"));
  // The same path is overwritten with the default mouse document, and the import is refused with
  // the other-family message.
  ASSERT_EQ(profiles::WriteJsonFile(exported, mouse), profiles::WriteResult::Ok);
  host_.QueueFileDialogAnswer(true, exported);
  Click("device_import_btn");
  EXPECT_EQ(notices_.back(), "profile_import_other_family_text");
  EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "Game"}));
  // A cancelled dialog does nothing.
  host_.QueueFileDialogAnswer(false);
  Click("device_import_btn");
  EXPECT_EQ(ComboNames().size(), 2u);
}

}  // namespace
}  // namespace velmora::app
