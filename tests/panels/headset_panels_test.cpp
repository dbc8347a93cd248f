// The headset's voice and equaliser panel and its voice-changer panel in a headless window:
// what each operation shows (without notifications), the defaults of a panel whose controls are
// missing, the controls disabled with their reason when the audio library, the sound card or
// PipeWire is missing, and the shipped layouts holding every control the headset reaches.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "devices/headset/equaliser_presets.h"
#include "panels/headset/magic_control_ui.h"
#include "panels/headset/voice7720_control_ui.h"
#include "panels_fixture.h"
#include "platform/source_tree.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::panels::testing {
namespace {

// For example, Indexed("magic_option_", 4) gives "magic_option_4".
std::string Indexed(const char* prefix, int n) { return prefix + std::to_string(n); }

// Every control the two panels look up, in a plain layout.
std::string FullLayout() {
  // The opening part of the layout holds the microphone and monitoring switches and sliders, both
  // with a 0-100 range.
  std::string body = R"(<HorizontalLayout>
    <Voice7720Control name="voice"><VerticalLayout>
      <CheckBox name="7720_MicIn_option"/><Slider name="7720_MicIn_slider" min="0" max="100"/>
      <CheckBox name="7720_MicMoniter_option"/><Slider name="7720_MicMoniter_slider" min="0" max="100"/>)";
  // Equaliser options are numbered from 1 up to the count, while band sliders are numbered from 0.
  // The band sliders here use -20..20, not the headset's own constants.
  for (int n = 1; n <= kEqualiserOptionCount; ++n)
    body += R"(<Option name=")" + Indexed(kEqualiserOptionPrefix, n) + R"(" group="eq"/>)";
  for (int i = 0; i < kEqualiserSliderCount; ++i)
    body += R"(<Slider name=")" + Indexed(kEqualiserSliderPrefix, i) + R"(" min="-20" max="20"/>)";
  // The custom-equaliser group holds the name combo, the name edit and the save button. The notice
  // label starts hidden.
  body += R"(<VerticalLayout name="custom_eq_option_layout">
        <Combo name="custom_eq_name_combo"/><Edit name="custom_eq_name_edit"/>
        <Button name="hs_EQ_btn_save"/></VerticalLayout>
      <Label name="voice_audio_notice" visible="false"/>
    </VerticalLayout></Voice7720Control>
    <MagicControl name="magic"><VerticalLayout>
      <CheckBox name="magic_enable_option"/>
      <HorizontalLayout name="magic_option_layout">)";
  // Voice-changer presets are numbered from 1, inside magic_option_layout, so disabling that
  // layout reaches them.
  for (int n = 1; n <= kVoiceChangerPresetCount; ++n)
    body += R"(<Option name=")" + Indexed(kVoiceChangerOptionPrefix, n) + R"(" group="magic"/>)";
  // The second notice label also starts hidden, and the panel checks show it only when a reason
  // applies.
  body += R"(</HorizontalLayout><Label name="magic_audio_notice" visible="false"/>
    </VerticalLayout></MagicControl></HorizontalLayout>)";
  return body;
}

class HeadsetPanelsTest : public PanelsWindow {
 protected:
  // The English language file is loaded first so that tooltip keys resolve to text. After opening,
  // both panels must be found, or the test stops.
  void OpenFull() {
    ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage(platform::SourceTreeDir() +
                                                                      "/skin/lang/en.xml"));
    Open(FullLayout(), 900, 400);
    voice_ = Find<CVoice7720ControlUI>("voice", kVoice7720ControlClass);
    magic_ = Find<CMagicControlUI>("magic", kMagicControlClass);
    ASSERT_NE(voice_, nullptr);
    ASSERT_NE(magic_, nullptr);
  }
  toolkit::COptionUI* Option(const std::string& name) {
    return Find<toolkit::COptionUI>(name, "Option");
  }
  // The selected option among prefix 1..count; 0 for none.
  int SelectedOf(const char* prefix, int count) {
    int selected = 0;
    for (int n = 1; n <= count; ++n) {
      if (Option(Indexed(prefix, n))->IsSelected()) {
        EXPECT_EQ(selected, 0) << "two options selected";
        selected = n;
      }
    }
    return selected;
  }
  // This counts every notification the window has seen so far. The tests compare it before and
  // after to prove that showing values is silent.
  size_t Notes() const { return window_->notes.size(); }

  CVoice7720ControlUI* voice_ = nullptr;
  CMagicControlUI* magic_ = nullptr;
};

TEST_F(HeadsetPanelsTest, ShownTypesSelectOneOptionOrNoneAndAreRemembered) {
  ASSERT_NO_FATAL_FAILURE(OpenFull());
  struct Case {
    int type;
    int selected;  // and remembered; 0 for none
  };
  // Types 1, 5, 13 and 12 select that option and are remembered. Types 14, 0 and -1 select none
  // and leave 0 remembered. The final case of 12, after none, checks that selection comes back
  // after a cleared state.
  const Case equalisers[] = {{1, 1}, {5, 5}, {13, 13}, {14, 0}, {0, 0}, {-1, 0}, {12, 12}};
  for (const Case& c : equalisers) {
    const size_t before = Notes();
    voice_->ShowEqualiserType(c.type);
    EXPECT_EQ(SelectedOf(kEqualiserOptionPrefix, kEqualiserOptionCount), c.selected) << c.type;
    EXPECT_EQ(voice_->GetEqualiserType(), c.selected) << c.type;
    EXPECT_EQ(Notes(), before) << "equaliser " << c.type << " notified";
  }
  // Voice type 5 selects no option, and 0 selects none.
  const Case voices[] = {{2, 2}, {4, 4}, {5, 0}, {1, 1}, {0, 0}};
  for (const Case& c : voices) {
    const size_t before = Notes();
    magic_->ShowVoiceChangerType(c.type);
    EXPECT_EQ(SelectedOf(kVoiceChangerOptionPrefix, kVoiceChangerPresetCount), c.selected)
        << c.type;
    EXPECT_EQ(magic_->GetVoiceChangerType(), c.selected) << c.type;
    EXPECT_EQ(Notes(), before) << "voice " << c.type << " notified";
  }
}

TEST_F(HeadsetPanelsTest, SwitchesLevelsAndBandsReadBackWhatWasShown) {
  ASSERT_NO_FATAL_FAILURE(OpenFull());
  const size_t before = Notes();
  voice_->ShowMicrophoneOn(true);
  voice_->ShowMonitorOn(false);
  voice_->SetMicrophoneSlider(37);
  voice_->SetMonitorSlider(80);
  // Band i gets i * 3 - 12, so band 0 is -12 and band 4 is 0. The getter must return exactly what
  // was set.
  for (int i = 0; i < kEqualiserSliderCount; ++i) voice_->SetBandValue(i, i * 3 - 12);
  EXPECT_TRUE(Option("7720_MicIn_option")->IsSelected());
  EXPECT_FALSE(Option("7720_MicMoniter_option")->IsSelected());
  EXPECT_EQ(voice_->GetMicrophoneSlider(), 37);
  EXPECT_EQ(voice_->GetMonitorSlider(), 80);
  for (int i = 0; i < kEqualiserSliderCount; ++i) EXPECT_EQ(voice_->GetBandValue(i), i * 3 - 12);
  // An index past the last band reads back as -1.
  EXPECT_EQ(voice_->GetBandValue(kEqualiserSliderCount), -1) << "no eleventh band";

  magic_->ShowVoiceChangerOn(true);
  EXPECT_TRUE(magic_->IsVoiceChangerChecked());
  EXPECT_TRUE(window_->Find("magic_option_layout")->IsEnabled());
  // Turning the voice changer off disables both the option layout and the preset options inside
  // it.
  magic_->ShowVoiceChangerOn(false);
  EXPECT_FALSE(magic_->IsVoiceChangerChecked());
  EXPECT_FALSE(window_->Find("magic_option_layout")->IsEnabled());
  EXPECT_FALSE(window_->Find("magic_option_2")->IsEnabled()) << "the presets look disabled too";
  voice_->SetCustomMode(true);
  EXPECT_TRUE(window_->Find("custom_eq_option_layout")->IsEnabled());
  // Leaving custom mode disables the custom group and its save button.
  voice_->SetCustomMode(false);
  EXPECT_FALSE(window_->Find("custom_eq_option_layout")->IsEnabled());
  EXPECT_FALSE(window_->Find("hs_EQ_btn_save")->IsEnabled());
  EXPECT_EQ(Notes(), before) << "showing values sent notifications";
}

TEST_F(HeadsetPanelsTest, CustomEqualiserListKeepsNamesAsTypedAndSelectsQuietly) {
  ASSERT_NO_FATAL_FAILURE(OpenFull());
  // "tips_text" looks like a language key, so it checks that names are stored as typed. "Bass &
  // more" checks that an ampersand is kept.
  for (const char* name : {"Night", "tips_text", "Bass & more"}) voice_->AddCustomName(name);
  auto* list = Find<toolkit::CComboUI>("custom_eq_name_combo", "Combo");
  ASSERT_EQ(voice_->GetCustomCount(), 3);
  EXPECT_EQ(voice_->GetCustomNameAt(1), "tips_text") << "a name is never looked up as a key";
  // Each combo item keeps the custom name as its user data.
  EXPECT_EQ(list->GetItemAt(0)->GetUserData(), "Night");
  EXPECT_EQ(voice_->GetSelectedCustom(), -1);

  const size_t before = Notes();
  // The name field is filled before each selection to show that selecting, and also selecting -1
  // for none, empties it.
  voice_->SetCustomNameText("Draft");
  voice_->SelectCustom(2);
  EXPECT_EQ(voice_->GetSelectedCustom(), 2);
  EXPECT_EQ(voice_->GetCustomNameText(), "") << "selecting empties the name field";
  voice_->SetCustomNameText("Draft");
  voice_->SelectCustom(-1);
  EXPECT_EQ(voice_->GetSelectedCustom(), -1);
  EXPECT_EQ(voice_->GetCustomNameText(), "");
  EXPECT_EQ(Notes(), before) << "selecting sent a notification";

  // Removing entry 0 shifts the rest down. An index past the end reads back as an empty name.
  voice_->RemoveCustom(0);
  ASSERT_EQ(voice_->GetCustomCount(), 2);
  EXPECT_EQ(voice_->GetCustomNameAt(0), "tips_text");
  EXPECT_EQ(voice_->GetCustomNameAt(5), "");
  voice_->ClearCustomNames();
  EXPECT_EQ(voice_->GetCustomCount(), 0);
}

// Both panels are created with no inner controls. Every setter must then do nothing without
// failing, including the audio-availability calls.
TEST_F(HeadsetPanelsTest, PanelsWithoutTheirControlsSkipSettersAndAnswerDefaults) {
  Open(R"(<HorizontalLayout><Voice7720Control name="voice"/><MagicControl name="magic"/>
          </HorizontalLayout>)");
  auto* voice = Find<CVoice7720ControlUI>("voice", kVoice7720ControlClass);
  auto* magic = Find<CMagicControlUI>("magic", kMagicControlClass);
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(magic, nullptr);
  voice->ShowMicrophoneOn(true);
  voice->SetMicrophoneSlider(10);
  voice->ShowEqualiserType(3);
  voice->SetCustomMode(true);
  voice->SetBandValue(0, 5);
  voice->AddCustomName("x");
  voice->SelectCustom(0);
  voice->RemoveCustom(0);
  voice->ShowAudioAvailability({.libraryUsable = false});
  magic->ShowVoiceChangerOn(true);
  magic->ShowVoiceChangerType(2);
  magic->ShowAudioAvailability({.filterChain = false});
  struct Case {
    const char* getter;
    int value;
    int expected;
  };
  // The level, band and custom getters give -1 or 0 when their controls are missing. The equaliser
  // type and the voice-changer type still keep the 3 and 2 that were shown. The checkbox state
  // reads false even after ShowVoiceChangerOn(true).
  const Case cases[] = {
      {"GetMicrophoneSlider", voice->GetMicrophoneSlider(), -1},
      {"GetMonitorSlider", voice->GetMonitorSlider(), -1},
      {"GetBandValue", voice->GetBandValue(0), -1},
      {"GetSelectedCustom", voice->GetSelectedCustom(), -1},
      {"GetCustomCount", voice->GetCustomCount(), 0},
      {"GetEqualiserType", voice->GetEqualiserType(), 3},
      {"IsVoiceChangerChecked", magic->IsVoiceChangerChecked() ? 1 : 0, 0},
      {"GetVoiceChangerType", magic->GetVoiceChangerType(), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.getter;
  EXPECT_EQ(voice->GetCustomNameAt(0), "");
  EXPECT_EQ(voice->GetCustomNameText(), "");
}

TEST_F(HeadsetPanelsTest, ControlsThatCannotWorkAreDisabledWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(OpenFull());
  struct Case {
    const char* what;
    HeadsetAudioAvailability availability;
    bool enabled;             // every sound control
    std::string_view reason;  // the language key of every sound control's tip; empty: none
    bool levelsTip;           // the microphone and monitoring controls carry it too
  };
  // A missing library or sound card disables every sound control and also puts the tip on the
  // level controls. A missing PipeWire leaves them enabled and tips only the equaliser and
  // voice-changer controls. With both library and PipeWire missing, the library reason is shown.
  const Case cases[] = {
      {"all there", {}, true, "", false},
      {"no library", {.libraryUsable = false}, false, kHeadsetNoLibraryText, true},
      {"no card", {.soundCard = false}, false, kHeadsetNoCardText, true},
      {"no PipeWire", {.filterChain = false}, true, kHeadsetNeedsPipeWireText, false},
      {"no library, no PipeWire",
       {.libraryUsable = false, .filterChain = false},
       false,
       kHeadsetNoLibraryText,
       true},
  };
  // Custom mode and the voice changer are turned on first, so that any disabled state here comes
  // from availability and not from those switches.
  voice_->SetCustomMode(true);
  magic_->ShowVoiceChangerOn(true);
  for (const Case& c : cases) {
    voice_->ShowAudioAvailability(c.availability);
    magic_->ShowAudioAvailability(c.availability);
    // Shown in the user's language.
    const std::string tip =
        c.reason.empty() ? std::string()
                         : toolkit::CResourceManager::GetInstance().GetText(std::string(c.reason));
    if (!c.reason.empty()) {
      // Getting the key itself back means en.xml has no text for it.
      ASSERT_NE(tip, std::string(c.reason)) << "no English text for " << c.reason;
    }
    // The level controls are enabled the same way as the rest, but carry the tip only when
    // levelsTip is set.
    for (const char* name : {"7720_MicIn_option", "7720_MicIn_slider", "7720_MicMoniter_option",
                             "7720_MicMoniter_slider"}) {
      toolkit::CControlUI* control = window_->Find(name);
      EXPECT_EQ(control->IsEnabled(), c.enabled) << c.what << ": " << name;
      EXPECT_EQ(control->GetToolTip(), c.levelsTip ? tip : "") << c.what << ": " << name;
    }
    for (const char* name :
         {"7720_eq_option_1", "7720_eq_option_13", "7720_eq_hz_slider_9", "custom_eq_option_layout",
          "magic_enable_option", "magic_option_layout"}) {
      toolkit::CControlUI* control = window_->Find(name);
      EXPECT_EQ(control->IsEnabled(), c.enabled) << c.what << ": " << name;
      EXPECT_EQ(control->GetToolTip(), tip) << c.what << ": " << name;
    }
    // Inside the groups too, where the pointer rests.
    for (const char* name : {"hs_EQ_btn_save", "custom_eq_name_combo", "magic_option_4"}) {
      EXPECT_EQ(window_->Find(name)->IsEnabled(), c.enabled) << c.what << ": " << name;
      EXPECT_EQ(window_->Find(name)->GetToolTip(), tip) << c.what << ": " << name;
    }
    // Each notice label is shown, with the same text as the tip, exactly when there is a reason,
    // and is hidden again once every part is available.
    for (const char* notice : {"voice_audio_notice", "magic_audio_notice"}) {
      EXPECT_EQ(window_->Find(notice)->IsVisible(), !tip.empty()) << c.what << ": " << notice;
      if (!tip.empty()) {
        EXPECT_EQ(window_->Find(notice)->GetText(), tip) << c.what;
      }
    }
  }
  // Back to all well: the custom controls follow the custom mode again.
  voice_->SetCustomMode(false);
  voice_->ShowAudioAvailability({});
  EXPECT_FALSE(window_->Find("custom_eq_option_layout")->IsEnabled());
  EXPECT_TRUE(window_->Find("7720_eq_option_1")->IsEnabled());
}

// The shipped layouts, built from the skin, hold every control the panels and the headset
// reach, with the slider ranges the headset's values use.
TEST(HeadsetPanelLayoutsTest, ShippedLayoutsHoldEveryControl) {
  struct Case {
    const char* file;
    // A null interface means only the control's presence is checked.
    std::vector<std::pair<std::string, const char*>> controls;  // name, interface
  };
  // The voice list also expects hs_EQ_btn_delete, which FullLayout does not contain.
  std::vector<std::pair<std::string, const char*>> voice = {
      {"7720_MicIn_option", "Option"},      {"7720_MicIn_slider", "Slider"},
      {"7720_MicMoniter_option", "Option"}, {"7720_MicMoniter_slider", "Slider"},
      {"custom_eq_option_layout", nullptr}, {"custom_eq_name_combo", "Combo"},
      {"custom_eq_name_edit", "Edit"},      {"hs_EQ_btn_save", "Button"},
      {"hs_EQ_btn_delete", "Button"},       {"voice_audio_notice", "Label"}};
  for (int n = 1; n <= kEqualiserOptionCount; ++n)
    voice.emplace_back(Indexed(kEqualiserOptionPrefix, n), "Option");
  for (int i = 0; i < kEqualiserSliderCount; ++i)
    voice.emplace_back(Indexed(kEqualiserSliderPrefix, i), "Slider");
  std::vector<std::pair<std::string, const char*>> magic = {{"magic_enable_option", "Option"},
                                                            {"magic_option_layout", nullptr},
                                                            {"magic_audio_notice", "Label"}};
  for (int n = 1; n <= kVoiceChangerPresetCount; ++n)
    magic.emplace_back(Indexed(kVoiceChangerOptionPrefix, n), "Option");
  const Case cases[] = {{"skin/XML/CustomControlXML/Voice7720Control.xml", voice},
                        {"skin/XML/CustomControlXML/MagicControl.xml", magic}};
  for (const Case& c : cases) {
    std::ifstream in(platform::SourceTreeDir() + "/" + c.file);
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    // Everything up to and including the XML declaration's closing "?>" is removed, so the rest
    // can be wrapped in a Window element.
    ASSERT_NE(body.find("?>"), std::string::npos) << c.file;
    body.erase(0, body.find("?>") + 2);
    // Each file gets its own skin folder, host and window. The creator lets the window build the
    // program's own types by name through CreateCustomControl.
    toolkit::testing::SkinFolder skin;
    toolkit::HeadlessHost host;
    TestWindow window("<Window>" + body + "</Window>");
    window.creator = [](const std::string& type) { return CreateCustomControl(type); };
    ASSERT_TRUE(window.Open(host, 1000, 300));
    for (const auto& [name, interface] : c.controls) {
      toolkit::CControlUI* control = window.Find(name);
      ASSERT_NE(control, nullptr) << c.file << ": " << name;
      if (interface != nullptr) {
        EXPECT_NE(control->GetInterface(interface), nullptr) << c.file << ": " << name;
      }
      // Levels are 0-100, bands the headset's range.
      if (auto* slider = static_cast<toolkit::CSliderUI*>(control->GetInterface("Slider"))) {
        // Band sliders are recognised by the band prefix and must use the headset's band limits.
        // Every other slider must use 0-100.
        const bool band = name.starts_with(kEqualiserSliderPrefix);
        EXPECT_EQ(slider->GetMinValue(), band ? devices::kMinBandLevel : 0) << name;
        EXPECT_EQ(slider->GetMaxValue(), band ? devices::kMaxBandLevel : 100) << name;
      }
    }
  }
}

}  // namespace
}  // namespace velmora::panels::testing
