// The lighting panel of the real skin in the main window over the simulated keyboard and mouse
// pad: the mode rules, the colour edits, synchronisation and the records that reach the devices.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/control_catalogue.h"
#include "app/device_lighting.h"
#include "app/lighting_handlers.h"
#include "app/main_window.h"
#include "app/windows/colour_select_wnd.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/usb_device.h"
#include "panels/lighting/light_control_ui.h"
#include "sim/command_packet.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_window.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

class LightingPanelTest : public testing::SkinWindowTest {
 protected:
  // Starts the window over product and makes its device current, its panel filled.
  void StartWith(ProductKind product) {
    machine_.Plug(product);
    MainWindowServices services = BasicServices();
    services.lighting = &lighting_;
    services.panels.lighting = &handlers_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    device_ = window_->GetCurrentDevice();
    ASSERT_NE(device_, nullptr);
    panel_ = LightingPanelOf(*device_);
    ASSERT_NE(panel_, nullptr);
    device_->SetLightThreadEnabled(false);
    device_->LoadMacroConfig();  // the mode list and the slider ranges
    device_->ShowProfile();
    product_ = product;
    machine_.Log().Clear();
  }

  toolkit::CControlUI* Control(const std::string& name) {
    toolkit::CControlUI* control = panel_->FindSubControl(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void Send(const char* type, const std::string& name, toolkit::UiWParam wParam = 0) {
    toolkit::TNotifyUI msg;
    msg.sType = type;
    msg.pSender = Control(name);
    msg.wParam = wParam;
    window_->Notify(msg);
  }
  void ChooseMode(int mode) {
    panel_->SetMode(mode);
    Send(toolkit::kNotifyItemSelect, "light_combo_modeSelect",
         static_cast<toolkit::UiWParam>(mode));
  }
  void MoveSlider(const std::string& name, int value) {
    static_cast<toolkit::CProgressUI*>(Control(name)->GetInterface("Progress"))->SetValue(value);
    Send(toolkit::kNotifyValueChanged, name, static_cast<toolkit::UiWParam>(value));
  }
  // The data of the last parameter record written to the device.
  std::vector<uint8_t> LastRecordSent() {
    std::vector<uint8_t> data;
    for (const auto& bytes : machine_.Log().CommandPackets(product_)) {
      const sim::Packet packet = sim::ToPacket(bytes);
      if (sim::CommandOf(packet) != sim::kCommandWriteParams) continue;
      data.assign(bytes.begin() + 8, bytes.begin() + 8 + sim::ChunkLength(packet));
    }
    return data;
  }

  DeviceLighting lighting_;
  LightingHandlers handlers_;
  devices::COrvaneUSBDevice* device_ = nullptr;
  panels::CLightControlUI* panel_ = nullptr;
  ProductKind product_ = ProductKind::Keyboard;
};

TEST_F(LightingPanelTest, KeyboardModesLayTheirGroupsOutAndReachTheKeyboard) {
  StartWith(ProductKind::Keyboard);
  struct Case {
    int mode;
    bool speedShown, secondaryShown, audioShown;
    int colourTab;
    bool multiColourEnabled;
    uint8_t modeByte;  // what the keyboard stores; 29 is drawn by the host and stored as its mark
  };
  const Case cases[] = {
      {.mode = 17,
       .speedShown = false,
       .secondaryShown = true,
       .audioShown = false,
       .colourTab = 0,
       .multiColourEnabled = false,
       .modeByte = 17},
      {.mode = 29,
       .speedShown = false,
       .secondaryShown = false,
       .audioShown = true,
       .colourTab = 1,
       .multiColourEnabled = true,
       .modeByte = 0xFE},
      {.mode = 1,
       .speedShown = true,
       .secondaryShown = false,
       .audioShown = false,
       .colourTab = 0,
       .multiColourEnabled = true,
       .modeByte = 1},
  };
  for (const Case& c : cases) {
    device_->SetSynchronised(true);
    ChooseMode(c.mode);
    EXPECT_EQ(Control("deng_speed_layout")->IsVisible(), c.speedShown) << c.mode;
    EXPECT_EQ(Control("light_combo_ZZCCmodeSelectLayout")->IsVisible(), c.secondaryShown) << c.mode;
    EXPECT_EQ(Control("light_combo_AudiomodeSelectLayout")->IsVisible(), c.audioShown) << c.mode;
    auto* tabs = static_cast<toolkit::CTabLayoutUI*>(
        Control("light_color_tablayout")->GetInterface("TabLayout"));
    EXPECT_EQ(tabs->GetCurSel(), c.colourTab) << c.mode;
    EXPECT_EQ(Control("deng_7color_check")->IsEnabled(), c.multiColourEnabled) << c.mode;
    EXPECT_EQ(device_->ReadLightRecord().selectItem, c.mode);
    EXPECT_FALSE(device_->IsSynchronised()) << "a mode change ends synchronisation";
    EXPECT_EQ(LastRecordSent().at(1), c.modeByte) << c.mode;
  }
}

// What a colour edit shows and counts for after the user typed into it.
struct ColourEditCase {
  const char* typed;
  const char* shown;
  uint8_t green;
};
constexpr ColourEditCase kColourEditCases[] = {{"300", "255", 255}, {"", "0", 0}, {"17", "17", 17}};

TEST_F(LightingPanelTest, ColourEditIsHeldToAByteAndClearsTheMultiColourFlag) {
  StartWith(ProductKind::Keyboard);
  for (const ColourEditCase& c : kColourEditCases) {
    panel_->SetMultiColour(true);
    Control("deng_edit_G")->SetText(c.typed);
    Send(toolkit::kNotifyKillFocus, "deng_edit_G");
    EXPECT_EQ(Control("deng_edit_G")->GetText(), c.shown) << c.typed;
    EXPECT_FALSE(panel_->GetMultiColour()) << c.typed;
    EXPECT_EQ(panels::ComponentOf(panel_->GetPaletteColour(), panels::Component::Green), c.green);
    const std::vector<uint8_t> sent = LastRecordSent();
    ASSERT_EQ(sent.size(), 27u) << c.typed;
    EXPECT_EQ(sent[7], c.green) << c.typed;
    EXPECT_EQ(sent[5], 0) << c.typed;
  }
}

// The music lighting's colour edits count and show the same way, into the colour being edited.
TEST_F(LightingPanelTest, AudioColourEditIsHeldToAByteAndShowsWhatItCounts) {
  StartWith(ProductKind::Keyboard);
  for (const ColourEditCase& c : kColourEditCases) {
    Control("deng_audioedit_G")->SetText(c.typed);
    Send(toolkit::kNotifyKillFocus, "deng_audioedit_G");
    EXPECT_EQ(Control("deng_audioedit_G")->GetText(), c.shown) << c.typed;
    const profiles::AudioLightRecord stored = device_->GetAudioLightRecord();
    EXPECT_EQ(stored.colorType == 1 ? stored.fgGreen : stored.bkGreen, c.green) << c.typed;
  }
}

TEST_F(LightingPanelTest, PresetColourKeepsSynchronisationWhileAModeChangeEndsIt) {
  StartWith(ProductKind::Keyboard);
  device_->SetSynchronised(true);
  const uint32_t preset = panel_->GetOptionColour(3);
  ASSERT_NE(preset, 0u);
  Send(toolkit::kNotifyClick, "color_option_3");
  EXPECT_TRUE(device_->IsSynchronised());
  const profiles::LightInfoRecord record = device_->ReadLightRecord();
  EXPECT_EQ(panels::ArgbOf(record.red, record.green, record.blue), preset);
  EXPECT_EQ(panel_->GetPaletteColour(), preset);
  const std::vector<uint8_t> sent = LastRecordSent();
  ASSERT_EQ(sent.size(), 27u);
  EXPECT_EQ(panels::ArgbOf(sent[6], sent[7], sent[8]), preset);

  ChooseMode(5);
  EXPECT_FALSE(device_->IsSynchronised());
}

TEST_F(LightingPanelTest, MouseStaticModeAndTheSameModeButtonFollowTheDeviceCount) {
  StartWith(ProductKind::MousePad);
  panel_->SetLightKind(2);  // the mouse rules
  struct Case {
    bool several;
    int mode;
    bool sameModeShown, speedEnabled, multiColourEnabled;
  };
  const Case cases[] = {
      {.several = false,
       .mode = 3,
       .sameModeShown = false,
       .speedEnabled = false,
       .multiColourEnabled = false},
      {.several = true,
       .mode = 3,
       .sameModeShown = true,
       .speedEnabled = false,
       .multiColourEnabled = false},
      {.several = true,
       .mode = 7,
       .sameModeShown = false,
       .speedEnabled = true,
       .multiColourEnabled = false},
      {.several = true,
       .mode = 0,
       .sameModeShown = false,
       .speedEnabled = true,
       .multiColourEnabled = true},
  };
  for (const Case& c : cases) {
    panel_->SetMode(c.mode);
    lighting_.SetSeveralDevices(*device_, c.several);
    EXPECT_EQ(Control("deng_same_mode")->IsVisible(), c.sameModeShown) << c.mode;
    EXPECT_EQ(Control("deng_speed_layout")->IsEnabled(), c.speedEnabled) << c.mode;
    EXPECT_EQ(Control("deng_7color_check")->IsEnabled(), c.multiColourEnabled) << c.mode;
  }
}

// "deng_colordp_btn" opens the picker from the colour the keyboard holds; OK applies the
// choice as a palette change (with the picker's multi-colour switch where the mode offers it),
// the other ways of closing change nothing.
TEST_F(LightingPanelTest, ColourDisplayOpensThePickerAndItsChoiceReachesTheKeyboard) {
  StartWith(ProductKind::Keyboard);
  handlers_.SetColourChooser([this](uint32_t start, const ColourPickerOptions& options) {
    return window_->ChooseColour(start, options);
  });
  constexpr uint32_t kHeld = 0xFF102030;
  constexpr uint32_t kPicked = 0xFFC08040;
  struct Case {
    int mode;
    const char* press;  // how the picker is closed
    bool switchOn;      // the picker's multi-colour switch as the user leaves it
    bool applied;
    uint8_t multiColour;  // the record's flag afterwards
  };
  const Case cases[] = {
      {.mode = 1, .press = "okbtn", .switchOn = false, .applied = true, .multiColour = 0},
      {.mode = 1, .press = "okbtn", .switchOn = true, .applied = true, .multiColour = 1},
      // Mode 17 has no multi-colour: the picker does not offer the switch.
      {.mode = 17, .press = "okbtn", .switchOn = true, .applied = true, .multiColour = 0},
      {.mode = 1, .press = "laterbtn", .switchOn = false, .applied = false, .multiColour = 1},
      {.mode = 1, .press = "closebtn", .switchOn = false, .applied = false, .multiColour = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " mode " + std::to_string(c.mode));
    ChooseMode(c.mode);
    profiles::LightInfoRecord record = device_->ReadLightRecord();
    record.red = 0x10, record.green = 0x20, record.blue = 0x30, record.multiColor = 1;
    device_->StoreLightRecord(record);
    device_->RefreshLightOutput();
    device_->SetSynchronised(true);
    machine_.Log().Clear();
    bool ran = false;
    host_.Loop().Post([&] {
      toolkit::HeadlessWindow* shown = host_.FindWindowByTitle(kColourPickerTitle);
      ASSERT_NE(shown, nullptr);
      auto* picker = dynamic_cast<CColorSelectWnd*>(&shown->Client());
      ASSERT_NE(picker, nullptr);
      ran = true;
      EXPECT_EQ(picker->GetChosenColour(), kHeld);
      EXPECT_EQ(picker->GetDpi(), window_->GetDpi());
      // The main window holds the open picker: a second one does not open.
      EXPECT_EQ(window_->ChooseColour(kHeld, {}).code, kPickerClosed);
      // The switch opens as the keyboard holds it, where the mode offers it.
      EXPECT_EQ(picker->IsMultiColour(), c.mode == 1);
      picker->SetStartColour(kPicked);
      picker->SetMultiColourFlag(c.switchOn);
      toolkit::CControlUI* button = picker->GetPaintManager().FindControl(c.press);
      ASSERT_NE(button, nullptr);
      shown->ClickCentre(button->GetPos());
    });
    Send(toolkit::kNotifyClick, "deng_colordp_btn");
    ASSERT_TRUE(ran);
    EXPECT_EQ(host_.FindWindowByTitle(kColourPickerTitle), nullptr);
    const profiles::LightInfoRecord after = device_->ReadLightRecord();
    const std::vector<uint8_t> sent = LastRecordSent();
    EXPECT_EQ(after.multiColor, c.multiColour);
    if (!c.applied) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(panels::ArgbOf(after.red, after.green, after.blue), kHeld);
      EXPECT_TRUE(device_->IsSynchronised());
      continue;
    }
    EXPECT_EQ(panels::ArgbOf(after.red, after.green, after.blue), kPicked);
    EXPECT_FALSE(device_->IsSynchronised());
    EXPECT_EQ(panel_->GetPaletteColour(), kPicked);
    EXPECT_EQ(Control("deng_colordp_btn")->GetBkColor(), kPicked);
    EXPECT_EQ(Control("deng_edit_R")->GetText(), "192");
    EXPECT_EQ(panel_->GetMultiColour(), c.multiColour != 0);
    ASSERT_EQ(sent.size(), 27u);
    EXPECT_EQ(sent[5], c.multiColour);
    EXPECT_EQ(panels::ArgbOf(sent[6], sent[7], sent[8]), kPicked);
  }
}

// The keyboard picture follows the LED colours by invalidating only the light buttons whose
// colour changed, and not at all while the main window is iconified or hidden.
TEST_F(LightingPanelTest, KeyPictureRepaintsOnlyChangedLightsAndNothingWhileIconified) {
  StartWith(ProductKind::Keyboard);
  window_->ShowWindow(true);
  auto* shown = static_cast<toolkit::HeadlessWindow*>(window_->GetHWND());
  cairo_surface_destroy(shown->Snapshot());  // laid out and painted once
  toolkit::CControlUI* light = window_->GetPaintManager().FindControl("light_0");
  ASSERT_NE(light, nullptr);
  ASSERT_GT(light->GetPos().Width(), 0);
  device_->SendLightFrame();
  shown->ClearDirtyArea();

  uint8_t red = 1;
  auto changeFirstLed = [&] {
    device_->SetLedColor(0, devices::LedColor{++red, 2, 3, 255}.Pack());
    device_->SendLightFrame();
  };
  device_->SendLightFrame();  // nothing changed
  EXPECT_EQ(shown->DirtyArea().Width(), 0);
  changeFirstLed();
  const toolkit::HostRect lit = shown->DirtyArea();
  EXPECT_GT(lit.Width(), 0);
  EXPECT_LE(lit.Width(), light->GetPos().Width() + 2);
  shown->ClearDirtyArea();

  struct Case {
    const char* what;
    std::function<void()> hide, show;
  };
  const Case cases[] = {
      {"iconified", [&] { shown->Minimize(); }, [&] { shown->Restore(); }},
      {"to the tray", [&] { window_->CloseToTray(); }, [&] { window_->BringToFront(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide();
    EXPECT_TRUE(device_->IsWindowHidden());
    shown->ClearDirtyArea();
    for (int tick = 0; tick < 3; ++tick) changeFirstLed();
    EXPECT_EQ(shown->DirtyArea().Width(), 0) << "nothing is invalidated while unseen";
    c.show();
    EXPECT_FALSE(device_->IsWindowHidden());
    shown->ClearDirtyArea();
    device_->SendLightFrame();
    EXPECT_EQ(shown->DirtyArea().left, lit.left) << "the changed light is painted again";
    EXPECT_EQ(shown->DirtyArea().right, lit.right);
    EXPECT_EQ(light->GetBkColor(), devices::MakeArgb(255, red, 2, 3));
  }
}

// The slider's top is the family's full brightness: the panel, the record and the device's
// parameter record all hold it.
class FullBrightnessTest
    : public LightingPanelTest,
      public ::testing::WithParamInterface<std::tuple<ProductKind, int, size_t>> {};

TEST_P(FullBrightnessTest, TopOfTheBrightnessSliderReachesTheDevice) {
  const auto [product, top, recordSize] = GetParam();
  StartWith(product);
  auto* slider =
      static_cast<toolkit::CProgressUI*>(Control("deng_light_slider")->GetInterface("Progress"));
  EXPECT_EQ(slider->GetMaxValue(), top);
  MoveSlider("deng_light_slider", top);
  EXPECT_EQ(device_->ReadLightRecord().light, top);
  const std::vector<uint8_t> sent = LastRecordSent();
  ASSERT_EQ(sent.size(), recordSize);
  EXPECT_EQ(sent[2], top);
}

INSTANTIATE_TEST_SUITE_P(Families, FullBrightnessTest,
                         ::testing::Values(std::make_tuple(ProductKind::Keyboard, 24, size_t{27}),
                                           std::make_tuple(ProductKind::MousePad, 4, size_t{21})));

// In the keyboard's custom colours, a rubber band over keys of the picture paints them with the
// panel's colour, or dark once "custom_off_color_btn" is chosen: the document and the custom
// table on the keyboard hold it. In another mode the band only selects.
TEST_F(LightingPanelTest, RubberBandPaintsCustomKeysLitOrDark) {
  StartWith(ProductKind::Keyboard);
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_TRUE(keyboard->ReadKeyboard());  // its key and LED maps, as its start-up reads them
  window_->ShowWindow(true);
  auto* shown = static_cast<toolkit::HeadlessWindow*>(window_->GetHWND());
  ChooseMode(20);
  Send(toolkit::kNotifyClick, "color_option_3");
  const uint32_t chosen = panel_->GetOptionColour(3);
  const std::array<uint8_t, 3> lit = {panels::ComponentOf(chosen, panels::Component::Red),
                                      panels::ComponentOf(chosen, panels::Component::Green),
                                      panels::ComponentOf(chosen, panels::Component::Blue)};
  ASSERT_NE(lit, (std::array<uint8_t, 3>{0, 0, 0}));
  cairo_surface_destroy(shown->Snapshot());  // laid out for mode 20
  toolkit::CPaintManagerUI& manager = window_->GetPaintManager();
  const toolkit::UiRect picture = manager.FindControl("keyboard_device_key_light")->GetPos();
  const toolkit::UiRect key0 = manager.FindControl("key_0")->GetPos();
  const toolkit::UiRect key1 = manager.FindControl("key_1")->GetPos();
  // A band from the picture's corner, which holds no key, to the centre of a key.
  auto bandTo = [&](const toolkit::UiRect& key) {
    shown->Drag(picture.left + 2, picture.top + 2, (key.left + key.right) / 2,
                (key.top + key.bottom) / 2);
  };
  const uint8_t table = keyboard->GetLightState().customTable;
  auto onKeyboard = [&](int position) {
    const std::vector<uint8_t> tables =
        machine_.Firmware(ProductKind::Keyboard).Snapshot(sim::MemoryArea::ColorTables);
    const size_t at = table * 512u + keyboard->PositionMaps().ledIndex[position] * 3u;
    return std::array<uint8_t, 3>{tables[at], tables[at + 1], tables[at + 2]};
  };
  auto inDocument = [&](int position) {
    const profiles::CustomLightColor c =
        keyboard->Profile().GetCustomLightColors(table, 170)[position];
    return std::array<uint8_t, 3>{c.red, c.green, c.blue};
  };
  const std::array<uint8_t, 3> dark = {0, 0, 0};
  const std::array<uint8_t, 3> untouched = inDocument(2);

  bandTo(key1);
  for (int position : {0, 1}) {
    EXPECT_EQ(onKeyboard(position), lit) << position;
    EXPECT_EQ(inDocument(position), lit) << position;
  }
  EXPECT_EQ(inDocument(2), untouched) << "keys outside the band keep their colour";

  const toolkit::UiRect off = Control("custom_off_color_btn")->GetPos();
  shown->Click((off.left + off.right) / 2, (off.top + off.bottom) / 2);
  EXPECT_TRUE(static_cast<toolkit::COptionUI*>(Control("custom_off_color_btn"))->IsSelected());
  EXPECT_FALSE(static_cast<toolkit::COptionUI*>(Control("custom_bright_color_btn"))->IsSelected());
  bandTo(key0);
  EXPECT_EQ(onKeyboard(0), dark);
  EXPECT_EQ(inDocument(0), dark);
  EXPECT_EQ(onKeyboard(1), lit);

  ChooseMode(6);
  machine_.Log().Clear();
  bandTo(key1);
  for (const auto& bytes : machine_.Log().CommandPackets(ProductKind::Keyboard)) {
    EXPECT_NE(sim::CommandOf(sim::ToPacket(bytes)), sim::kCommandWriteColorTable);
  }
  EXPECT_EQ(inDocument(1), lit);
}

// Each device's page is built from the same layout; the radio choices of one page (the light
// direction, the custom key brush) must not clear those of another device's page.
TEST_F(LightingPanelTest, EachDevicePageKeepsItsOwnRadioChoices) {
  machine_.Plug(ProductKind::MousePad);
  StartWith(ProductKind::Keyboard);
  const auto keyboards = window_->Devices().Devices(devices::DeviceList::Keyboards);
  const auto pads = window_->Devices().Devices(devices::DeviceList::MousePads);
  ASSERT_EQ(keyboards.size(), 1u);
  ASSERT_EQ(pads.size(), 1u);
  panels::CLightControlUI* keyboardPanel = LightingPanelOf(*keyboards[0]);
  panels::CLightControlUI* padPanel = LightingPanelOf(*pads[0]);
  ASSERT_NE(keyboardPanel, nullptr);
  ASSERT_NE(padPanel, nullptr);
  auto selected = [](panels::CLightControlUI* panel, const char* name) {
    auto* option = static_cast<toolkit::COptionUI*>(panel->FindSubControl(name));
    return option != nullptr && option->IsSelected();
  };

  keyboardPanel->SetDirection(true);
  keyboardPanel->ShowCustomKeyBrush(false);
  padPanel->SetDirection(false);
  padPanel->ShowCustomKeyBrush(true);
  EXPECT_TRUE(selected(keyboardPanel, "deng_FXL_check"));
  EXPECT_FALSE(selected(keyboardPanel, "deng_FXR_check"));
  EXPECT_TRUE(selected(keyboardPanel, "custom_off_color_btn"));
  EXPECT_TRUE(selected(padPanel, "deng_FXR_check"));
  EXPECT_FALSE(selected(padPanel, "deng_FXL_check"));
  EXPECT_TRUE(selected(padPanel, "custom_bright_color_btn"));
}

}  // namespace
}  // namespace velmora::app
