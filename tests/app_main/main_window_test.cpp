// The main window of the real skin over the simulated products in the headless host: start-up,
// the screen layout, devices coming and going, the tray, languages, game-event lighting,
// suspend and resume, and the messages other programs send.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/app_identity.h"
#include "app/application.h"
#include "app/control_catalogue.h"
#include "app/game_lighting.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "platform/debug_output.h"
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

class MainWindowTest : public testing::SkinWindowTest {
 protected:
  void Start(bool demo = false) {
    MainWindowServices services = BasicServices();
    services.demo = demo;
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

// Over simulated devices the title says so in the user's language; the tray's tool tip follows
// the language too.
TEST_F(MainWindowTest, DemoTitleAndTrayToolTipFollowTheLanguage) {
  Start(true);
  EXPECT_EQ(Host().Title(), "VELMORA Q7 PRO (demo mode)");
  EXPECT_EQ(window_->TrayIcon().GetTooltipText(), "VELMORA Q7 PRO");
  window_->SendMessage(kLanguageChangedMessage, 1031, 0);  // German
  EXPECT_EQ(Host().Title(), "VELMORA Q7 PRO (Demomodus)");
  EXPECT_EQ(window_->TrayIcon().GetTooltipText(), "VELMORA Q7 PRO");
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

TEST_F(MainWindowTest, SavedModeOutsideTheNormalModesReturnsToModeOne) {
  for (uint8_t current : {0, 21, 29}) {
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
    EXPECT_EQ(access.record.oldLedMode, 1) << int(current);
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
  Start();
  window_->CloseToTray();
  window_->PostBusMessage("WM_HOOK_KEY_KBMACRO_MSG", 0, 0);  // the hook is ours, never theirs
  window_->PostBusMessage("VELMORA Q7 PRO", 0, 0);  // the grab thread's announcement: no effect
  host_.Loop().RunPending();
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
