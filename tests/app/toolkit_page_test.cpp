// Device logic reaching real toolkit controls through the page adapter.
#include "app/toolkit_page.h"

#include <gtest/gtest.h>

#include "app/key_button_binding.h"
#include "devices/usb_device.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"

namespace velmora::app {
namespace {

using namespace velmora::toolkit;

// The device page's own control classes, as the class query names them.
class SelectPanel : public CContainerUI {
 public:
  std::string GetClass() const override { return "SelectPanel"; }
};
class DeviceKeyButton : public CButtonUI {
 public:
  std::string GetClass() const override { return "DeviceKeyButton"; }
};

// Creates a control of type T, names it, adds it to the parent and returns it so the fixture can
// keep a direct pointer.
template <typename T>
T* AddNamed(CContainerUI& parent, const std::string& name) {
  auto* control = new T();
  control->SetName(name);
  parent.Add(control);
  return control;
}

class ToolkitPageTest : public ::testing::Test {
 protected:
  // key_3 and light_1 sit inside an unnamed panel rather than under the root, so binding must
  // search nested containers; the tab layout gets four pages, indexes 0 to 3.
  ToolkitPageTest() {
    auto* panel = AddNamed<SelectPanel>(root_, "");
    key3_ = AddNamed<DeviceKeyButton>(*panel, "key_3");
    light1_ = AddNamed<DeviceKeyButton>(*panel, "light_1");
    tabs_ = AddNamed<CTabLayoutUI>(root_, "device_function_switch");
    for (int i = 0; i < 4; ++i) AddNamed<CContainerUI>(*tabs_, "page_" + std::to_string(i));
    option_ = AddNamed<COptionUI>(root_, "winlockflag_option");
    slider_ = AddNamed<CSliderUI>(root_, "repeat_rate_slider");
  }

  CContainerUI root_;
  DeviceKeyButton* key3_ = nullptr;
  DeviceKeyButton* light1_ = nullptr;
  CTabLayoutUI* tabs_ = nullptr;
  COptionUI* option_ = nullptr;
  CSliderUI* slider_ = nullptr;
};

// Key and LED counts of 10 put positions 3 and 1 within range.
TEST_F(ToolkitPageTest, DeviceBindsAndPaintsToolkitKeyButtons) {
  ToolkitPage page(&root_);
  devices::COrvaneUSBDevice device;
  device.SetKeyCount(10);
  device.SetLedCount(10);
  device.SetPage(page.Root());
  device.SetLayoutPath("XML/DeviceXml/test.xml");

  device.BindPageControls();

  app::BindDeviceButtons(device);

  ASSERT_NE(device.GetKeyButton(3), nullptr);
  EXPECT_EQ(device.GetKeyButton(3)->GetName(), "key_3");
  // Wrap answers with the same adapter for the same control, so the pointers compare equal.
  EXPECT_EQ(device.GetLightButton(1), page.Wrap(light1_));
  EXPECT_EQ(light1_->GetBkColor(), 0xFFFFFFFFu);
  // With light control on and no channel, sending a frame only paints: colour 10, 20, 30 at alpha
  // 255 becomes the button's ARGB background.
  device.SetLedColor(1, devices::LedColor{10, 20, 30, 255}.Pack());
  device.SetLightControl(true);
  device.SendLightFrame();  // no channel: paints only
  EXPECT_EQ(light1_->GetBkColor(), devices::MakeArgb(255, 10, 20, 30));
}

TEST_F(ToolkitPageTest, FunctionSwitchSelectsTheToolkitTabPage) {
  ToolkitPage page(&root_);
  devices::COrvaneUSBDevice device;
  device.SetPage(page.Root());
  // State 5 selects tab 2; SelectTabPage(9) is beyond the four pages, is refused and leaves the
  // selection unchanged.
  device.SetFunctionSwitch(5);
  EXPECT_EQ(tabs_->GetCurSel(), 2);
  EXPECT_FALSE(page.Wrap(tabs_)->SelectTabPage(9));
  EXPECT_EQ(tabs_->GetCurSel(), 2);
}

TEST_F(ToolkitPageTest, OptionsSlidersAndTextReachTheirControls) {
  ToolkitPage page(&root_);
  // The lookup ignores case: "WINLOCKFLAG_OPTION" finds the control named winlockflag_option.
  devices::PageControl* found = devices::FindChildByName(*page.Root(), "WINLOCKFLAG_OPTION");
  ASSERT_EQ(found, page.Wrap(option_));
  found->SetCheck(true);
  EXPECT_TRUE(option_->IsSelected());
  devices::FindChildByName(*page.Root(), "repeat_rate_slider")->SetValue(7);
  EXPECT_EQ(slider_->GetValue(), 7);
  page.Wrap(key3_)->SetText("Esc");
  EXPECT_EQ(key3_->GetText(), "Esc");
  page.Wrap(key3_)->SetVisible(false);
  EXPECT_FALSE(page.Wrap(key3_)->IsVisible());
  // Operations a control does not have change nothing.
  page.Wrap(key3_)->SetValue(3);
  page.Wrap(key3_)->SetCheck(true);
  EXPECT_FALSE(page.Wrap(key3_)->SelectTabPage(0));
  EXPECT_TRUE(page.Wrap(key3_)->GetChildren().empty());
  // Wrapping null gives null instead of an adapter.
  EXPECT_EQ(page.Wrap(nullptr), nullptr);
}

}  // namespace
}  // namespace velmora::app
