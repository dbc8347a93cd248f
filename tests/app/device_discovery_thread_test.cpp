// Devices come and go as a user plugs them: discovery over the simulated products with the
// real skin's device pages and selector entries in a headless window, the grab thread's
// messages handled on the UI thread's loop and the entries' timers running on its clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/device_loop_links.h"
#include "app/device_pages.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "device_area_window.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_grab_thread.h"
#include "devices/discovery/main_window_devices.h"
#include "panel_stand_ins.h"
#include "platform/debug_output.h"
#include "platform/hid_backend.h"
#include "selector_fixture.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_host.h"
#include "transport/command_packet.h"

namespace velmora::app {
namespace {

using devices::COrvaneUSBDevice;
using devices::DeviceList;
using sim::ProductKind;

class DeviceDiscoveryTest : public ::testing::Test {
 protected:
  // Each test gets a data folder named after it, cleared first, and XDG_DATA_HOME points there, so
  // files written during one test are not seen by another.
  DeviceDiscoveryTest() {
    dataHome_ = std::filesystem::path(::testing::TempDir()) /
                ("device_discovery_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataHome_);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // Instant timeouts keep bus waits from slowing the test.
    machine_.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
    toolkit::CPaintManagerUI::SetResourcePath(testing::SkinFolder());
    // Selector entries are created under this factory name, so it is registered before any page
    // builds one and unregistered in the destructor.
    toolkit::CControlFactory::GetInstance().RegistControl(kDeviceOptionFactoryName,
                                                          &CreateDeviceOptionControl);
    manager_.Init(&host_, nullptr, "devices");
    // The dialog holds the empty device area, where tab 0 of device_switch is device_page_none.
    manager_.AttachDialog(toolkit::CDialogBuilder().Create(testing::kDeviceAreaXml));
  }
  // The pages forget their devices before the devices are shut down. The factory and resource path
  // are reset, so the next test starts without them.
  ~DeviceDiscoveryTest() override {
    grabHost_.Close();
    pages_.ForgetDevices();
    devices_.Shutdown();
    toolkit::CControlFactory::GetInstance().UnregistControl(kDeviceOptionFactoryName);
    toolkit::CPaintManagerUI::SetResourcePath(std::string());
  }

  // One pass of the grab thread; its messages are handled at once on this, the UI thread.
  void Pass() {
    // A failed ASSERT returns only from Pass; the calling test goes on with its later checks.
    ASSERT_TRUE(grabber_.RunPass());
    // Runs what the pass posted, so its effects are visible as soon as Pass returns.
    host_.Loop().RunPending();
  }
  void Advance(uint64_t ms) { host_.Loop().AdvanceBy(ms); }

  // Null when the list is empty.
  COrvaneUSBDevice* First(DeviceList list) {
    const auto found = devices_.Devices(list);
    return found.empty() ? nullptr : found.front();
  }
  bool EntryVisible(COrvaneUSBDevice* device) {
    return pages_.EntryOf(*device) != nullptr && pages_.EntryOf(*device)->IsEntryVisible();
  }
  bool NoDeviceNoticeShown() { return manager_.FindControl(kNoDeviceNoticeName)->IsVisible(); }
  // Index 0 is device_page_none; a device page shows as 1 or higher.
  int DeviceTab() {
    return static_cast<toolkit::CTabLayoutUI*>(
               manager_.FindControl(kDeviceTabName)->GetInterface("TabLayout"))
        ->GetCurSel();
  }
  std::vector<uint8_t> Commands(ProductKind kind) { return machine_.Log().Commands(kind); }

  // Members are built in this order and destroyed in reverse. machine_ comes before backend_,
  // which uses its bus. manager_, controls_, selection_, devices_ and uiThread_ come before
  // pages_. grabHost_ comes before grabber_, which is destroyed first.
  std::filesystem::path dataHome_;
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  toolkit::HeadlessHost host_;
  testing::PanelStandIns controls_;
  toolkit::CPaintManagerUI manager_;
  devices::MainWindowDevices devices_;
  DeviceSelection selection_{manager_, nullptr, nullptr};
  LoopUiThread uiThread_{host_.Loop()};
  DevicePages pages_{manager_, &controls_, selection_, devices_, uiThread_, "profile_under_test"};
  devices::DeviceAttachment attachment_{devices_, pages_, "profile_under_test"};
  // Counted by the grab host's callback, which the first pass calls once.
  int identifications_ = 0;
  LoopGrabHost grabHost_{host_.Loop(), attachment_, [this] { ++identifications_; }};
  devices::DeviceGrabber grabber_{devices_.Slots(), grabHost_};
};

TEST_F(DeviceDiscoveryTest, AKeyboardIsShownInitialisedLitAndHiddenAsItComesAndGoes) {
  platform::DebugCapture log;
  // Device objects exist before anything is plugged, with their entries hidden.
  attachment_.CreateInitialDevices();
  COrvaneUSBDevice* keyboard = First(DeviceList::Keyboards);
  ASSERT_NE(keyboard, nullptr);
  EXPECT_FALSE(EntryVisible(keyboard));
  // A pass with nothing plugged still runs the identification callback and leaves the no-device
  // notice shown.
  Pass();
  EXPECT_EQ(identifications_, 1);
  EXPECT_TRUE(NoDeviceNoticeShown());

  machine_.Plug(ProductKind::Keyboard);
  Pass();
  EXPECT_EQ(log.Count("添加一个键盘设备"), 2u);
  EXPECT_TRUE(EntryVisible(keyboard));
  // The plugged keyboard becomes the current device of both the selection and the device list, and
  // its page replaces tab 0.
  EXPECT_EQ(selection_.CurrentDevice(), keyboard);
  EXPECT_EQ(devices_.GetCurrentDevice(), keyboard);
  EXPECT_FALSE(NoDeviceNoticeShown());
  EXPECT_EQ(DeviceTab(), 1);
  EXPECT_TRUE(Commands(ProductKind::Keyboard).empty());  // nothing before the entry's timer

  Advance(500);  // timer 1001: Initialise, then the frame timer
  const std::vector<uint8_t> sent = Commands(ProductKind::Keyboard);
  ASSERT_FALSE(sent.empty());
  // Initialisation starts with the begin-config command.
  EXPECT_EQ(sent.front(), transport::kCommandBeginConfig);
  EXPECT_TRUE(keyboard->IsLightThreadRunning());

  machine_.Unplug(ProductKind::Keyboard);
  Pass();
  EXPECT_EQ(log.Count("键盘设备丢失"), 1u);
  EXPECT_EQ(log.Count("删除一个键盘设备"), 2u);
  EXPECT_FALSE(EntryVisible(keyboard));
  EXPECT_EQ(selection_.CurrentDevice(), nullptr);
  EXPECT_EQ(devices_.GetCurrentDevice(), nullptr);
  EXPECT_TRUE(NoDeviceNoticeShown());
  EXPECT_EQ(DeviceTab(), 0);
  // Unplugging closes the keyboard's channel and brings back tab 0 with the notice.
  EXPECT_FALSE(keyboard->Channel().IsOpen());
}

TEST_F(DeviceDiscoveryTest, EveryProductPlugsMovesAndUnplugsOnItsOwnPage) {
  attachment_.CreateInitialDevices();
  COrvaneUSBDevice* keyboard = First(DeviceList::Keyboards);
  COrvaneUSBDevice* mouse = First(DeviceList::Mice);
  // Keyboard and mouse objects come from CreateInitialDevices; the pad and headset are looked up
  // only after the pass.
  machine_.PlugAll();
  Pass();
  COrvaneUSBDevice* pad = First(DeviceList::MousePads);
  COrvaneUSBDevice* headset = First(DeviceList::Headsets);
  ASSERT_NE(mouse, nullptr);
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(headset, nullptr);
  EXPECT_EQ(devices_.Devices(DeviceList::All).size(), 4u);
  EXPECT_EQ(devices_.PowerIndicators().size(), 4u);  // one per device, in the power tab
  // Every slot is filled once all products are plugged.
  for (size_t slot = 0; slot < devices_.Slots().Size(); ++slot) {
    EXPECT_TRUE(devices_.Slots().Get(slot).present) << "slot " << slot;
  }
  EXPECT_TRUE(EntryVisible(keyboard));
  EXPECT_TRUE(EntryVisible(mouse));
  EXPECT_TRUE(EntryVisible(pad));
  EXPECT_TRUE(EntryVisible(headset));
  EXPECT_FALSE(keyboard->Channel().IsWireless());  // the cable before the receiver
  EXPECT_FALSE(mouse->Channel().IsWireless());
  EXPECT_EQ(selection_.CurrentDevice(), keyboard);

  // Each product with a receiver moves to it and back on the same page.
  for (auto [product, device] :
       {std::pair{ProductKind::Keyboard, keyboard}, std::pair{ProductKind::Mouse, mouse}}) {
    ASSERT_TRUE(machine_.MoveToReceiver(product));
    Pass();
    EXPECT_TRUE(device->Channel().IsWireless());
    EXPECT_TRUE(EntryVisible(device));  // the same page, still shown
    ASSERT_TRUE(machine_.MoveToCable(product));
    Pass();
    Pass();  // the receiver goes in the first pass, the cable comes in the second
    EXPECT_FALSE(device->Channel().IsWireless());
    EXPECT_TRUE(EntryVisible(device));
  }

  // The keyboard goes: another device becomes the current one; then the others go too.
  machine_.Unplug(ProductKind::Keyboard);
  Pass();
  EXPECT_FALSE(EntryVisible(keyboard));
  // With the keyboard gone, the selection moves to another present device instead of clearing.
  EXPECT_NE(selection_.CurrentDevice(), nullptr);
  EXPECT_NE(selection_.CurrentDevice(), keyboard);
  EXPECT_FALSE(NoDeviceNoticeShown());
  machine_.Unplug(ProductKind::Mouse);
  Pass();
  EXPECT_FALSE(EntryVisible(mouse));
  machine_.Unplug(ProductKind::Headset);
  Pass();
  EXPECT_FALSE(EntryVisible(headset));
  // The pad is the only device left, so it is current and the notice stays hidden.
  EXPECT_EQ(selection_.CurrentDevice(), pad);
  EXPECT_FALSE(NoDeviceNoticeShown());
  machine_.Unplug(ProductKind::MousePad);
  Pass();
  EXPECT_TRUE(NoDeviceNoticeShown());
  EXPECT_EQ(devices_.Devices(DeviceList::All).size(), 4u);  // pages stay for the run

  // Back again: the same objects are attached again.
  machine_.Plug(ProductKind::MousePad);
  // Two products plugged before one pass are both attached in that pass.
  machine_.Plug(ProductKind::Mouse);
  Pass();
  EXPECT_TRUE(EntryVisible(pad));
  EXPECT_TRUE(EntryVisible(mouse));
  EXPECT_EQ(First(DeviceList::MousePads), pad);
  EXPECT_EQ(First(DeviceList::Mice), mouse);
}

TEST_F(DeviceDiscoveryTest, ThePadIsReadLitAndWrittenEndToEnd) {
  // No CreateInitialDevices here: the pass attaches the pad by itself.
  machine_.Plug(ProductKind::MousePad);
  Pass();
  COrvaneUSBDevice* pad = First(DeviceList::MousePads);
  ASSERT_NE(pad, nullptr);
  Advance(500);  // Initialise reads the pad and starts its light thread
  EXPECT_TRUE(pad->IsLightThreadRunning());
  const std::vector<uint8_t> read = Commands(ProductKind::MousePad);
  // Initialisation has read both the device info and the parameters.
  EXPECT_NE(std::find(read.begin(), read.end(), transport::kCommandReadDeviceInfo), read.end());
  EXPECT_NE(std::find(read.begin(), read.end(), transport::kCommandReadParams), read.end());
  // Writing record 0 goes over the bus and must end with the end-config command.
  ASSERT_EQ(pad->WriteParameterRecord(0, 0), transport::CommandResult::Ok);
  const std::vector<uint8_t> written = Commands(ProductKind::MousePad);
  EXPECT_EQ(written.back(), transport::kCommandEndConfig);
  EXPECT_NE(std::find(written.begin(), written.end(), transport::kCommandWriteParams),
            written.end());
}

}  // namespace
}  // namespace velmora::app
