// The headset's page in the main window over the real skin, the simulated headset and the audio
// library's fake sound card (no PipeWire): its thirteen lights and panels, each sound control
// reaching the headset's operation and its profile, the custom equalisers through their buttons
// and list, nothing reaching the headset while another device is current, and the controls
// that cannot work disabled with their reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/headset/headset_handlers.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/headset/headset_device.h"
#include "panels/headset/magic_control_ui.h"
#include "panels/headset/voice7720_control_ui.h"
#include "platform/audio_config_abi.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_notify.h"

namespace velmora::app {
namespace {

using devices::COrvaneHD7720Device;
using sim::ProductKind;

class HeadsetPageTest : public testing::SkinWindowTest {
 protected:
  void SetUp() override {
    if (const char* runtime = getenv("XDG_RUNTIME_DIR")) runtime_ = runtime;
    setenv(platform::kOsConfFakeVariable, "headset", 1);
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);  // no PipeWire: the effects are only kept
    machine_.Plug(ProductKind::Headset);
    machine_.Plug(ProductKind::MousePad);
    MainWindowServices services = BasicServices();
    services.panels.headset = &handlers_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(600);
    const auto headsets = window_->Devices().Devices(devices::DeviceList::Headsets);
    ASSERT_EQ(headsets.size(), 1u);
    headset_ = dynamic_cast<COrvaneHD7720Device*>(headsets[0]);
    ASSERT_NE(headset_, nullptr);
    headset_->SetLightThreadEnabled(false);
    // The test binary has no library beside it: the headset starts the one just built, as a
    // page build does.
    headset_->Audio().StartAudio(VELMORA_OSCONF_LIBRARY);
    headset_->Audio().ReadAudioState();
    headset_->ShowProfile();
    ShowHeadsetAudioAvailability(*headset_);
    ASSERT_TRUE(MakeCurrent(headset_));
    voice_ = VoicePanelOf(*headset_);
    magic_ = VoiceChangerPanelOf(*headset_);
    ASSERT_NE(voice_, nullptr);
    ASSERT_NE(magic_, nullptr);
  }

  void TearDown() override {
    testing::SkinWindowTest::TearDown();
    unsetenv(platform::kOsConfFakeVariable);
    if (runtime_) {
      setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

  bool MakeCurrent(devices::COrvaneUSBDevice* device) {
    for (int i = 0; i < 6 && window_->GetCurrentDevice() != device; ++i)
      window_->SelectNextDevice();
    host_.Loop().RunPending();
    return window_->GetCurrentDevice() == device;
  }
  toolkit::CControlUI* Control(const std::string& name) {
    toolkit::CControlUI* control = voice_->FindSubControl(name);
    if (control == nullptr) control = magic_->FindSubControl(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // The text of a reason in the loaded language.
  static std::string Reason(std::string_view key) {
    return toolkit::CResourceManager::GetInstance().GetText(std::string(key));
  }
  // What a user does to a control: a slider moved to value, an option clicked.
  void Slide(const std::string& name, int value) {
    auto* slider =
        static_cast<toolkit::CSliderUI*>(voice_->FindSubControl(name)->GetInterface("Slider"));
    ASSERT_NE(slider, nullptr) << name;
    slider->SetValue(value);
    NotifyWindow(toolkit::kNotifyValueChanged, slider);
    host_.Loop().RunPending();
  }
  // The user turns the page to the panel's tab.
  void ShowTab(const char* tab) {
    toolkit::CControlUI* page = voice_;
    while (page != nullptr && page->GetName() != "hd7720_device_page") page = page->GetParent();
    ASSERT_NE(page, nullptr);
    auto* option =
        static_cast<toolkit::COptionUI*>(page->FindSubControl(tab)->GetInterface("Option"));
    ASSERT_NE(option, nullptr) << tab;
    if (!option->IsSelected()) {
      ASSERT_TRUE(option->Activate()) << tab;
    }
    host_.Loop().RunPending();
  }
  void Click(const std::string& name) {
    toolkit::CControlUI* control = voice_->FindSubControl(name);
    ASSERT_NO_FATAL_FAILURE(ShowTab(control != nullptr ? "7720_voice_Op_tab" : "magic_Op_tab"));
    if (control == nullptr) control = magic_->FindSubControl(name);
    ASSERT_NE(control, nullptr) << name;
    if (auto* option = static_cast<toolkit::COptionUI*>(control->GetInterface("Option")))
      ASSERT_TRUE(option->Activate()) << name;
    else
      NotifyWindow(toolkit::kNotifyClick, control);
    host_.Loop().RunPending();
  }
  int Setting(size_t index) { return headset_->Audio().Settings()[index]; }
  int Stored(size_t index) { return headset_->HeadsetProfile().GetSystemSetStages()[index]; }

  std::optional<std::string> runtime_;
  HeadsetHandlers handlers_;
  COrvaneHD7720Device* headset_ = nullptr;
  panels::CVoice7720ControlUI* voice_ = nullptr;
  panels::CMagicControlUI* magic_ = nullptr;
};

TEST_F(HeadsetPageTest, ThePageHasItsLightsAndPanels) {
  EXPECT_EQ(voice_->GetDeviceType(), 7);
  EXPECT_EQ(magic_->GetDeviceType(), 7);
  for (int i = 0; i < 13; ++i) EXPECT_NE(headset_->GetLightButton(i), nullptr) << "light " << i;
  EXPECT_EQ(headset_->GetLightButton(13), nullptr);
  // The panels show the profile's values.
  EXPECT_EQ(voice_->GetMicrophoneSlider(), Setting(devices::kMicInValue));
  EXPECT_EQ(voice_->GetEqualiserType(), Setting(devices::kEqType));
}

TEST_F(HeadsetPageTest, EachSoundControlReachesTheHeadsetAndItsProfile) {
  struct Case {
    const char* control;
    int slideTo;  // a slider's new value; -1 clicks the control
    size_t setting;
    std::function<int(int before)> expected;
  };
  auto is = [](int value) { return [value](int) { return value; }; };
  auto flipped = [](int before) { return before == 0 ? 1 : 0; };
  const Case cases[] = {
      {"7720_MicIn_slider", 37, devices::kMicInValue, is(37)},
      {"7720_MicMoniter_slider", 64, devices::kMicMonitorValue, is(64)},
      {"7720_MicIn_option", -1, devices::kMicInSelect, flipped},
      {"7720_MicMoniter_option", -1, devices::kMicMonitorSelect, flipped},
      {"7720_eq_option_4", -1, devices::kEqType, is(4)},
      {"magic_enable_option", -1, devices::kMagicEnable, flipped},
      {"magic_option_3", -1, devices::kMagicType, is(3)},
  };
  for (const Case& c : cases) {
    const int before = Setting(c.setting);
    if (c.slideTo >= 0)
      Slide(c.control, c.slideTo);
    else
      Click(c.control);
    EXPECT_EQ(Setting(c.setting), c.expected(before)) << c.control;
    EXPECT_EQ(Stored(c.setting), c.expected(before)) << c.control << " not stored";
  }
  // A preset shows its bands; a band moved makes the equaliser custom, in memory only.
  EXPECT_EQ(voice_->GetBandValue(0), devices::kPresetEqualisers[3][0]);
  Slide("7720_eq_hz_slider_2", 9);
  EXPECT_EQ(Setting(devices::kEqType), devices::kCustomEqualiserType);
  EXPECT_EQ(Stored(devices::kEqType), 4);
  EXPECT_EQ(voice_->GetEqualiserType(), devices::kCustomEqualiserType);
}

TEST_F(HeadsetPageTest, CustomEqualisersAreSavedChosenAndDeletedFromThePanel) {
  Click("7720_eq_option_13");
  ASSERT_EQ(Setting(devices::kEqType), devices::kCustomEqualiserType);
  Slide("7720_eq_hz_slider_0", 12);
  Control("custom_eq_name_edit")->SetText("Night");
  Click("hs_EQ_btn_save");
  Slide("7720_eq_hz_slider_0", -6);
  Control("custom_eq_name_edit")->SetText("Day");
  Click("hs_EQ_btn_save");
  EXPECT_EQ(headset_->Audio().CustomNames(), (std::vector<std::string>{"Night", "Day"}));
  EXPECT_EQ(voice_->GetCustomCount(), 2);
  EXPECT_EQ(voice_->GetSelectedCustom(), 1);
  // A name already there, in other letters' case, is refused: the dispatch then tells the user.
  voice_->SetCustomNameText("NIGHT");
  EXPECT_FALSE(handlers_.SaveCustomEqualiser(*headset_));
  EXPECT_EQ(voice_->GetCustomCount(), 2);

  // Choosing the first from the list applies its bands.
  auto* list =
      static_cast<toolkit::CComboUI*>(Control("custom_eq_name_combo")->GetInterface("Combo"));
  ASSERT_TRUE(list->SelectItem(0, false, true));
  host_.Loop().RunPending();
  EXPECT_EQ(Setting(devices::kCustomEqSelectIndex), 0);
  EXPECT_EQ(voice_->GetBandValue(0), 12);

  Click("hs_EQ_btn_delete");
  EXPECT_EQ(headset_->Audio().CustomNames(), (std::vector<std::string>{"Day"}));
  EXPECT_EQ(voice_->GetCustomCount(), 1);
  Click("hs_EQ_btn_delete");
  EXPECT_TRUE(headset_->Audio().CustomNames().empty());
  EXPECT_EQ(Setting(devices::kEqType), 1) << "the last one deleted returns to preset 1";
  EXPECT_EQ(voice_->GetEqualiserType(), 1);
}

TEST_F(HeadsetPageTest, NothingReachesTheHeadsetWhileAnotherDeviceIsCurrent) {
  const auto pads = window_->Devices().Devices(devices::DeviceList::MousePads);
  ASSERT_EQ(pads.size(), 1u);
  ASSERT_TRUE(MakeCurrent(pads[0]));
  const profiles::SystemSetValues before = headset_->Audio().Settings();
  // The headset's page is hidden: the notifications its controls would send come by hand.
  Slide("7720_MicIn_slider", before[devices::kMicInValue] == 5 ? 6 : 5);
  Slide("7720_eq_hz_slider_1", 3);
  for (const char* control :
       {"7720_MicIn_option", "7720_eq_option_7", "magic_enable_option", "magic_option_2"}) {
    auto* option = static_cast<toolkit::COptionUI*>(Control(control)->GetInterface("Option"));
    option->Selected(true, false);
    NotifyWindow(toolkit::kNotifySelectChanged, option);
  }
  Control("custom_eq_name_edit")->SetText("Other");
  NotifyWindow(toolkit::kNotifyClick, Control("hs_EQ_btn_save"));
  host_.Loop().RunPending();
  EXPECT_EQ(headset_->Audio().Settings(), before);
  EXPECT_TRUE(headset_->Audio().CustomNames().empty());
}

TEST_F(HeadsetPageTest, ControlsThatCannotWorkSayWhy) {
  // The fake card is there, PipeWire is not: everything works, the effects say they need it.
  EXPECT_TRUE(Control("7720_MicIn_slider")->IsEnabled());
  EXPECT_TRUE(Control("7720_eq_option_1")->IsEnabled());
  EXPECT_EQ(Control("7720_eq_option_1")->GetToolTip(), Reason(panels::kHeadsetNeedsPipeWireText));
  EXPECT_EQ(Control("7720_MicIn_slider")->GetToolTip(), "");
  ShowTab("7720_voice_Op_tab");
  EXPECT_TRUE(Control("voice_audio_notice")->IsVisible());
  ShowTab("magic_Op_tab");
  EXPECT_TRUE(Control("magic_audio_notice")->IsVisible());
  // Without the library nothing can work.
  headset_->Audio().StartAudio("/nonexistent/libosConfLib.so");
  ShowHeadsetAudioAvailability(*headset_);
  for (const char* control : {"7720_MicIn_slider", "7720_MicMoniter_option", "7720_eq_option_1",
                              "7720_eq_hz_slider_0", "magic_enable_option"}) {
    EXPECT_FALSE(Control(control)->IsEnabled()) << control;
    EXPECT_EQ(Control(control)->GetToolTip(), Reason(panels::kHeadsetNoLibraryText)) << control;
  }
  // The page still works on the profile's values.
  Slide("7720_MicIn_slider", 20);
  EXPECT_NE(headset_->GetPage(), nullptr);
}

}  // namespace
}  // namespace velmora::app
