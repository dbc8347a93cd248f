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
#include "app/key_assign/key_assign_handlers.h"
#include "app/lighting/device_lighting.h"
#include "app/lighting/lighting_handlers.h"
#include "app/lighting/sync_lighting.h"
#include "app/macros/macro_handlers.h"
#include "app/main_window.h"
#include "app/profile/profile_handlers.h"
#include "bus_client.h"
#include "bus_inbox.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "panels/lighting/light_control_ui.h"
#include "platform/message_bus.h"
#include "platform/registered_messages.h"
#include "platform/source_tree.h"
#include "profiles/json_file.h"
#include "profiles/profile_list.h"
#include "sim/fault_injector.h"
#include "sim/simulated_machine.h"
#include "transport/device_channel.h"
#include "velmora-ctl/ctl.h"

namespace velmora::app {
namespace {

using platform::MessageBus;
using platform::testing::Client;
using platform::testing::kEventually;

// Keyboard, mouse and mouse pad are plugged before any test starts the window, so Discover finds
// all three.
class DeviceApiTest : public testing::SkinWindowTest {
 protected:
  DeviceApiTest() {
    machine_.Plug(sim::ProductKind::Keyboard);
    machine_.Plug(sim::ProductKind::Mouse);
    machine_.Plug(sim::ProductKind::MousePad);
  }
  // The handlers are cut off from the window before the base TearDown destroys it.
  void TearDown() override {
    bus_.reset();  // the bus goes before the window its calls reach
    profiles_.SetWindow(nullptr);
    macros_.SetWindow(nullptr);
    keys_.SetWindow(nullptr);
    SkinWindowTest::TearDown();
  }

  // Services are filled in before the window starts; the API is given the window, the sync handler
  // and the profile-switch listener before Discover, so each device found already has a window to
  // reach.
  void Start() {
    MainWindowServices services = BasicServices();
    services.deviceEntries = &api_;
    services.lighting = &lighting_;
    services.panels.lighting = &handlers_;
    services.panels.syncLighting = &sync_;
    services.panels.profiles = &profiles_;
    services.panels.keyAssign = &keys_;
    services.panels.macros = &macros_;
    api_.SetLoop(&host_.Loop());
    // Connects with no message handler of its own; the API's objects are what is exported under
    // the bus name.
    bus_ = MessageBus::Connect(kBusName, kMainWindowObjectPath, nullptr, api_.Objects());
    ASSERT_NE(bus_, nullptr);
    ASSERT_EQ(bus_->NameState(), platform::BusNameResult::Owned);
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    // As the program does: the API knows the window before any device is found.
    sync_.SetDevices(&window_->Devices());
    api_.SetWindow(window_.get(), &sync_);
    profiles_.SetWindow(window_.get());
    // Each profile switch is passed to the API, which is how the ProfileChanged signals in the
    // profile test arise.
    profiles_.AddSwitchListener([this](devices::COrvaneUSBDevice& device, const std::string& name) {
      api_.ProfileSwitched(device, name);
    });
    keys_.SetWindow(window_.get());
    macros_.SetWindow(window_.get());
    macros_.SetKeyAssign(&keys_);
    ASSERT_NO_FATAL_FAILURE(Discover());
    host_.Loop().AdvanceBy(500);  // the devices' connection timers: they initialise
  }

  // Runs work of another program on a thread of its own while the window's loop runs, as
  // calls that run on the UI thread need; its result.
  template <class Work>
  auto WhileTheLoopRuns(Work work) {
    // The work runs on its own thread while this thread pumps the window's loop, sleeping 1 ms
    // whenever nothing was pending; after kEventually the pumping stops, and get() then blocks
    // until the work ends anyway.
    auto result = std::async(std::launch::async, std::move(work));
    const auto deadline = std::chrono::steady_clock::now() + kEventually;
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      if (std::chrono::steady_clock::now() > deadline) break;
      if (host_.Loop().RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result.get();
  }

  // SetLighting on a device's object with changes as GVariant text; the answer.
  std::string SetLighting(const std::string& path, const std::string& changes) {
    // Wraps the dictionary in a one-element tuple: "{'brightness': <uint32 2>}" becomes
    // "({'brightness': <uint32 2>},)"; an unparsable text yields null, is reported, and the call
    // is still made.
    GVariant* parameters =
        g_variant_parse(nullptr, ("(" + changes + ",)").c_str(), nullptr, nullptr, nullptr);
    EXPECT_NE(parameters, nullptr) << changes;
    return WhileTheLoopRuns([&] {
      return client_.Call(path, "io.github.velmora.Q7Pro.Lighting", "SetLighting", parameters);
    });
  }

  // Properties.Get of a Device property on kDeviceApiPath/devices/name; the answer is the reply's
  // text, such as "(<'pad'>,)", or the error name.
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
  ProfileHandlers profiles_;
  KeyAssignHandlers keys_;
  MacroHandlers macros_;
  // Members are destroyed in reverse order, so the API goes before the handlers and the sync
  // object it was given.
  DeviceApi api_;
  std::unique_ptr<MessageBus> bus_;
};

TEST_F(DeviceApiTest, ListsTheShownDevicesAndFollowsUnplugAndPlug) {
  Start();
  const std::string listed = WhileTheLoopRuns([&] {
    return client_.Call(kDeviceApiPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
                        nullptr);
  });
  // Only the start of each object's entry is compared: its path, its Device properties, and the
  // first row of the keyboard's Keys text or the start of the pad's Lighting interface.
  for (const std::string device :
       {"'/io/github/velmora/Q7Pro/devices/keyboard_1': {'io.github.velmora.Q7Pro.Device': "
        "{'ActiveProfile': <'profile1'>, 'BatteryLevel': <-1>, 'Charging': <false>, "
        "'Connection': <'cable'>, 'Family': <'keyboard'>, 'FirmwareVersion': <'V0102'>, 'Name': "
        "<'keyboard'>}, 'io.github.velmora.Q7Pro.Keys': {'KeyCount': <uint32 170>, 'Keys': "
        "<\"0\\tEsc\\tEsc\\n",
        "'/io/github/velmora/Q7Pro/devices/pad_1': {'io.github.velmora.Q7Pro.Device': "
        "{'ActiveProfile': <'profile1'>, 'BatteryLevel': <-1>, 'Charging': <false>, "
        "'Connection': <'cable'>, 'Family': <'pad'>, 'FirmwareVersion': <'V0101'>, 'Name': <'mouse "
        "pad'>}, 'io.github.velmora.Q7Pro.Lighting': {"})
    EXPECT_NE(listed.find(device), std::string::npos) << device << "\nin " << listed;

  // Once the pad is gone, a property read on its path answers UnknownObject and a method call
  // answers NoSuchDevice.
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
  // Plugging again gives the pad the new path pad_2, while the keyboard keeps keyboard_1.
  machine_.Plug(sim::ProductKind::MousePad);
  ASSERT_NO_FATAL_FAILURE(Discover());
  EXPECT_EQ(Property("pad_2", "Family"), "(<'pad'>,)") << "a device plugged again is a new object";
  EXPECT_EQ(Property("keyboard_1", "Family"), "(<'keyboard'>,)") << "the keyboard kept its path";

  // Each signal up to the object it names.
  std::vector<std::string> announced;
  // Only the Interfaces signals are kept, each cut just after the quote closing the object path:
  // "InterfacesAdded /io/github/velmora/Q7Pro ('/io/github/velmora/Q7Pro/devices/keyboard_1',
  // {..." becomes "... keyboard_1'".
  for (const std::string& signal : client_.Signals(6))
    if (signal.rfind("Interfaces", 0) == 0)
      announced.push_back(signal.substr(0, signal.find("', ") + 1));
  const std::string manager = "/io/github/velmora/Q7Pro ('/io/github/velmora/Q7Pro/devices/";
  // Three objects added at start-up in discovery order, then pad_1 removed and pad_2 added.
  EXPECT_EQ(announced, (std::vector<std::string>{"InterfacesAdded " + manager + "keyboard_1'",
                                                 "InterfacesAdded " + manager + "mouse_1'",
                                                 "InterfacesAdded " + manager + "pad_1'",
                                                 "InterfacesRemoved " + manager + "pad_1'",
                                                 "InterfacesAdded " + manager + "pad_2'"}));
}

// A device's object appears when its page is shown, before the device has read its settings;
// what it reads then (its effects, its profile) is announced without anyone asking for it.
TEST_F(DeviceApiTest, WhatADeviceReadsAsItStartsIsAnnounced) {
  Start();
  const std::string keyboard = "/io/github/velmora/Q7Pro/devices/keyboard_1";
  std::vector<std::string> effects;  // EffectNames as the signals carried them, in order
  for (const std::string& signal : client_.Signals(4)) {
    // Only signals about the keyboard count: its InterfacesAdded on the manager, or a
    // PropertiesChanged on its own path.
    const bool aboutKeyboard =
        signal.rfind("InterfacesAdded /io/github/velmora/Q7Pro ('" + keyboard + "'", 0) == 0 ||
        signal.rfind("PropertiesChanged " + keyboard, 0) == 0;
    // 17 is the length of "'EffectNames': <'", so the substring starts at the first name and runs
    // up to the next quote.
    const size_t at = signal.find("'EffectNames': <'");
    if (aboutKeyboard && at != std::string::npos)
      effects.push_back(signal.substr(at + 17, signal.find('\'', at + 17) - at - 17));
  }
  // Exactly two: empty when the object appears, then a list beginning "wave wide_wave " once the
  // keyboard has read its effects.
  ASSERT_EQ(effects.size(), 2u) << "appeared, then what it read announced";
  EXPECT_EQ(effects[0], "") << "the object appears before the keyboard has read its effects";
  EXPECT_EQ(effects[1].rfind("wave wide_wave ", 0), 0u) << effects[1];
}

// Every gdbus line the documentation gives for the device API runs as shown against the
// keyboard and the headset of the window.
TEST_F(DeviceApiTest, TheDocumentedGdbusLinesWork) {
  // The headset is plugged before Start, so the documented lines that name it find a device.
  machine_.Plug(sim::ProductKind::Headset);
  Start();
  std::ifstream docs(platform::SourceTreeDir() + "/docs/dbus.md");
  ASSERT_TRUE(docs) << "docs/dbus.md";
  int lines = 0;
  for (std::string line; std::getline(docs, line);) {
    // Only lines starting with "gdbus call " are run, skipping those aimed at /MainWnd; stderr is
    // merged into the output shown on failure.
    if (line.rfind("gdbus call ", 0) != 0 || line.find("/MainWnd ") != std::string::npos) continue;
    ++lines;
    const test_support::ProgramRun run =
        WhileTheLoopRuns([&] { return test_support::RunCommand(line + " 2>&1"); });
    EXPECT_EQ(run.exitCode, 0) << line << "\n" << run.output;
  }
  // At least two lines must have run, so a file that lost its examples does not pass.
  EXPECT_GE(lines, 2);
}

// What a lighting change leaves behind: the record the keyboard runs, the firmware's parameter
// records, the settings document on disk and the panel's brightness.
struct LightingTrace {
  profiles::LightInfoRecord record;
  std::vector<uint8_t> parameters;
  std::string document;
  int panelBrightness;
  // The defaulted comparison covers all four fields, so one equality catches any trace of a
  // change.
  bool operator==(const LightingTrace&) const = default;
};

TEST_F(DeviceApiTest, ALightingChangeIsCheckedWholeThenStoredSavedSentAndShown) {
  Start();
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(
      window_->Devices().Devices(devices::DeviceList::Keyboards).front());
  ASSERT_NE(keyboard, nullptr);
  panels::CLightControlUI* panel = LightingPanelOf(*keyboard);
  ASSERT_NE(panel, nullptr);
  // Each trace reads the profile file's bytes, the keyboard's light record, a snapshot of the
  // simulated firmware's parameter area and the panel's brightness.
  const auto trace = [&] {
    std::ifstream file(keyboard->Profile().GetProfilePath(), std::ios::binary);
    std::ostringstream document;
    document << file.rdbuf();
    return LightingTrace{
        keyboard->ReadLightRecord(),
        machine_.Firmware(sim::ProductKind::Keyboard).Snapshot(sim::MemoryArea::Parameters),
        document.str(), panel->GetBrightness()};
  };
  // Taken from the keyboard's own ranges, so the largest accepted brightness and the first refused
  // one (max + 1) follow the device.
  const std::string maxBrightness = std::to_string(keyboard->GetLightRanges().maxBrightness);
  using Record = profiles::LightInfoRecord;
  struct Case {
    std::string changes;                // GVariant text of the a{sv}
    std::string answer;                 // "()" or the error
    std::function<void(Record&)> edit;  // what an accepted change does to the record
  };
  const std::string invalid = "io.github.velmora.Q7Pro.Error.InvalidArgument";
  // Cases run in order and accepted ones build on each other; for example 'Wide Wave' with colour
  // FF8000 gives selectItem 2, red 0xFF, green 0x80, blue 0 and multiColor 0. A refused change
  // leaves everything, even the valid brightness sent beside a bad speed.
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
    // A null edit marks a refusal: record, firmware parameters, saved document and panel must all
    // be exactly as before.
    if (!c.edit) {
      EXPECT_EQ(after, before) << c.changes << ": a refused change changed something";
      continue;
    }
    Record expected = before.record;
    c.edit(expected);
    EXPECT_EQ(after.record, expected) << c.changes;
    EXPECT_EQ(after.panelBrightness, expected.light) << c.changes;
    // Only a change to the record must reach the firmware and the saved document; an accepted
    // request that leaves the record as it was need not touch either.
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
  ASSERT_EQ(SetLighting(api_.PathOf(*keyboard), "{'effect': <'spectrum'>}"), "()");
  // The mode after spectrum is remembered so refused game events can be shown to leave it.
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
  // Cases run in order on the same keyboard, so each expectation assumes the state left by the
  // case before.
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
  // Picks a brightness that differs from the current one: 5, unless the record already holds 5,
  // then 6.
  const int brightness = keyboard->ReadLightRecord().light == 5 ? 6 : 5;
  panel->SetBrightness(brightness);
  toolkit::TNotifyUI msg;
  msg.sType = toolkit::kNotifyValueChanged;
  msg.pSender = panel->FindSubControl("deng_light_slider");
  ASSERT_NE(msg.pSender, nullptr);
  // A value-changed notification from the panel's slider, delivered as the toolkit would deliver
  // it.
  window_->Notify(msg);
  ASSERT_EQ(keyboard->ReadLightRecord().light, brightness) << "the panel's edit did not happen";
  // The signals as they arrive, until one carries the new brightness.
  const std::string wanted = "'Brightness': <uint32 " + std::to_string(brightness) + ">";
  bool announced = false;
  // Asks for one more signal each round; an answer shorter than the count asked ends the search,
  // otherwise the newest signal is checked for the keyboard's Lighting change with the new
  // brightness.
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

// The manager's Sync and LightControl follow every road that switches them (the window's own
// switch and the panel's buttons, another program's window message, the bus): each change is
// announced with PropertiesChanged and reads back.
TEST_F(DeviceApiTest, TheManagersPropertiesFollowEveryRoadAndAnnounceTheirChanges) {
  Start();
  devices::COrvaneUSBDevice* keyboard =
      window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  panels::CLightControlUI* panel = LightingPanelOf(*keyboard);
  ASSERT_NE(panel, nullptr);
  // Calls a Manager method on the API path with parameters as GVariant text, while the loop runs.
  const auto call = [&](const char* method, const char* parameters) {
    return WhileTheLoopRuns([&] {
      return client_.Call(kDeviceApiPath, "io.github.velmora.Q7Pro.Manager", method,
                          g_variant_parse(nullptr, parameters, nullptr, nullptr, nullptr));
    });
  };
  // The ASSERT returns from the lambda only, so a missing control fails the case without stopping
  // the loop.
  const auto notify = [&](toolkit::CControlUI* control, const char* type) {
    ASSERT_NE(control, nullptr);
    toolkit::TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    window_->Notify(msg);
  };
  // An effect that synchronised lighting can give every device.
  ASSERT_EQ(SetLighting(api_.PathOf(*keyboard), "{'effect': <'spectrum'>}"), "()");
  struct Case {
    const char* road;
    std::function<void()> act;
    const char* property;
    bool value;
  };
  // Each case switches its property to the opposite of its previous value, so every one should
  // produce a fresh PropertiesChanged.
  const std::vector<Case> cases = {
      {"the window's switch",
       [&] {
         notify(window_->GetPaintManager().FindControl("control_light_status"),
                toolkit::kNotifyClick);
       },
       "LightControl", false},
      {"a window message",
       [&] {
         window_->SendMessage(platform::RegisterWindowMessage(kLightOwnerRequestMessage), 1, 1);
       },
       "LightControl", true},
      {"the bus", [&] { ASSERT_EQ(call("SetLightControl", "(false,)"), "()"); }, "LightControl",
       false},
      {"the bus", [&] { ASSERT_EQ(call("SetLightControl", "(true,)"), "()"); }, "LightControl",
       true},
      {"the panel's same-mode button",
       [&] { notify(panel->FindSubControl("deng_same_mode"), toolkit::kNotifyClick); }, "Sync",
       true},
      {"the bus", [&] { ASSERT_EQ(call("SetSync", "(false,)"), "()"); }, "Sync", false},
      {"the bus", [&] { ASSERT_EQ(call("SetSync", "(true,)"), "()"); }, "Sync", true},
      {"the bus", [&] { ASSERT_EQ(call("SetSync", "(false,)"), "()"); }, "Sync", false},
  };
  // The signal count examined so far is kept across cases, so each case searches only the signals
  // after those already seen; a non-matching signal is passed over for good.
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.road) + ": " + c.property);
    c.act();
    // For the window's switch this is "PropertiesChanged /io/github/velmora/Q7Pro
    // ('io.github.velmora.Q7Pro.Manager', {'LightControl': <false>}".
    const std::string wanted = std::string("PropertiesChanged /io/github/velmora/Q7Pro ") +
                               "('io.github.velmora.Q7Pro.Manager', {'" + c.property + "': <" +
                               (c.value ? "true" : "false") + ">}";
    bool announced = false;
    while (!announced) {
      const std::vector<std::string> signals = client_.Signals(seen + 1);
      if (signals.size() <= seen) break;
      announced = signals[seen++].find(wanted) != std::string::npos;
    }
    EXPECT_TRUE(announced) << wanted;
    // The property then reads back as "(<false>,)" or "(<true>,)".
    EXPECT_EQ(WhileTheLoopRuns([&] {
                return client_.Call(
                    kDeviceApiPath, "org.freedesktop.DBus.Properties", "Get",
                    g_variant_new("(ss)", "io.github.velmora.Q7Pro.Manager", c.property));
              }),
              std::string("(<") + (c.value ? "true" : "false") + ">,)");
  }
}

// Effects go by their English names, which come from the English language file rather than
// from their text keys (light_mode_rain is "Raindrops" in English), and by their names in the
// window's language; a name in another language or a text key is no effect's name.
TEST_F(DeviceApiTest, EffectsAreNamedInEnglishFromTheLanguageFileOrInTheWindowsLanguage) {
  Start();
  auto* keyboard = window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  // Index of the visible mode with that text key, or -1 when there is none.
  const auto indexOf = [&](const std::string& key) {
    const auto& modes = keyboard->GetLightRanges().modes;
    for (size_t i = 0; i < modes.size(); ++i)
      if (modes[i].name == key && modes[i].visible) return static_cast<int>(i);
    return -1;
  };
  const int rain = indexOf("light_mode_rain"), palette = indexOf("light_mode_breathing_palette");
  ASSERT_GE(rain, 0);
  ASSERT_GE(palette, 0);
  // Switches the window to German, so the names below are tested against a window language other
  // than English.
  for (size_t i = 0; i < window_->Languages().size(); ++i)
    if (window_->Languages()[i].file == "lang/de.xml") window_->ApplyLanguage(static_cast<int>(i));
  ASSERT_EQ(window_->Languages()[static_cast<size_t>(window_->LanguageIndex())].file,
            "lang/de.xml");
  const std::string path = api_.PathOf(*keyboard);
  const std::string names = WhileTheLoopRuns([&] {
    return client_.Call(path, "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", "io.github.velmora.Q7Pro.Lighting", "EffectNames"));
  });
  // The surrounding spaces match whole entries in the space-separated EffectNames, so " rain "
  // does not match inside another name.
  for (const char* name : {" raindrops ", " multicolour_breathing "})
    EXPECT_NE(names.find(name), std::string::npos) << name << " in " << names;
  for (const char* key : {" rain ", " breathing_palette ", "Regentropfen"})
    EXPECT_EQ(names.find(key), std::string::npos) << key << " in " << names;

  const std::string invalid = "io.github.velmora.Q7Pro.Error.InvalidArgument";
  struct Case {
    const char* name;
    std::string answer;
    int selected;  // the mode afterwards; -1: unchanged
  };
  // Accepted names ignore case and take a hyphen for the underscore of the listed name; each
  // refused case must leave the mode as it was before that call.
  const std::vector<Case> cases = {
      {"Raindrops", "()", rain},
      {"Mehrfarbiges Atmen", "()", palette},  // German, the window's language
      {"regentropfen", "()", rain},
      {"multicolour-breathing", "()", palette},
      {"rain", invalid, -1},  // text keys are not names
      {"breathing_palette", invalid, -1},
      {"Gouttes de pluie", invalid, -1},  // French, not the window's language
  };
  for (const Case& c : cases) {
    const uint8_t before = keyboard->ReadLightRecord().selectItem;
    EXPECT_EQ(SetLighting(path, std::string("{'effect': <'") + c.name + "'>}"), c.answer) << c.name;
    EXPECT_EQ(keyboard->ReadLightRecord().selectItem, c.selected < 0 ? before : c.selected)
        << c.name;
  }
#ifdef VELMORA_CTL
  // Completion offers the English names.
  const test_support::ProgramRun completed = WhileTheLoopRuns([&] {
    return test_support::RunCommand(std::string("TSAN_OPTIONS=report_bugs=0 ") + VELMORA_CTL +
                                    " complete effects keyboard");
  });
  EXPECT_EQ(completed.exitCode, 0);
  EXPECT_NE(completed.output.find(" raindrops "), std::string::npos) << completed.output;
#endif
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
  // Runs one velmora-ctl line as a shell command while the loop runs, and returns its exit code
  // and output.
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
  // Cases run in order and edits accumulate; "lighting 1" reaches the keyboard while "lighting 9"
  // is refused, and every refusal ends with 2 and leaves the record untouched.
  const std::vector<Case> cases = {
      {"list", 0, "keyboard", nullptr},
      {"status --json", 0, "\"Manager\": {\"LightControl\": true, \"Sync\": false}", nullptr},
      {"status", 0, "LightControl     on", nullptr},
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
    // stderr is discarded, so the output holds stdout alone and JSON output can be parsed whole.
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
  // "light-control off" followed by "on" leaves light control enabled at the end.
  EXPECT_TRUE(keyboard->IsLightControlEnabled());
}

// The macro verbs over the keyboard's macro editor: listed, shown as the file stores them,
// exported byte for byte, written to the keyboard with the key map, imported (a hostile file is
// refused), deleted with the keys moved off the macro, and recorded for a time; bad lines
// change nothing.
TEST_F(DeviceApiTest, VelmoraCtlMacroLinesReadExportAndUploadTheMacros) {
  Start();
  auto* keyboard = window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  const std::string folder = keyboard->UserDataFolder();
  // Two macros in the list, but only Fire gets an event file, so greet shows with an empty event
  // list.
  std::ofstream(folder + "macro.config")
      << R"({"MacroInfo":[{"MacroName":"greet","Guid":"g0"},{"MacroName":"Fire","Guid":"g1"}]})";
  const std::string fire =
      R"({"Events":[{"Action":"down","Button":4,"Type":10,"Delay":"300"},)"
      R"({"Action":"up","Button":4,"Type":10,"Delay":0}],"Guid":"g1","MacroName":"Fire","Version":64})";
  std::ofstream(folder + "g1.mac") << fire;
  MacroPanelOf(*keyboard)->LoadMacroList();  // the page's editor had none yet
  keyboard->LoadMacroConfig();
  // Key entry 22 keeps its position and is given type 0x70 with first 1, which the final checks
  // expect to follow Fire from macro 1 to macro 0.
  constexpr size_t kKey = 22;
  std::vector<profiles::KeyAssignEntry> keys = keyboard->AssignedKeys();
  keys[kKey].current = {keys[kKey].current.position, 0x70, 1, 0};
  keyboard->ReplaceAssignedKeys(keys);
  const std::string exported = ::testing::TempDir() + "fire_copy.mac";
  // Removed first, so a copy left by an earlier run cannot satisfy the byte comparison at the end.
  std::remove(exported.c_str());
  const std::string hostile = ::testing::TempDir() + "hostile.mac";
  std::ofstream(hostile)
      << R"({"Events":[{"Action":"down","Button":4,"Type":10,"Delay":"70000"}]})";
  const auto ctl = [&](const std::string& line) {
    return WhileTheLoopRuns([&] { return test_support::RunCommand(kCtl + " " + line); });
  };
  struct Case {
    std::string line;
    int exitCode;
    const char* printed;  // a part of the output; JSON output must parse
  };
  // Cases run in order: imports get fire_copy, then fire_copy_2; FIRE is refused as a taken name;
  // fire_copy_2 can be deleted once only; deleting greet shifts the macros down.
  const std::vector<Case> cases = {
      {"macro list keyboard --json", 0, R"({"macro": 1, "name": "Fire", "actions": 2})"},
      {"macro list keyboard", 0, "greet"},
      {"macro show keyboard fire --json", 0,
       R"({"Action": "down", "Button": 4, "Type": 10, "Delay": "300"}, )"
       R"({"Action": "up", "Button": 4, "Type": 10, "Delay": "0"})"},
      {"macro show keyboard 0 --json", 0, R"([{"name": "0", "Events": []}])"},
      {"macro show keyboard --json", 0, R"({"name": "greet", "Events": []}, {"name": "Fire")"},
      {"macro show keyboard nosuch", 2, ""},
      {"macro show keyboard 7", 2, ""},
      {"macro export keyboard " + exported + " Fire", 0, ""},
      {"macro export keyboard /proc/no/such/folder/x.mac Fire", 2, ""},
      {"macro record keyboard x", 2, ""},
      {"macro record keyboard x --for 0", 2, ""},
      {"macro record keyboard x --for 2 --time fixed", 2, ""},
      {"macro record keyboard x --for 2 --time slow", 2, ""},
      {"macro delete keyboard", 2, ""},
      {"macro list pad", 2, ""},
      {"macro frob keyboard", 2, ""},
      {"macro upload keyboard --json", 0, "{\"done\": true}"},
      {"macro import keyboard " + exported, 0, "imported as fire_copy"},
      {"macro import keyboard " + exported + " --json", 0, R"({"name": "fire_copy_2"})"},
      {"macro import keyboard " + exported + " FIRE", 2, ""},
      {"macro import keyboard " + exported + " second", 0, "imported as second"},
      {"macro import keyboard " + hostile, 2, ""},
      {"macro import keyboard /no/such/file.mac", 2, ""},
      {"macro delete keyboard fire_copy_2", 0, ""},
      {"macro delete keyboard fire_copy_2", 2, ""},
      {"macro delete keyboard greet", 0, ""},
      {"macro record keyboard Fire --for 1", 2, ""},
      {"macro record keyboard \"$(printf 'tab\\there')\" --for 1", 2, ""},
      {"macro record keyboard live --for 1 --time fixed 70", 0, "live\naction  button"},
  };
  for (const Case& c : cases) {
    const test_support::ProgramRun run = ctl(c.line + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.line << "\n" << run.output;
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.line << "\n" << run.output;
    // Only successful --json lines must parse; failures print nothing to stdout.
    if (c.line.find("--json") != std::string::npos && c.exitCode == 0) {
      Json::Value parsed;
      Json::Reader reader;
      EXPECT_TRUE(reader.parse(run.output, parsed)) << c.line << "\n" << run.output;
    }
  }
  std::ifstream copy(exported);
  // The export must equal the file written above byte for byte, including the delay stored as the
  // text "300".
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), fire);
  // What the lines that worked left; those that failed added or removed nothing. The key on
  // "Fire" (macro 1) follows it to macro 0 once "greet" is gone.
  host_.Loop().AdvanceBy(1000);  // the recording's time is over
  EXPECT_FALSE(macros_.IsRecording());
  // Of the imports only fire_copy and second remain, greet is deleted, and the recording named
  // live was added.
  EXPECT_EQ(keyboard->MacroNameList(),
            (std::vector<std::string>{"Fire", "fire_copy", "second", "live"}));
  EXPECT_EQ(keyboard->AssignedKeys()[kKey].current.first, 0);
  EXPECT_EQ(keyboard->AssignedKeys()[kKey].current.type, 0x70);
  // A hand-edited file with numbers beyond any integer type is shown, not the end of the program.
  std::ofstream(folder + "g1.mac")
      << R"({"Events":[{"Action":"down","Button":13333333333333333333,"Type":1e19,"Delay":0}]})";
  const test_support::ProgramRun odd = ctl("macro show keyboard Fire --json");
  EXPECT_EQ(odd.exitCode, 0) << odd.output;
  EXPECT_NE(odd.output.find(R"("Button": 0, "Type": 0)"), std::string::npos) << odd.output;
}

// The mouse's verbs: what each line prints, and what it changes on the mouse (or that it
// changes nothing).
TEST_F(DeviceApiTest, VelmoraCtlDpiAndRateEditTheMouseOrRefuseWithTwo) {
  Start();
  auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(
      window_->Devices().Devices(devices::DeviceList::Mice).front());
  ASSERT_NE(mouse, nullptr);
  // Read first, so the battery level that "show mouse --json" reports at the end is already known.
  mouse->ReadPowerStatus();
  const auto ctl = [&](const std::string& line) {
    return WhileTheLoopRuns([&] { return test_support::RunCommand(kCtl + " " + line); });
  };
  struct State {
    std::vector<profiles::DPIStageRecord> stages;
    int active;
    int rate;
    std::vector<uint8_t> parameters;
    bool operator==(const State&) const = default;
  };
  const auto state = [&] {
    return State{mouse->GetStageList(), mouse->GetActiveStage(), mouse->GetReportRate(),
                 machine_.Firmware(sim::ProductKind::Mouse).Snapshot(sim::MemoryArea::Parameters)};
  };
  struct Case {
    std::string line;
    int exitCode;
    const char* printed;
    std::function<void(State&)> edit;  // what the line does; null: nothing changes
  };
  // Stage 2 set to 5300 DPI is expected to hold 50 in dpiX and dpiY; refusals print a hint, such
  // as "5100 or 5300" for 5200.
  const std::vector<Case> cases = {
      {"dpi mouse", 0, "*", nullptr},
      {"dpi mouse --json", 0, "\"stages\": [", nullptr},
      {"dpi mouse --stage 2 --dpi 5300 --colour 0000ff --activate", 0, "",
       [](State& s) {
         s.stages[2].dpiX = s.stages[2].dpiY = 50;
         s.stages[2].red = 0, s.stages[2].green = 0, s.stages[2].blue = 0xFF;
         s.active = 2;
       }},
      {"dpi mouse --stage 4 --enable off --json", 0, "{\"done\": true}",
       [](State& s) { s.stages[4].enabled = 0; }},
      {"dpi mouse --stage 3 --dpi 5200", 2, "5100 or 5300", nullptr},
      {"dpi mouse --stage 3 --dpi 50", 2, "100", nullptr},
      {"dpi mouse --stage 2 --enable off", 2, "active", nullptr},
      {"dpi mouse --stage 4 --activate", 2, "switched off", nullptr},
      {"dpi mouse --stage 5 --dpi 800", 2, "stage", nullptr},
      {"dpi mouse --stage 1", 2, "", nullptr},
      {"dpi mouse --stage 1 --enable maybe", 2, "", nullptr},
      {"dpi mouse --stage 1 --colour red", 2, "colour", nullptr},
      {"dpi keyboard", 2, "not a mouse", nullptr},
      {"rate mouse", 0, "1000 Hz", nullptr},
      {"rate mouse 4 --json", 0, "{\"done\": true}", [](State& s) { s.rate = 4; }},
      {"rate mouse 5", 2, "", nullptr},
      {"rate mouse fast", 2, "", nullptr},
      {"rate pad 1", 2, "not a mouse", nullptr},
      {"show mouse", 0, "BatteryLevel", nullptr},
      {"dpi --help", 0, "--activate", nullptr},
  };
  for (const Case& c : cases) {
    const State before = state();
    const test_support::ProgramRun run = ctl(c.line + " 2>&1");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.line << "\n" << run.output;
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.line << "\n" << run.output;
    State expected = before;
    if (c.edit) c.edit(expected);
    const State after = state();
    EXPECT_EQ(after.stages, expected.stages) << c.line;
    EXPECT_EQ(after.active, expected.active) << c.line;
    EXPECT_EQ(after.rate, expected.rate) << c.line;
    // The firmware's parameters must change exactly when an edit is expected, so a refused line
    // sends nothing.
    EXPECT_EQ(after.parameters == before.parameters, !c.edit) << c.line;
  }
  // The record the mouse holds: stage 2 active at 5300 DPI, stage 4 off, 2000 Hz.
  const std::vector<uint8_t> record =
      machine_.Firmware(sim::ProductKind::Mouse).Snapshot(sim::MemoryArea::Parameters);
  // Stages lie 9 bytes apart from kMouseFirstStageByte: byte 2 of stage 2 holds 50, and the first
  // byte of stage 4 is 0.
  EXPECT_EQ(record[devices::kMouseActiveStageByte], 2);
  EXPECT_EQ(record[devices::kMouseFirstStageByte + 2 * 9 + 2], 50);
  EXPECT_EQ(record[devices::kMouseFirstStageByte + 4 * 9], 0);
  EXPECT_EQ(record[devices::kMouseReportRateByte], 4);
  const test_support::ProgramRun shown = ctl("show mouse --json");
  EXPECT_NE(shown.output.find("\"BatteryLevel\": 70"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("\"ActiveProfile\": \"profile1\""), std::string::npos)
      << shown.output;
}

// A keyboard that stops answering: the call waits out the protocol's time-outs (spent at once
// by the virtual bus, which counts them), fails with DeviceUnreachable rather than hanging, and
// velmora-ctl says so on one line and ends with 1. velmora-ctl waits longer than the same
// exchange would take through a receiver, whose reads wait 5 s each. Once the keyboard answers
// again the same call goes through.
TEST_F(DeviceApiTest, ADeviceThatStopsAnsweringFailsTheCallWithDeviceUnreachable) {
  Start();
  auto* keyboard = window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  sim::FaultInjector& faults = machine_.Product(sim::ProductKind::Keyboard).Faults();
  // Enough missing replies that every attempt of the call goes unanswered.
  faults.Inject(sim::Fault::NoReply().Times(1000));
  // Counted before the call, so only the time-outs this call spent are checked.
  const size_t spentBefore = machine_.Bus()->SpentTimeouts().size();
  const test_support::ProgramRun run = WhileTheLoopRuns([&] {
    // "2>&1 >/dev/null" sends stderr into the captured output and discards stdout, so the output
    // is the error line alone.
    return test_support::RunCommand(kCtl + " lighting keyboard --brightness 1 2>&1 >/dev/null");
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "velmora-ctl: DeviceUnreachable: the device did not take the lighting\n");
  const std::vector<uint32_t> spent = machine_.Bus()->SpentTimeouts();
  ASSERT_GT(spent.size(), spentBefore) << "the call did not wait for the keyboard's answer";
  for (size_t i = spentBefore; i < spent.size(); ++i)
    EXPECT_EQ(spent[i], transport::kCableTimeoutMs) << "time-out " << i;
  // E.g. three spent time-outs at the receiver's time-out must still total less than velmora-ctl's
  // call time-out.
  const uint64_t throughReceiver = (spent.size() - spentBefore) * transport::kReceiverTimeoutMs;
  EXPECT_LT(throughReceiver, static_cast<uint64_t>(ctl::kCallTimeoutMs))
      << "through a receiver velmora-ctl would give up before the program answers";
  EXPECT_EQ(SetLighting(api_.PathOf(*keyboard), "{'brightness': <uint32 2>}"),
            "io.github.velmora.Q7Pro.Error.DeviceUnreachable")
      << "the error name on the bus";
  // With the faults cleared the same line succeeds, and the brightness reads back as 3.
  faults.Clear();
  EXPECT_EQ(WhileTheLoopRuns([&] {
              return test_support::RunCommand(kCtl + " lighting keyboard --brightness 3");
            }).exitCode,
            0)
      << "the keyboard answers again";
  EXPECT_EQ(keyboard->ReadLightRecord().light, 3);
}

// The settings window's check for the keyboard (entry 0, V0102), the mouse pad, the mouse and
// the program, against the local update server that offers the keyboard V0103.
TEST_F(DeviceApiTest, VelmoraCtlUpdatesPrintsTheRowsOfTheCheck) {
  // The local server answers from the replies folder; the update URL is set before Start, so the
  // window's check goes to that server.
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
  // Four rows in all; the second row's name is " CC", leading space included.
  ASSERT_EQ(parsed["rows"].size(), 4u);
  EXPECT_EQ(parsed["rows"][0]["name"].asString(), "MS");
  EXPECT_EQ(parsed["rows"][0]["new"].asString(), "V0103");
  EXPECT_EQ(parsed["rows"][1]["name"].asString(), " CC");
  EXPECT_EQ(parsed["rows"][1]["state"].asString(), "newest");
  // "updates now" is refused with exit code 2.
  EXPECT_EQ(ctl("updates now 2>/dev/null").exitCode, 2);
}

// Start is never called, so no window owns the bus name; velmora-ctl says the program is not
// running and exits with 1.
TEST_F(DeviceApiTest, VelmoraCtlWithoutTheProgramSaysSoAndEndsWithOne) {
  const test_support::ProgramRun run = test_support::RunCommand(kCtl + " list 2>&1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "velmora-ctl: VELMORA Q7 PRO is not running\n");
}
#endif

}  // namespace
}  // namespace velmora::app

namespace velmora::app {
namespace {

// The profile verbs follow the panel's rules: what each line prints and exits with, the list on
// disk afterwards, and the ProfileChanged signal of every switch, whichever verb caused it.
TEST_F(DeviceApiTest, VelmoraCtlProfileVerbsFollowThePanelsRules) {
  Start();
  devices::COrvaneUSBDevice* keyboard =
      window_->Devices().Devices(devices::DeviceList::Keyboards).front();
  const std::string folder = keyboard->UserDataFolder();
  const auto ctl = [&](const std::string& line) {
    return WhileTheLoopRuns([&] { return test_support::RunCommand(kCtl + " " + line); });
  };
  // An export target, a file that is not JSON, and a mouse profile from the source tree that the
  // keyboard must refuse.
  const std::string exported = (home_ / "Game.json").string();
  const std::string notJson = (home_ / "notes.json").string();
  std::ofstream(notJson) << "not a profile";
  const std::string mouseProfile = testing::SourcePath("DefaultData/mouse.Json");
  struct Case {
    std::string line;
    int exitCode;
    const char* printed;
  };
  // Cases run in order; names match without case, so RACE clashes with Race and "switch keyboard
  // work" finds Work, and deleting Work, the active profile, switches to profile1.
  const std::vector<Case> cases = {
      {"profile list keyboard", 0, "* profile1"},
      {"profile add keyboard", 0, "profile2"},
      {"profile add keyboard Race", 0, "Race"},
      {"profile add keyboard RACE", 2, "another profile"},
      {"profile add keyboard '   '", 2, "blank"},
      {"profile copy keyboard race", 0, "Race copy"},
      {"profile rename keyboard profile2 Work", 0, ""},
      {"profile rename keyboard Work race", 2, "another profile"},
      {"profile switch keyboard work", 0, ""},
      {"profile list keyboard --json", 0, "{\"name\": \"Work\", \"active\": true}"},
      {"profile export keyboard Work " + exported, 0, ""},
      {"profile import keyboard " + exported, 0, "Game"},
      {"profile import keyboard " + notJson, 2, "not JSON"},
      {"profile import keyboard " + mouseProfile, 2, "another kind of device"},
      {"profile delete keyboard nosuch", 2, "no profile named"},
      {"profile delete keyboard work", 0, ""},
      {"profile reset keyboard profile1", 0, ""},
      {"profile switch keyboard", 2, "usage"},
  };
  for (const Case& c : cases) {
    const test_support::ProgramRun run = ctl(c.line + " 2>&1");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.line << "\n" << run.output;
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.line << "\n" << run.output;
  }
  // The list is read back from disk, not asked of the window.
  const profiles::ProfileList list =
      profiles::LoadProfileList(folder, keyboard->DefaultProfilePath());
  std::vector<std::string> names;
  for (const profiles::ProfileEntry& entry : list.entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"profile1", "Race", "Race copy", "Game"}));
  // Deleting the profile it ran switched the keyboard to the one before it.
  EXPECT_EQ(keyboard->GetSettingsName(), list.entries[0].uuid);
  EXPECT_EQ(Property("keyboard_1", "ActiveProfile"), "(<'profile1'>,)");
  // Every signal received so far that starts with ProfileChanged, in arrival order.
  const auto profileChanges = [&] {
    std::vector<std::string> changes;
    for (const std::string& signal : client_.Signals(0)) {
      if (signal.rfind("ProfileChanged", 0) == 0) changes.push_back(signal);
    }
    return changes;
  };
  // Signals arrive on the client's own thread: wait for each one still under way.
  for (size_t n = client_.Signals(0).size(); profileChanges().size() < 2 && n < 100; ++n)
    std::ignore = client_.Signals(n + 1);
  const std::vector<std::string> changes = profileChanges();
  // Exactly two switches are expected: to Work by the switch verb, and to profile1 when Work was
  // deleted.
  EXPECT_EQ(changes,
            (std::vector<std::string>{
                "ProfileChanged /io/github/velmora/Q7Pro/devices/keyboard_1 ('Work',)",
                "ProfileChanged /io/github/velmora/Q7Pro/devices/keyboard_1 ('profile1',)"}));
}

}  // namespace
}  // namespace velmora::app
