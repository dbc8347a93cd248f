// The keyboard's own settings rows: each change reaches the keyboard's system settings and its
// saved settings document; choices act only when selected and only for indices 0-3; the
// key-repeat test box is emptied.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../devices/fake_page.h"
#include "dispatch_fixture.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/stage_words.h"

namespace velmora::app {
namespace {

using devices::KeyboardSystemSettings;
using testing::DispatchWindow;

// Each test gets its own folder, named after the test, under gtest's temp directory, and
// XDG_DATA_HOME points at it. The keyboard's saved settings document is written there, and the
// destructor removes the folder again.
class KeyboardSettingsRows : public ::testing::Test {
 protected:
  KeyboardSettingsRows() {
    dataHome_ = std::filesystem::path(::testing::TempDir()) /
                ("dispatch_keyboard_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // This clears anything an earlier run of the same test left behind, so Saved sees only what
    // this test writes.
    std::filesystem::remove_all(dataHome_);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    devices::InterfaceSlot slot;
    slot.entry.family = devices::Family::Keyboard;
    keyboard_.SetIdentity(slot);
    keyboard_.SetLightThreadEnabled(false);
    keyboard_.SetSettingsName("dispatch_profile");
    // Runs only once XDG_DATA_HOME already points at this test's folder.
    keyboard_.OpenProfileFiles();
    // The dispatch routes keyboard setting rows to this keyboard only while it is the current
    // device.
    window_.window.currentDevice = &keyboard_;
  }
  ~KeyboardSettingsRows() override { std::filesystem::remove_all(dataHome_); }

  // The system settings as the saved settings document holds them.
  KeyboardSystemSettings Saved() {
    profiles::CKeyboardProfiledata saved;
    std::ignore = saved.ReadEntry(keyboard_.Profile().GetProfilePath());
    // Each of the three stage words holds two settings, low half first. They fill
    // KeyboardSystemSettings in field order: repeat rate and delay, six-key flag and polling rate,
    // W flag and Win lock.
    const profiles::StageWords stages = saved.GetSystemStages();
    return {profiles::LowHalf(stages[0]), profiles::HighHalf(stages[0]),
            profiles::LowHalf(stages[1]), profiles::HighHalf(stages[1]),
            profiles::LowHalf(stages[2]), profiles::HighHalf(stages[2])};
  }

  std::filesystem::path dataHome_;
  devices::COrvaneKeyboardDevice keyboard_;
  DispatchWindow window_;
};

// The steps run in order on one keyboard, so each expected value carries the earlier ones forward.
// Deselecting winlockflag clears Win lock, so flag options act in both states.
// repeat_delay_check_7 is beyond 0-3 and changes nothing. A deselected check or choice also leaves
// the value alone.
TEST_F(KeyboardSettingsRows, EachChangeIsStoredAndSaved) {
  struct Step {
    const char* control;
    bool selected;  // options
    int value;      // sliders (-1: the control is an option)
    KeyboardSystemSettings expected;
  };
  // repeatRate, repeatDelay, sixKey, pollingRate, wFlag, winLock
  const Step steps[] = {
      {"winlockflag_option", true, -1, {0, 0, 0, 0, 0, 1}},
      {"wflag_option", true, -1, {0, 0, 0, 0, 1, 1}},
      {"6flag_option", true, -1, {0, 0, 1, 0, 1, 1}},
      {"winlockflag_option", false, -1, {0, 0, 1, 0, 1, 0}},
      {"repeat_delay_check_2", true, -1, {0, 2, 1, 0, 1, 0}},
      {"repeat_delay_check_7", true, -1, {0, 2, 1, 0, 1, 0}},
      {"repeat_delay_check_0", false, -1, {0, 2, 1, 0, 1, 0}},
      {"polling_rate_option_3", true, -1, {0, 2, 1, 3, 1, 0}},
      {"polling_rate_option_1", false, -1, {0, 2, 1, 3, 1, 0}},
      {"repeat_rate_slider", false, 40, {40, 2, 1, 3, 1, 0}},
  };
  for (const Step& step : steps) {
    // A value of -1 marks an option step.
    if (step.value < 0) {
      window_.Select(step.control, step.selected);
    } else {
      window_.Slide(step.control, step.value);
    }
    EXPECT_EQ(keyboard_.GetSystemSettings(), step.expected) << step.control;
    // Checking the saved document after every step shows each change is written at once, not only
    // at the end.
    EXPECT_EQ(Saved(), step.expected) << step.control;
  }
}

// Neither the mouse nor the window's own keyboard, which is a kind without keyboard settings,
// passes rows to the fixture's keyboard. Its settings stay at their defaults and nothing is
// logged.
TEST_F(KeyboardSettingsRows, AnotherCurrentDeviceLeavesTheKeyboardAlone) {
  window_.window.currentDevice = &window_.mouse;
  window_.Select("winlockflag_option", true);
  window_.Slide("repeat_rate_slider", 30);
  window_.window.currentDevice = &window_.keyboard;  // a keyboard kind without keyboard settings
  window_.Select("wflag_option", true);
  EXPECT_EQ(keyboard_.GetSystemSettings(), KeyboardSystemSettings{});
  EXPECT_EQ(window_.log, testing::Log{});
}

TEST_F(KeyboardSettingsRows, TheRepeatTestBoxIsEmptied) {
  devices::testing::FakeControl page("keyboard_page", "OrvaneKeyboardDevice");
  devices::testing::FakeControl& box = page.Add("repeat_input_richedit", "RichEdit");
  box.text = "aaaaaaa";
  keyboard_.SetPage(&page);
  std::ignore = window_.Send("click", "reset_repeat_btn");
  EXPECT_EQ(box.text, "");
  // The page is detached before it goes out of scope, so the keyboard keeps no pointer to it.
  keyboard_.SetPage(nullptr);
}

}  // namespace
}  // namespace velmora::app
