// The macro editor on the keyboard's and the mouse's pages over the real skin and the
// simulated products: each shows the macros of its device's data folder, and the key
// assignment panel of the page offers the same macros.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "panels/keyset/key_set_control_ui.h"
#include "panels/macro/macro_control_ui.h"
#include "platform/paths.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list.h"

namespace velmora::app {
namespace {

using sim::ProductKind;

class MacroPageTest : public testing::SkinWindowTest {
 protected:
  void Seed(const char* family, const std::string& list) {
    const std::filesystem::path folder = home_ / "data" / platform::kAppFolderName / family;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "macro.config") << list;
  }
};

TEST_F(MacroPageTest, EachPageShowsItsDevicesMacros) {
  Seed("keyboard",
       R"({"MacroInfo":[{"MacroName":"fire","Guid":"g1"},{"MacroName":"jump","Guid":"g2"}]})");
  Seed("mouse", R"({"MacroInfo":[{"MacroName":"burst","Guid":"../g3"}]})");
  machine_.Plug(ProductKind::Keyboard);
  machine_.Plug(ProductKind::Mouse);
  ASSERT_NO_FATAL_FAILURE(StartWindow(BasicServices()));
  ASSERT_NO_FATAL_FAILURE(Discover());
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(
      window_->Devices().Devices(devices::DeviceList::Keyboards).at(0));
  auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(
      window_->Devices().Devices(devices::DeviceList::Mice).at(0));
  ASSERT_NE(keyboard, nullptr);
  ASSERT_NE(mouse, nullptr);
  struct Case {
    devices::COrvaneUSBDevice* device;
    devices::MacroPanelLink* link;
    std::string folder;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {keyboard, keyboard->GetMacroPanel(), keyboard->UserDataFolder(), {"fire", "jump"}},
      {mouse, mouse->GetMacroPanel(), mouse->UserDataFolder(), {"burst"}},
  };
  for (const Case& c : cases) {
    auto* panel = dynamic_cast<panels::CMacroControlUI*>(c.link);
    ASSERT_NE(panel, nullptr) << c.folder;
    EXPECT_EQ(panel->DataFolder(), c.folder);
    EXPECT_EQ(panel->GetMacroNames(), c.names);
    auto* list =
        static_cast<toolkit::CListUI*>(ControlIn(*panel, "macro_name_list")->GetInterface("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), static_cast<int>(c.names.size()));
    // The key assignment panel offers the same macros.
    auto* keys = dynamic_cast<panels::CKeySetControlUI*>(c.device->GetKeyAssignPanel());
    ASSERT_NE(keys, nullptr);
    auto* combo = static_cast<toolkit::CComboUI*>(
        ControlIn(*keys, "keyset_macro_combo")->GetInterface("Combo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), static_cast<int>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(combo->GetItemAt(static_cast<int>(i))->GetText(), c.names[i]);
    // Nothing is selected at first, so no action is shown.
    EXPECT_EQ(panel->GetSelectedMacroIndex(), -1);
  }
}

}  // namespace
}  // namespace velmora::app
