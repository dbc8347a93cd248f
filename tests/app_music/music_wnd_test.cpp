// The audio style window built from skin/XML/music.xml in the headless host: the chosen style's
// levels on the sliders, the sliders changing the selected style, the names with their
// defaults in the user's language, OK and close, and the DPI it accepts.

#include "app/music/music_wnd.h"

#include <gtest/gtest.h>

#include "platform/source_tree.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app {
namespace {

// Gives text only for the first and third style names, so the second and fourth defaults have no
// translation here and fall back to the record's own Chinese names.
constexpr const char* kLanguage =
    "<Language name=\"English\">"
    "<Text id=\"music_style_name_1\" value=\"Group 1\"/>"
    "<Text id=\"music_style_name_3\" value=\"Group 3\"/>"
    "</Language>";

// Style 1 counts from zero, so the window should open on option 2 with the levels {4, 5, 6}; slot
// 2 holds a typed name, "Bass", rather than a default.
profiles::AudioStyleRecord Record() {
  profiles::AudioStyleRecord record;
  record.style = 1;
  record.names = {"第一组", "Bass", "第三组", "第四组"};
  record.levels = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {9, 0, 1}}};
  return record;
}

class MusicWndTest : public ::testing::Test {
 protected:
  // The skin path and language are global to the toolkit and must be set before Open, which builds
  // the window from the skin and looks up its texts.
  void SetUp() override {
    toolkit::CPaintManagerUI::SetResourcePath(platform::SourceTreeDir() + "/skin/");
    ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage(kLanguage));
  }
  // Pending loop work runs before the language is released, and the global path is emptied so
  // later tests start without it.
  void TearDown() override {
    host_.Loop().RunPending();
    toolkit::CResourceManager::GetInstance().Release();
    toolkit::CPaintManagerUI::SetResourcePath(std::string());
  }
  // The record is given after the layout has loaded but before the first layout pass, so the
  // controls the checks read already show it.
  void OpenWith(const profiles::AudioStyleRecord& record) {
    ASSERT_TRUE(window_.Open(host_, nullptr));
    ASSERT_TRUE(window_.LayoutError().empty());
    window_.SetStyleRecord(record);
    window_.ShowWindow(true);
    Manager().UpdateLayout();  // the first layout sends "windowinit"
  }
  toolkit::CPaintManagerUI& Manager() { return window_.GetPaintManager(); }
  toolkit::CControlUI* Find(const std::string& name) { return Manager().FindControl(name); }
  // k counts from 1, as the controls are named audio_select_tab1 to audio_select_tab4; option k
  // stands for style k - 1.
  toolkit::COptionUI* Option(int k) {
    return static_cast<toolkit::COptionUI*>(
        Find("audio_select_tab" + std::to_string(k))->GetInterface("Option"));
  }
  toolkit::CProgressUI* Slider(const char* name) {
    return static_cast<toolkit::CProgressUI*>(Find(name)->GetInterface("Progress"));
  }
  std::array<int, 3> Sliders() {
    return {Slider("audio_r_slider")->GetValue(), Slider("audio_g_slider")->GetValue(),
            Slider("audio_b_slider")->GetValue()};
  }
  // The value is set first and the value-changed notify is sent after it, as a user's drag would,
  // so the window reads the new value when it handles the notify.
  void Move(const char* slider, int value) {
    Slider(slider)->SetValue(value);
    Manager().SendNotify(Find(slider), toolkit::kNotifyValueChanged);
  }
  // The kill-focus notify stands for the user leaving the edit, which is when the tests expect the
  // name to be checked and stored.
  void LeaveName(int k, const std::string& text) {
    toolkit::CControlUI* edit = Find("audio_edit_name" + std::to_string(k));
    edit->SetText(text);
    Manager().SendNotify(edit, toolkit::kNotifyKillFocus);
  }
  void Click(const char* name) {
    static_cast<toolkit::HeadlessWindow*>(window_.GetHWND())->ClickCentre(Find(name)->GetPos());
  }

  toolkit::HeadlessHost host_;
  MusicWnd window_;
};

TEST_F(MusicWndTest, OpensOnTheChosenStyleAndShowsEachStylesOwnLevels) {
  OpenWith(Record());
  EXPECT_TRUE(Option(2)->IsSelected());
  EXPECT_EQ(Sliders(), (std::array<int, 3>{4, 5, 6}));
  EXPECT_EQ(Slider("audio_r_slider")->GetMaxValue(), 9);
  EXPECT_EQ(Find("audio_g_value")->GetText(), "5");
  // Default names show in the user's language (the Chinese name where it has no text); a typed
  // name as typed.
  EXPECT_EQ(Find("audio_edit_name1")->GetText(), "Group 1");
  EXPECT_EQ(Find("audio_edit_name2")->GetText(), "Bass");
  EXPECT_EQ(Find("audio_edit_name4")->GetText(), "第四组");

  const struct {
    int option;
    std::array<int, 3> levels;
  } selections[] = {{4, {9, 0, 1}}, {1, {1, 2, 3}}, {3, {7, 8, 9}}};
  for (const auto& s : selections) {
    // Option 4 gives style 3 and {9, 0, 1}, then option 1 gives style 0 and {1, 2, 3}: the sliders
    // follow each pick without any slider being moved.
    Option(s.option)->Selected(true);
    EXPECT_EQ(Sliders(), s.levels) << "option " << s.option;
    EXPECT_EQ(window_.GetStyleRecord().style, s.option - 1);
  }
}

TEST_F(MusicWndTest, SlidersChangeTheSelectedStyleOrStyle0WhenNoneIsSelected) {
  profiles::AudioStyleRecord record = Record();
  record.style = 7;  // names no style: nothing is selected
  OpenWith(record);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Option(k)->IsSelected());
  // With no option selected the blue slider writes into style 0, so {1, 2, 3} becomes {1, 2, 8}.
  Move("audio_b_slider", 8);
  EXPECT_EQ(window_.GetStyleRecord().levels[0], (profiles::AudioStyleLevels{1, 2, 8}));
  EXPECT_EQ(window_.GetStyleRecord().style, 7);  // a slider leaves the style alone

  // Option 4 loads {9, 0, 1}; red to 3 and green to 9 leave blue at 1, giving {3, 9, 1}, while
  // style 0 keeps its earlier change.
  Option(4)->Selected(true);
  Move("audio_r_slider", 3);
  Move("audio_g_slider", 9);
  EXPECT_EQ(window_.GetStyleRecord().levels[3], (profiles::AudioStyleLevels{3, 9, 1}));
  EXPECT_EQ(window_.GetStyleRecord().levels[0], (profiles::AudioStyleLevels{1, 2, 8}));
}

TEST_F(MusicWndTest, ANameLeftEmptyGetsItsDefaultBackAndATypedNameIsKept) {
  OpenWith(Record());
  const struct {
    int edit;
    const char* typed;
    const char* shown;
    const char* stored;
  } cases[] = {
      {3, "", "Group 3", "第三组"},         // the default, shown translated, stored in Chinese
      {2, "", "第二组", "第二组"},          // no text in this language: the Chinese name
      {1, "Group 1", "Group 1", "第一组"},  // the translated default stays the default
      {4, "Drums", "Drums", "Drums"},
  };
  // The cases share one window and run in order, so each starts from the names the earlier ones
  // stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    LeaveName(c.edit, c.typed);
    EXPECT_EQ(Find("audio_edit_name" + std::to_string(c.edit))->GetText(), c.shown);
    EXPECT_EQ(window_.GetStyleRecord().names[c.edit - 1], c.stored);
  }
}

TEST_F(MusicWndTest, OkEndsWith1AndCloseWith0) {
  for (const auto& [button, code] : {std::pair{"okbtn", 1}, std::pair{"closebtn", 0}}) {
    SCOPED_TRACE(button);
    // A fresh window for each button, because the modal run ends with the window destroyed.
    MusicWnd window;
    ASSERT_TRUE(window.Open(host_, nullptr));
    // ShowModal blocks in the host's loop, so the click is posted to run inside it; the button's
    // name is copied into the task.
    host_.Loop().Post([&, name = button] {
      static_cast<toolkit::HeadlessWindow*>(window.GetHWND())
          ->ClickCentre(window.GetPaintManager().FindControl(name)->GetPos());
    });
    EXPECT_EQ(window.ShowModal(), code);
    EXPECT_FALSE(window.IsWindow());
  }
}

TEST_F(MusicWndTest, TakesTheSupportedDpisAndFallsBackTo96) {
  ASSERT_TRUE(window_.Open(host_, nullptr));
  const struct {
    int asked, taken;
  } cases[] = {{144, 144}, {144, 144}, {100, 96}, {192, 192}, {48, 48}, {0, 96}};
  for (const auto& c : cases) {
    window_.SetAudioStyleDpi(c.asked);
    EXPECT_EQ(window_.GetDpi(), c.taken) << c.asked;
    EXPECT_EQ(Manager().GetDPI(), c.taken) << c.asked;
  }
  // The desktop's DPI change: the window takes it and moves to the suggested place.
  const toolkit::UiRect suggested{100, 50, 100 + 554, 50 + 414};
  // The DPI travels in the first parameter and a pointer to the suggested rectangle, 554 by 414 at
  // (100, 50), in the second.
  window_.SendMessage(toolkit::WM_DPICHANGED, 144, reinterpret_cast<toolkit::UiLParam>(&suggested));
  EXPECT_EQ(window_.GetDpi(), 144);
  EXPECT_EQ(window_.GetWindowRect(), suggested);
}

}  // namespace
}  // namespace velmora::app
