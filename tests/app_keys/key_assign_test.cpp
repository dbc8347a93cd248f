// The key assignment panel of the real skin in the main window over the simulated keyboard and
// mouse: every page shows and reads back its assignment, key capture, and the key maps and
// macro images the devices are written, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/key_assign/key_assign_handlers.h"
#include "app/main_window.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/function_switch.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/keys/key_code_table.h"
#include "devices/mouse/mouse_device.h"
#include "devices/usb_device.h"
#include "panels/keyset/key_set_control_ui.h"
#include "profiles/basic_profiledata.h"
#include "sim/command_packet.h"
#include "sim/fault_injector.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/combo.h"
#include "toolkit/core/control.h"

namespace velmora::app {
namespace {

using profiles::KeyAssignment;
using sim::ProductKind;

class KeyAssignTest : public testing::SkinWindowTest {
 protected:
  void StartWith(ProductKind product) {
    machine_.Plug(product);
    MainWindowServices services = BasicServices();
    services.panels.keyAssign = &handlers_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(600);  // the entry's timer opens and reads the device
    device_ = window_->GetCurrentDevice();
    ASSERT_NE(device_, nullptr);
    ASSERT_TRUE(device_->Channel().IsOpen());
    device_->SetLightThreadEnabled(false);
    panel_ = KeyAssignPanelOf(*device_);
    ASSERT_NE(panel_, nullptr);
    product_ = product;
    // The key page is shown, as after a click on its tab.
    device_->SetFunctionSwitch(devices::kKeyPageSwitch);
  }

  toolkit::CControlUI* Control(const std::string& name) { return ControlIn(*panel_, name); }
  void Send(const char* type, const std::string& name, toolkit::UiWParam wParam = 0) {
    NotifyWindow(type, Control(name), wParam);
  }
  void Click(const std::string& name) { Send(toolkit::kNotifyClick, name); }
  void Choose(const std::string& combo, int item) {
    auto* box = static_cast<toolkit::CComboUI*>(Control(combo)->GetInterface("Combo"));
    ASSERT_NE(box, nullptr) << combo;
    ASSERT_TRUE(box->SelectItem(item, false, false)) << combo << " " << item;
    Send(toolkit::kNotifyItemSelect, combo, static_cast<toolkit::UiWParam>(item));
  }
  // Selects the function combo's item for page.
  void ChoosePage(panels::KeyFunctionPage page) {
    const auto pages = panels::OfferedPages(product_ == ProductKind::Mouse ? 2 : 1);
    const auto at = std::find(pages.begin(), pages.end(), page);
    ASSERT_NE(at, pages.end());
    Choose("keyset_function_combo", static_cast<int>(at - pages.begin()));
  }
  void SetText(const std::string& name, const std::string& text) { Control(name)->SetText(text); }
  KeyAssignment Current(int key) { return device_->AssignedKeys().at(key).current; }
  // The key list of the device's profile document on disk, read afresh.
  KeyAssignment InDocument(int key) {
    std::string path;
    if (auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_))
      path = keyboard->Profile().GetProfilePath();
    if (auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(device_))
      path = mouse->Profile().GetProfilePath();
    profiles::CBasicProfiledata document;
    std::ignore = document.ReadEntry(path);
    return document.GetKeyList().at(key).current;
  }
  std::vector<uint8_t> DeviceKeyMap() {
    return machine_.Firmware(product_).Snapshot(sim::MemoryArea::KeyMap);
  }
  // "macro.config" with the macros named, each with a macro file of count "down" actions.
  void WriteMacros(const std::vector<int>& actionCounts) {
    const std::string folder = device_->UserDataFolder();
    std::string list = "{\"MacroInfo\":[";
    for (size_t i = 0; i < actionCounts.size(); ++i) {
      const std::string guid = "m" + std::to_string(i);
      list += (i > 0 ? "," : "") + std::string("{\"MacroName\":\"") + guid + "\",\"Guid\":\"" +
              guid + "\"}";
      std::string events;
      for (int a = 0; a < actionCounts[i]; ++a) {
        events += (a > 0 ? "," : "") + std::string("{\"Action\":\"down\",\"Button\":") +
                  std::to_string(4 + a) + ",\"Type\":10,\"Delay\":\"" + std::to_string(300 + a) +
                  "\"}";
      }
      std::ofstream(folder + guid + ".mac") << "{\"Events\":[" << events << "],\"Version\":64}";
    }
    std::ofstream(folder + "macro.config") << list << "]}";
    device_->LoadMacroConfig();
  }

  KeyAssignHandlers handlers_;
  devices::COrvaneUSBDevice* device_ = nullptr;
  panels::CKeySetControlUI* panel_ = nullptr;
  ProductKind product_ = ProductKind::Keyboard;
};

// Each page shows its assignment and reads the same record back from its controls.
TEST_F(KeyAssignTest, EveryPageShowsAndReadsBackItsAssignment) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Mouse));
  panel_->SetMacroNames({"one", "two"});
  struct Case {
    const char* what;
    KeyAssignment record;
    int page;
  };
  const Case cases[] = {
      {"middle button", {0, 0x10, 4, 0}, 1},
      {"swing", {0, 0x11, 0x35, 0x8A}, 2},
      {"wheel", {0, 0x12, 0x21, 0x05}, 3},
      {"DPI loop", {0, 0x13, 3, 0}, 4},
      {"fire key", {0, 0x14, 100, 3}, 5},
      {"Shift+A", {0, 0x20, 0x02, 0x04}, 6},
      {"Esc", {0, 0x20, 0, 0x29}, 6},
      {"volume up", {0, 0x30, 0xE9, 0}, 7},
      {"calculator", {0, 0x30, 0x92, 0x01}, 7},
      {"sleep", {0, 0x40, 2, 0}, 8},
      {"macro repeat mode", {0, 0x70, 1, 2}, 9},
      {"macro count", {0, 0x71, 0, 7}, 9},
      {"gun key", {0, 0x72, 2, 0}, 10},
      {"shortcut copy", {0, 0x20, 16, 6}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel_->LoadKey(c.record, {0, 0x10, 1, 0});
    EXPECT_EQ(panel_->ChosenPage(), c.page);
    EXPECT_TRUE(Control("keyset_layout")->IsVisible());
    EXPECT_EQ(panel_->ReadAssignment(), c.record);
  }
}

// A keyboard offers no mouse-only page: such an assignment hides the page's controls; an
// unknown type shows the default page, which reads back the key's default.
TEST_F(KeyAssignTest, AssignmentsWithoutAPageOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  panel_->LoadKey({0, 0x11, 0x35, 0x0A}, {0, 0x20, 0, 0x04});
  EXPECT_FALSE(Control("keyset_layout")->IsVisible());
  panel_->LoadKey({0, 0x5A, 1, 2}, {0, 0x20, 0, 0x04});
  EXPECT_TRUE(Control("keyset_layout")->IsVisible());
  EXPECT_EQ(panel_->ChosenPage(), 0);
  EXPECT_EQ(panel_->ReadAssignment(), (KeyAssignment{0, 0x20, 0, 0x04}));
  // A key code the key table does not know clears the modifiers and the key name.
  panel_->LoadKey({0, 0x20, 0, 0xF0}, {0, 0x20, 0, 0x04});
  EXPECT_EQ(panel_->GetModifierCheck(), -1);
  EXPECT_EQ(panel_->GetKeyText(), "");
}

// The edge cases of editing, through the page's own controls and the window's dispatch.
TEST_F(KeyAssignTest, EditingThePagesGivesTheDeviceCodes) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Mouse));
  WriteMacros({2, 3});
  constexpr int kButton = 4;
  device_->SelectKey(kButton);

  // A swing with delay 3, speed 5, count 10 in direction item 1.
  ChoosePage(panels::KeyFunctionPage::Swing);
  SetText("keyset_mouseswing_delay_edit", "3");
  SetText("keyset_mouseswing_speed_edit", "5");
  SetText("keyset_mouseswing_num_edit", "10");
  Choose("keyset_mouseswing_combo", 1);
  EXPECT_EQ(Current(kButton), (KeyAssignment{Current(kButton).position, 0x11, 0x35, 0x8A}));

  // Repeat mode item 4 shows the count and makes the record type 113 with the count.
  ChoosePage(panels::KeyFunctionPage::Macro);
  Choose("keyset_macro_combo", 1);
  SetText("keyset_macro_cycle_edit", "9");
  EXPECT_FALSE(Control("keyset_macro_cycle_layout")->IsVisible());
  Choose("keyset_macro_over_combo", 4);
  EXPECT_TRUE(Control("keyset_macro_cycle_layout")->IsVisible());
  EXPECT_EQ(Current(kButton).type, 0x71);
  EXPECT_EQ(Current(kButton).first, 1);
  EXPECT_EQ(Current(kButton).second, 9);
  EXPECT_EQ(InDocument(kButton), Current(kButton));

  // A keyboard key whose name was cleared is sent with key code 0.
  panel_->LoadKey({0, 0x20, 0x01, 0x06}, {0, 0x10, 8, 0});
  SetText("keyset_keyboard_text_edit", "");
  Click("key_butt_keysave");
  EXPECT_EQ(Current(kButton).type, 0x20);
  EXPECT_EQ(Current(kButton).first, 0x01);
  EXPECT_EQ(Current(kButton).second, 0);
}

// Key capture: modifiers tick their check whichever side they are on and keep the key; other
// keys name themselves; records of no known key, and key releases, change nothing.
TEST_F(KeyAssignTest, CapturedKeysFillTheKeyboardPage) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  constexpr int kKey = 64;  // "A"
  device_->SelectKey(kKey);
  ChoosePage(panels::KeyFunctionPage::Keyboard);
  struct Case {
    const char* what;
    uint32_t message;
    uint32_t scan;
    uint32_t flags;
    int check;  // after the record
    uint8_t first, second;
  };
  const Case cases[] = {
      {"B", platform::kKeyMessageDown, 48, 0, 0, 0, 0x05},
      {"right Alt", platform::kKeyMessageSystemDown, 56, 1, 3, 0x04, 0x05},
      {"left Ctrl", platform::kKeyMessageDown, 29, 0, 1, 0x01, 0x05},
      {"right Win", platform::kKeyMessageDown, 92, 1, 4, 0x08, 0x05},
      {"keypad Enter", platform::kKeyMessageDown, 0x1C, 1, 4, 0x08, 0x58},
      {"unknown scan code", platform::kKeyMessageDown, 0x6F, 0, 4, 0x08, 0x58},
      {"F1 released", platform::kKeyMessageUp, 0x3B, 0, 4, 0x08, 0x58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::LowLevelKeyRecord record;
    record.scanCode = c.scan;
    record.flags = c.flags;
    handlers_.KeyCaptured(*device_, c.message, record);
    EXPECT_EQ(panel_->GetModifierCheck(), c.check);
    EXPECT_EQ(Current(kKey).type, 0x20);
    EXPECT_EQ(Current(kKey).first, c.first);
    EXPECT_EQ(Current(kKey).second, c.second);
  }
  // The keyboard got the last key: its key map holds Win + keypad Enter for "A".
  const std::vector<uint8_t> keyMap = DeviceKeyMap();
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_);
  ASSERT_NE(keyboard, nullptr);
  const uint8_t index = keyboard->PositionMaps().keyIndex[kKey];
  ASSERT_NE(index, 255);
  EXPECT_EQ(std::vector<uint8_t>(keyMap.begin() + index * 3, keyMap.begin() + index * 3 + 3),
            (std::vector<uint8_t>{0x20, 0x08, 0x58}));
}

// Writing the key map: macros are uploaded in the order the keys first use them and the keys
// point at their place in that image; the profile keeps the macro list's numbers.
class KeyMapWriteTest : public KeyAssignTest, public ::testing::WithParamInterface<ProductKind> {};

TEST_P(KeyMapWriteTest, WritingTheKeyMapRenumbersMacros) {
  {
    const ProductKind product = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith(product));
    WriteMacros({3, 5, 2});
    const bool mouse = product == ProductKind::Mouse;
    const int first = mouse ? 3 : 22, second = mouse ? 4 : 23;
    std::vector<profiles::KeyAssignEntry> keys = device_->AssignedKeys();
    keys[first].current = {keys[first].current.position, 0x70, 2, 0};
    keys[second].current = {keys[second].current.position, 0x71, 0, 4};
    device_->ReplaceAssignedKeys(keys);
    Click("key_butt_prosave");

    const std::vector<uint8_t> image = machine_.Firmware(product).Snapshot(sim::MemoryArea::Macro);
    const std::vector<uint8_t> header = {0xAA, 0x55, 16 + 12 + 20, 0, 2, 0};
    ASSERT_GE(image.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 6), header);
    EXPECT_EQ(image[16], 20);  // macro 2 (two actions) first
    EXPECT_EQ(image[18], 20 + 4 + 8);
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 20, image.begin() + 28),
              (std::vector<uint8_t>{2, 0, 0, 0, 0x2C, 0x01, 0x8A, 4}));

    const std::vector<uint8_t> keyMap = DeviceKeyMap();
    auto at = [&](int key) {
      size_t index = static_cast<size_t>(key);
      if (auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_))
        index = keyboard->PositionMaps().keyIndex[static_cast<size_t>(key)];
      return std::vector<uint8_t>(keyMap.begin() + index * 3, keyMap.begin() + index * 3 + 3);
    };
    EXPECT_EQ(at(first), (std::vector<uint8_t>{0x70, 0, 0}));
    EXPECT_EQ(at(second), (std::vector<uint8_t>{0x71, 1, 4}));
    EXPECT_EQ(InDocument(first).first, 2);
    EXPECT_EQ(InDocument(second).first, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(KeyboardAndMouse, KeyMapWriteTest,
                         ::testing::Values(ProductKind::Keyboard, ProductKind::Mouse));

// A key map the device refuses leaves the key as it was, on the page and in the profile.
TEST_F(KeyAssignTest, ARefusedKeyMapKeepsThePreviousAssignment) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Mouse));
  constexpr int kButton = 3;
  device_->SelectKey(kButton);
  ChoosePage(panels::KeyFunctionPage::Dpi);
  const KeyAssignment before = Current(kButton);
  const std::vector<uint8_t> keyMapBefore = DeviceKeyMap();
  machine_.Product(ProductKind::Mouse)
      .Faults()
      .Inject(sim::Fault::ErrorStatus(0xFE).OnCommand(sim::kCommandWriteKeyMap));
  Choose("keyset_mousedpi_combo", 2);
  EXPECT_EQ(Current(kButton), before);
  EXPECT_EQ(InDocument(kButton), before);
  EXPECT_EQ(panel_->Current(), before);
  EXPECT_EQ(DeviceKeyMap(), keyMapBefore);
  // The page shows the button's function again; the next write goes through.
  EXPECT_EQ(panel_->ChosenPage(), static_cast<int>(panels::KeyFunctionPage::MouseButton));
  ChoosePage(panels::KeyFunctionPage::Dpi);
  Choose("keyset_mousedpi_combo", 2);
  EXPECT_EQ(Current(kButton).type, 0x13);
  EXPECT_EQ(Current(kButton).first, 3);
  EXPECT_EQ(DeviceKeyMap()[kButton * 3], 0x13);
}

// Macros larger than the device's memory: nothing is written and the key being edited goes
// back to its default.
TEST_F(KeyAssignTest, MacrosTooLargeForTheMemoryAreNotWritten) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Mouse));
  WriteMacros({600});
  constexpr int kButton = 4;
  device_->SelectKey(kButton);
  const KeyAssignment factory = device_->AssignedKeys()[kButton].factory;
  std::vector<profiles::KeyAssignEntry> keys = device_->AssignedKeys();
  keys[kButton].current = {keys[kButton].current.position, 0x70, 0, 0};
  device_->ReplaceAssignedKeys(keys);
  device_->SelectKey(kButton);
  const std::vector<uint8_t> image =
      machine_.Firmware(ProductKind::Mouse).Snapshot(sim::MemoryArea::Macro);
  Click("key_butt_prosave");
  EXPECT_EQ(machine_.Firmware(ProductKind::Mouse).Snapshot(sim::MemoryArea::Macro), image);
  EXPECT_EQ(Current(kButton).type, factory.type);
  EXPECT_EQ(Current(kButton).first, factory.first);
}

}  // namespace
}  // namespace velmora::app
