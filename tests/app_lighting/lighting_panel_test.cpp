// The lighting panel of the real skin in the main window over the simulated keyboard and mouse
// pad: the mode rules, the colour edits, synchronisation and the records that reach the devices.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/control_catalogue.h"
#include "app/lighting/device_lighting.h"
#include "app/lighting/lighting_handlers.h"
#include "app/main_window.h"
#include "app/windows/colour_select_wnd.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/family_identities.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/usb_device.h"
#include "panels/lighting/light_control_ui.h"
#include "profiles/basic_profiledata.h"
#include "sim/command_packet.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/color_palette.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_window.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

// Fixture for the lighting tests. It plugs a simulated product, starts the main window with this
// fixture's DeviceLighting and LightingHandlers as its lighting services, and keeps the current
// device and its lighting panel. The helpers change a control and then raise the notification that
// the same user action would raise. LastRecordSent reads back what reached the simulated firmware.
class LightingPanelTest : public testing::SkinWindowTest {
 protected:
  // Starts the window over product and makes its device current, its panel filled.
  void StartWith(ProductKind product) {
    // The product is plugged before the window starts, so Discover below finds it. A test that
    // needs a second device plugs it before calling StartWith.
    machine_.Plug(product);
    MainWindowServices services = BasicServices();
    // The window only holds pointers to these two members, so they must outlive it; as fixture
    // fields they do.
    services.lighting = &lighting_;
    services.panels.lighting = &handlers_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    // The device that discovery made current is the one every helper and test acts on.
    device_ = window_->GetCurrentDevice();
    ASSERT_NE(device_, nullptr);
    panel_ = LightingPanelOf(*device_);
    ASSERT_NE(panel_, nullptr);
    // The light thread is switched off from here on. The picture test sends its light frames by
    // hand through SendLightFrame.
    device_->SetLightThreadEnabled(false);
    device_->LoadMacroConfig();  // the mode list and the slider ranges
    device_->ShowProfile();
    // product_ selects whose command packets LastRecordSent reads, so it must match the plugged
    // product.
    product_ = product;
    // The log is cleared after start-up, so a test's LastRecordSent sees only records written by
    // the test's own actions.
    machine_.Log().Clear();
  }

  // Names are looked up inside this device's panel only. In a window with several devices, each
  // page carries the same control names.
  toolkit::CControlUI* Control(const std::string& name) { return ControlIn(*panel_, name); }
  // wParam carries the value the notification reports, such as the new mode, item, slider value or
  // colour.
  void Send(const char* type, const std::string& name, toolkit::UiWParam wParam = 0) {
    NotifyWindow(type, Control(name), wParam);
  }
  // The panel's mode is set first and then the selection is reported, matching the state the combo
  // would be in after a user's choice.
  void ChooseMode(int mode) {
    panel_->SetMode(mode);
    Send(toolkit::kNotifyItemSelect, "light_combo_modeSelect",
         static_cast<toolkit::UiWParam>(mode));
  }
  // The slider's value is changed before the value-changed notification goes out, so a handler
  // that reads the control sees the same value as wParam.
  void MoveSlider(const std::string& name, int value) {
    static_cast<toolkit::CProgressUI*>(Control(name)->GetInterface("Progress"))->SetValue(value);
    Send(toolkit::kNotifyValueChanged, name, static_cast<toolkit::UiWParam>(value));
  }
  // Both ASSERTs return only from this helper. Callers do not wrap it, so a failed lookup or
  // selection is reported and the test goes on.
  void Choose(const std::string& combo, int item) {
    auto* box = static_cast<toolkit::CComboUI*>(Control(combo)->GetInterface("Combo"));
    ASSERT_NE(box, nullptr) << combo;
    ASSERT_TRUE(box->SelectItem(item, false, false)) << combo << " " << item;
    Send(toolkit::kNotifyItemSelect, combo, static_cast<toolkit::UiWParam>(item));
  }
  // Selects the option (clearing the other of its pair first) and reports it.
  void SelectOption(const std::string& name, const std::string& other = {}) {
    // The other option of the pair is cleared first, so only name ends up selected. Only name's
    // change is then notified.
    if (!other.empty()) static_cast<toolkit::COptionUI*>(Control(other))->Selected(false, false);
    static_cast<toolkit::COptionUI*>(Control(name))->Selected(true, false);
    Send(toolkit::kNotifySelectChanged, name);
  }
  // The palette holds the colour before the notification, so a handler can take it from either the
  // control or wParam.
  void ChangePalette(const std::string& name, uint32_t argb) {
    static_cast<toolkit::CColorPaletteUI*>(Control(name)->GetInterface("ColorPalette"))
        ->SetSelectColor(argb);
    Send(toolkit::kNotifyColorChanged, name, static_cast<toolkit::UiWParam>(argb));
  }
  // The audio-lighting record of the keyboard's settings document on disk, read afresh.
  profiles::AudioLightRecord AudioInDocument() {
    // Only keyboards carry this record in their document. Any other device fails the expectation
    // and yields a default record.
    auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_);
    EXPECT_NE(keyboard, nullptr);
    if (keyboard == nullptr) return {};
    // A fresh document is read from the profile's path on disk with the profile's index, so the
    // result shows what was saved rather than the device's copy in memory. ReadEntry's result is
    // ignored.
    profiles::CBasicProfiledata document;
    document.SetProfileIndex(keyboard->Profile().GetProfileIndex());
    std::ignore = document.ReadEntry(keyboard->Profile().GetProfilePath());
    return document.GetAudioLight();
  }
  // The keyboard reports the receiver's family code, as when it was found there.
  void ReachThroughReceiver() {
    // The identity is changed to another entry of the keyboard's interface table. The assertion
    // confirms that the device now reports the other type before any row runs.
    devices::InterfaceSlot slot = device_->GetIdentity();
    slot.entry = devices::kKeyboardInterfaces[2];
    device_->SetIdentity(slot);
    ASSERT_EQ(device_->GetDeviceType(), 9);
  }
  // The data of the last parameter record written to the device.
  std::vector<uint8_t> LastRecordSent() {
    // Every write-params packet of the product overwrites data, so the last one wins. If none was
    // written since the log was last cleared, the result is empty.
    std::vector<uint8_t> data;
    for (const auto& bytes : machine_.Log().CommandPackets(product_)) {
      const sim::Packet packet = sim::ToPacket(bytes);
      if (sim::CommandOf(packet) != sim::kCommandWriteParams) continue;
      // The payload starts 8 bytes into the raw packet, and its length is the packet's chunk
      // length. It is 27 bytes for the keyboard and 21 for the mouse pad, as the tests assert.
      data.assign(bytes.begin() + 8, bytes.begin() + 8 + sim::ChunkLength(packet));
    }
    return data;
  }

  // Both are handed to the window by pointer in StartWith.
  DeviceLighting lighting_;
  LightingHandlers handlers_;
  devices::COrvaneUSBDevice* device_ = nullptr;
  panels::CLightControlUI* panel_ = nullptr;
  ProductKind product_ = ProductKind::Keyboard;
};

// For each mode, synchronisation is switched on and the mode is chosen. The test then checks which
// groups the panel shows, the colour tab, whether multi-colour is enabled, the device's record,
// and byte 1 of the parameter record written to the keyboard.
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
    // Synchronisation is switched on again before every mode, so each case shows on its own that a
    // mode change ends it.
    device_->SetSynchronised(true);
    ChooseMode(c.mode);
    EXPECT_EQ(Control("deng_speed_layout")->IsVisible(), c.speedShown) << c.mode;
    EXPECT_EQ(Control("light_combo_ZZCCmodeSelectLayout")->IsVisible(), c.secondaryShown) << c.mode;
    EXPECT_EQ(Control("light_combo_AudiomodeSelectLayout")->IsVisible(), c.audioShown) << c.mode;
    auto* tabs = static_cast<toolkit::CTabLayoutUI*>(
        Control("light_color_tablayout")->GetInterface("TabLayout"));
    // The audio mode (29) switches to colour tab 1 and the others stay on tab 0, matching
    // audioShown in kKeyboardRows.
    EXPECT_EQ(tabs->GetCurSel(), c.colourTab) << c.mode;
    EXPECT_EQ(Control("deng_7color_check")->IsEnabled(), c.multiColourEnabled) << c.mode;
    EXPECT_EQ(device_->ReadLightRecord().selectItem, c.mode);
    EXPECT_FALSE(device_->IsSynchronised()) << "a mode change ends synchronisation";
    // Byte 1 of the parameter record holds the mode byte. at() throws if no record was written at
    // all.
    EXPECT_EQ(LastRecordSent().at(1), c.modeByte) << c.mode;
  }
}

// What a colour edit shows and counts for after the user typed into it.
struct ColourEditCase {
  // A typed value is clamped to a byte and an empty edit counts as zero. For example, "300" is
  // shown as "255" and gives green 255.
  const char* typed;
  const char* shown;
  uint8_t green;
};
constexpr ColourEditCase kColourEditCases[] = {{"300", "255", 255}, {"", "0", 0}, {"17", "17", 17}};

// After the edit loses focus, the green edit shows the clamped value. The palette's green matches
// it, the multi-colour flag is cleared, and the keyboard's record carries the value.
TEST_F(LightingPanelTest, ColourEditIsHeldToAByteAndClearsTheMultiColourFlag) {
  StartWith(ProductKind::Keyboard);
  for (const ColourEditCase& c : kColourEditCases) {
    // Multi-colour is switched on before every case, so each edit shows the flag being cleared.
    panel_->SetMultiColour(true);
    Control("deng_edit_G")->SetText(c.typed);
    // Losing focus is what commits the typed text; setting the text alone does not send anything.
    Send(toolkit::kNotifyKillFocus, "deng_edit_G");
    EXPECT_EQ(Control("deng_edit_G")->GetText(), c.shown) << c.typed;
    EXPECT_FALSE(panel_->GetMultiColour()) << c.typed;
    EXPECT_EQ(panels::ComponentOf(panel_->GetPaletteColour(), panels::Component::Green), c.green);
    const std::vector<uint8_t> sent = LastRecordSent();
    // In the keyboard's 27-byte record, byte 5 is the multi-colour flag and bytes 6 to 8 are red,
    // green and blue.
    ASSERT_EQ(sent.size(), 27u) << c.typed;
    EXPECT_EQ(sent[7], c.green) << c.typed;
    EXPECT_EQ(sent[5], 0) << c.typed;
  }
}

// The music lighting's colour edits count and show the same way, into the colour being edited.
TEST_F(LightingPanelTest, AudioColourEditIsHeldToAByteAndShowsWhatItCounts) {
  // The same three typed values go through the music-lighting green edit.
  StartWith(ProductKind::Keyboard);
  for (const ColourEditCase& c : kColourEditCases) {
    Control("deng_audioedit_G")->SetText(c.typed);
    Send(toolkit::kNotifyKillFocus, "deng_audioedit_G");
    EXPECT_EQ(Control("deng_audioedit_G")->GetText(), c.shown) << c.typed;
    const profiles::AudioLightRecord stored = device_->GetAudioLightRecord();
    // colorType 1 selects the foreground colour and any other value the background colour, so the
    // expected green is read from the one being edited.
    EXPECT_EQ(stored.colorType == 1 ? stored.fgGreen : stored.bkGreen, c.green) << c.typed;
  }
}

// A preset colour is applied to the record, the palette and the keyboard without ending
// synchronisation. A mode change afterwards does end it.
TEST_F(LightingPanelTest, PresetColourKeepsSynchronisationWhileAModeChangeEndsIt) {
  StartWith(ProductKind::Keyboard);
  device_->SetSynchronised(true);
  const uint32_t preset = panel_->GetOptionColour(3);
  ASSERT_NE(preset, 0u);
  // The preset button is clicked while synchronised; unlike the palette, it must leave
  // synchronisation on.
  Send(toolkit::kNotifyClick, "color_option_3");
  EXPECT_TRUE(device_->IsSynchronised());
  const profiles::LightInfoRecord record = device_->ReadLightRecord();
  EXPECT_EQ(panels::ArgbOf(record.red, record.green, record.blue), preset);
  EXPECT_EQ(panel_->GetPaletteColour(), preset);
  const std::vector<uint8_t> sent = LastRecordSent();
  ASSERT_EQ(sent.size(), 27u);
  // Bytes 6 to 8 of the record sent carry the preset's red, green and blue.
  EXPECT_EQ(panels::ArgbOf(sent[6], sent[7], sent[8]), preset);

  ChooseMode(5);
  EXPECT_FALSE(device_->IsSynchronised());
}

// On the mouse pad with the mouse rules, the same-mode button shows only when there are several
// devices and the mode's row allows it. The speed and multi-colour groups follow the row of
// kMouseRows for the mode.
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
    // The device count is given after the mode, so the layout is worked out again for that count.
    // Mode 3 with one device hides the same-mode button, and with several it shows it, as its row
    // "DEEDED" with sameMode says.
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
  // The real picker window of the main window is used, so the test drives it through its own
  // buttons.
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
  // OK applies the choice; "laterbtn" and "closebtn" leave everything as it was. Mode 17 refuses
  // the switch even when the user turns it on.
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
    // Each case starts from the held colour with multi-colour on and synchronisation on. The log
    // is then cleared, so an empty LastRecordSent means nothing was written.
    ChooseMode(c.mode);
    profiles::LightInfoRecord record = device_->ReadLightRecord();
    record.red = 0x10, record.green = 0x20, record.blue = 0x30, record.multiColor = 1;
    device_->StoreLightRecord(record);
    device_->RefreshLightOutput();
    device_->SetSynchronised(true);
    machine_.Log().Clear();
    bool ran = false;
    // The task is posted before the click, and ran is checked straight after it. So the task must
    // run while the click is being handled, which is when it finds the open picker and closes it.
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
      // Clicking the centre of the chosen button closes the picker the way the user would.
      shown->ClickCentre(button->GetPos());
    });
    Send(toolkit::kNotifyClick, "deng_colordp_btn");
    ASSERT_TRUE(ran);
    // In every case the picker is closed by the time the click returns.
    EXPECT_EQ(host_.FindWindowByTitle(kColourPickerTitle), nullptr);
    const profiles::LightInfoRecord after = device_->ReadLightRecord();
    const std::vector<uint8_t> sent = LastRecordSent();
    EXPECT_EQ(after.multiColor, c.multiColour);
    // When not applied, no record went to the keyboard, the held colour and flag stay, and
    // synchronisation stays on.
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
    // kPicked 0xFFC08040 has red 0xC0, so the red edit shows "192".
    EXPECT_EQ(Control("deng_edit_R")->GetText(), "192");
    EXPECT_EQ(panel_->GetMultiColour(), c.multiColour != 0);
    ASSERT_EQ(sent.size(), 27u);
    // The flag sent is the switch as the user left it, except in mode 17, where it is 0.
    EXPECT_EQ(sent[5], c.multiColour);
    EXPECT_EQ(panels::ArgbOf(sent[6], sent[7], sent[8]), kPicked);
  }
}

// The keyboard picture follows the LED colours by invalidating only the light buttons whose
// colour changed, and not at all while the main window is iconified or hidden.
TEST_F(LightingPanelTest, KeyPictureRepaintsOnlyChangedLightsAndNothingWhileIconified) {
  // Once the main window has been painted, changing one LED's colour invalidates an area no wider
  // than that LED's button. While the window is minimised or in the tray nothing is invalidated,
  // and the next frame after showing repaints that button.
  StartWith(ProductKind::Keyboard);
  window_->ShowWindow(true);
  auto* shown = static_cast<toolkit::HeadlessWindow*>(window_->GetHWND());
  // Only the layout and paint that the snapshot causes are needed, so the surface is freed at
  // once.
  cairo_surface_destroy(shown->Snapshot());  // laid out and painted once
  toolkit::CControlUI* light = window_->GetPaintManager().FindControl("light_0");
  ASSERT_NE(light, nullptr);
  ASSERT_GT(light->GetPos().Width(), 0);
  // A first frame brings the buttons in line with the LEDs, and its dirty area is then cleared so
  // later checks see only new changes.
  device_->SendLightFrame();
  shown->ClearDirtyArea();

  // red is raised by one on every call, so each frame carries a colour the first LED did not have
  // before.
  uint8_t red = 1;
  auto changeFirstLed = [&] {
    device_->SetLedColor(0, devices::LedColor{++red, 2, 3, 255}.Pack());
    device_->SendLightFrame();
  };
  // A frame with no changed colour must leave the dirty area empty.
  device_->SendLightFrame();  // nothing changed
  EXPECT_EQ(shown->DirtyArea().Width(), 0);
  changeFirstLed();
  const toolkit::HostRect lit = shown->DirtyArea();
  EXPECT_GT(lit.Width(), 0);
  // The allowance of 2 pixels over the button's width still rules out any neighbouring light being
  // invalidated.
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
    // Three changes while hidden, none of which may invalidate anything.
    for (int tick = 0; tick < 3; ++tick) changeFirstLed();
    EXPECT_EQ(shown->DirtyArea().Width(), 0) << "nothing is invalidated while unseen";
    c.show();
    EXPECT_FALSE(device_->IsWindowHidden());
    shown->ClearDirtyArea();
    // One frame after showing again marks exactly the area of the first change. The button then
    // holds the last colour, with the red that the hidden frames reached.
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

// The slider's maximum is the family's full brightness. Moving it there stores that value in the
// device's record and writes it as byte 2 of the parameter record, whose size depends on the
// family.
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

// The keyboard's top is 24 with a 27-byte record, and the mouse pad's top is 4 with a 21-byte
// record.
INSTANTIATE_TEST_SUITE_P(Families, FullBrightnessTest,
                         ::testing::Values(std::make_tuple(ProductKind::Keyboard, 24, size_t{27}),
                                           std::make_tuple(ProductKind::MousePad, 4, size_t{21})));

// In the keyboard's custom colours, a rubber band over keys of the picture paints them with the
// panel's colour, or dark once "custom_off_color_btn" is chosen: the document and the custom
// table on the keyboard hold it. In another mode the band only selects.
TEST_F(LightingPanelTest, RubberBandPaintsCustomKeysLitOrDark) {
  // In custom mode, a band over keys paints them in the panel's colour, or black once the off
  // brush is chosen, both in the document and in the keyboard's colour table. In mode 6 the band
  // writes no colour table and the document keeps its colours.
  StartWith(ProductKind::Keyboard);
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_TRUE(keyboard->ReadKeyboard());  // its key and LED maps, as its start-up reads them
  window_->ShowWindow(true);
  auto* shown = static_cast<toolkit::HeadlessWindow*>(window_->GetHWND());
  // Mode 20 is the keyboard's custom mode; its row in kKeyboardRows shows the custom group.
  ChooseMode(20);
  Send(toolkit::kNotifyClick, "color_option_3");
  const uint32_t chosen = panel_->GetOptionColour(3);
  const std::array<uint8_t, 3> lit = {panels::ComponentOf(chosen, panels::Component::Red),
                                      panels::ComponentOf(chosen, panels::Component::Green),
                                      panels::ComponentOf(chosen, panels::Component::Blue)};
  // The preset must not be black; otherwise the lit and dark cases could not be told apart.
  ASSERT_NE(lit, (std::array<uint8_t, 3>{0, 0, 0}));
  // Positions are read only after the snapshot has laid the picture out for mode 20.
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
    // Each table takes 512 bytes and each LED 3 bytes, reached through the position's LED index.
    // For example, table 1 and LED index 5 start at byte 512 + 15 = 527.
    const size_t at = table * 512u + keyboard->PositionMaps().ledIndex[position] * 3u;
    return std::array<uint8_t, 3>{tables[at], tables[at + 1], tables[at + 2]};
  };
  auto inDocument = [&](int position) {
    const profiles::CustomLightColor c =
        keyboard->Profile().GetCustomLightColors(table, 170)[position];
    return std::array<uint8_t, 3>{c.red, c.green, c.blue};
  };
  const std::array<uint8_t, 3> dark = {0, 0, 0};
  // Key 2 is read before any band, so the later check shows that it was left alone.
  const std::array<uint8_t, 3> untouched = inDocument(2);

  // The band from the corner to key 1 covers keys 0 and 1, and both must take the lit colour in
  // both places.
  bandTo(key1);
  for (int position : {0, 1}) {
    EXPECT_EQ(onKeyboard(position), lit) << position;
    EXPECT_EQ(inDocument(position), lit) << position;
  }
  EXPECT_EQ(inDocument(2), untouched) << "keys outside the band keep their colour";

  const toolkit::UiRect off = Control("custom_off_color_btn")->GetPos();
  // The off button is clicked at its centre through the window. It is one of a pair with the
  // bright button, so the bright one ends deselected.
  shown->Click((off.left + off.right) / 2, (off.top + off.bottom) / 2);
  EXPECT_TRUE(static_cast<toolkit::COptionUI*>(Control("custom_off_color_btn"))->IsSelected());
  EXPECT_FALSE(static_cast<toolkit::COptionUI*>(Control("custom_bright_color_btn"))->IsSelected());
  // A band to key 0 now paints only key 0 black; key 1 keeps its earlier colour.
  bandTo(key0);
  EXPECT_EQ(onKeyboard(0), dark);
  EXPECT_EQ(inDocument(0), dark);
  EXPECT_EQ(onKeyboard(1), lit);

  // Outside custom mode the band must not lead to a colour-table write. The document keeps key 1
  // lit.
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
  // The mouse pad is plugged first, so discovery finds both devices, each with its own page built
  // from the same layout.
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

  // The two pages get opposite direction and brush choices. If the options of one page were
  // grouped with those of the other, the later calls would clear the earlier ones.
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

// Each audio edit starts from the one before: after every step the settings document on disk
// holds all edits so far, and the colour display shows the colour being edited.
TEST_F(LightingPanelTest, AudioEditsBuildOnEachOtherInTheDocument) {
  StartWith(ProductKind::Keyboard);
  ASSERT_TRUE(device_->ReloadProfile());  // its settings document, as its start-up opens it
  // The record is stored, saved and shown, so the document, the device and the panel all start at
  // expected.
  profiles::AudioLightRecord expected{};
  expected.audioMode = 0;
  expected.bkRed = 40, expected.bkGreen = 50, expected.bkBlue = 60;
  expected.fgRed = 10, expected.fgGreen = 20, expected.fgBlue = 30;
  expected.sevenColor = 1;
  expected.colorType = 1;
  device_->StoreAudioLightRecord(expected);
  device_->SaveProfile();
  ASSERT_TRUE(panel_->SetAudioLightInfo(expected));
  // The preset must not be zero, so the first step visibly changes the foreground.
  const uint32_t option2 = panel_->GetAudioOptionColour(2);
  ASSERT_NE(option2, 0u);
  using panels::Component;
  const auto part = [](uint32_t argb, Component c) { return panels::ComponentOf(argb, c); };

  // Each step pairs a user action with the change it must make. The change is applied to expected,
  // which keeps every earlier change.
  const struct {
    const char* what;
    std::function<void()> act;
    std::function<void(profiles::AudioLightRecord&)> change;
  } steps[] = {
      {"preset colour for the foreground",
       [&] { Send(toolkit::kNotifyClick, "audiocolor_option_2"); },
       [&](profiles::AudioLightRecord& r) {
         r.fgRed = part(option2, Component::Red);
         r.fgGreen = part(option2, Component::Green);
         r.fgBlue = part(option2, Component::Blue);
         // A preset colour clears the seven-colour flag.
         r.sevenColor = 0;
       }},
      {"another style keeps the colour", [&] { Choose("light_combo_audiomodeSelect", 1); },
       [](profiles::AudioLightRecord& r) { r.audioMode = 1; }},
      {"red typed",
       [&] {
         Control("deng_audioedit_R")->SetText("7");
         Send(toolkit::kNotifyKillFocus, "deng_audioedit_R");
       },
       [](profiles::AudioLightRecord& r) { r.fgRed = 7; }},
      {"background chosen", [&] { SelectOption("audio_BkColor_check", "audio_FgColor_check"); },
       [](profiles::AudioLightRecord& r) { r.colorType = 0; }},
      {"palette colour for the background",
       [&] { ChangePalette("deng_audioColor_Pallet", 0xFF0A0B0C); },
       [](profiles::AudioLightRecord& r) { r.bkRed = 10, r.bkGreen = 11, r.bkBlue = 12; }},
      {"a third style keeps both colours", [&] { Choose("light_combo_audiomodeSelect", 2); },
       [](profiles::AudioLightRecord& r) { r.audioMode = 2; }},
      {"foreground chosen again",
       [&] { SelectOption("audio_FgColor_check", "audio_BkColor_check"); },
       [](profiles::AudioLightRecord& r) { r.colorType = 1; }},
  };
  // Steps run in order without any reset, so each check covers all the edits before it. A handler
  // that wrote from a stale record would undo one of them.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    step.change(expected);
    EXPECT_EQ(AudioInDocument(), expected);
    EXPECT_EQ(device_->GetAudioLightRecord(), expected);
    // With colorType 1 the display shows the foreground colour, otherwise the background colour.
    const uint32_t edited = expected.colorType == 1
                                ? panels::ArgbOf(expected.fgRed, expected.fgGreen, expected.fgBlue)
                                : panels::ArgbOf(expected.bkRed, expected.bkGreen, expected.bkBlue);
    EXPECT_EQ(Control("deng_audiocolordp_btn")->GetBkColor(), edited);
  }
}

// One row per lighting handler: the byte it stores in the device's record (every other byte
// stays), and whether the edit takes the device out of synchronised lighting. The keyboard's
// rows run on the cable and through the receiver.
TEST_F(LightingPanelTest, EachHandlerStoresItsByteOfTheRecord) {
  // Every row starts from the same record with synchronisation on, performs one action, and checks
  // the whole record, so a handler that touched a second byte fails. Rows run first over the cable
  // and then again through the receiver.
  StartWith(ProductKind::Keyboard);
  using Record = profiles::LightInfoRecord;
  Record start;
  start.selectItem = 1;  // every group enabled
  start.light = 10;
  start.speed = 1;
  start.fx = 0;
  start.multiColor = 1;
  start.red = 10, start.green = 20, start.blue = 30;
  start.zzccLedMode = 0;
  start.customGroup = 0;
  // The preset colour is read before any row, so the preset row knows what to expect.
  const uint32_t preset = panel_->GetOptionColour(3);
  ASSERT_NE(preset, 0u);
  // A chosen colour sets red, green and blue and clears multi-colour, as the palette and preset
  // rows expect.
  const auto colour = [](Record& r, uint32_t argb) {
    r.red = panels::ComponentOf(argb, panels::Component::Red);
    r.green = panels::ComponentOf(argb, panels::Component::Green);
    r.blue = panels::ComponentOf(argb, panels::Component::Blue);
    r.multiColor = 0;
  };
  // prepare is empty where the shared start record already fits. The two direction rows and the
  // multi-colour row set the opposite value first, so that their action changes something.
  const struct Row {
    const char* what;
    std::function<void(Record&)> prepare;  // the start record for the row
    std::function<void()> act;
    std::function<void(Record&)> change;  // what the record must show afterwards
    bool endsSynchronisation;
  } rows[] = {
      {"mode", {}, [&] { ChooseMode(5); }, [](Record& r) { r.selectItem = 5; }, true},
      {"brightness",
       {},
       [&] { MoveSlider("deng_light_slider", 13); },
       [](Record& r) { r.light = 13; },
       true},
      {"speed",
       {},
       [&] { MoveSlider("deng_speed_slider", 3); },
       [](Record& r) { r.speed = 3; },
       true},
      {"left direction",
       {},
       [&] { SelectOption("deng_FXL_check", "deng_FXR_check"); },
       [](Record& r) { r.fx = 1; },
       true},
      {"right direction", [](Record& r) { r.fx = 1; },
       [&] { SelectOption("deng_FXR_check", "deng_FXL_check"); }, [](Record& r) { r.fx = 0; },
       true},
      {"multi-colour", [](Record& r) { r.multiColor = 0; },
       [&] { SelectOption("deng_7color_check"); }, [](Record& r) { r.multiColor = 1; }, true},
      {"palette colour",
       {},
       [&] { ChangePalette("deng_Color_Pallet", 0xFF405060); },
       [&](Record& r) { colour(r, 0xFF405060); },
       true},
      {"preset colour",
       {},
       [&] { Send(toolkit::kNotifyClick, "color_option_3"); },
       [&](Record& r) { colour(r, preset); },
       false},
      {"blue typed",
       {},
       [&] {
         Control("deng_edit_B")->SetText("99");
         Send(toolkit::kNotifyKillFocus, "deng_edit_B");
       },
       [](Record& r) { r.blue = 99, r.multiColor = 0; },
       true},
      {"secondary mode",
       {},
       [&] { Choose("light_combo_ZZCCmodeSelect", 2); },
       [](Record& r) { r.zzccLedMode = 2; },
       false},
      {"custom mode",
       {},
       [&] { Choose("light_combo_custommodeSelect", 1); },
       [](Record& r) { r.customGroup = 1; },
       false},
  };
  // ReachThroughReceiver is called once, at the start of the second pass, and the changed identity
  // stays for every row of that pass.
  for (const bool receiver : {false, true}) {
    if (receiver) {
      ASSERT_NO_FATAL_FAILURE(ReachThroughReceiver());
    }
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (receiver ? " through the receiver" : ""));
      Record before = start;
      if (row.prepare) row.prepare(before);
      // The record is stored and refreshed on the device, and the same words are shown in the
      // panel, so the panel's controls agree with the record before the action.
      device_->StoreLightRecord(before);
      device_->RefreshLightOutput();
      panel_->ShowLightInfo(before.Word1(), before.Word2(), before.Word3());
      device_->SetSynchronised(true);
      row.act();
      Record expected = before;
      row.change(expected);
      // The whole record is compared, so any byte other than the row's own must be unchanged.
      EXPECT_EQ(device_->ReadLightRecord(), expected);
      // The preset colour, the secondary mode and the custom mode keep synchronisation; every
      // other row ends it.
      EXPECT_EQ(device_->IsSynchronised(), !row.endsSynchronisation);
    }
  }
}

// ShowLightInfo takes the record apart as three little-endian words: each field reaches its
// control.
TEST_F(LightingPanelTest, ShowLightInfoDecodesTheThreeWords) {
  StartWith(ProductKind::Keyboard);
  // Bytes are taken low first. 0x04030201 gives mode 1, brightness 2, speed 3 and direction 4.
  // 0x08070605 gives multi-colour 5 and red, green and blue 6, 7 and 8. The secondary mode comes
  // from the top byte of the third word, 0x0C or 12.
  const panels::LightWords words = panels::UnpackLightWords(0x04030201, 0x08070605, 0x0C0B0A09);
  EXPECT_EQ(words.mode, 1);
  EXPECT_EQ(words.brightness, 2);
  EXPECT_EQ(words.speed, 3);
  EXPECT_EQ(words.direction, 4);
  EXPECT_EQ(words.multiColour, 5);
  EXPECT_EQ(words.red, 6);
  EXPECT_EQ(words.green, 7);
  EXPECT_EQ(words.blue, 8);
  EXPECT_EQ(words.secondaryMode, 12);

  const struct {
    uint8_t mode, brightness, speed, direction, multiColour, red, green, blue, secondary;
  } cases[] = {
      {2, 17, 3, 1, 1, 200, 100, 50, 3},
      {6, 24, 0, 0, 0, 1, 2, 3, 1},
  };
  for (const auto& c : cases) {
    profiles::LightInfoRecord record;
    record.selectItem = c.mode;
    record.light = c.brightness;
    record.speed = c.speed;
    record.fx = c.direction;
    record.multiColor = c.multiColour;
    record.red = c.red, record.green = c.green, record.blue = c.blue;
    record.zzccLedMode = c.secondary;
    record.customGroup = 2;  // byte 12 is no part of the words
    // Each record's three words go through ShowLightInfo. Every control must then show its field,
    // the direction as a selected left or right option and green also as the text of its edit.
    panel_->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
    SCOPED_TRACE(int{c.mode});
    EXPECT_EQ(panel_->GetMode(), c.mode);
    EXPECT_EQ(panel_->GetBrightness(), c.brightness);
    EXPECT_EQ(panel_->GetSpeed(), c.speed);
    EXPECT_EQ(static_cast<toolkit::COptionUI*>(Control("deng_FXL_check"))->IsSelected(),
              c.direction != 0);
    EXPECT_EQ(static_cast<toolkit::COptionUI*>(Control("deng_FXR_check"))->IsSelected(),
              c.direction == 0);
    EXPECT_EQ(panel_->GetMultiColour(), c.multiColour != 0);
    EXPECT_EQ(panel_->GetPaletteColour(), panels::ArgbOf(c.red, c.green, c.blue));
    EXPECT_EQ(panel_->GetColourText(panels::Component::Green), std::to_string(c.green));
    EXPECT_EQ(panel_->GetSecondaryMode(), c.secondary);
  }
}

// The light-mode rules of every device kind, cell by cell. Each row of the table below is a row
// of the rules as defined: the six groups "deng_7color_check", "deng_color_layout",
// "colorpallet_layout", "deng_fx_layout", "deng_light_layout", "deng_speed_layout" as E
// (enabled), D (disabled) or '.' (left as the kind's first step leaves it), then what else the
// mode does. Before each mode the groups are set the opposite way, so a cell the rules do not
// set shows.
struct ModeRow {
  // Each of the six characters of groups belongs to one group in the order of the comment above.
  // The label keys are the ones the left and right direction options must show.
  std::vector<int> modes;
  const char* groups;
  bool sameMode = false;
  bool colourOff = false;  // keyboards: "light_color_layout" disabled
  bool speedHidden = false;
  bool secondaryShown = false;
  bool customShown = false;
  bool audioShown = false;  // with tab 1 of "light_color_tablayout"
  // These defaults are the labels for modes that set no other direction text.
  const char* left = "light_set_right_to_left_text";
  const char* right = "light_set_left_to_right_text";
};

// The modes named, then first to last, then 255.
std::vector<int> AndAbove(std::vector<int> modes, int first, int last = 32) {
  // For example, AndAbove({0, 19}, 31) gives 0, 19, 31, 32 and 255.
  for (int mode = first; mode <= last; ++mode) modes.push_back(mode);
  modes.push_back(255);
  return modes;
}

// Keyboard rows; modes 0 and 19, 31 and 32, and 255 disable every group.
const std::vector<ModeRow> kKeyboardRows = {
    {.modes = {1, 2}, .groups = "EEE.EE"},
    {.modes = {3, 24},
     .groups = "EEE.EE",
     .left = "light_set_clockwise_text",
     .right = "light_set_anticlockwise_text"},
    {.modes = {12},
     .groups = "EEE.EE",
     .left = "light_set_down_to_up_text",
     .right = "light_set_up_to_down_text"},
    {.modes = {21},
     .groups = "EEE.EE",
     .left = "light_set_up_to_down_text",
     .right = "light_set_down_to_up_text"},
    {.modes = {4}, .groups = "DDDDEE", .sameMode = true, .colourOff = true},
    {.modes = {5, 23}, .groups = "EEEDEE", .sameMode = true},
    {.modes = {6}, .groups = "EEEDED", .sameMode = true},
    {.modes = {7, 8, 9, 10, 13, 14, 15, 22, 25}, .groups = "EEEDEE"},
    {.modes = {11, 26}, .groups = "DDDDEE", .colourOff = true},
    {.modes = {16}, .groups = "EEEDED"},
    {.modes = {17},
     .groups = "DDDDEE",
     .colourOff = true,
     .speedHidden = true,
     .secondaryShown = true},
    {.modes = {18},
     .groups = "DDDEED",
     .colourOff = true,
     .left = "light_set_outside_to_inside_text",
     .right = "light_set_inside_to_outside_text"},
    {.modes = {20}, .groups = "DEEDED", .speedHidden = true, .customShown = true},
    {.modes = {27}, .groups = "DDDDEE"},
    {.modes = {28}, .groups = "DDDDDD", .sameMode = true},
    {.modes = {29}, .groups = "EEE.ED", .speedHidden = true, .audioShown = true},
    {.modes = {30}, .groups = "DDDDED", .colourOff = true},
    {.modes = AndAbove({0, 19}, 31), .groups = "DDDDDD"},
};

// Mouse mode 6 is not offered for synchronised lighting: it has no common effect.
const std::vector<ModeRow> kMouseRows = {
    {.modes = {0, 5}, .groups = "EEE.EE"},
    {.modes = {1}, .groups = "DDDDEE", .sameMode = true},
    {.modes = {2, 4}, .groups = "EEEDEE", .sameMode = true},
    {.modes = {6}, .groups = "EEEDEE"},
    {.modes = {3}, .groups = "DEEDED", .sameMode = true},
    {.modes = {7, 8}, .groups = "DDDDEE"},
    {.modes = {9}, .groups = "DDDDDD", .sameMode = true},
    {.modes = AndAbove({}, 10), .groups = "DDDDDD"},
};

// The same rows serve the kinds 3, 4 and 7 in the test below.
const std::vector<ModeRow> kPadRows = {
    {.modes = {0}, .groups = "EEE.EE"},
    {.modes = {1}, .groups = "DDDDEE", .sameMode = true},
    {.modes = {2, 4}, .groups = "EEEDEE", .sameMode = true},
    {.modes = {3}, .groups = "DEEDED", .sameMode = true},
    {.modes = {8}, .groups = "DDDDDD", .sameMode = true},
    {.modes = AndAbove({5, 6, 7}, 9), .groups = "DDDDDD"},
};

// Hubs have no direction group and no first step.
const std::vector<ModeRow> kHubRows = {
    {.modes = {0, 2, 3}, .groups = "EEE.EE"},
    {.modes = {1}, .groups = "DEE.ED"},
    {.modes = {4}, .groups = "DDD.EE"},
    {.modes = AndAbove({}, 5), .groups = "DDD.DD"},
};

// For every kind and every mode of its rows, the test sets each control the opposite way to what
// the row expects, applies the mode layout, and checks each cell. It also checks that the rows
// cover every mode from 0 to 32.
TEST_F(LightingPanelTest, EveryCellOfTheModeRulesOfEveryKind) {
  StartWith(ProductKind::Keyboard);
  // The panel is put in multi-device state, so a mode's same-mode button can show.
  panel_->SetMultiDevice(true);
  const char* groups[] = {"deng_7color_check", "deng_color_layout", "colorpallet_layout",
                          "deng_fx_layout",    "deng_light_layout", "deng_speed_layout"};
  // Kind 1 is checked as the keyboard and kind 5 as the hub. The others are held to the mouse or
  // mouse-pad rows.
  const struct {
    int kind;
    const std::vector<ModeRow>* rows;
  } kinds[] = {{1, &kKeyboardRows}, {2, &kMouseRows}, {3, &kPadRows},
               {4, &kPadRows},      {7, &kPadRows},   {5, &kHubRows}};
  auto* tabs = static_cast<toolkit::CTabLayoutUI*>(
      Control("light_color_tablayout")->GetInterface("TabLayout"));
  for (const auto& k : kinds) {
    const bool keyboard = k.kind == 1;
    const bool hub = k.kind == 5;
    std::set<int> covered;
    for (const ModeRow& row : *k.rows) {
      for (const int mode : row.modes) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + " mode " + std::to_string(mode));
        covered.insert(mode);
        // Every group the opposite way; a hub's direction group is none of its business.
        for (size_t g = 0; g < std::size(groups); ++g) {
          // A hub's direction group is neither set nor checked.
          if (hub && g == 3) continue;
          // A '.' is set disabled here, so the check below can see the first step enabling it.
          Control(groups[g])->SetEnabled(row.groups[g] != 'E');
        }
        Control("light_color_layout")->SetEnabled(!row.colourOff);
        Control("deng_speed_layout")->SetVisible(row.speedHidden);
        Control("light_combo_ZZCCmodeSelectLayout")->SetVisible(!row.secondaryShown);
        Control("lightcustom_layout")->SetVisible(!row.customShown);
        Control("light_combo_AudiomodeSelectLayout")->SetVisible(!row.audioShown);
        Control("deng_same_mode")->SetVisible(!row.sameMode);
        // A placeholder label shows whether the mode set the direction texts at all.
        Control("deng_FXL_check")->SetText("%[none]");
        Control("deng_FXR_check")->SetText("%[none]");
        // The tab is put opposite to the row's audioShown, so the mode must select it.
        std::ignore = tabs->SelectItem(row.audioShown ? 0 : 1, false);

        panel_->ApplyModeLayout(k.kind, mode);

        for (size_t g = 0; g < std::size(groups); ++g) {
          if (hub && g == 3) continue;
          // The first step enables the direction group of every kind but the hub.
          const bool enabled = row.groups[g] == 'E' || row.groups[g] == '.';
          EXPECT_EQ(Control(groups[g])->IsEnabled(), enabled) << groups[g];
        }
        // Every mode of every kind leaves the effect layout enabled.
        EXPECT_TRUE(Control("lighteffect_layout")->IsEnabled());
        // Hubs are checked only for the six groups, non-keyboards also for the same-mode button,
        // and keyboards for everything else too.
        if (hub) continue;
        EXPECT_EQ(Control("deng_same_mode")->IsVisible(), row.sameMode);
        if (!keyboard) continue;
        EXPECT_EQ(Control("light_color_layout")->IsEnabled(), !row.colourOff);
        EXPECT_EQ(Control("deng_speed_layout")->IsVisible(), !row.speedHidden);
        EXPECT_EQ(Control("light_combo_ZZCCmodeSelectLayout")->IsVisible(), row.secondaryShown);
        EXPECT_EQ(Control("lightcustom_layout")->IsVisible(), row.customShown);
        EXPECT_EQ(Control("light_combo_AudiomodeSelectLayout")->IsVisible(), row.audioShown);
        EXPECT_EQ(tabs->GetCurSel(), row.audioShown ? 1 : 0);
        // The raw text keeps the language key in the form "%[key]" rather than the translated
        // string.
        EXPECT_EQ(Control("deng_FXL_check")->GetRawText(), std::string("%[") + row.left + "]");
        EXPECT_EQ(Control("deng_FXR_check")->GetRawText(), std::string("%[") + row.right + "]");
      }
    }
    // Every mode up to 32 has its row.
    for (int mode = 0; mode <= 32; ++mode) {
      EXPECT_TRUE(covered.contains(mode)) << "kind " << k.kind << " mode " << mode;
    }
  }
}

}  // namespace
}  // namespace velmora::app
