// The device API of the main window over simulated devices in the headless host, exported on
// a private session bus the way the program exports it and reached by another program's
// connection: the devices listed and their properties, and the objects that come and go as
// devices are plugged and unplugged.
#include "app/scripting/device_api.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../program_run.h"
#include "../skin_window_fixture.h"
#include "../update/server_process.h"
#include "../update/update_environment.h"
#include "app/app_identity.h"
#include "app/lighting/device_lighting.h"
#include "app/lighting/lighting_handlers.h"
#include "app/lighting/sync_lighting.h"
#include "app/main_window.h"
#include "bus_client.h"
#include "bus_inbox.h"
#include "devices/keyboard/keyboard_device.h"
#include "panels/lighting/light_control_ui.h"
#include "platform/message_bus.h"
#include "platform/source_tree.h"
#include "sim/simulated_machine.h"

namespace velmora::app {
namespace {

using platform::MessageBus;
using platform::testing::Client;
using platform::testing::kEventually;

class DeviceApiTest : public testing::SkinWindowTest {
 protected:
  DeviceApiTest() {
    machine_.Plug(sim::ProductKind::Keyboard);
    machine_.Plug(sim::ProductKind::MousePad);
  }
  void TearDown() override {
    bus_.reset();  // the bus goes before the window its calls reach
    SkinWindowTest::TearDown();
  }

  void Start() {
    MainWindowServices services = BasicServices();
    services.deviceEntries = &api_;
    services.lighting = &lighting_;
    services.panels.lighting = &handlers_;
    api_.SetLoop(&host_.Loop());
    bus_ = MessageBus::Connect(kBusName, kMainWindowObjectPath, nullptr, api_.Objects());
    ASSERT_NE(bus_, nullptr);
    ASSERT_EQ(bus_->NameState(), platform::BusNameResult::Owned);
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(500);  // the devices' connection timers: they initialise
    sync_.SetDevices(&window_->Devices());
    api_.SetWindow(window_.get(), &sync_);
  }

  // Runs work of another program on a thread of its own while the window's loop runs, as
  // calls that run on the UI thread need; its result.
  template <class Work>
  auto WhileTheLoopRuns(Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    const auto deadline = std::chrono::steady_clock::now() + kEventually;
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      if (std::chrono::steady_clock::now() > deadline) break;
      if (host_.Loop().RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result.get();
  }

  std::string Property(const std::string& name, const char* property) {
    return WhileTheLoopRuns([&] {
      return client_.Call(std::string(kDeviceApiPath) + "/devices/" + name,
                          "org.freedesktop.DBus.Properties", "Get",
                          g_variant_new("(ss)", "io.github.velmora.Q7Pro.Device", property));
    });
  }

  Client client_;
  SyncLighting sync_;
  DeviceLighting lighting_;
  LightingHandlers handlers_;
  DeviceApi api_;
  std::unique_ptr<MessageBus> bus_;
};

TEST_F(DeviceApiTest, ListsTheShownDevicesAndFollowsUnplugAndPlug) {
  Start();
  const std::string listed = WhileTheLoopRuns([&] {
    return client_.Call(kDeviceApiPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
                        nullptr);
  });
  for (const std::string device :
       {"'/io/github/velmora/Q7Pro/devices/keyboard_1': {'io.github.velmora.Q7Pro.Device': "
        "{'ActiveProfile': <'DefaultProfile'>, 'BatteryLevel': <-1>, 'Charging': <false>, "
        "'Connection': <'cable'>, 'Family': <'keyboard'>, 'FirmwareVersion': <'V0102'>, 'Name': "
        "<'keyboard'>}, 'io.github.velmora.Q7Pro.Lighting': {",
        "'/io/github/velmora/Q7Pro/devices/pad_1': {'io.github.velmora.Q7Pro.Device': "
        "{'ActiveProfile': <'DefaultProfile'>, 'BatteryLevel': <-1>, 'Charging': <false>, "
        "'Connection': <'cable'>, 'Family': <'pad'>, 'FirmwareVersion': <'V0101'>, 'Name': <'mouse "
        "pad'>}, 'io.github.velmora.Q7Pro.Lighting': {"})
    EXPECT_NE(listed.find(device), std::string::npos) << device << "\nin " << listed;

  machine_.Unplug(sim::ProductKind::MousePad);
  ASSERT_NO_FATAL_FAILURE(Discover());
  EXPECT_EQ(Property("pad_1", "Family"), "org.freedesktop.DBus.Error.UnknownObject");
  EXPECT_EQ(WhileTheLoopRuns([&] {
              return client_.Call(std::string(kDeviceApiPath) + "/devices/pad_1",
                                  "io.github.velmora.Q7Pro.Lighting", "SetLighting",
                                  g_variant_parse(nullptr, "({'brightness': <uint32 1>},)", nullptr,
                                                  nullptr, nullptr));
            }),
            "io.github.velmora.Q7Pro.Error.NoSuchDevice")
      << "a call on a device that has gone";
  machine_.Plug(sim::ProductKind::MousePad);
  ASSERT_NO_FATAL_FAILURE(Discover());
  EXPECT_EQ(Property("pad_2", "Family"), "(<'pad'>,)") << "a device plugged again is a new object";
  EXPECT_EQ(Property("keyboard_1", "Family"), "(<'keyboard'>,)") << "the keyboard kept its path";

  // Each signal up to the object it names.
  std::vector<std::string> announced;
  for (const std::string& signal : client_.Signals(5))
    if (signal.rfind("Interfaces", 0) == 0)
      announced.push_back(signal.substr(0, signal.find("', ") + 1));
  const std::string manager = "/io/github/velmora/Q7Pro ('/io/github/velmora/Q7Pro/devices/";
  EXPECT_EQ(announced, (std::vector<std::string>{"InterfacesAdded " + manager + "keyboard_1'",
                                                 "InterfacesAdded " + manager + "pad_1'",
                                                 "InterfacesRemoved " + manager + "pad_1'",
                                                 "InterfacesAdded " + manager + "pad_2'"}));
}

// Every gdbus line the documentation gives for the device API runs as shown against the
// keyboard of the window.
TEST_F(DeviceApiTest, TheDocumentedGdbusLinesWork) {
  Start();
  std::ifstream docs(platform::SourceTreeDir() + "/docs/dbus.md");
  ASSERT_TRUE(docs) << "docs/dbus.md";
  int lines = 0;
  for (std::string line; std::getline(docs, line);) {
    if (line.rfind("gdbus call ", 0) != 0 || line.find("/MainWnd ") != std::string::npos) continue;
    ++lines;
    const test_support::ProgramRun run =
        WhileTheLoopRuns([&] { return test_support::RunCommand(line + " 2>&1"); });
    EXPECT_EQ(run.exitCode, 0) << line << "\n" << run.output;
  }
  EXPECT_GE(lines, 2);
}

// What a lighting change leaves behind: the record the keyboard runs, the firmware's parameter
// records, the settings document on disk and the panel's brightness.
struct LightingTrace {
  profiles::LightInfoRecord record;
  std::vector<uint8_t> parameters;
  std::string document;
  int panelBrightness;
  bool operator==(const LightingTrace&) const = default;
};

TEST_F(DeviceApiTest, ALightingChangeIsCheckedWholeThenStoredSavedSentAndShown) {
  Start();
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(
      window_->Devices().Devices(devices::DeviceList::Keyboards).front());
  ASSERT_NE(keyboard, nullptr);
  panels::CLightControlUI* panel = LightingPanelOf(*keyboard);
  ASSERT_NE(panel, nullptr);
  const auto trace = [&] {
    std::ifstream file(keyboard->Profile().GetProfilePath(), std::ios::binary);
    std::ostringstream document;
    document << file.rdbuf();
    return LightingTrace{
        keyboard->ReadLightRecord(),
        machine_.Firmware(sim::ProductKind::Keyboard).Snapshot(sim::MemoryArea::Parameters),
        document.str(), panel->GetBrightness()};
  };
  const std::string maxBrightness = std::to_string(keyboard->GetLightRanges().maxBrightness);
  using Record = profiles::LightInfoRecord;
  struct Case {
    std::string changes;                // GVariant text of the a{sv}
    std::string answer;                 // "()" or the error
    std::function<void(Record&)> edit;  // what an accepted change does to the record
  };
  const std::string invalid = "io.github.velmora.Q7Pro.Error.InvalidArgument";
  const std::vector<Case> cases = {
      {"{'brightness': <uint32 2>}", "()", [](Record& r) { r.light = 2; }},
      {"{'effect': <'Wide Wave'>, 'colour': <'FF8000'>}", "()",
       [](Record& r) {
         r.selectItem = 2;
         r.red = 0xFF, r.green = 0x80, r.blue = 0, r.multiColor = 0;
       }},
      {"{'effect': <uint32 1>, 'direction': <'left'>, 'speed': <3>}", "()",
       [](Record& r) { r.selectItem = 1, r.fx = 1, r.speed = 3; }},
      {"{'colour-cycle': <true>}", "()", [](Record& r) { r.multiColor = 1; }},
      {"{'brightness': <uint32 " + maxBrightness + ">}", "()",
       [&](Record& r) { r.light = static_cast<uint8_t>(std::stoi(maxBrightness)); }},
      // Refused: nothing changes, also beside a change that would be taken.
      {"{'brightness': <uint32 " + std::to_string(std::stoi(maxBrightness) + 1) + ">}", invalid,
       nullptr},
      {"{'brightness': <uint32 1>, 'speed': <uint32 99>}", invalid, nullptr},
      {"{'brightness': <-1>}", invalid, nullptr},
      {"{'effect': <'no such effect'>}", invalid, nullptr},
      {"{'effect': <uint32 0>}", invalid, nullptr},  // a hidden mode
      {"{'effect': <uint32 200>}", invalid, nullptr},
      {"{'direction': <'up'>}", invalid, nullptr},
      {"{'colour': <'GG0000'>}", invalid, nullptr},
      {"{'colour': <'FF80'>}", invalid, nullptr},
      {"{'speed': <'fast'>}", invalid, nullptr},
      {"{'colour-cycle': <1>}", invalid, nullptr},
      {"{'flavour': <1>}", invalid, nullptr},
      {"@a{sv} {}", invalid, nullptr},
      {"{'speed': <1.5>}", "org.freedesktop.DBus.Error.InvalidArgs", nullptr},
  };
  const std::string path = api_.PathOf(*keyboard);
  ASSERT_FALSE(path.empty());
  for (const Case& c : cases) {
    const LightingTrace before = trace();
    GVariant* changes =
        g_variant_parse(nullptr, ("(" + c.changes + ",)").c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(changes, nullptr) << c.changes;
    EXPECT_EQ(WhileTheLoopRuns([&] {
                return client_.Call(path, "io.github.velmora.Q7Pro.Lighting", "SetLighting",
                                    changes);
              }),
              c.answer)
        << c.changes;
    const LightingTrace after = trace();
    if (!c.edit) {
      EXPECT_EQ(after, before) << c.changes << ": a refused change changed something";
      continue;
    }
    Record expected = before.record;
    c.edit(expected);
    EXPECT_EQ(after.record, expected) << c.changes;
    EXPECT_EQ(after.panelBrightness, expected.light) << c.changes;
    if (expected != before.record) {
      EXPECT_NE(after.parameters, before.parameters) << c.changes << ": nothing reached the device";
      EXPECT_NE(after.document, before.document) << c.changes << ": nothing was saved";
    }
  }
}

TEST_F(DeviceApiTest, TheManagersSwitchesWorkAsTheWindowsOwn) {
  Start();
  devices::COrvaneUSBDevice* keyboard =
      window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  const std::string invalid = "io.github.velmora.Q7Pro.Error.InvalidArgument";
  struct Case {
    const char* method;
    std::string parameters;  // GVariant text
    std::string answer;
    std::function<bool()> holds;  // afterwards
  };
  // An effect that synchronised lighting can give every device.
  ASSERT_EQ(
      WhileTheLoopRuns([&] {
        return client_.Call(
            api_.PathOf(*keyboard), "io.github.velmora.Q7Pro.Lighting", "SetLighting",
            g_variant_parse(nullptr, "({'effect': <'spectrum'>},)", nullptr, nullptr, nullptr));
      }),
      "()");
  const uint8_t mode = keyboard->ReadLightRecord().selectItem;
  const std::vector<Case> cases = {
      {"SetLightControl", "(false,)", "()", [&] { return !keyboard->IsLightControlEnabled(); }},
      {"SetLightControl", "(true,)", "()", [&] { return keyboard->IsLightControlEnabled(); }},
      {"SetSync", "(true,)", "()", [&] { return keyboard->IsSynchronised(); }},
      {"SetSync", "(false,)", "()", [&] { return !keyboard->IsSynchronised(); }},
      {"GameEvent", "('jump', uint32 4)", invalid,
       [&] { return keyboard->ReadLightRecord().selectItem == mode; }},
      {"GameEvent", "('start', uint32 256)", invalid,
       [&] { return keyboard->ReadLightRecord().selectItem == mode; }},
      {"GameEvent", "('start', uint32 4)", "()",
       [&] { return keyboard->ReadLightRecord().selectItem == 4; }},
  };
  for (const Case& c : cases) {
    GVariant* parameters =
        g_variant_parse(nullptr, c.parameters.c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(parameters, nullptr) << c.parameters;
    EXPECT_EQ(WhileTheLoopRuns([&] {
                return client_.Call(kDeviceApiPath, "io.github.velmora.Q7Pro.Manager", c.method,
                                    parameters);
              }),
              c.answer)
        << c.method << c.parameters;
    EXPECT_TRUE(c.holds()) << c.method << c.parameters;
  }
}

// An edit in the lighting panel is announced at once, without anyone reading first.
TEST_F(DeviceApiTest, APanelEditIsAnnouncedWithPropertiesChanged) {
  Start();
  devices::COrvaneUSBDevice* keyboard =
      window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  panels::CLightControlUI* panel = LightingPanelOf(*keyboard);
  ASSERT_NE(panel, nullptr);
  const int brightness = keyboard->ReadLightRecord().light == 5 ? 6 : 5;
  panel->SetBrightness(brightness);
  toolkit::TNotifyUI msg;
  msg.sType = toolkit::kNotifyValueChanged;
  msg.pSender = panel->FindSubControl("deng_light_slider");
  ASSERT_NE(msg.pSender, nullptr);
  window_->Notify(msg);
  ASSERT_EQ(keyboard->ReadLightRecord().light, brightness) << "the panel's edit did not happen";
  // The signals as they arrive, until one carries the new brightness.
  const std::string wanted = "'Brightness': <uint32 " + std::to_string(brightness) + ">";
  bool announced = false;
  for (size_t count = 1; !announced; ++count) {
    const std::vector<std::string> signals = client_.Signals(count);
    if (signals.size() < count) break;
    const std::string& last = signals[count - 1];
    announced = last.rfind(
                    "PropertiesChanged /io/github/velmora/Q7Pro/devices/keyboard_1 "
                    "('io.github.velmora.Q7Pro.Lighting'",
                    0) == 0 &&
                last.find(wanted) != std::string::npos;
  }
  EXPECT_TRUE(announced);
}

#ifdef VELMORA_CTL
// velmora-ctl as the tests run it. Under ThreadSanitizer its reports are off: what it would
// report is GLib's own worker thread, which is not instrumented (the test program suppresses
// the same reports for itself).
const std::string kCtl = std::string("TSAN_OPTIONS=report_bugs=0 ") + VELMORA_CTL;

// velmora-ctl run as another program: what each line answers, prints and changes.
TEST_F(DeviceApiTest, VelmoraCtlLinesDoWhatTheySayOrChangeNothing) {
  Start();
  auto* keyboard = window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  const auto ctl = [&](const std::string& line) {
    return WhileTheLoopRuns([&] { return test_support::RunCommand(kCtl + " " + line); });
  };
  using Record = profiles::LightInfoRecord;
  struct Case {
    std::string line;
    int exitCode;
    const char* printed;                // a part of the output; JSON output must parse
    std::function<void(Record&)> edit;  // what the line does to the keyboard's lighting
  };
  const std::vector<Case> cases = {
      {"list", 0, "keyboard", nullptr},
      {"list --json", 0, "\"family\": \"pad\"", nullptr},
      {"show keyboard --json", 0, "\"Lighting\": {", nullptr},
      {"show /io/github/velmora/Q7Pro/devices/pad_1", 0, "pad", nullptr},
      {"lighting 1 --brightness 3 --colour 00ff00", 0, "",
       [](Record& r) { r.light = 3, r.red = 0, r.green = 0xFF, r.blue = 0, r.multiColor = 0; }},
      {"lighting keyboard --effect spectrum --speed 2 --direction left --json", 0,
       "{\"done\": true}", [](Record& r) { r.selectItem = 4, r.speed = 2, r.fx = 1; }},
      {"lighting keyboard --brightness 99", 2, "", nullptr},
      {"lighting keyboard --brightness 1 --speed 9", 2, "", nullptr},
      {"lighting keyboard --direction up", 2, "", nullptr},
      {"lighting keyboard --effect no-such-effect", 2, "", nullptr},
      {"lighting keyboard --colour-cycle maybe", 2, "", nullptr},
      {"lighting headset --brightness 1", 2, "", nullptr},
      {"lighting 9 --brightness 1", 2, "", nullptr},
      {"game jump 4", 2, "", nullptr},
      {"sync", 2, "", nullptr},
      {"frobnicate", 2, "", nullptr},
      {"light-control off", 0, "", nullptr},
      {"light-control on --json", 0, "{\"done\": true}", nullptr},
      {"lighting --help", 0, "--brightness", nullptr},
  };
  for (const Case& c : cases) {
    const Record before = keyboard->ReadLightRecord();
    const test_support::ProgramRun run = ctl(c.line + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.line << "\n" << run.output;
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.line << "\n" << run.output;
    if (c.line.find("--json") != std::string::npos) {
      Json::Value parsed;
      Json::Reader reader;
      EXPECT_TRUE(reader.parse(run.output, parsed)) << c.line << "\n" << run.output;
    }
    Record expected = before;
    if (c.edit) c.edit(expected);
    EXPECT_EQ(keyboard->ReadLightRecord(), expected) << c.line;
  }
  EXPECT_TRUE(keyboard->IsLightControlEnabled());
}

// The settings window's check for the keyboard (entry 0, V0102), the mouse pad (entry 1) and
// the program, against the local update server that offers the keyboard V0103.
TEST_F(DeviceApiTest, VelmoraCtlUpdatesPrintsTheRowsOfTheCheck) {
  std::filesystem::create_directories(home_ / "replies");
  std::ofstream(home_ / "replies" / "KIVRA_1_RX52M04B_MS_1.json")
      << R"({"name": "MS", "version": "0103", "path": "https://127.0.0.1/f/ms.bin"})";
  update::testing::ServerProcess server((home_ / "server.log").string(),
                                        {"--replies", (home_ / "replies").string()});
  ASSERT_NE(server.port(), 0);
  update::testing::ScopedEnvironment env;
  env.Set("VELMORA_UPDATE_URL", "http://127.0.0.1:" + std::to_string(server.port()) + "/api/");
  Start();
  const auto ctl = [&](const std::string& line) {
    return WhileTheLoopRuns([&] { return test_support::RunCommand(kCtl + " " + line); });
  };
  const test_support::ProgramRun text = ctl("updates 2>&1");
  EXPECT_EQ(text.exitCode, 0) << text.output;
  EXPECT_NE(text.output.find("NAME  CURRENT  NEW    STATE\nMS    V0102    V0103  newer\n"),
            std::string::npos)
      << text.output;
  EXPECT_NE(text.output.find("AP    V0102           newest\nstatus: available\n"),
            std::string::npos)
      << text.output;
  const test_support::ProgramRun json = ctl("updates --json 2>&1");
  Json::Value parsed;
  ASSERT_TRUE(Json::Reader().parse(json.output, parsed)) << json.output;
  EXPECT_EQ(parsed["status"].asString(), "available");
  ASSERT_EQ(parsed["rows"].size(), 3u);
  EXPECT_EQ(parsed["rows"][0]["name"].asString(), "MS");
  EXPECT_EQ(parsed["rows"][0]["new"].asString(), "V0103");
  EXPECT_EQ(parsed["rows"][1]["name"].asString(), " CC");
  EXPECT_EQ(parsed["rows"][1]["state"].asString(), "newest");
  EXPECT_EQ(ctl("updates now 2>/dev/null").exitCode, 2);
}

TEST_F(DeviceApiTest, VelmoraCtlWithoutTheProgramSaysSoAndEndsWithOne) {
  const test_support::ProgramRun run = test_support::RunCommand(kCtl + " list 2>&1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "velmora-ctl: VELMORA Q7 PRO is not running\n");
}
#endif

}  // namespace
}  // namespace velmora::app
