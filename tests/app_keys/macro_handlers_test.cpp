// The macro editor's handlers in the main window over the real skin and the simulated keyboard
// and mouse: deleting a macro that keys use (the questions, the keys moved off it, the image
// and key map the device then holds, byte for byte), add and rename with the key panel's
// choices, import and export through the file dialog, the action menu's inserts, and a
// recording from the input hook's messages with its locks, then saved and written.
#include "app/macros/macro_handlers.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/formatted_text.h"
#include "app/input_hook/input_hook_routes.h"
#include "app/input_hook/key_capture_notice.h"
#include "app/key_assign/key_assign_handlers.h"
#include "app/language_keys.h"
#include "app/main_window.h"
#include "app/windows/msg_wnd.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "devices/usb_device.h"
#include "hook/hook_modes.h"
#include "platform/clock.h"
#include "platform/input_capture/input_capture.h"
#include "profiles/basic_profiledata.h"
#include "profiles/json_file.h"
#include "profiles/macro_list_document.h"
#include "profiles/profile_list.h"
#include "profiles/profile_store.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/menu_window.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"
#include "toolkit/hosts/headless/headless_window.h"

namespace velmora::app {
namespace {

using panels::CMacroControlUI;
using profiles::KeyAssignment;
using sim::ProductKind;

constexpr uint32_t kKeyDown = 0x100, kKeyUp = 0x101;

class MacroHandlersTest : public testing::SkinWindowTest {
 protected:
  void StartWith(ProductKind product) {
    product_ = product;
    machine_.Plug(product);
    MainWindowServices services = BasicServices();
    services.panels.keyAssign = &keys_;
    services.panels.macros = &macros_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(600);  // the entry's timer opens and reads the device
    device_ = window_->GetCurrentDevice();
    ASSERT_NE(device_, nullptr);
    ASSERT_TRUE(device_->Channel().IsOpen());
    device_->SetLightThreadEnabled(false);
    keys_.SetWindow(window_.get());
    macros_.SetWindow(window_.get());
    macros_.SetKeyAssign(&keys_);
    panel_ = MacroPanelOf(*device_);
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    macros_.SetWindow(nullptr);  // closes an action menu left open
    host_.Loop().RunPending();
    keys_.SetWindow(nullptr);
    SkinWindowTest::TearDown();
  }

  toolkit::CControlUI* Control(const std::string& name) { return ControlIn(*panel_, name); }
  void Click(const std::string& name) { NotifyWindow(toolkit::kNotifyClick, Control(name)); }

  // Answers the message boxes that open next, in turn (true: confirm, false: cancel), and
  // keeps the texts they showed.
  void AnswerBoxes(std::vector<bool> answers) {
    answers_ = std::move(answers);
    shown_.clear();
    host_.Loop().Post([this] { AnswerNext(0); });
  }
  void AnswerNext(int tries) {
    if (answers_.empty()) return;
    toolkit::HeadlessWindow* box = host_.FindWindowByTitle("msgwnd");
    if (box == nullptr) {
      if (tries < 50) host_.Loop().Post([this, tries] { AnswerNext(tries + 1); });
      return;
    }
    auto& wnd = dynamic_cast<CMsgWnd&>(box->Client());
    shown_.push_back(wnd.GetPaintManager().FindControl("MessageText")->GetText());
    const bool confirm = answers_.front();
    answers_.erase(answers_.begin());
    box->ClickCentre(
        wnd.GetPaintManager().FindControl(confirm ? "confirm_btn" : "cancel_btn")->GetPos());
    host_.Loop().Post([this] { AnswerNext(0); });
  }
  static std::string TextOf(std::string_view key) {
    return toolkit::CResourceManager::GetInstance().GetText(std::string(key));
  }

  // "macro.config" with one macro per entry of actionCounts (named and with Guid "m<i>"), each
  // with that many key "down" actions: usage 4 + a, delay 300 + a.
  void WriteMacros(const std::vector<int>& actionCounts) {
    const std::string folder = device_->UserDataFolder();
    Json::Value list;
    for (size_t i = 0; i < actionCounts.size(); ++i) {
      const std::string guid = "m" + std::to_string(i);
      list["MacroInfo"][static_cast<int>(i)]["MacroName"] = guid;
      list["MacroInfo"][static_cast<int>(i)]["Guid"] = guid;
      Json::Value file;
      file["Events"] = Json::arrayValue;
      for (int a = 0; a < actionCounts[i]; ++a) {
        Json::Value event;
        event["Action"] = "down";
        event["Button"] = 4 + a;
        event["Type"] = 10;
        event["Delay"] = std::to_string(300 + a);
        file["Events"].append(event);
      }
      file["Version"] = 64;
      ASSERT_EQ(profiles::WriteJsonFile(folder + guid + ".mac", file), profiles::WriteResult::Ok);
    }
    ASSERT_EQ(profiles::WriteJsonFile(folder + "macro.config", list), profiles::WriteResult::Ok);
    panel_->LoadMacroList();
    device_->LoadMacroConfig();
  }
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (const auto& entry : profiles::ReadMacroList(device_->UserDataFolder()))
      names.push_back(entry.name);
    return names;
  }
  // The events of a macro's file as saved.
  Json::Value SavedEvents(int index) {
    const auto entries = profiles::ReadMacroList(device_->UserDataFolder());
    if (static_cast<size_t>(index) >= entries.size()) return {};
    const Json::Value file = profiles::ReadMacroFile(device_->UserDataFolder(),
                                                     entries[static_cast<size_t>(index)].guid);
    return file.isObject() ? file["Events"] : Json::Value();
  }
  // Gives key position `key` the assignment and saves the profile.
  void Assign(int key, uint8_t type, uint8_t first, uint8_t second) {
    std::vector<profiles::KeyAssignEntry> list = device_->AssignedKeys();
    list[static_cast<size_t>(key)].current = {list[static_cast<size_t>(key)].current.position, type,
                                              first, second};
    device_->ReplaceAssignedKeys(list);
    device_->SaveProfile();
  }
  KeyAssignment Current(int key) { return device_->AssignedKeys().at(key).current; }
  std::vector<uint8_t> DeviceKeyCode(int key) {
    const std::vector<uint8_t> map = machine_.Firmware(product_).Snapshot(sim::MemoryArea::KeyMap);
    size_t index = static_cast<size_t>(key);
    if (auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device_))
      index = keyboard->PositionMaps().keyIndex[index];
    return std::vector<uint8_t>(map.begin() + index * 3, map.begin() + index * 3 + 3);
  }
  std::vector<uint8_t> DeviceImage(size_t bytes) {
    const std::vector<uint8_t> image = machine_.Firmware(product_).Snapshot(sim::MemoryArea::Macro);
    return std::vector<uint8_t>(image.begin(), image.begin() + std::min(bytes, image.size()));
  }
  void HookKey(const char* hookMessage, uint32_t message, uint32_t scanCode) {
    platform::LowLevelKeyRecord record;
    record.scanCode = scanCode;
    EXPECT_TRUE(macros_.OnHookMessage(hookMessage, message, reinterpret_cast<int64_t>(&record)));
  }

  // A recording's clock. It outlives the test body: the device's light thread may still read
  // the clock until TearDown has closed the device.
  platform::ManualClock clock_{1000};
  KeyAssignHandlers keys_;
  MacroHandlers macros_;
  std::vector<bool> answers_;
  std::vector<std::string> shown_;
  devices::COrvaneUSBDevice* device_ = nullptr;
  CMacroControlUI* panel_ = nullptr;
  ProductKind product_ = ProductKind::Keyboard;
};

// Deleting macro 1 of three that keys use: refusing either question changes nothing; after
// both, the key on macro 2 plays macro 1, the key on macro 1 has its default (in the running
// profile and in the other profile that has the same keys), and the device
// holds the one macro still used as block 0 of its image, with its key pointing at block 0.
TEST_F(MacroHandlersTest, DeletingAMacroKeysUseMovesTheKeysAndRewritesTheDevice) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  ASSERT_NO_FATAL_FAILURE(WriteMacros({3, 5, 2}));
  constexpr int kOnTwo = 22, kOnOne = 23;
  Assign(kOnTwo, 0x70, 2, 0);
  Assign(kOnOne, 0x71, 1, 4);
  const KeyAssignment factory = device_->AssignedKeys()[kOnOne].factory;
  // A second profile with the same keys, not the running one: its document follows too.
  profiles::ProfileStore store(device_->UserDataFolder(), device_->DefaultProfilePath(), 1);
  ASSERT_EQ(store.Copy(store.Load().selected).change, profiles::ProfileChange::Done);
  struct Case {
    const char* what;
    std::vector<bool> answers;
    size_t boxes;
    bool deleted;
  };
  const Case cases[] = {
      {"first question refused", {false}, 1, false},
      {"second question refused", {true, false}, 2, false},
      {"both confirmed", {true, true}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SelectMacro(*panel_, 1));
    AnswerBoxes(c.answers);
    Click("macro_btn_name_sub");
    host_.Loop().RunPending();
    ASSERT_EQ(shown_.size(), c.boxes);
    EXPECT_EQ(shown_[0], TextOf(kMessageDeleteMacro));
    if (c.boxes > 1) {
      EXPECT_EQ(shown_[1], TextOf(kMessageMacroInUse));
    }
    if (!c.deleted) {
      EXPECT_EQ(ListedNames(), (std::vector<std::string>{"m0", "m1", "m2"}));
      EXPECT_EQ(Current(kOnTwo).first, 2);
      EXPECT_EQ(Current(kOnOne).first, 1);
    }
  }
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"m0", "m2"}));
  EXPECT_FALSE(std::filesystem::exists(device_->UserDataFolder() + "m1.mac"));
  EXPECT_EQ(device_->MacroNameList(), (std::vector<std::string>{"m0", "m2"}));
  EXPECT_EQ(Current(kOnTwo), (KeyAssignment{Current(kOnTwo).position, 0x70, 1, 0}));
  EXPECT_EQ(Current(kOnOne).type, factory.type);
  EXPECT_EQ(Current(kOnOne).second, factory.second);
  const std::vector<std::string> others =
      profiles::OtherProfileDocumentPaths(device_->UserDataFolder(), device_->DefaultProfilePath());
  ASSERT_EQ(others.size(), 1u);
  profiles::CBasicProfiledata other;
  ASSERT_FALSE(other.ReadOtherEntry(others[0]).isNull());
  const std::vector<profiles::KeyAssignEntry> otherKeys = other.GetOtherKeyList();
  ASSERT_GT(otherKeys.size(), static_cast<size_t>(kOnOne));
  EXPECT_EQ(otherKeys[kOnTwo].current.type, 0x70);
  EXPECT_EQ(otherKeys[kOnTwo].current.first, 1);
  EXPECT_EQ(otherKeys[kOnOne].current.type, factory.type);
  EXPECT_EQ(otherKeys[kOnOne].current.second, factory.second);
  // The image built by hand: one macro (the old macro 2, two actions) at offset 18.
  const std::vector<uint8_t> image = {0xAA, 0x55, 30,   0,    1,    0, 0,    0,    0,    0,
                                      0,    0,    0,    0,    0,    0, 18,   0,    2,    0,
                                      0,    0,    0x2C, 0x01, 0x8A, 4, 0x2D, 0x01, 0x8A, 5};
  EXPECT_EQ(DeviceImage(image.size()), image);
  EXPECT_EQ(DeviceKeyCode(kOnTwo), (std::vector<uint8_t>{0x70, 0, 0}));
}

// Add gives macro_1, macro_2, ...; a name another macro has (in any case) is refused with
// "message_text_5"; a new name reaches "macro.config" and the key panel's choices, and the
// macro file keeps its name.
TEST_F(MacroHandlersTest, AddAndRenameKeepTheKeyPanelsChoicesInStep) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Mouse));
  Click("macro_btn_name_add");
  Click("macro_btn_name_add");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"macro_1", "macro_2"}));
  EXPECT_EQ(device_->MacroNameList(), ListedNames());
  const std::string guid = panel_->GetSelectedMacroGuid();
  struct Case {
    const char* typed;
    bool refused;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"MACRO_1", true, {"macro_1", "macro_2"}},
      {"macro_2", true, {"macro_1", "macro_2"}},
      {"jump", false, {"macro_1", "jump"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Control("macro_edit_macroname")->SetText(c.typed);
    AnswerBoxes({true});
    Click("macro_btn_name_edit");
    host_.Loop().RunPending();
    EXPECT_EQ(shown_.size(), c.refused ? 1u : 0u);
    if (c.refused && !shown_.empty()) {
      EXPECT_EQ(shown_[0], TextOf(kMessageNameTaken));
    }
    answers_.clear();
    EXPECT_EQ(ListedNames(), c.after);
    EXPECT_EQ(device_->MacroNameList(), c.after);
  }
  EXPECT_EQ(panel_->GetSelectedMacroGuid(), guid);
}

// Import and export through the file dialog: a file imported twice gets a second name, a file
// that is no macro is refused with its message and nothing is added, an export is the macro
// file byte for byte.
TEST_F(MacroHandlersTest, ImportAndExportGoThroughTheFileDialog) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  const std::filesystem::path files = home_ / "files";
  std::filesystem::create_directories(files);
  const std::string fire =
      R"({"Events":[{"Action":"down","Button":4,"Type":10,"Delay":"120"}],"Version":64})";
  std::ofstream(files / "fire.mac") << fire;
  std::ofstream(files / "broken.mac") << R"({"Events":[{"Action":"down","Button":300,"Type":10}]})";
  std::string chosen;
  toolkit::FileDialogOptions asked;
  macros_.SetFileChooser([&](bool, const toolkit::FileDialogOptions& options) {
    asked = options;
    return chosen;
  });
  struct Case {
    std::string path;
    bool refused;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {(files / "fire.mac").string(), false, {"fire"}},
      {(files / "fire.mac").string(), false, {"fire", "fire_2"}},
      {(files / "broken.mac").string(), true, {"fire", "fire_2"}},
      {"", false, {"fire", "fire_2"}},  // the dialog was cancelled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    chosen = c.path;
    AnswerBoxes({true});
    Click("macro_btn_import");
    host_.Loop().RunPending();
    EXPECT_EQ(asked.filter, "Macro Files(*.mac)|*.mac;");
    EXPECT_EQ(shown_.size(), c.refused ? 1u : 0u);
    answers_.clear();
    EXPECT_EQ(ListedNames(), c.after);
  }
  EXPECT_EQ(device_->MacroNameList(), (std::vector<std::string>{"fire", "fire_2"}));
  ASSERT_TRUE(SelectMacro(*panel_, 1));
  chosen = (files / "out.mac").string();
  Click("macro_btn_export");
  std::ifstream copy(files / "out.mac");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), fire);
}

// The action menu's commands: a click inserts the down and the up action of its button after
// the selected row and saves, as the row and move buttons save; the recording commands start a
// recording in their placement.
TEST_F(MacroHandlersTest, MenuCommandsInsertButtonsAndStartRecordings) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Mouse));
  Click("macro_btn_name_add");
  struct Case {
    const char* command;
    std::vector<std::pair<std::string, int>> added;  // (Action, Button) of the new rows
  };
  const Case cases[] = {
      {"left_click", {{"down", 1}, {"up", 1}}},
      {"back_down", {{"down", 8}}},
      {"forward_up", {{"up", 16}}},
  };
  int rows = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(macros_.OnMenuCommand(*device_, c.command));
    const Json::Value events = SavedEvents(0);
    ASSERT_EQ(events.size(), static_cast<Json::ArrayIndex>(rows) + c.added.size());
    // Each insert goes after the row selected, which is the one inserted last.
    for (size_t i = 0; i < c.added.size(); ++i) {
      const Json::Value& event = events[static_cast<Json::ArrayIndex>(rows + i)];
      EXPECT_EQ(event["Action"].asString(), c.added[i].first);
      EXPECT_EQ(event["Button"].asInt(), c.added[i].second);
      EXPECT_EQ(event["Type"].asInt(), 1);
    }
    rows += static_cast<int>(c.added.size());
  }
  // The row buttons and the move buttons save what they changed: the last row to the top, then
  // a move right by 300 (kept as 44) after it.
  Click("macro_btn_uptop");
  Control("mouse_x_right_edit")->SetText("300");
  Click("macro_inset_moverightkey_btn");
  const Json::Value moved = SavedEvents(0);
  ASSERT_EQ(moved.size(), 5u);
  EXPECT_EQ(moved[0]["Button"].asInt(), 16);
  EXPECT_EQ(moved[1]["Type"].asInt(), 4);
  EXPECT_EQ(moved[1]["Button"].asInt(), 44);
  EXPECT_EQ(moved[1]["Action"].asString(), "up");
  EXPECT_EQ(moved[2]["Button"].asInt(), 1);
  EXPECT_FALSE(macros_.OnMenuCommand(*device_, "no_such_command"));
  ASSERT_TRUE(macros_.OnMenuCommand(*device_, "redio_later_ignore_time"));
  EXPECT_TRUE(macros_.IsRecording());
  EXPECT_EQ(macros_.RecordingPlacement(), panels::RecordPlacement::InsertAfter);
  EXPECT_EQ(panel_->GetRecordTimeMode(), panels::RecordTimeMode::NoTime);
  Click("macro_btn_stopredio");
  EXPECT_FALSE(macros_.IsRecording());
}

// A recording: the start button locks the selector and the key assignment panel, the hook's
// macro messages become rows (a held key's repeats give one row; keys and mouse buttons), the
// stop button unlocks, saves and writes the macro to the device for the key that plays it.
TEST_F(MacroHandlersTest, ARecordingFromTheHookIsSavedAndWrittenToTheDevice) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  platform::ScopedClockOverride useClock(clock_);
  Click("macro_btn_name_add");
  constexpr int kKey = 22;
  Assign(kKey, 0x70, 0, 0);
  Click("macro_btn_starredio");
  ASSERT_TRUE(macros_.IsRecording());
  EXPECT_FALSE(window_->GetPaintManager().FindControl("device_select_layout")->IsEnabled());
  EXPECT_FALSE(dynamic_cast<toolkit::CControlUI*>(device_->GetKeyAssignPanel())->IsEnabled());
  const char* keys = hook::KeyboardHookMessage(hook::kHookModeMacroAppend);
  const char* buttons = hook::MouseHookMessage(hook::kHookModeMacroAppend);
  HookKey(keys, kKeyDown, 30);  // A
  clock_.Advance(300);
  HookKey(keys, kKeyDown, 30);  // auto-repeat of the held key
  HookKey(keys, kKeyUp, 30);
  clock_.Advance(40);
  platform::LowLevelMouseRecord mouse;
  mouse.x = -5000;  // far from the stop button
  EXPECT_TRUE(macros_.OnHookMessage(buttons, 0x204, reinterpret_cast<int64_t>(&mouse)));
  HookKey(hook::KeyboardHookMessage(hook::kHookModeMacroReplace), kKeyDown, 48);  // not this one's
  Click("macro_btn_stopredio");
  EXPECT_FALSE(macros_.IsRecording());
  EXPECT_TRUE(window_->GetPaintManager().FindControl("device_select_layout")->IsEnabled());
  EXPECT_TRUE(dynamic_cast<toolkit::CControlUI*>(device_->GetKeyAssignPanel())->IsEnabled());

  const Json::Value events = SavedEvents(0);
  ASSERT_EQ(events.size(), 3u);
  const struct {
    const char* action;
    int button, type;
    const char* delay;
  } expected[] = {{"down", 4, 10, "300"}, {"up", 4, 10, "40"}, {"down", 2, 1, "0"}};
  for (Json::ArrayIndex i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i]["Action"].asString(), expected[i].action);
    EXPECT_EQ(events[i]["Button"].asInt(), expected[i].button);
    EXPECT_EQ(events[i]["Type"].asInt(), expected[i].type);
    EXPECT_EQ(events[i]["Delay"].asString(), expected[i].delay);
  }
  const std::vector<uint8_t> image = {0xAA, 0x55, 34, 0, 1,    0, 0, 0, 0,    0, 0,    0,
                                      0,    0,    0,  0, 18,   0, 3, 0, 0,    0, 0x2C, 0x01,
                                      0x8A, 4,    40, 0, 0x0A, 4, 0, 0, 0x81, 2};
  EXPECT_EQ(DeviceImage(image.size()), image);
  EXPECT_EQ(DeviceKeyCode(kKey), (std::vector<uint8_t>{0x70, 0, 0}));
}

// A row's activation opens the action menu; a second activation closes the first menu.
TEST_F(MacroHandlersTest, ARowsActivationOpensOneActionMenu) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  Click("macro_btn_name_add");
  ASSERT_TRUE(macros_.OnMenuCommand(*device_, "left_click"));
  auto* rows =
      static_cast<toolkit::CContainerUI*>(Control("macro_action_list")->GetInterface("Container"));
  ASSERT_NE(rows, nullptr);
  ASSERT_GT(rows->GetCount(), 0);
  const size_t before = host_.Windows().size();
  for (int i = 0; i < 2; ++i) {
    NotifyWindow(toolkit::kNotifyItemActivate, rows->GetItemAt(0));
    host_.Loop().RunPending();
    EXPECT_EQ(host_.Windows().size(), before + 1) << i;
    ASSERT_NE(host_.TopWindow(), nullptr);
    EXPECT_NE(dynamic_cast<toolkit::CMenuWnd*>(&host_.TopWindow()->Client()), nullptr);
  }
}

// The macros the keys use are more than the keyboard's memory holds: the end of a recording
// tells how many actions must go ("message_text_16" with the number) and writes nothing.
TEST_F(MacroHandlersTest, MacrosTooLargeAreNotWrittenAndTheUserIsToldHowManyActionsGo) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  // 4096 bytes of memory; 16 + 6 + 4 x 1100 = 4422 bytes: (4422 - 4096) / 4 + 1 = 82 too many.
  ASSERT_NO_FATAL_FAILURE(WriteMacros({1100}));
  Assign(22, 0x70, 0, 0);
  const std::vector<uint8_t> image = DeviceImage(4096);
  const std::vector<uint8_t> keyMap = machine_.Firmware(product_).Snapshot(sim::MemoryArea::KeyMap);
  Click("macro_btn_starredio");
  AnswerBoxes({true});
  Click("macro_btn_stopredio");
  host_.Loop().RunPending();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], FormatOneInteger(TextOf(kMessageMacroMemoryFull), 82));
  EXPECT_NE(shown_[0].find("82"), std::string::npos) << shown_[0];
  EXPECT_EQ(DeviceImage(4096), image);
  EXPECT_EQ(machine_.Firmware(product_).Snapshot(sim::MemoryArea::KeyMap), keyMap);
}

// Where no input capture works, the record button starts nothing: the user is told and the
// editor, the selector and the key panel stay usable.
TEST_F(MacroHandlersTest, WithoutInputCaptureARecordingDoesNotStart) {
  ASSERT_NO_FATAL_FAILURE(StartWith(ProductKind::Keyboard));
  platform::InputCapture capture({}, [](std::function<void()> work) { work(); });
  InputHookRoutes hook(capture, nullptr);
  hook.SetWindow(window_.get(), &keys_);
  macros_.SetInputHook(&hook);
  Click("macro_btn_name_add");
  AnswerBoxes({true});
  Click("macro_btn_starredio");
  host_.Loop().RunPending();
  EXPECT_FALSE(macros_.IsRecording());
  EXPECT_FALSE(panel_->IsRecording());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], TextOf(kCaptureUnavailableKey));
  EXPECT_TRUE(window_->GetPaintManager().FindControl("device_select_layout")->IsEnabled());
  macros_.SetInputHook(nullptr);
  hook.SetWindow(nullptr, nullptr);
}

}  // namespace
}  // namespace velmora::app
