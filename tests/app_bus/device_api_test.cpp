// The device API of the main window over simulated devices in the headless host, exported on
// a private session bus the way the program exports it and reached by another program's
// connection: the devices listed and their properties, and the objects that come and go as
// devices are plugged and unplugged.
#include "app/scripting/device_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../program_run.h"
#include "../skin_window_fixture.h"
#include "app/app_identity.h"
#include "app/main_window.h"
#include "bus_client.h"
#include "bus_inbox.h"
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
    api_.SetLoop(&host_.Loop());
    bus_ = MessageBus::Connect(kBusName, kMainWindowObjectPath, nullptr, api_.Objects());
    ASSERT_NE(bus_, nullptr);
    ASSERT_EQ(bus_->NameState(), platform::BusNameResult::Owned);
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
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
    return client_.Call(std::string(kDeviceApiPath) + "/devices/" + name,
                        "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", "io.github.velmora.Q7Pro.Device", property));
  }

  Client client_;
  DeviceApi api_;
  std::unique_ptr<MessageBus> bus_;
};

TEST_F(DeviceApiTest, ListsTheShownDevicesAndFollowsUnplugAndPlug) {
  Start();
  EXPECT_EQ(client_.Call(kDeviceApiPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
                         nullptr),
            "({'/io/github/velmora/Q7Pro/devices/keyboard_1': {'io.github.velmora.Q7Pro.Device': "
            "{'ActiveProfile': <'DefaultProfile'>, 'BatteryLevel': <-1>, 'Charging': <false>, "
            "'Connection': "
            "<'cable'>, 'Family': <'keyboard'>, 'FirmwareVersion': <''>, 'Name': <'keyboard'>}}, "
            "'/io/github/velmora/Q7Pro/devices/pad_1': {'io.github.velmora.Q7Pro.Device': "
            "{'ActiveProfile': <'DefaultProfile'>, 'BatteryLevel': <-1>, 'Charging': <false>, "
            "'Connection': "
            "<'cable'>, 'Family': <'pad'>, 'FirmwareVersion': <''>, 'Name': <'mouse pad'>}}},)");

  machine_.Unplug(sim::ProductKind::MousePad);
  ASSERT_NO_FATAL_FAILURE(Discover());
  EXPECT_EQ(Property("pad_1", "Family"), "org.freedesktop.DBus.Error.UnknownMethod");
  machine_.Plug(sim::ProductKind::MousePad);
  ASSERT_NO_FATAL_FAILURE(Discover());
  EXPECT_EQ(Property("pad_2", "Family"), "(<'pad'>,)") << "a device plugged again is a new object";
  EXPECT_EQ(Property("keyboard_1", "Family"), "(<'keyboard'>,)") << "the keyboard kept its path";

  // Each signal up to the object it names.
  std::vector<std::string> announced;
  for (const std::string& signal : client_.Signals(4))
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

}  // namespace
}  // namespace velmora::app
