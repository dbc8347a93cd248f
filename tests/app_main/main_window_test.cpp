// The main window of the real skin over the simulated products in the headless host: start-up,
// the screen layout, devices coming and going, the tray, languages, game-event lighting,
// suspend and resume, and the messages other programs send.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/app_identity.h"
#include "app/application.h"
#include "app/control_catalogue.h"
#include "app/lighting/game_lighting.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "platform/debug_output.h"
#include "platform/message_bus.h"
#include "platform/registered_messages.h"
#include "sim/simulated_machine.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app {
namespace {

using devices::DeviceList;
using sim::ProductKind;

// Records what game-event lighting does to the devices.
class RecordingLighting : public DeviceLightingAccess {
 public:
  profiles::LightInfoRecord ReadLightRecord(devices::COrvaneUSBDevice&) override { return record; }
  void ApplyLightRecord(devices::COrvaneUSBDevice&, const profiles::LightInfoRecord& applied, int,
                        int) override {
    record = applied;
    calls.push_back("apply " + std::to_string(applied.selectItem) + " saved " +
                    std::to_string(applied.oldLedMode));
  }
  void ShowModeInPanel(devices::COrvaneUSBDevice&, int mode) override {
    calls.push_back("panel " + std::to_string(mode));
  }
  void LeaveSynchronisation(devices::COrvaneUSBDevice&) override { calls.push_back("leave"); }
  void SetSeveralDevices(devices::COrvaneUSBDevice&, bool several) override {
    calls.push_back(several ? "several" : "single");
  }

  profiles::LightInfoRecord record;
  std::vector<std::string> calls;
};

// Records the hook messages the window hands to the feature parts, and the capture program's
// blocks that reach the audio lighting, as "kind:bytes".
class RecordingRoutes : public WindowMessageRoutes {
 public:
  void OnHookMessage(const std::string& name, int64_t, int64_t) override { hooks.push_back(name); }
  void SetInputHook(bool) override {}
  void SwitchProfile() override {}
  void OnMenuCommand(const std::string&, const std::string&) override {}
  void OnAudioData(uint32_t kind, const std::vector<uint8_t>& data) override {
    std::string block = std::to_string(kind) + ":";
    for (uint8_t byte : data) block += std::to_string(byte);
    blocks.push_back(block);
  }

  std::vector<std::string> hooks;
  std::vector<std::string> blocks;
};

class MainWindowTest : public testing::SkinWindowTest {
 protected:
  void Start(bool demo = false) {
    MainWindowServices services = BasicServices();
    services.demo = demo;
    services.routes = &routes_;
    services.broadcast = [this](const std::string& name, int64_t wParam, int64_t lParam) {
      broadcasts_.push_back(name + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    };
    services.lighting = &lighting_;
    StartWindow(std::move(services));
  }
  toolkit::CControlUI* Control(const std::string& name) {
    return window_->GetPaintManager().FindControl(name);
  }
  uint32_t Registered(const char* name) { return platform::RegisterWindowMessage(name); }
  devices::COrvaneUSBDevice* First(DeviceList list) {
    const auto found = window_->Devices().Devices(list);
    return found.empty() ? nullptr : found.front();
  }
  // Starts the window with the product plugged in; its entry's timer opens and initialises
  // it. The product's device when that opened it, else null.
  devices::COrvaneUSBDevice* StartWithOpenDevice(ProductKind product, DeviceList list) {
    Start();
    machine_.Plug(product);
    Discover();
    host_.Loop().AdvanceBy(600);
    devices::COrvaneUSBDevice* device = First(list);
    return device != nullptr && device->Channel().IsOpen() ? device : nullptr;
  }

  RecordingLighting lighting_;
  RecordingRoutes routes_;
  std::vector<std::string> broadcasts_;
};

TEST_F(MainWindowTest, StartsInEnglishAnnouncesLightControlAndLaysOutForTheScreen) {
  platform::DebugCapture log;
  Start();
  EXPECT_TRUE(window_->IsStarted());
  EXPECT_EQ(log.Count("InitWindow"), 1u);
  EXPECT_EQ(broadcasts_,
            std::vector<std::string>{std::string(kLightOwnerAnnounceMessage) + " 1 1"});
  ASSERT_FALSE(window_->Languages().empty());
  EXPECT_EQ(window_->Languages()[static_cast<size_t>(window_->LanguageIndex())].id,
            kDefaultLanguageId);
  EXPECT_EQ(settings_.GetInteger(kApplicationKey, "LANGUAGE"), kDefaultLanguageId);
  EXPECT_TRUE(Host().IsVisible());
  for (const char* name : {"root", "closebtn", "minbtn", "maxbtn", "restorebtn", "skinbtn",
                           "setbtn", "device_select_layout", "device_switch", "No_device_Link",
                           "setting_progress", "control_light_status"}) {
    EXPECT_NE(Control(name), nullptr) << name;
  }
  EXPECT_EQ(window_->GetDpi(), 96);  // laid out for the screen 100 ms later
  host_.Loop().AdvanceBy(kScreenLayoutDelayMs);
  EXPECT_EQ(window_->GetDpi(), 144);  // the headless monitor is 1920 x 1080
  EXPECT_EQ(Host().Bounds().Width(), 1500);
  EXPECT_EQ(Host().Bounds().Height(), 960);
}

TEST_F(MainWindowTest, MonitorSizeChoosesTheDpi) {
  struct Case {
    int width, height, dpi;
  };
  for (const Case& c : {Case{1500, 960, 96}, Case{1501, 961, 144}, Case{1501, 960, 96},
                        Case{1280, 1024, 96}, Case{2560, 1440, 144}}) {
    EXPECT_EQ(DpiForMonitor(c.width, c.height), c.dpi) << c.width << " x " << c.height;
  }
  host_.SetMonitorArea({0, 0, 1500, 960});
  Start();
  host_.Loop().AdvanceBy(kScreenLayoutDelayMs);
  EXPECT_EQ(window_->GetDpi(), 96);
  EXPECT_EQ(Host().Bounds().Width(), kMainWindowWidth);
}

TEST_F(MainWindowTest, AChangeOfMonitorsLaysTheWindowOutForTheNewScreen) {
  platform::DebugCapture log;
  Start();
  host_.Loop().AdvanceBy(kScreenLayoutDelayMs);
  ASSERT_EQ(window_->GetDpi(), 144);
  host_.ChangeDisplay({0, 0, 1366, 768});
  host_.Loop().RunPending();
  EXPECT_EQ(log.Count("显示器分辨率发生变化"), 1u);
  EXPECT_EQ(window_->GetDpi(), 96);
  EXPECT_EQ(Host().Bounds().Width(), kMainWindowWidth);
}

TEST_F(MainWindowTest, DevicesComeWithTheirPagesAndTheNoticeFollowsThem) {
  Start();
  Discover();
  EXPECT_TRUE(Control("No_device_Link")->IsVisible());
  EXPECT_EQ(window_->CountDeviceEntries(), 0);

  machine_.Plug(ProductKind::Keyboard);
  machine_.Plug(ProductKind::MousePad);
  Discover();
  EXPECT_EQ(window_->CountDeviceEntries(), 2);
  EXPECT_FALSE(Control("No_device_Link")->IsVisible());
  devices::COrvaneUSBDevice* keyboard = First(DeviceList::Keyboards);
  devices::COrvaneUSBDevice* pad = First(DeviceList::MousePads);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(window_->GetCurrentDevice(), keyboard);
  // The entry names its device in the interface language.
  EXPECT_EQ(Control("device_select_name")->GetText(), "Keyboard");
  window_->SendMessage(kLanguageChangedMessage, 1031, 0);
  EXPECT_EQ(Control("device_select_name")->GetText(), "Tastatur");
  window_->SelectNextDevice();
  EXPECT_EQ(window_->GetCurrentDevice(), pad);
  window_->SelectPreviousDevice();
  EXPECT_EQ(window_->GetCurrentDevice(), keyboard);

  machine_.Unplug(ProductKind::Keyboard);
  machine_.Unplug(ProductKind::MousePad);
  Discover();
  EXPECT_EQ(window_->GetCurrentDevice(), nullptr);
  EXPECT_TRUE(Control("No_device_Link")->IsVisible());
}

TEST_F(MainWindowTest, DevicesPostTheirProfileAndStatusToTheWindowWhichTakesNoAction) {
  devices::COrvaneUSBDevice* pad =
      StartWithOpenDevice(ProductKind::MousePad, DeviceList::MousePads);
  ASSERT_NE(pad, nullptr);

  platform::DebugCapture log;
  pad->Resynchronise();  // as after the pad's notification: it posts the profile it runs
  pad->ReadPowerStatus();
  // Posted, not sent: the window handles them on its loop (profile 0, status byte 4 is 1).
  const std::vector<std::string> handled = {"device message 3328 0 0", "device message 3329 1 0"};
  for (const std::string& line : handled) EXPECT_EQ(log.Count(line), 0u);
  host_.Loop().RunPending();
  for (const std::string& line : handled) EXPECT_EQ(log.Count(line), 1u) << line;
  for (const uint32_t message : {devices::kDeviceProfileMessage, devices::kDeviceStatusMessage}) {
    bool taken = false;
    std::ignore = window_->HandleCustomMessage(message, 1, 0, taken);
    EXPECT_TRUE(taken) << message;
  }
}

TEST_F(MainWindowTest, CloseGoesToTheTrayAndTheTrayBringsTheWindowBack) {
  Start();
  machine_.Plug(ProductKind::Keyboard);
  Discover();
  devices::COrvaneUSBDevice* keyboard = First(DeviceList::Keyboards);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_TRUE(window_->TrayIcon().IsCreated());

  window_->CloseToTray();
  EXPECT_FALSE(Host().IsVisible());
  EXPECT_TRUE(keyboard->IsWindowHidden());
  window_->PostMessage(toolkit::WM_TRAYICON, 0, toolkit::kTrayLeftButtonUp);
  host_.Loop().RunPending();
  EXPECT_TRUE(Host().IsVisible());
  EXPECT_TRUE(Host().IsKeptAbove());  // briefly, then not any more
  host_.Loop().AdvanceBy(kTopmostMs);
  EXPECT_FALSE(Host().IsKeptAbove());
  EXPECT_FALSE(keyboard->IsWindowHidden());
  EXPECT_FALSE(Control("No_device_Link")->IsVisible());

  window_->PostMessage(toolkit::WM_TRAYICON, 0, toolkit::kTrayLeftButtonUp);
  host_.Loop().RunPending();
  EXPECT_FALSE(Host().IsVisible());
  EXPECT_TRUE(keyboard->IsWindowHidden());
}

// Every way the window leaves the screen, with and without a tray host: the close button, the
// desktop's close request (Alt+F4, a taskbar's "Close"), the no-device notice's button and a
// change of monitors while minimised. None ends the program; with a tray the window goes to it,
// without one it is only minimised (a hidden window could never be found again), and a
// minimised window stays minimised.
TEST_F(MainWindowTest, LeavingTheScreenGoesToTheTrayOrMinimisesWithoutOne) {
  enum class Way { CloseButton, DesktopClose, NoDeviceButton, MonitorChangeMinimised };
  const struct {
    Way way;
    bool tray;
    bool visible, minimised;  // afterwards
  } cases[] = {
      {Way::CloseButton, true, false, false},
      {Way::CloseButton, false, true, true},
      {Way::DesktopClose, true, false, false},
      {Way::DesktopClose, false, true, true},
      {Way::NoDeviceButton, true, false, false},
      {Way::NoDeviceButton, false, true, true},
      {Way::MonitorChangeMinimised, true, true, true},
      {Way::MonitorChangeMinimised, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.way)) + (c.tray ? " with a tray" : " no tray"));
    host_.SetTrayHostRunning(c.tray);
    if (window_ == nullptr) Start();
    host_.Loop().AdvanceBy(kScreenLayoutDelayMs);
    window_->BringToFront();
    host_.Loop().RunPending();
    ASSERT_TRUE(Host().IsVisible());
    ASSERT_FALSE(Host().IsMinimized());
    switch (c.way) {
      case Way::CloseButton:
        Host().ClickCentre(Control("closebtn")->GetPos());
        break;
      case Way::DesktopClose:
        EXPECT_FALSE(Host().RequestClose());
        break;
      case Way::NoDeviceButton:
        ASSERT_TRUE(Control("No_device_Link")->IsVisible());  // no device is plugged
        window_->GetPaintManager().UpdateLayout();
        Host().ClickCentre(Control("nodevice_ok_btn")->GetPos());
        break;
      case Way::MonitorChangeMinimised:
        Host().Minimize();
        host_.ChangeDisplay({0, 0, 2560, 1440});
        break;
    }
    host_.Loop().RunPending();
    EXPECT_FALSE(host_.Loop().QuitRequested());
    ASSERT_TRUE(window_->IsWindow());
    EXPECT_EQ(Host().IsVisible(), c.visible);
    EXPECT_EQ(Host().IsMinimized(), c.minimised);
  }
}

TEST_F(MainWindowTest, TheTrayMenuExitEndsTheLoopAndStopsEveryDevice) {
  platform::DebugCapture log;
  devices::COrvaneUSBDevice* keyboard =
      StartWithOpenDevice(ProductKind::Keyboard, DeviceList::Keyboards);
  ASSERT_NE(keyboard, nullptr);  // opened and lit

  toolkit::MenuCmd* command = window_->GetPaintManager().CreateMenuCmd();
  command->szName = "exit";
  window_->PostMessage(toolkit::WM_MENUCLICK, reinterpret_cast<toolkit::UiWParam>(command), 0);
  host_.Loop().RunPending();
  EXPECT_TRUE(host_.Loop().QuitRequested());
  EXPECT_FALSE(window_->IsWindow());
  EXPECT_EQ(log.Count("退出测试"), 1u);
  EXPECT_TRUE(window_->Devices().IsShutDown());
}

TEST_F(MainWindowTest, LanguageChangesFontsTextsAndTheStoredChoice) {
  Start();
  toolkit::CResourceManager& resources = toolkit::CResourceManager::GetInstance();
  const std::string english = resources.GetText("main_no_device_title");
  window_->SendMessage(kLanguageChangedMessage, 1031, 0);  // German
  EXPECT_EQ(settings_.GetInteger(kApplicationKey, "LANGUAGE"), 1031);
  EXPECT_EQ(resources.GetLanguage(), "German");
  EXPECT_NE(resources.GetText("main_no_device_title"), english);
  EXPECT_EQ(window_->GetPaintManager().GetDefaultFontInfo().face, "Tarvelin");
  window_->SendMessage(kLanguageChangedMessage, 1054, 0);  // Thai
  EXPECT_EQ(window_->GetPaintManager().GetDefaultFontInfo().face, "Noto Sans Thai");
  window_->SendMessage(kLanguageChangedMessage, 424242, 0);  // no such language: nothing changes
  EXPECT_EQ(resources.GetLanguage(), "Thai");
  EXPECT_EQ(Host().Title(), "VELMORA Q7 PRO") << "only the demo's title is translated";
}

// The language switch tells every open child window, the colour picker too: it lays its texts
// out again at once, in the new language, rather than waiting for its next paint.
TEST_F(MainWindowTest, ALanguageSwitchReachesTheOpenColourPicker) {
  Start();
  bool pickerSeen = false, pickerLaidOut = false;
  host_.Loop().Post([&] {
    toolkit::CPaintManagerUI* picker = nullptr;
    for (toolkit::CPaintManagerUI* manager : toolkit::CPaintManagerUI::GetPaintManagers()) {
      if (manager->GetName() == "ColorSelectWnd" && manager->GetRoot() != nullptr) picker = manager;
    }
    pickerSeen = picker != nullptr;
    if (picker != nullptr) {
      picker->UpdateLayout();
      window_->SendMessage(kLanguageChangedMessage, 1031, 0);  // German, from the language menu
      pickerLaidOut = !picker->GetRoot()->IsUpdateNeeded() && !picker->IsUpdateNeeded();
    }
    host_.FindWindowByTitle(kColourPickerTitle)->RequestClose();
  });
  EXPECT_EQ(window_->ChooseColour(0xFF336699, {}).code, kPickerClosed);
  EXPECT_TRUE(pickerSeen);
  EXPECT_TRUE(pickerLaidOut);
  EXPECT_EQ(toolkit::CResourceManager::GetInstance().GetLanguage(), "German");
}

// Over simulated devices the title says so in the user's language; the tray's tool tip follows
// the language too. Every shipped language names the tray after the program, so a test
// language with its own tool tip shows that the text is read again.
TEST_F(MainWindowTest, DemoTitleAndTrayToolTipFollowTheLanguage) {
  const std::filesystem::path data = home_ / "default-data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "test.xml") << R"(<Language name="Test">
    <Text id="demo_mode_title_text" value="Test demo title"/>
    <Text id="tray_tooltip_text" value="Test tray tip"/></Language>)";
  std::ofstream(data / "Language.config") << R"({"Language": [
    {"Language_ID": 520, "Language_name": "English", "Language_file": "lang/en.xml"},
    {"Language_ID": 1031, "Language_name": "German", "Language_file": "lang/de.xml"},
    {"Language_ID": 7, "Language_name": "Test", "Language_file": ")" +
                                                 (data / "test.xml").string() + R"("}]})";
  MainWindowServices services = BasicServices();
  services.defaultDataPath = data.string();
  services.demo = true;
  StartWindow(std::move(services));
  const struct {
    int language;
    const char* title;
    const char* tip;
  } steps[] = {{520, "VELMORA Q7 PRO (demo mode)", "VELMORA Q7 PRO"},
               {1031, "VELMORA Q7 PRO (Demomodus)", "VELMORA Q7 PRO"},
               {7, "Test demo title", "Test tray tip"},
               {520, "VELMORA Q7 PRO (demo mode)", "VELMORA Q7 PRO"}};
  for (const auto& step : steps) {
    window_->SendMessage(kLanguageChangedMessage, step.language, 0);
    EXPECT_EQ(Host().Title(), step.title) << step.language;
    EXPECT_EQ(window_->TrayIcon().GetTooltipText(), step.tip) << step.language;
  }
}

// Every font of the table after a face is applied, as the language switch applies it: size,
// weight and underline of each id, the face on all of them, all shared.
TEST_F(MainWindowTest, AppliedFontFaceInstallsTheWholeFontTable) {
  Start();
  ApplyFontFace(window_->GetPaintManager(), "Noto Sans Thai");
  struct Font {
    int id;  // -1: the default font
    int size;
    bool bold, underline;
  };
  for (const Font& f :
       {Font{-1, 11, false, false}, Font{0, 15, false, false}, Font{1, 14, false, true},
        Font{2, 18, false, false}, Font{3, 30, false, false}, Font{4, 16, false, false},
        Font{5, 20, false, false}, Font{6, 22, false, false}, Font{7, 12, false, false},
        Font{8, 12, false, false}, Font{9, 11, false, false}, Font{10, 10, false, false},
        Font{11, 28, false, false}, Font{50, 18, true, false}}) {
    const toolkit::CPaintManagerUI& manager = window_->GetPaintManager();
    const toolkit::TFontInfo& font =
        f.id < 0 ? manager.GetDefaultFontInfo() : manager.GetFontInfo(f.id);
    EXPECT_EQ(font.face, "Noto Sans Thai") << f.id;
    EXPECT_EQ(font.size, f.size) << f.id;
    EXPECT_EQ(font.bold, f.bold) << f.id;
    EXPECT_EQ(font.underline, f.underline) << f.id;
    EXPECT_FALSE(font.italic) << f.id;
    EXPECT_TRUE(font.shared) << f.id;
  }
}

// Text that holds no language list reads as none (the shipped list is used then); a list
// nested far deeper than any real one is refused rather than followed to the stack's end.
TEST(LanguageList, TextWithoutAListReadsAsNone) {
  const struct {
    std::string text;
    size_t entries;
  } rows[] = {
      {"", 0},
      {"[1, 2]", 0},
      {R"({"Language": 3})", 0},
      {R"({"Language": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}", 0},
      {R"(/* edited */ {"Language": [7]})", 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ParseLanguageList(row.text).size(), row.entries) << row.text.substr(0, 40);
  }
}

// A malformed entry of Language.config keeps its place: the index of every language after it
// is still its position in the array, which the font rules go by (0, 2 and 15). A malformed
// entry is never chosen, not even by its id.
TEST_F(MainWindowTest, AMalformedLanguageEntryKeepsItsPlace) {
  std::string document = R"({"Language":[
      {"Language_ID":2052,"Language_name":"Chinese","Language_file":"lan_cn.xml"},
      {"Language_ID":"520","Language_name":"English","Language_file":"lan_en.xml"},
      {"Language_ID":1028,"Language_name":"TChinese","Language_file":"lan_tw.xml"},
      7,)";
  for (int i = 4; i < 15; ++i) {
    document += R"({"Language_ID":)" + std::to_string(3000 + i) +
                R"(,"Language_name":"L","Language_file":"l.xml"},)";
  }
  document += R"({"Language_ID":1054,"Language_name":"Thai","Language_file":"lan_th.xml"},
      {"Language_ID":1031,"Language_file":"lan_de.xml"}]})";
  const std::vector<LanguageEntry> languages = ParseLanguageList(document);
  ASSERT_EQ(languages.size(), 17u);
  const struct {
    int storedId;
    int index;
    const char* face;  // from no language to that index
  } cases[] = {
      {2052, 0, "汉仪菱心体简"},    {1028, 2, "Noto Sans CJK TC Regular"},
      {1054, 15, "Noto Sans Thai"}, {3004, 4, "Tarvelin"},
      {520, 0, "汉仪菱心体简"},   // only the malformed entry has it
      {1031, 0, "汉仪菱心体简"},  // the entry without a name
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(settings_.SetInteger(kApplicationKey, "LANGUAGE", c.storedId));
    const int index = ReadLanguageIndex(settings_, languages);
    EXPECT_EQ(index, c.index) << c.storedId;
    EXPECT_EQ(FontFaceForLanguage(index, -1).value_or(""), c.face) << c.storedId;
  }
  // With the first entry malformed, the first well-formed one stands in for it.
  std::vector<LanguageEntry> firstBad = languages;
  firstBad[0].wellFormed = false;
  ASSERT_TRUE(settings_.SetInteger(kApplicationKey, "LANGUAGE", 2052));
  EXPECT_EQ(ReadLanguageIndex(settings_, firstBad), 2);
}

TEST_F(MainWindowTest, FontFaceRule) {
  struct Case {
    int next, current;
    const char* face;  // null: the fonts stay
  };
  for (const Case& c : {Case{15, 5, "Noto Sans Thai"}, Case{0, 1, "汉仪菱心体简"},
                        Case{2, 1, "Noto Sans CJK TC Regular"}, Case{5, 15, "Tarvelin"},
                        Case{1, -1, "Tarvelin"}, Case{7, 5, nullptr}, Case{1, 0, "Tarvelin"}}) {
    const std::optional<std::string> face = FontFaceForLanguage(c.next, c.current);
    if (c.face == nullptr) {
      EXPECT_FALSE(face.has_value()) << c.current << " -> " << c.next;
    } else {
      EXPECT_EQ(face.value_or(""), c.face) << c.current << " -> " << c.next;
    }
  }
}

TEST_F(MainWindowTest, GameMessagesHoldTheirModeFiveSecondsAfterTheLastOne) {
  Start();
  machine_.Plug(ProductKind::Keyboard);
  Discover();
  lighting_.record.selectItem = 4;
  window_->PostMessage(Registered("Game_Start"), 0, 9);
  host_.Loop().RunPending();
  EXPECT_EQ(lighting_.record.selectItem, 9);
  EXPECT_EQ(lighting_.record.oldLedMode, 4);
  host_.Loop().AdvanceBy(3000);
  window_->PostMessage(Registered("Game_Death"), 1, 12);  // not a start: the saved mode stays
  host_.Loop().RunPending();
  EXPECT_EQ(lighting_.record.oldLedMode, 4);
  host_.Loop().AdvanceBy(4999);
  EXPECT_EQ(lighting_.record.selectItem, 12);
  host_.Loop().AdvanceBy(1);
  EXPECT_EQ(lighting_.record.selectItem, 4);
  EXPECT_EQ(lighting_.calls.back(), "apply 4 saved 4");

  lighting_.calls.clear();
  window_->PostMessage(Registered("Game_Start"), 3, 9);    // no such event kind
  window_->PostMessage(Registered("Game_Start"), 0, 300);  // no such mode
  host_.Loop().RunPending();
  EXPECT_TRUE(lighting_.calls.empty());
}

// A game event saves the mode it interrupts, up to mode 20; any other mode comes back as 1.
TEST_F(MainWindowTest, SavedModeOutsideTheNormalModesReturnsToModeOne) {
  const struct {
    uint8_t current;
    uint8_t saved;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {19, 19}, {20, 20}, {21, 1}, {29, 1}, {255, 1}};
  for (const auto& c : cases) {
    const uint8_t current = c.current;
    RecordingLighting access;
    access.record.selectItem = current;
    GameLighting lighting(&access, {.currentDevice =
                                        [] {
                                          static devices::COrvaneUSBDevice device;
                                          return &device;
                                        },
                                    .restartTimer = nullptr,
                                    .screenSize = nullptr});
    ASSERT_TRUE(lighting.OnGameMessage(0, 7));
    EXPECT_EQ(access.record.oldLedMode, c.saved) << int(current);
  }
}

TEST_F(MainWindowTest, SuspendSwitchesLightingOffAndDropsHookAndGameMessages) {
  Start();
  machine_.Plug(ProductKind::Keyboard);
  Discover();
  devices::COrvaneUSBDevice* keyboard = First(DeviceList::Keyboards);
  ASSERT_NE(keyboard, nullptr);
  lighting_.calls.clear();
  window_->OnSleep(true);
  EXPECT_FALSE(window_->IsAwake());
  EXPECT_FALSE(keyboard->IsLightControlEnabled());
  window_->PostMessage(Registered("Game_Start"), 0, 9);
  host_.Loop().RunPending();
  EXPECT_TRUE(lighting_.calls.empty());
  window_->OnSleep(false);
  EXPECT_TRUE(window_->IsAwake());
  EXPECT_TRUE(keyboard->IsLightControlEnabled());

  // Resume restores the stored light-control state, which another program had switched off.
  window_->PostMessage(Registered(kLightOwnerRequestMessage), 1, 0);
  host_.Loop().RunPending();
  window_->OnSleep(true);
  window_->OnSleep(false);
  EXPECT_FALSE(keyboard->IsLightControlEnabled());
}

// The capture program's blocks as other programs hand them in: only kinds 1 and 2 with data reach
// the audio lighting, and only while the machine is awake. Each block goes with its own message,
// so blocks dropped while asleep leave nothing behind that the next block would lag behind.
TEST_F(MainWindowTest, CopyDataBlocksOfTheCaptureKindsReachTheAudioLightingOnlyAwake) {
  Start();
  const struct {
    bool awake;
    uint32_t kind;
    std::vector<uint8_t> data;
    const char* delivered;  // null: nothing
  } steps[] = {
      {true, 1, {1, 2}, "1:12"}, {true, 2, {3}, "2:3"},  {true, 0, {4}, nullptr},
      {true, 3, {5}, nullptr},   {true, 1, {}, nullptr}, {false, 1, {6}, nullptr},
      {false, 2, {7}, nullptr},  {true, 1, {8}, "1:8"},  {true, 2, {9}, "2:9"},
  };
  for (const auto& step : steps) {
    if (step.awake != window_->IsAwake()) window_->OnSleep(!step.awake);
    routes_.blocks.clear();
    DeliverBusMessage(*window_, {.dataKind = step.kind, .data = step.data});
    host_.Loop().RunPending();
    EXPECT_EQ(routes_.blocks, step.delivered != nullptr ? std::vector<std::string>{step.delivered}
                                                        : std::vector<std::string>{})
        << "kind " << step.kind << (step.awake ? ", awake" : ", asleep");
  }
  // A program that floods the window while its thread is busy: the queue keeps its bound.
  routes_.blocks.clear();
  for (size_t i = 0; i < 3 * kMaxQueuedCopyData; ++i) window_->PostCopyData(1, {1});
  host_.Loop().RunPending();
  EXPECT_EQ(routes_.blocks.size(), kMaxQueuedCopyData);
}

TEST_F(MainWindowTest, LightOwnerRequestsAndTheLightControlButton) {
  Start();
  machine_.Plug(ProductKind::Keyboard);
  Discover();
  devices::COrvaneUSBDevice* keyboard = First(DeviceList::Keyboards);
  ASSERT_NE(keyboard, nullptr);
  struct Case {
    int64_t wParam, lParam;
    bool lightControl;
  };
  for (const Case& c : {Case{1, 0, false}, Case{2, 1, false}, Case{1, 7, false}, Case{1, 1, true},
                        Case{0, 0, true}}) {
    window_->PostMessage(Registered(kLightOwnerRequestMessage), c.wParam, c.lParam);
    host_.Loop().RunPending();
    EXPECT_EQ(window_->IsLightControlOn(), c.lightControl) << c.wParam << "," << c.lParam;
    EXPECT_EQ(keyboard->IsLightControlEnabled(), c.lightControl);
    // The two texts are language keys; the button shows the language's text for them.
    EXPECT_EQ(Control(kLightStatusButtonName)->GetText(),
              toolkit::CResourceManager::GetInstance().GetText(c.lightControl ? "控制灯光"
                                                                              : "不控制灯光"));
  }
  broadcasts_.clear();
  window_->FlipLightControl();
  EXPECT_FALSE(window_->IsLightControlOn());
  EXPECT_EQ(broadcasts_,
            std::vector<std::string>{std::string(kLightOwnerAnnounceMessage) + " 1 0"});
}

TEST_F(MainWindowTest, OnlyAcceptedMessagesComeInFromOtherPrograms) {
  MainWindowServices services = BasicServices();
  services.routes = &routes_;
  StartWindow(std::move(services));
  window_->CloseToTray();
  window_->PostBusMessage("WM_HOOK_KEY_KBMACRO_MSG", 0, 0);  // the hook is ours, never theirs
  window_->PostBusMessage("VELMORA Q7 PRO", 0, 0);  // the grab thread's announcement: no effect
  host_.Loop().RunPending();
  EXPECT_FALSE(Host().IsVisible());
  EXPECT_EQ(routes_.hooks, std::vector<std::string>{});
  // From the program's own hook the same message reaches the feature parts.
  window_->PostMessage(Registered("WM_HOOK_KEY_KBMACRO_MSG"), 0, 0);
  host_.Loop().RunPending();
  EXPECT_EQ(routes_.hooks, std::vector<std::string>{"WM_HOOK_KEY_KBMACRO_MSG"});
  EXPECT_FALSE(Host().IsVisible());
  window_->PostBusMessage("VELMORA Q7 PRO", 0, 1);  // a second instance
  host_.Loop().RunPending();
  EXPECT_TRUE(Host().IsVisible());
  EXPECT_TRUE(Control("No_device_Link")->IsVisible());
}

}  // namespace
}  // namespace velmora::app

namespace velmora::app {
namespace {

TEST(ProgramStart, AMissingOrBrokenSkinEndsWithExitCodeOne) {
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / "program_start_skin";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "runtime");
  std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  struct Case {
    const char* name;
    const char* resXml;  // null: no skin folder at all
  };
  for (const Case& c :
       {Case{"none", nullptr}, Case{"garbage", "<Res><Xml id="},
        Case{"no_main_layout", "<Res><Xml id=\"XML_MAIN\" file=\"XML/gone.xml\"/></Res>"}}) {
    const std::filesystem::path data = root / c.name;
    std::filesystem::create_directories(data);
    if (c.resXml != nullptr) {
      std::filesystem::create_directories(data / "skin");
      std::FILE* file = std::fopen((data / "skin" / "res.xml").c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fputs(c.resXml, file);
      std::fclose(file);
    }
    toolkit::HeadlessHost host;
    ProgramOptions options;
    options.programDataDir = data.string();
    EXPECT_EQ(RunProgram(host, options), kExitBadSkin) << c.name;
  }
}

TEST(ControlCatalogue, TypeNamesInAnyCaseMakeTheirControls) {
  for (const char* name : {"DeviceKeyButton", "devicekeybutton", "DEVICEKEYBUTTON"}) {
    std::unique_ptr<toolkit::CControlUI> control(CreateMainWindowControl(name, nullptr, nullptr));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->GetClass(), "DeviceKeyButton");
  }
  std::unique_ptr<toolkit::CControlUI> none(
      CreateMainWindowControl("NoSuchControl", nullptr, nullptr));
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace velmora::app
