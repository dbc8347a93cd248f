// The lighting panel of the real skin in the main window over the simulated keyboard and mouse
// pad: the mode rules, the colour edits, synchronisation and the records that reach the devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/control_catalogue.h"
#include "app/device_lighting.h"
#include "app/lighting_handlers.h"
#include "app/main_window.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "panels/lighting/light_control_ui.h"
#include "platform/hid_backend.h"
#include "platform/settings_store.h"
#include "sim/command_packet.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

std::string SourcePath(const std::string& relative) {
  return std::string(VELMORA_SOURCE_DIR) + "/" + relative;
}

class LightingPanelTest : public ::testing::Test {
 protected:
  LightingPanelTest() {
    std::filesystem::remove_all(home_);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    machine_.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
    toolkit::CPaintManagerUI::SetInstancePath(SourcePath(""));
    toolkit::CPaintManagerUI::SetResourcePath(SourcePath("skin/"));
    EXPECT_TRUE(toolkit::CResourceManager::GetInstance().LoadResource("res.xml"));
    RegisterControlClasses();
  }
  ~LightingPanelTest() override {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    window_.reset();
    UnregisterControlClasses();
    toolkit::CResourceManager::GetInstance().Release();
  }

  // Starts the window over product and makes its device current, its panel filled.
  void StartWith(ProductKind product) {
    machine_.Plug(product);
    MainWindowServices services;
    services.settings = &settings_;
    services.defaultDataPath = SourcePath("DefaultData");
    services.runDiscovery = false;
    services.lighting = &lighting_;
    services.panels.lighting = &handlers_;
    window_ = std::make_unique<CMainWnd>(std::move(services));
    ASSERT_TRUE(window_->CreateMainWindow(host_));
    host_.Loop().RunPending();
    ASSERT_TRUE(window_->RunDiscoveryPass());
    host_.Loop().RunPending();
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

  std::filesystem::path home_ =
      std::filesystem::path(::testing::TempDir()) /
      ("lighting_panel_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  toolkit::HeadlessHost host_;
  platform::SettingsStore settings_{(home_ / "registry.json").string()};
  DeviceLighting lighting_;
  LightingHandlers handlers_;
  std::unique_ptr<CMainWnd> window_;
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

TEST_F(LightingPanelTest, ColourEditIsHeldToAByteAndClearsTheMultiColourFlag) {
  StartWith(ProductKind::Keyboard);
  struct Case {
    const char* typed;
    const char* shown;
    uint8_t green;
  };
  const Case cases[] = {{"300", "255", 255}, {"", "0", 0}, {"17", "17", 17}};
  for (const Case& c : cases) {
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

}  // namespace
}  // namespace velmora::app
