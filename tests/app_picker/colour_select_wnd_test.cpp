// The colour picker built from skin/XML/PalletDialog.xml over the shipped default colours:
// its edits, presets and collected colours, the multi-colour switch, its DPI rule and the
// result OpenColourPicker gives for each way of closing it.
#include "app/windows/colour_select_wnd.h"

#include <json/json.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "../app_windows/windows_fixture.h"
#include "platform/debug_output.h"
#include "profiles/json_file.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/key_codes.h"

namespace velmora::app {
namespace {

using toolkit::CControlUI;
using toolkit::HeadlessWindow;

// The edits show 0x10, 0x20 and 0x30 as 16, 32 and 48.
constexpr toolkit::UiColor kStart = 0xFF102030;
// Preset 3 of DefaultData/color_option_info.config.
constexpr toolkit::UiColor kPreset3 = 0xFFFFCC00;

class ColourPickerTest : public testing::WindowsTest {
 protected:
  void OpenPicker(int dpi = 96) {
    // emplace destroys any earlier picker object before it builds a new one; the DPI and start
    // colour are set after Open and before the window is shown.
    picker_.emplace();
    ASSERT_TRUE(picker_->Open(host_, nullptr));
    picker_->SetPickerDpi(dpi);
    picker_->SetStartColour(kStart);
    picker_->ShowWindow(true);
  }
  CControlUI* Find(const std::string& name) { return picker_->GetPaintManager().FindControl(name); }
  toolkit::COptionUI* Option(const std::string& name) {
    // Collected slots and the multi-colour switch are option controls, reached through their
    // "Option" interface.
    return static_cast<toolkit::COptionUI*>(Find(name)->GetInterface("Option"));
  }
  // In the headless toolkit the window handle points to a HeadlessWindow, which simulates clicks
  // and typing.
  HeadlessWindow& Screen() { return *static_cast<HeadlessWindow*>(picker_->GetHWND()); }
  void Click(const std::string& name) { ClickControl(picker_->GetHWND(), Find(name)); }
  // Replaces an edit's text as the user would: select all, then type (or delete).
  void Type(const std::string& edit, const std::string& text) {
    const toolkit::UiRect rc = Find(edit)->GetPos();
    // A double-click at the centre of the edit selects all of its text, so the text typed next
    // replaces it.
    Screen().DoubleClick((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    if (text.empty())
      Screen().KeyPress(toolkit::keys::kBackSpace);
    else
      Screen().TypeText(text);
  }
  std::string Text(const std::string& name) { return Find(name)->GetText(); }
  // Reads the program's real user file, as the picker itself writes it.
  Json::Value UserFile() { return profiles::ReadJsonFile(ProgramColourOptionFiles().user); }

  std::optional<CColorSelectWnd> picker_;
};

TEST_F(ColourPickerTest, EditsTakeDigitsOnlyAndCutValuesAbove255) {
  OpenPicker();
  EXPECT_EQ(Text("color_edit_r"), "16");
  EXPECT_EQ(Text("color_edit_g"), "32");
  EXPECT_EQ(Text("color_edit_b"), "48");
  // "4a5" loses the letter, "1000" keeps only three digits, "300" and "999" are capped at 255, and
  // "007" shows as typed but counts as 7. The cases run in order: "abc" leaves the "255" from the
  // case before.
  const struct {
    const char* typed;
    const char* shown;
    toolkit::UiColor green;
  } cases[] = {
      {"12", "12", 12},     {"300", "255", 255}, {"4a5", "45", 45},
      {"1000", "100", 100}, {"", "", 0},         {"007", "007", 7},
      {"999", "255", 255},  {"abc", "255", 255},  // nothing to take: the edit stays as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type("color_edit_g", c.typed);
    EXPECT_EQ(Text("color_edit_g"), c.shown);
    // Only green changes: green 12 gives 0xFF100030 | 0x0C00 = 0xFF100C30.
    EXPECT_EQ(picker_->GetChosenColour(), 0xFF100030 | c.green << 8);
    EXPECT_EQ(Find("color_show_btn")->GetBkColor(), 0xFF100030 | c.green << 8);
  }
}

TEST_F(ColourPickerTest, PresetsAndCollectedColoursAreTakenAndRemembered) {
  OpenPicker();
  // kCreated shows that the user file was copied from the default file when the picker opened.
  EXPECT_EQ(picker_->FileStateAtOpening(), ColourFileState::kCreated);
  EXPECT_EQ(Find("color_option_0")->GetBkColor(), 0xFFFF3B30u);

  Click("color_option_3");
  EXPECT_EQ(picker_->GetChosenColour(), kPreset3);
  // kPreset3 0xFFFFCC00 splits into 255, 204 and 0.
  EXPECT_EQ(Text("color_edit_r") + "," + Text("color_edit_g") + "," + Text("color_edit_b"),
            "255,204,0");
  // The selection is in the file as soon as the click lands, before the window closes.
  EXPECT_EQ(UserFile()["coloroptioninfo"]["palletDialogcoloroption_selectitem"].asInt(), 3);

  // An empty slot is selected without changing the colour; the next change fills it.
  Click("collect_color_option_5");
  EXPECT_TRUE(Option("collect_color_option_5")->IsSelected());
  EXPECT_EQ(picker_->GetChosenColour(), kPreset3);
  EXPECT_EQ(Find("collect_color_option_5")->GetUserData(), "");
  // Red 10 is 0x0A, so the colour becomes 0xFF0ACC00; the selected empty slot takes that colour as
  // its background and selected background, is marked "1" and loses its border.
  Type("color_edit_r", "10");
  EXPECT_EQ(picker_->GetChosenColour(), 0xFF0ACC00u);
  CControlUI* slot = Find("collect_color_option_5");
  EXPECT_EQ(slot->GetBkColor(), 0xFF0ACC00u);
  EXPECT_EQ(Option("collect_color_option_5")->GetSelectedBkColor(), 0xFF0ACC00u);
  EXPECT_EQ(slot->GetUserData(), "1");
  EXPECT_EQ(slot->GetBorderSize(), 0);

  // A click on the preset that is still selected takes its colour again.
  Click("color_option_3");
  EXPECT_EQ(picker_->GetChosenColour(), kPreset3);
  EXPECT_EQ(slot->GetBkColor(), 0xFF0ACC00u);
  // A filled slot gives its colour.
  Click("collect_color_option_6");
  // Slot 6 is empty, as its "" UserData in the file shows, so clicking it leaves the colour as it
  // was.
  EXPECT_EQ(picker_->GetChosenColour(), kPreset3);
  Click("collect_color_option_5");
  EXPECT_EQ(picker_->GetChosenColour(), 0xFF0ACC00u);

  picker_->DestroyWindow();
  // After the window is destroyed, the file holds the collected selection and slot 5's new colour
  // and mark.
  const Json::Value root = UserFile()["coloroptioninfo"];
  EXPECT_EQ(root["palletDialogcollectcoloroption_selectitem"].asInt(), 5);
  EXPECT_EQ(root["palletDialogcollectcoloroption"][5]["color"].asString(), "FF0ACC00");
  EXPECT_EQ(root["palletDialogcollectcoloroption"][5]["UserData"].asString(), "1");
  EXPECT_EQ(root["palletDialogcollectcoloroption"][6]["UserData"].asString(), "");

  // The next opening shows what was remembered.
  OpenPicker();
  // The file written by the previous opening is read back as sound.
  EXPECT_EQ(picker_->FileStateAtOpening(), ColourFileState::kSound);
  EXPECT_TRUE(Option("color_option_3")->IsSelected());
  EXPECT_TRUE(Option("collect_color_option_5")->IsSelected());
  EXPECT_EQ(Find("collect_color_option_5")->GetBkColor(), 0xFF0ACC00u);
  EXPECT_EQ(Find("collect_color_option_5")->GetUserData(), "1");
  EXPECT_EQ(Find("collect_color_option_5")->GetBorderSize(), 0);
}

TEST_F(ColourPickerTest, DeletedFileIsCopiedAgainFromTheDefault) {
  OpenPicker();
  picker_->DestroyWindow();
  const std::string user = ProgramColourOptionFiles().user;
  // The user file is deleted between openings; the next opening copies the default file again,
  // with preset 3 as "FFFFCC00".
  ASSERT_TRUE(std::filesystem::remove(user));
  OpenPicker();
  EXPECT_EQ(picker_->FileStateAtOpening(), ColourFileState::kCreated);
  EXPECT_EQ(UserFile()["coloroptioninfo"]["palletDialogcoloroption"][3]["color"].asString(),
            "FFFFCC00");
}

// Every collected slot with an entry shows it without the skin's border, filled or not; an entry
// that is null or missing is skipped (the default file's shows), and such a file is read as it
// is, not repaired.
TEST_F(ColourPickerTest, SlotsWithAnEntryLoseTheirBorderAndNullEntriesAreSkipped) {
  OpenPicker();
  picker_->DestroyWindow();
  // The user file made by the first opening is edited by hand and written back through
  // WriteJsonFile.
  Json::Value document = UserFile();
  Json::Value& collected = document["coloroptioninfo"]["palletDialogcollectcoloroption"];
  collected[1] = Json::Value(Json::objectValue);
  collected[1]["color"] = "FF112233";
  collected[1]["UserData"] = "1";
  // Only the colour is set, so the entry keeps its existing UserData and stays an empty slot.
  collected[2]["color"] = "FF445566";  // an empty slot with an entry
  collected[3] = Json::Value();        // null
  // resize(10) cuts the array, so slots 10 and up have no entry.
  collected.resize(10);                // slots 10 to 19 missing
  document["coloroptioninfo"]["palletDialogcoloroption_selectitem"] = Json::Value();
  ASSERT_EQ(profiles::WriteJsonFile(ProgramColourOptionFiles().user, document),
            profiles::WriteResult::Ok);

  OpenPicker();
  EXPECT_EQ(picker_->FileStateAtOpening(), ColourFileState::kSound);
  EXPECT_FALSE(std::filesystem::exists(ProgramColourOptionFiles().user + ".broken"));
  const struct {
    int slot;
    int border;
    toolkit::UiColor colour;
  } cases[] = {
      {.slot = 1, .border = 0, .colour = 0xFF112233},
      {.slot = 2, .border = 0, .colour = 0xFF445566},
      // A null or missing slot is skipped: the default file's entry shows.
      {.slot = 3, .border = 0, .colour = 0xFF1C1F26},
      {.slot = 12, .border = 0, .colour = 0xFF1C1F26},
  };
  for (const auto& c : cases) {
    const std::string name = "collect_color_option_" + std::to_string(c.slot);
    EXPECT_EQ(Find(name)->GetBorderSize(), c.border) << name;
    EXPECT_EQ(Find(name)->GetBkColor(), c.colour) << name;
  }
  EXPECT_EQ(Find("collect_color_option_1")->GetUserData(), "1");
}

TEST_F(ColourPickerTest, MultiColourSwitchIsOfferedShownAndClearedByAnyColourChoice) {
  OpenPicker();
  const auto multi = [&] { return picker_->IsMultiColour(); };
  const auto image = [&] { return Find("color_show_btn")->GetBkImage(); };

  // When the switch is not offered, its layout is hidden and the switch itself is disabled.
  picker_->OfferMultiColour(false);
  EXPECT_FALSE(Find("7color_layout")->IsVisible());
  EXPECT_FALSE(Find("7color")->IsEnabled());

  picker_->OfferMultiColour(true);
  // Setting the flag selects the switch and puts kMultiColourImage on the preview.
  picker_->SetMultiColourFlag(true);
  EXPECT_TRUE(Find("7color_layout")->IsVisible());
  EXPECT_TRUE(Option("7color")->IsSelected());
  EXPECT_EQ(image(), kMultiColourImage);
  // A click on the selected switch clears the flag.
  Click("7color");
  EXPECT_FALSE(multi());

  const struct {
    const char* what;
    std::function<void()> act;
  } clearers[] = {
      {"preset", [&] { Click("color_option_1"); }},
      {"edit", [&] { Type("color_edit_b", "9"); }},
      {"palette", [&] { ClickControl(picker_->GetHWND(), Find("Pallet")); }},
      {"switch", [&] { Click("7color"); }},
      {"not offered", [&] { picker_->OfferMultiColour(false); }},
  };
  for (const auto& c : clearers) {
    SCOPED_TRACE(c.what);
    // Each case first offers the switch and turns it on, then checks that its action clears the
    // flag, unselects the switch and removes the preview image.
    picker_->OfferMultiColour(true);
    Click("7color");
    ASSERT_TRUE(multi());
    EXPECT_EQ(image(), kMultiColourImage);
    c.act();
    EXPECT_FALSE(multi());
    EXPECT_FALSE(Option("7color")->IsSelected());
    EXPECT_EQ(image(), "");
  }
}

TEST_F(ColourPickerTest, DpiScalesTheWindowAndFallsBackTo96) {
  const struct {
    int asked, used, width, height;
    bool logged;
  } cases[] = {
      {96, 96, 800, 572, false},
      {144, 144, 1200, 858, false},
      {100, 96, 800, 572, true},
  };
  // 144 DPI is 1.5 times 96, so 800 by 572 becomes 1200 by 858; 100 DPI is refused, falls back to
  // 96 and logs kColourPickerDpiError.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // Captures debug output only for this case's opening.
    platform::DebugCapture log;
    OpenPicker(c.asked);
    EXPECT_EQ(picker_->GetDpi(), c.used);
    EXPECT_EQ(picker_->GetPaintManager().GetDPI(), c.used);
    const toolkit::UiRect rect = picker_->GetWindowRect();
    EXPECT_EQ(rect.Width(), c.width);
    EXPECT_EQ(rect.Height(), c.height);
    EXPECT_EQ(log.Contains(kColourPickerDpiError), c.logged);
    // Destroyed so that the next case opens a new window at its own DPI.
    picker_->DestroyWindow();
  }
}

// The picker's result for each way of closing it, driven from inside its modal run.
class OpenColourPickerTest : public testing::WindowsTest {
 protected:
  ColourPickerResult Run(const ColourPickerOptions& options,
                         const std::function<void(CColorSelectWnd&, HeadlessWindow&)>& act) {
    // The action is posted first and runs once OpenColourPicker's modal loop pumps the host loop;
    // by then slot_ holds the open picker.
    host_.Loop().Post([this, act] {
      ASSERT_NE(slot_, nullptr);
      auto* picker = dynamic_cast<CColorSelectWnd*>(slot_);
      ASSERT_NE(picker, nullptr);
      act(*picker, *static_cast<HeadlessWindow*>(picker->GetHWND()));
    });
    // The options are copied so that openSlot can point at slot_; through it the test reaches the
    // window that OpenColourPicker creates.
    ColourPickerOptions held = options;
    held.openSlot = &slot_;
    return OpenColourPicker(host_, nullptr, 96, kStart, held);
  }
  static void Press(CColorSelectWnd& picker, const char* name) {
    ClickControl(picker.GetHWND(), picker.GetPaintManager().FindControl(name));
  }

  toolkit::CWindowWnd* slot_ = nullptr;
};

TEST_F(OpenColourPickerTest, ReturnsTheColourOnlyForOk) {
  const struct {
    const char* press;  // empty: the desktop's close
    bool multiColour;
    ColourPickerResult result;
  } cases[] = {
      {"okbtn", false, {.code = kPickerChosen, .colour = kPreset3, .multiColour = false}},
      {"okbtn", true, {.code = kPickerChosen, .colour = kStart, .multiColour = true}},
      {"laterbtn", false, {}},
      {"closebtn", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    const ColourPickerOptions options{.offerMultiColour = c.multiColour,
                                      .multiColour = c.multiColour};
    const ColourPickerResult result = Run(options, [&](CColorSelectWnd& picker, HeadlessWindow& w) {
      EXPECT_EQ(picker.GetWindowClassName(), "ColorSelectWnd");
      EXPECT_EQ(w.Title(), kColourPickerTitle);
      // A preset click would clear the multi-colour flag, so in the multi-colour case nothing is
      // clicked and the start colour stands.
      if (!c.multiColour) Press(picker, "color_option_3");
      // A second opening while the picker is open opens nothing.
      ColourPickerOptions again;
      again.openSlot = &slot_;
      // While the first picker is open, a second call with the same slot returns kPickerClosed at
      // once.
      EXPECT_EQ(OpenColourPicker(host_, nullptr, 96, kStart, again).code, kPickerClosed);
      if (*c.press != '\0')
        Press(picker, c.press);
      else
        w.RequestClose();
    });
    EXPECT_EQ(result.code, c.result.code);
    EXPECT_EQ(result.colour, c.result.colour);
    EXPECT_EQ(result.multiColour, c.result.multiColour);
    // The slot is cleared when the picker closes, and the end of the modal run does not ask the
    // host loop to quit.
    EXPECT_EQ(slot_, nullptr);
    EXPECT_FALSE(host_.Loop().QuitRequested());
  }
}

// A layout with the buttons but no palette.
class PickerWithoutPalette : public CColorSelectWnd {
 public:
  std::string GetSkinFile() override {
    // An inline XML layout stands in for the skin file: one OK button and no palette.
    return "<Window size=\"200,100\"><VerticalLayout><Button name=\"okbtn\" height=\"40\"/>"
           "</VerticalLayout></Window>";
  }
};

TEST_F(OpenColourPickerTest, OkWithoutAPaletteGivesTwo) {
  PickerWithoutPalette picker;
  ASSERT_TRUE(picker.Open(host_, nullptr));
  picker.SetStartColour(kStart);
  // The click is posted before ShowModal, so it runs inside the modal loop and closes it, and
  // ShowModal returns kPickerNoPalette rather than a chosen colour.
  host_.Loop().Post([&] { Press(picker, "okbtn"); });
  EXPECT_EQ(picker.ShowModal(), kPickerNoPalette);
}

}  // namespace
}  // namespace velmora::app
