// The skin's selector and device page layouts: each builds with the real builder without a
// complaint, holds every control the selector and the device code look up, binds the devices'
// key and light buttons, has the pages the function switch turns to, and names only images
// the skin has. The keyboard picture is what the generator writes from the layout grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/key_button_binding.h"
#include "app/selector/device_icon_table.h"
#include "app/selector/device_option_ui.h"
#include "app/toolkit_page.h"
#include "devices/function_switch.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/keyboard/keyboard_layout.h"
#include "devices/mouse/mouse_device.h"
#include "keyboard_picture.h"
#include "panel_stand_ins.h"
#include "platform/debug_output.h"
#include "selector_fixture.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/ui_string.h"
#include "toolkit/core/xml_document.h"

namespace velmora::app {
namespace {

using testing::SkinFolder;

// Builds the names prefix0 through prefix(count-1) in order, so Indexed("key_", 3) gives key_0,
// key_1 and key_2; a count of zero or less gives an empty list.
std::vector<std::string> Indexed(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

// Concatenates the lists in the order given and keeps duplicates, so a name in two parts is simply
// looked up twice.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Layout paths relative to the resource path that SkinWindow sets, written as the builder is given
// them.
constexpr const char* kKeyboardPage = "XML\\DeviceXml\\keyboarddevice.xml";
constexpr const char* kMousePage = "XML\\DeviceXml\\mousedevice.xml";
constexpr const char* kMousePadPage = "XML\\DeviceXml\\mousepaddevice.xml";
constexpr const char* kHeadsetPage = "XML\\DeviceXml\\hd7720device.xml";
constexpr const char* kPowerIndicator = "XML\\CustomControlXML\\MpDevicePower.xml";

// One layout to build: the file, the device type that FunctionSwitchPagesFor is asked about, and
// every control name that must be found in the built tree.
struct LayoutCase {
  const char* file;
  int deviceType;  // of the page's device; 0 for the selector's own layouts
  std::vector<std::string> names;
};

// Built once on first call and shared by every test; cases with deviceType 0 are skipped by the
// function-switch test, because the selector's own layouts have no switch.
const std::vector<LayoutCase>& Layouts() {
  static const std::vector<LayoutCase> layouts = {
      {kDeviceOptionLayout, 0, {"device_select", "synchro_device_select", "device_select_name"}},
      {kPowerIndicator,
       0,
       {"device_power_Layout", "device_power_value", "device_wuxian_logo", "device_Power_progress",
        "device_power_status", "device_phone_type"}},
      {kKeyboardPage, 1,
       Join({{"keyboard_device_key_light", "DeviceProfileItem", "LightControlItem",
              "MacroControlItem", "KeySetControlItem", "device_function_switch",
              "device_key_function_switch", "text_test", "winlockflag_option", "wflag_option",
              "6flag_option", "repeat_rate_slider", "repeat_input_richedit",
              "repeat_delay_time_label1"},
             Indexed("repeat_delay_check_", 4),
             Indexed("polling_rate_option_", 4)})},
      {kMousePage, 2,
       Join({{"mouse_device_seting_layout", "mouse_option_layout", "DeviceProfileItem",
              "LightControlItem", "MacroControlItem", "KeySetControlItem", "ShootControlItem",
              "device_setkeyinfo_list", "device_tishi_info", "device_function_switch",
              "device_key_function_switch", "text_test", "pointer_speed_slider",
              "pointer_precision_check", "scrolls_page_check", "scroll_speed_slider",
              "double_click_slider"},
             Indexed("mouse_device_seting_option_", 2),
             Indexed("DPI_enable_check_", 5),
             Indexed("DPI_layout_", 5),
             Indexed("DPI_slider_", 5),
             Indexed("DPI_edit_", 5),
             Indexed("DPI_select_check_", 5),
             Indexed("DPI_color_option_", 5),
             Indexed("polling_rate_option_", 5),
             Indexed("key_", 11),
             Indexed("light_", 15),
             Indexed("light_0_", 15)})},
      {kMousePadPage, 3,
       Join({{"mousepad_device_key_light", "DeviceProfileItem", "LightControlItem",
              "device_function_switch", "device_key_function_switch"},
             Indexed("light_", 15)})},
      {kHeadsetPage, 7,
       Join(
           {{"hd7720_device_key_light", "DeviceProfileItem", "LightControlItem", "MagicControlItem",
             "Voice7720ControlItem", "device_function_switch", "device_key_function_switch"},
            Indexed("light_", 13)})},
  };
  return layouts;
}

// A window manager with one layout of the skin attached.
class SkinWindow {
 public:
  // The resource path is set before anything is built so the builder resolves layout and image
  // files under the skin folder, and the device option factory is registered so layouts naming its
  // class can create it.
  SkinWindow() {
    toolkit::CPaintManagerUI::SetResourcePath(SkinFolder());
    toolkit::CControlFactory::GetInstance().RegistControl(kDeviceOptionFactoryName,
                                                          &CreateDeviceOptionControl);
    manager.Init(&host, nullptr, "skin");
  }
  // Undoes both global settings, so the next window (each loop iteration makes a fresh one) starts
  // from the same state.
  ~SkinWindow() {
    toolkit::CControlFactory::GetInstance().UnregistControl(kDeviceOptionFactoryName);
    toolkit::CPaintManagerUI::SetResourcePath(std::string());
  }
  // Returns null when the builder fails; attaching the root lets manager.FindControl search the
  // built tree.
  toolkit::CControlUI* Build(const std::string& file) {
    toolkit::CControlUI* root = toolkit::CDialogBuilder().Create(file, "", &standIns, &manager);
    if (root != nullptr) manager.AttachDialog(root);
    return root;
  }
  // Null when no control has the name; otherwise the control's answer to the "TabLayout" interface
  // query.
  toolkit::CTabLayoutUI* Tabs(const std::string& name) {
    toolkit::CControlUI* control = manager.FindControl(name);
    return control != nullptr
               ? static_cast<toolkit::CTabLayoutUI*>(control->GetInterface("TabLayout"))
               : nullptr;
  }

  toolkit::HeadlessHost host;
  testing::PanelStandIns standIns;
  toolkit::CPaintManagerUI manager;
};

// A fresh window per layout keeps controls and names from one layout out of the next.
TEST(SkinLayouts, EachBuildsCleanlyWithEveryControlTheCodeLooksUpNamedOnce) {
  for (const LayoutCase& layout : Layouts()) {
    SCOPED_TRACE(layout.file);
    SkinWindow window;
    platform::DebugCapture log;
    toolkit::CControlUI* root = window.Build(layout.file);
    ASSERT_NE(root, nullptr);
    // The streamed message is built only on failure, when the log holds at least one line, so
    // front() is never read from an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (const std::string& name : layout.names) {
      EXPECT_NE(window.manager.FindControl(name), nullptr) << name;
    }
    // Names are lowercased, so two controls whose names differ only in case count as one name used
    // twice.
    std::multiset<std::string> names;
    // The callback always answers false, so with UIFIND_ALL the search never stops early and
    // visits every control in the tree.
    root->FindControl(
        [&](toolkit::CControlUI* c) {
          if (!c->GetName().empty()) names.insert(toolkit::ToLowerAscii(c->GetName()));
          return false;
        },
        toolkit::UIFIND_ALL);
    for (const std::string& name : names) EXPECT_EQ(names.count(name), 1u) << name;
  }
  // Built alone, the device option layout's root must be of the class the factory registered in
  // the constructor creates.
  SkinWindow window;
  toolkit::CControlUI* entry = window.Build(kDeviceOptionLayout);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetClass(), kDeviceOptionClass);
}

// For every device page, each page index the switch can choose for states 0 through 9 must lie
// below the tab count of its layout.
TEST(SkinLayouts, DevicePagesHaveEveryPageTheFunctionSwitchTurnsTo) {
  for (const LayoutCase& layout : Layouts()) {
    if (layout.deviceType == 0) continue;
    SCOPED_TRACE(layout.file);
    SkinWindow window;
    ASSERT_NE(window.Build(layout.file), nullptr);
    toolkit::CTabLayoutUI* function = window.Tabs("device_function_switch");
    toolkit::CTabLayoutUI* keyFunction = window.Tabs("device_key_function_switch");
    ASSERT_NE(function, nullptr);
    ASSERT_NE(keyFunction, nullptr);
    for (int state = 0; state <= 9; ++state) {
      const devices::FunctionSwitchPages pages =
          devices::FunctionSwitchPagesFor(state, layout.deviceType);
      EXPECT_LT(pages.function, function->GetCount()) << state;
      EXPECT_LT(pages.keyFunction, keyFunction->GetCount()) << state;
    }
  }
}

// Positions run from 0 to kMaxKeyCount - 1; a key and a light button must be bound exactly where
// FindGridCell finds the position in the grid, and nowhere else.
TEST(SkinLayouts, TheKeyboardBindsAKeyAndALightButtonForEveryKeyOfItsGrid) {
  SkinWindow window;
  ASSERT_NE(window.Build(kKeyboardPage), nullptr);
  ToolkitPage page(window.manager.GetRoot());
  devices::COrvaneKeyboardDevice keyboard;
  // Page first, then layout path, then binding, then BindDeviceButtons: the same order the other
  // device tests use.
  keyboard.SetPage(page.Root());
  keyboard.SetLayoutPath(kKeyboardPage);
  keyboard.BindPageControls();
  BindDeviceButtons(keyboard);
  for (int position = 0; position < devices::kMaxKeyCount; ++position) {
    devices::GridCell cell;
    const bool inGrid = devices::FindGridCell(static_cast<size_t>(position), cell);
    EXPECT_EQ(keyboard.GetKeyButton(position) != nullptr, inGrid) << position;
    EXPECT_EQ(keyboard.GetLightButton(position) != nullptr, inGrid) << position;
  }
  // On the keyboard page, switch state 4 selects tab 3 of device_function_switch.
  keyboard.SetFunctionSwitch(4);
  EXPECT_EQ(window.Tabs("device_function_switch")->GetCurSel(), 3);
}

TEST(SkinLayouts, PadAndHeadsetBindTheirLightsAndTheIndicatorItsLayout) {
  struct Case {
    const char* file;
    int leds;
  };
  // The LED counts match the Indexed("light_", ...) counts in Layouts: 15 on the pad and 13 on the
  // headset.
  for (const Case& c : {Case{kMousePadPage, 15}, Case{kHeadsetPage, 13}}) {
    SCOPED_TRACE(c.file);
    SkinWindow window;
    ASSERT_NE(window.Build(c.file), nullptr);
    ToolkitPage page(window.manager.GetRoot());
    devices::COrvaneUSBDevice device;
    // Set before binding; the loop below expects light i to be bound to the control named light_i
    // for each i below the count.
    device.SetLedCount(c.leds);
    device.SetPage(page.Root());
    device.SetLayoutPath(c.file);
    device.BindPageControls();
    BindDeviceButtons(device);
    for (int i = 0; i < c.leds; ++i) {
      ASSERT_NE(device.GetLightButton(i), nullptr) << i;
      EXPECT_EQ(device.GetLightButton(i)->GetName(), "light_" + std::to_string(i));
    }
  }
  // The power indicator is built on its own, and the device is told to show it before it is given
  // the layout, after which device_power_Layout must be visible.
  SkinWindow window;
  toolkit::CControlUI* indicator = window.Build(kPowerIndicator);
  ASSERT_NE(indicator, nullptr);
  ToolkitPage page(indicator);
  devices::COrvaneUSBDevice device;
  device.SetPowerIndicatorShown(true);
  device.SetPowerIndicator(page.Root(), nullptr);
  EXPECT_TRUE(window.manager.FindControl("device_power_Layout")->IsVisible());
}

// Reads the file in binary, so the bytes are compared unchanged; a file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A skin image named as "name.png" is drawn from "name.svg".
void ExpectSvgFor(const std::string& pngPath) {
  // An ASSERT failure returns from this helper only, so the caller goes on with its next image.
  ASSERT_EQ(pngPath.substr(pngPath.size() - 4), ".png") << pngPath;
  // Replaces the last four characters with ".svg" under the skin folder:
  // "common/slider_thumb_active.png" becomes SkinFolder() + "common/slider_thumb_active.svg".
  const std::string svg = SkinFolder() + pngPath.substr(0, pngPath.size() - 4) + ".svg";
  const auto document = toolkit::LoadXmlFile(svg);
  ASSERT_TRUE(document.has_value()) << svg;
  EXPECT_EQ(document->name, "svg") << svg;
}

// An attribute value containing file='...' adds the quoted path, so "file='common/x.png'
// other='1'" adds common/x.png; any other value longer than four characters that ends in .png is
// taken whole. Children are searched recursively.
void CollectImages(const toolkit::XmlElement& element, std::set<std::string>& images) {
  static const std::regex kFile("file='([^']+)'");
  for (const auto& [name, value] : element.attributes) {
    std::smatch match;
    if (std::regex_search(value, match, kFile)) {
      images.insert(match[1]);
    } else if (value.size() > 4 && value.substr(value.size() - 4) == ".png") {
      images.insert(value);
    }
  }
  for (const toolkit::XmlElement& child : element.children) CollectImages(child, images);
}

// The icon table rows plus the unknown-device set, four paths each, and then every image named by
// any .xml file under the skin's XML folder.
TEST(SkinImages, EveryIconOfTheTableAndEveryImageALayoutNamesIsAnSvgOfTheSkin) {
  std::vector<DeviceIconSet> sets(DeviceIconRows().begin(), DeviceIconRows().end());
  sets.push_back(UnknownDeviceIcons());
  for (const DeviceIconSet& icons : sets) {
    for (const char* path :
         {icons.normal, icons.selected, icons.synchroNormal, icons.synchroSelected}) {
      ExpectSvgFor(path);
    }
  }
  std::set<std::string> images;
  for (const auto& file : std::filesystem::recursive_directory_iterator(SkinFolder() + "XML")) {
    if (file.path().extension() != ".xml") continue;
    const auto layout = toolkit::LoadXmlFile(file.path().string());
    ASSERT_TRUE(layout.has_value()) << file.path();
    CollectImages(*layout, images);
  }
  // A floor on the count, so a collector that found nothing cannot pass the loop below vacuously.
  EXPECT_GE(images.size(), 6u);
  for (const std::string& image : images) ExpectSvgFor(image);
}

TEST(SkinLayouts, TheMousePageTakesItsButtonsLightsAndStageControls) {
  SkinWindow window;
  ASSERT_NE(window.Build(kMousePage), nullptr);
  ToolkitPage page(window.manager.GetRoot());
  devices::COrvaneMouseDevice mouse;
  mouse.SetLightThreadEnabled(false);
  mouse.SetPage(page.Root());
  mouse.SetLayoutPath(kMousePage);
  mouse.BindPageControls();
  BindDeviceButtons(mouse);
  // The buttons and the LEDs of the picture the keys are on.
  for (int i = 0; i < 11; ++i) {
    ASSERT_NE(mouse.GetKeyButton(i), nullptr) << i;
    EXPECT_EQ(mouse.GetKeyButton(i)->GetName(), "key_" + std::to_string(i));
  }
  for (int i = 0; i < 15; ++i) {
    ASSERT_NE(mouse.GetLightButton(i), nullptr) << i;
    EXPECT_EQ(mouse.GetLightButton(i)->GetName(), "light_0_" + std::to_string(i));
  }
  // Both lambdas dereference FindControl's result; the names are among those the first test
  // requires on this page.
  const auto option = [&](const std::string& name) {
    return static_cast<toolkit::COptionUI*>(
        window.manager.FindControl(name)->GetInterface("Option"));
  };
  const auto slider = [&](int n) {
    return static_cast<toolkit::CProgressUI*>(
        window.manager.FindControl("DPI_slider_" + std::to_string(n))->GetInterface("Progress"));
  };
  // Showing tab 1 selects page 1 of mouse_device_seting_layout and the matching option, and
  // deselects option 0.
  mouse.ShowMouseTab(1);
  EXPECT_EQ(window.Tabs("mouse_device_seting_layout")->GetCurSel(), 1);
  EXPECT_TRUE(option("mouse_device_seting_option_1")->IsSelected());
  EXPECT_FALSE(option("mouse_device_seting_option_0")->IsSelected());

  // A stage edited on the page (no mouse attached: it is kept, nothing is sent).
  ASSERT_TRUE(mouse.OnStagePositionChanged(2, 40));
  EXPECT_EQ(slider(2)->GetValue(), 40);
  EXPECT_EQ(window.manager.FindControl("DPI_edit_2")->GetText(), "40");
  // Stage 2 is enabled and then selected; the selected stage's enable check becomes disabled while
  // its position stays at 40.
  ASSERT_TRUE(mouse.OnStageEnabledChanged(2, true));
  ASSERT_TRUE(mouse.OnStageSelected(2));
  EXPECT_TRUE(option("DPI_select_check_2")->IsSelected());
  EXPECT_FALSE(window.manager.FindControl("DPI_enable_check_2")->IsEnabled());
  EXPECT_EQ(mouse.GetStagePosition(2), 40);
  // The stage edit's text is parsed: the text "25" reads back as 25.
  window.manager.FindControl("DPI_edit_3")->SetText("25");
  EXPECT_EQ(mouse.ReadStageEdit(3), 25);
  mouse.SetStageColor(1, 0xFF102030);
  EXPECT_EQ(mouse.GetStageColor(1), 0xFF102030u);
  mouse.ShowReportRate(2);
  EXPECT_TRUE(option("polling_rate_option_2")->IsSelected());
  EXPECT_FALSE(option("polling_rate_option_0")->IsSelected());
  // The key information list takes one row per button.
  std::vector<profiles::KeyAssignEntry> keys(11);
  keys[0].current = {.position = 0, .type = 0x10, .first = 0x01, .second = 0};
  mouse.SetKeys(keys);
  mouse.RefreshKeyInfo();
  auto* list = static_cast<toolkit::CListUI*>(
      window.manager.FindControl("device_setkeyinfo_list")->GetInterface("List"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 11);
  ExpectSvgFor("common/slider_thumb_active.png");
}

// The expected text comes from KeyboardPictureXml, so any change to the layout grid fails this
// test until the picture is written again.
TEST(SkinKeyboardPicture, TheCheckedInPictureIsWhatTheLayoutGridGives) {
  const std::string file = SkinFolder() + tools::kKeyboardPictureFile;
  EXPECT_EQ(ReadFile(file), tools::KeyboardPictureXml())
      << file << " is out of date: build the target keyboard_picture to write it again";
}

}  // namespace
}  // namespace velmora::app
