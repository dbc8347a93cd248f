// The mouse page's DPI stage and report-rate controls in the main window over the real skin and
// the simulated mouse: what each control changes in the parameter record on the mouse and in
// the profile document, and the stage rules (the active stage and the last enabled stage stay
// on; a lock is released as soon as a second stage is enabled again).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/lighting/device_lighting.h"
#include "app/lighting/lighting_handlers.h"
#include "app/mouse/mouse_settings.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/light_tables.h"
#include "devices/mouse/mouse_device.h"
#include "panels/controls/device_key_button_ui.h"
#include "panels/lighting/light_control_ui.h"
#include "profiles/mouse_profiledata.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/container.h"
#include "toolkit/core/ui_notify.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

// Offsets in the mouse's parameter record (device profile 0).
constexpr size_t kRateByte = 11;
constexpr size_t kActiveByte = 12;
constexpr size_t kFirstStage = 14;
constexpr size_t kStageSize = 9;

class MousePageTest : public testing::SkinWindowTest {
 protected:
  void SetUp() override {
    machine_.Plug(ProductKind::Mouse);
    MainWindowServices services = BasicServices();
    services.panels.mouseSettings = &settings_;
    services.panels.lighting = &lighting_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(500);  // the connection timer: the mouse initialises
    const auto mice = window_->Devices().Devices(devices::DeviceList::Mice);
    ASSERT_EQ(mice.size(), 1u);
    mouse_ = dynamic_cast<devices::COrvaneMouseDevice*>(mice[0]);
    ASSERT_NE(mouse_, nullptr);
    ASSERT_TRUE(mouse_->Channel().IsOpen());
    mouse_->SetLightThreadEnabled(false);
    for (int i = 0; i < 4 && window_->GetCurrentDevice() != mouse_; ++i)
      window_->SelectNextDevice();
    ASSERT_EQ(window_->GetCurrentDevice(), mouse_);
    Click("system_Op_tab");  // the DPI page
  }

  // The control on the mouse's own page (start-up builds a first mouse page of the same
  // names before any mouse is found).
  toolkit::CControlUI* Control(const std::string& name) {
    toolkit::CControlUI* page = LightingPanelOf(*mouse_);
    while (page != nullptr && page->GetName() != "mouse_device_page") page = page->GetParent();
    auto* container = page != nullptr
                          ? static_cast<toolkit::CContainerUI*>(page->GetInterface("Container"))
                          : nullptr;
    toolkit::CControlUI* control = container != nullptr ? container->FindSubControl(name) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  toolkit::COptionUI* Option(const std::string& name) {
    toolkit::CControlUI* control = Control(name);
    return control != nullptr ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                              : nullptr;
  }
  // A click as the user makes it: a disabled check does not take it.
  void Click(const std::string& name) {
    toolkit::COptionUI* option = Option(name);
    ASSERT_NE(option, nullptr);
    if (option->IsEnabled()) std::ignore = option->Activate();
    host_.Loop().RunPending();
  }
  void Notify(const char* type, toolkit::CControlUI* sender, int value = 0) {
    NotifyWindow(type, sender, static_cast<toolkit::UiWParam>(value));
    host_.Loop().RunPending();
  }
  void MoveSlider(int stage, int position, bool released) {
    toolkit::CControlUI* slider = Control("DPI_slider_" + std::to_string(stage));
    ASSERT_NE(slider, nullptr);
    static_cast<toolkit::CProgressUI*>(slider->GetInterface("Progress"))->SetValue(position);
    Notify(released ? toolkit::kNotifyValueChanged : toolkit::kNotifyMoveValueChanged, slider,
           position);
  }
  void TypeDpi(int stage, const std::string& text) {
    toolkit::CControlUI* edit = Control("DPI_edit_" + std::to_string(stage));
    ASSERT_NE(edit, nullptr);
    edit->SetText(text);
    Notify(toolkit::kNotifyKillFocus, edit);
  }

  std::vector<uint8_t> Record() {
    return machine_.Firmware(ProductKind::Mouse).Snapshot(sim::MemoryArea::Parameters);
  }
  // The stages, the active stage and the system words as the profile document on disk
  // holds them.
  struct Saved {
    std::vector<profiles::DPIStageRecord> stages;
    uint32_t active = 0;
    profiles::StageWords words{};
  };
  Saved Document() {
    profiles::CMouseProfiledata document;
    std::ignore = document.ReadEntry(mouse_->Profile().GetProfilePath());
    Saved saved;
    saved.stages = document.GetDPIStages();
    saved.active = document.GetActiveStage();
    saved.words = document.GetMouseSystemStages();
    return saved;
  }
  // Which enable checks are selected and which can be clicked, as "1e" (on, enabled) per stage.
  std::string EnableChecks() {
    std::string shown;
    for (int n = 0; n < devices::kMouseStageCount; ++n) {
      toolkit::COptionUI* check = Option("DPI_enable_check_" + std::to_string(n));
      if (check == nullptr) return "";
      shown += check->IsSelected() ? '1' : '0';
      shown += check->IsEnabled() ? 'e' : 'l';
      shown += ' ';
    }
    return shown;
  }

  MouseSettings settings_;
  LightingHandlers lighting_;
  devices::COrvaneMouseDevice* mouse_ = nullptr;
};

// Each control: the page, the record on the mouse and the profile document follow.
TEST_F(MousePageTest, EachControlReachesTheRecordAndTheDocument) {
  // The stage slider released at a position: the record's stage X and the document's.
  MoveSlider(2, 20, /*released=*/true);
  std::vector<uint8_t> record = Record();
  ASSERT_GT(record.size(), kFirstStage + 5 * kStageSize);
  EXPECT_EQ(record[kFirstStage + 2 * kStageSize + 2], 20);
  EXPECT_EQ(record[kFirstStage + 2 * kStageSize + 4], 20) << "Y follows X without the XY flag";
  EXPECT_EQ(Document().stages[2].dpiX, 20);

  // Dragging only shows the value: nothing is sent or saved.
  const std::vector<uint8_t> before = Record();
  MoveSlider(2, 25, /*released=*/false);
  EXPECT_EQ(Record(), before);
  EXPECT_EQ(Document().stages[2].dpiX, 20);
  EXPECT_EQ(Control("DPI_edit_2")->GetText(),
            std::to_string(devices::DpiForPosition(mouse_->SensorInfo(), 25)));

  // A typed DPI figure becomes the position it names.
  const int typed = devices::DpiForPosition(mouse_->SensorInfo(), 12);
  TypeDpi(1, std::to_string(typed));
  EXPECT_EQ(Record()[kFirstStage + kStageSize + 2], 12);
  EXPECT_EQ(Document().stages[1].dpiX, 12);
  EXPECT_EQ(Control("DPI_edit_1")->GetText(), std::to_string(typed));

  // Another stage made the active one.
  Click("DPI_select_check_4");
  EXPECT_EQ(Record()[kActiveByte], 4);
  EXPECT_EQ(mouse_->GetActiveStage(), 4);
  EXPECT_TRUE(Option("DPI_select_check_4")->IsSelected());
  EXPECT_FALSE(Option("DPI_select_check_1")->IsSelected());
  EXPECT_EQ(Document().active, 4u);

  // A stage switched off.
  Click("DPI_enable_check_0");
  EXPECT_EQ(Record()[kFirstStage], 0);
  EXPECT_EQ(Document().stages[0].enabled, 0);
  EXPECT_FALSE(Control("DPI_layout_0")->IsEnabled());

  // A report rate.
  Click("polling_rate_option_1");
  EXPECT_EQ(Record()[kRateByte], 1);
  EXPECT_EQ(mouse_->GetReportRate(), 1);
  EXPECT_EQ(profiles::HighHalf(Document().words[2]), 1u);
  EXPECT_TRUE(Option("polling_rate_option_1")->IsSelected());

  // Back on the lighting tab, the picture's second view.
  Click("deng_Op_tab");
  EXPECT_TRUE(Control("mouse_device_seting_option_1")->IsVisible());
  EXPECT_FALSE(Control("DPI_slider_0")->IsVisible());
  Click("mouse_device_seting_option_1");
  EXPECT_TRUE(Option("mouse_device_seting_option_1")->IsSelected());
  EXPECT_FALSE(Option("mouse_device_seting_option_0")->IsSelected());
}

// The stage rules as the page shows them, one click after another from the five enabled
// stages of the default profile with stage 1 active.
TEST_F(MousePageTest, TheActiveAndTheLastEnabledStageStayOnUntilAnotherIsEnabled) {
  struct Step {
    const char* click;
    const char* checks;  // per stage: 1/0 selected, e/l clickable or locked
    int active;
  };
  const Step steps[] = {
      {nullptr, "1e 1l 1e 1e 1e ", 1},               // the active stage is locked
      {"DPI_enable_check_0", "0e 1l 1e 1e 1e ", 1},  // switched off
      {"DPI_enable_check_2", "0e 1l 0e 1e 1e ", 1},  //
      {"DPI_enable_check_3", "0e 1l 0e 0e 1e ", 1},  //
      {"DPI_enable_check_1", "0e 1l 0e 0e 1e ", 1},  // the active stage cannot be clicked off
      {"DPI_enable_check_4", "0e 1l 0e 0e 0e ", 1},  // one enabled stage left: it stays locked
      {"DPI_select_check_4", "0e 1l 0e 0e 0e ", 1},  // a switched-off stage cannot become active
      {"DPI_enable_check_3", "0e 1l 0e 1e 0e ", 1},  // a second stage on again
      {"DPI_select_check_3", "0e 1e 0e 1l 0e ", 3},  // the lock moves with the active stage
      {"DPI_enable_check_1", "0e 0e 0e 1l 0e ", 3},  // the last enabled stage is locked
      {"DPI_enable_check_0", "1e 0e 0e 1l 0e ", 3},  // released: another is enabled again
  };
  for (const Step& step : steps) {
    if (step.click != nullptr) Click(step.click);
    const std::string where = step.click != nullptr ? step.click : "start";
    EXPECT_EQ(EnableChecks(), step.checks) << where;
    EXPECT_EQ(mouse_->GetActiveStage(), step.active) << where;
    const std::vector<uint8_t> record = Record();
    ASSERT_GT(record.size(), kFirstStage + 5 * kStageSize);
    EXPECT_EQ(record[kActiveByte], step.active) << where;
    for (int n = 0; n < devices::kMouseStageCount; ++n) {
      EXPECT_EQ(record[kFirstStage + n * kStageSize], step.checks[n * 3] == '1' ? 1 : 0)
          << where << ", stage " << n;
    }
    EXPECT_TRUE(Option("DPI_select_check_" + std::to_string(step.active))->IsSelected()) << where;
  }
}

// The key list: a row per button, the button in the first column and what it does in the
// second, under the list's header.
TEST_F(MousePageTest, TheKeyListShowsEachButtonAndItsFunctionInColumns) {
  Click("deng_Op_tab");
  auto* list =
      static_cast<toolkit::CListUI*>(Control("device_setkeyinfo_list")->GetInterface("List"));
  ASSERT_NE(list, nullptr);
  const toolkit::CListHeaderUI* header = list->GetHeader();
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->GetCount(), 2);
  EXPECT_EQ(header->GetItemAt(0)->GetText(), "Button");
  EXPECT_EQ(header->GetItemAt(1)->GetText(), "Function");
  ASSERT_EQ(list->GetCount(), 11);
  const auto cells = [&](int row) {
    std::vector<std::string> texts;
    auto* item =
        static_cast<toolkit::CContainerUI*>(list->GetItemAt(row)->GetInterface("Container"));
    if (item == nullptr) return texts;
    for (int i = 0; i < item->GetCount(); ++i) texts.push_back(item->GetItemAt(i)->GetText());
    return texts;
  };
  EXPECT_EQ(cells(0), (std::vector<std::string>{"Left button", "Left button"}));
  EXPECT_EQ(cells(1), (std::vector<std::string>{"Right button", "Right button"}));
  auto* first = static_cast<toolkit::CContainerUI*>(list->GetItemAt(0)->GetInterface("Container"));
  EXPECT_EQ(first->GetItemAt(0)->GetFixedWidth(), header->GetItemAt(0)->GetFixedWidth())
      << "the first column lines up with its header";
}

// Lights selected on the mouse's picture take the lighting panel's colour: the selection's
// route reaches the mouse, its LEDs, its picture and its profile document.
TEST_F(MousePageTest, LightsSelectedOnThePictureWearThePanelsColour) {
  mouse_->SetLightColor(10, 20, 30);
  toolkit::CControlUI* picture = Control("mouse_device_key_light");
  ASSERT_NE(picture, nullptr);
  for (const char* name : {"light_0_3", "light_0_4", "key_0"}) {
    toolkit::CControlUI* button = Control(name);
    ASSERT_NE(button, nullptr);
    static_cast<panels::CDeviceKeyButtonUI*>(button->GetInterface(panels::kDeviceKeyButtonClass))
        ->SetKeySelected(true);
  }
  Notify(toolkit::kNotifyClickSelectEnd, picture);

  const profiles::CustomLightColor worn{10, 20, 30, 0xFF};
  std::vector<profiles::CustomLightColor> expected(devices::kMouseLedCount);
  expected[3] = expected[4] = worn;  // the button's mark is no light's
  EXPECT_EQ(mouse_->ZoneColors(), expected);
  profiles::CMouseProfiledata document;
  std::ignore = document.ReadEntry(mouse_->Profile().GetProfilePath());
  EXPECT_EQ(document.GetZoneColors(devices::kMouseLedCount), expected);

  const uint8_t level = devices::LedColor::Unpack(mouse_->GetLedColor(3)).brightness;
  EXPECT_EQ(mouse_->LedFrame()[3], (devices::LedColor{10, 20, 30, level}));
  Click("deng_Op_tab");      // the lighting page, with the picture
  mouse_->SendLightFrame();  // the picture shows the LEDs
  EXPECT_EQ(Control("light_0_4")->GetBkColor(), devices::MakeArgb(level, 10, 20, 30));
}

}  // namespace
}  // namespace velmora::app
