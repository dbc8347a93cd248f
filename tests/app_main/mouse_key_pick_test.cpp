// A button clicked on the mouse picture of the real skin, in the main window over the simulated
// mouse on its receiver: on the key page the button is picked and marked; the only left
// button is kept and the message box says why; on the other pages nothing is picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/selector/device_selection.h"
#include "app/windows/msg_wnd.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/function_switch.h"
#include "devices/mouse/mouse_device.h"
#include "panels/controls/device_key_button_ui.h"
#include "profiles/json_file.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/hosts/headless/headless_window.h"
#include "transport/command_packet.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

class MouseKeyPick : public testing::SkinWindowTest {
 protected:
  void SetUp() override {
    StartWindow(BasicServices());
    mouse_ = dynamic_cast<devices::COrvaneMouseDevice*>(OpenMouseOnReceiver());
    ASSERT_NE(mouse_, nullptr);
    ASSERT_EQ(window_->GetCurrentDevice(), mouse_);
    window_->GetPaintManager().UpdateLayout();
    ASSERT_NE(Key(0), nullptr);
    ASSERT_TRUE(Key(0)->IsVisible());
  }

  // Key n of the mouse page the window shows (the start-up pages have their own).
  panels::CDeviceKeyButtonUI* Key(int n) {
    toolkit::CPaintManagerUI& manager = window_->GetPaintManager();
    auto* pages = static_cast<toolkit::CTabLayoutUI*>(
        manager.FindControl(kDeviceTabName)->GetInterface("TabLayout"));
    toolkit::CControlUI* control = manager.FindSubControlByName(
        pages->GetItemAt(pages->GetCurSel()), "key_" + std::to_string(n));
    return control != nullptr ? static_cast<panels::CDeviceKeyButtonUI*>(
                                    control->GetInterface(panels::kDeviceKeyButtonClass))
                              : nullptr;
  }
  std::vector<int> MarkedKeys() {
    std::vector<int> marked;
    for (int n = 0; n < mouse_->GetKeyCount(); ++n) {
      if (Key(n) != nullptr && Key(n)->IsKeySelected()) marked.push_back(n);
    }
    return marked;
  }
  // Clicks key n on the picture; the text of any message box it opens (which is confirmed),
  // else empty.
  std::string Click(int n) {
    std::string shown;
    host_.Loop().Post([this, &shown] {
      toolkit::HeadlessWindow* box = host_.FindWindowByTitle("msgwnd");
      if (box == nullptr) return;
      auto& wnd = dynamic_cast<CMsgWnd&>(box->Client());
      shown = wnd.GetPaintManager().FindControl("MessageText")->GetText();
      box->ClickCentre(wnd.GetPaintManager().FindControl("confirm_btn")->GetPos());
    });
    EXPECT_NE(Key(n), nullptr);
    if (Key(n) != nullptr) Host().ClickCentre(Key(n)->GetPos());
    host_.Loop().RunPending();
    return shown;
  }

  // The writes of the mouse's memory (parameter record, key map) it has received.
  size_t Writes() {
    const std::vector<uint8_t> commands = machine_.Log().Commands(ProductKind::MouseReceiver);
    return std::count_if(commands.begin(), commands.end(), [](uint8_t command) {
      return command == transport::kCommandWriteParams || command == transport::kCommandWriteKeyMap;
    });
  }

  devices::COrvaneMouseDevice* mouse_ = nullptr;
};

TEST_F(MouseKeyPick, OnTheKeyPageTheOnlyLeftButtonIsKeptAndAnyOtherIsPicked) {
  mouse_->SetFunctionSwitch(devices::kKeyPageSwitch);  // as the key tab does
  const std::vector<profiles::KeyAssignEntry> keys = mouse_->GetKeys();
  const std::string document = profiles::ReadJsonFile(mouse_->GetProfileName()).toStyledString();
  const size_t writes = Writes();

  EXPECT_EQ(Click(1), "");
  EXPECT_EQ(MarkedKeys(), std::vector<int>{1});

  // Button 0 is the only one with left click.
  EXPECT_EQ(Click(0), "The mouse must keep at least one left button.");
  EXPECT_EQ(MarkedKeys(), std::vector<int>{1}) << "the selection stays as it was";
  EXPECT_EQ(Click(4), "");
  EXPECT_EQ(MarkedKeys(), std::vector<int>{4}) << "one button is marked at a time";

  // Picking changes nothing: not the buttons, not the document, nothing sent to the mouse.
  EXPECT_EQ(mouse_->GetKeys(), keys);
  EXPECT_EQ(profiles::ReadJsonFile(mouse_->GetProfileName()).toStyledString(), document);
  EXPECT_EQ(Writes(), writes);
}

TEST_F(MouseKeyPick, OnTheLightingPageAClickPicksNothing) {
  mouse_->SetFunctionSwitch(1);
  EXPECT_EQ(Click(0), "");
  EXPECT_EQ(Click(2), "");
  EXPECT_TRUE(MarkedKeys().empty());
}

}  // namespace
}  // namespace velmora::app
