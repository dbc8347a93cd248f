// Discovery over the simulated products: the grab passes, messages 3090 and 3091 handled on
// the UI thread of the headless message loop, device creation, attaching, moving between cable
// and receiver, detaching and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/device_loop_links.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_grab_thread.h"
#include "devices/discovery/device_messages.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/mouse/mouse_device.h"
#include "devices/worker_thread.h"
#include "fake_page.h"
#include "platform/debug_output.h"
#include "platform/hid_backend.h"
#include "platform/hidraw_backend.h"
#include "sim/simulated_machine.h"
#include "sysfs_fixture.h"
#include "sysfs_fixture_products.h"
#include "toolkit/hosts/headless/headless_loop.h"
#include "transport/device_channel.h"

namespace velmora::devices {
namespace {

using sim::ProductKind;
using testing::FakeControl;

struct Message {
  uint32_t id;
  size_t slot;
  bool operator==(const Message&) const = default;
};

// A selector entry that records the timers its device asks for.
class RecordingEntry : public SelectorEntryLink {
 public:
  void StartDeviceTimer(int timerId, uint32_t intervalMs) override {
    timers.push_back({timerId, intervalMs});
  }
  std::vector<std::pair<int, uint32_t>> timers;
  bool visible = false;
};

// The UI side of discovery with in-memory pages: records what discovery asks of it.
class RecordingPageHost : public DevicePageHost {
 public:
  bool BuildDevicePage(COrvaneUSBDevice& device, const DeviceFamilyEntry& family,
                       const InterfaceSlot& identity) override {
    if (failBuilds) return false;
    auto page = std::make_unique<FakeControl>("page", device.GetClass());
    auto entry = std::make_unique<RecordingEntry>();
    ConfigureNewDevice(device, family.identity, identity, "profile_under_test", nullptr);
    device.SetLightThreadEnabled(false);
    device.SetPage(page.get());
    device.SetSelectorEntry(entry.get());
    device.BindPageControls();
    entries[&device] = entry.get();
    pages.push_back(std::move(page));
    ownedEntries.push_back(std::move(entry));
    return true;
  }
  void ShowEntry(COrvaneUSBDevice& device) override { entries[&device]->visible = true; }
  void HideEntry(COrvaneUSBDevice& device) override { entries[&device]->visible = false; }
  void RefreshNoDeviceState() override { ++noDeviceRefreshes; }
  void SendBackOnCable(COrvaneUSBDevice& device) override { backOnCable.push_back(&device); }

  bool AnyVisible() const {
    return std::any_of(entries.begin(), entries.end(),
                       [](const auto& e) { return e.second->visible; });
  }

  bool failBuilds = false;
  std::map<COrvaneUSBDevice*, RecordingEntry*> entries;
  std::vector<std::unique_ptr<FakeControl>> pages;
  std::vector<std::unique_ptr<RecordingEntry>> ownedEntries;
  std::vector<COrvaneUSBDevice*> backOnCable;
  int noDeviceRefreshes = 0;
};

// The main window as the grab thread reaches it (the program's loop links), recording each
// message the grab thread sends.
class RecordingGrabHost : public GrabThreadHost {
 public:
  RecordingGrabHost(toolkit::HeadlessLoop& loop, DeviceAttachment& attachment)
      : links_(loop, attachment, [this] { ++identifications; }) {}

  void SendSlotMessage(uint32_t message, size_t slot, platform::Event& exit) override {
    {
      std::lock_guard lock(mutex_);
      messages.push_back({message, slot});
    }
    links_.SendSlotMessage(message, slot, exit);
  }
  void PostIdentification() override { links_.PostIdentification(); }
  void Close() { links_.Close(); }

  std::vector<Message> messages;  // read once the grab thread waits or has ended
  int identifications = 0;        // UI thread only

 private:
  std::mutex mutex_;
  app::LoopGrabHost links_;
};

// The discovery side of a main window: its loop, device state, pages, message handling and
// grab thread, shut down in order.
struct DiscoveryStack {
  ~DiscoveryStack() {
    host.Close();
    devices.Shutdown();
  }
  // One turn of the grab thread, its messages handled on the UI thread; the messages it sent,
  // in message and slot order.
  std::vector<Message> Pass() {
    EXPECT_TRUE(grabber.RunPass());
    loop.RunPending();
    std::vector<Message> out;
    out.swap(host.messages);
    std::sort(out.begin(), out.end(), [](const Message& a, const Message& b) {
      return a.id != b.id ? a.id < b.id : a.slot < b.slot;
    });
    return out;
  }

  toolkit::HeadlessLoop loop;
  MainWindowDevices devices;
  RecordingPageHost pages;
  DeviceAttachment attachment{devices, pages, "profile_under_test"};
  RecordingGrabHost host{loop, attachment};
  DeviceGrabber grabber{devices.Slots(), host};
};

class DiscoveryTest : public ::testing::Test {
 protected:
  DiscoveryTest() {
    dataHome_ = std::filesystem::path(::testing::TempDir()) /
                ("discovery_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataHome_);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    machine_.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
  }

  // One turn of the grab thread; its messages wait in taken_ for TakeMessages.
  void Pass() {
    const std::vector<Message> sent = stack_.Pass();
    taken_.insert(taken_.end(), sent.begin(), sent.end());
  }
  std::vector<Message> TakeMessages() {
    std::vector<Message> out;
    out.swap(taken_);
    return out;
  }

  COrvaneUSBDevice* Keyboard() {
    const auto list = devices_.Devices(DeviceList::Keyboards);
    return list.empty() ? nullptr : list.front();
  }

  std::filesystem::path dataHome_;
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  DiscoveryStack stack_;
  std::vector<Message> taken_;
  toolkit::HeadlessLoop& loop_ = stack_.loop;
  MainWindowDevices& devices_ = stack_.devices;
  RecordingPageHost& pages_ = stack_.pages;
  DeviceAttachment& attachment_ = stack_.attachment;
  RecordingGrabHost& host_ = stack_.host;
  DeviceGrabber& grabber_ = stack_.grabber;
};

TEST_F(DiscoveryTest, WithoutSupportedDevicesOnlyTheIdentificationIsSent) {
  for (int pass = 0; pass < 3; ++pass) Pass();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(host_.identifications, 1);
}

TEST_F(DiscoveryTest, AKeyboardComesAndGoesOnItsCable) {
  platform::DebugCapture log;
  attachment_.CreateInitialDevices();
  COrvaneUSBDevice* keyboard = Keyboard();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_FALSE(pages_.entries[keyboard]->visible);

  machine_.Plug(ProductKind::Keyboard);
  Pass();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3090, 0}, {3090, 1}}));
  EXPECT_EQ(log.Count("添加一个键盘设备"), 2u);
  EXPECT_EQ(devices_.Devices(DeviceList::Keyboards).size(), 1u);  // the same page, not a new one
  EXPECT_TRUE(keyboard->Channel().IsOpen());
  EXPECT_FALSE(keyboard->Channel().IsWireless());
  EXPECT_TRUE(keyboard->IsNotificationOpen(COrvaneUSBDevice::kNotifyWired));
  EXPECT_TRUE(pages_.entries[keyboard]->visible);
  EXPECT_EQ(pages_.entries[keyboard]->timers, (std::vector<std::pair<int, uint32_t>>{{1001, 500}}));

  Pass();  // nothing changed
  EXPECT_TRUE(TakeMessages().empty());

  machine_.Unplug(ProductKind::Keyboard);
  Pass();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3091, 0}, {3091, 1}}));
  EXPECT_EQ(log.Count("键盘设备丢失"), 1u);
  EXPECT_EQ(log.Count("删除一个键盘设备"), 2u);
  EXPECT_FALSE(keyboard->Channel().IsOpen());
  EXPECT_FALSE(keyboard->IsNotificationOpen(COrvaneUSBDevice::kNotifyWired));
  EXPECT_FALSE(pages_.AnyVisible());
  EXPECT_EQ(devices_.Devices(DeviceList::Keyboards).size(), 1u);  // pages stay for the run
}

TEST_F(DiscoveryTest, AKeyboardMovesFromCableToReceiverAndBackOnTheSamePage) {
  attachment_.CreateInitialDevices();
  COrvaneUSBDevice* keyboard = Keyboard();
  machine_.Plug(ProductKind::Keyboard);
  Pass();
  machine_.Plug(ProductKind::KeyboardReceiver);
  Pass();
  // The cable keeps precedence while both are there.
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3090, 0}, {3090, 1}, {3090, 2}, {3090, 3}}));
  EXPECT_FALSE(keyboard->Channel().IsWireless());
  EXPECT_TRUE(keyboard->IsNotificationOpen(COrvaneUSBDevice::kNotifyReceiver));

  machine_.Unplug(ProductKind::Keyboard);
  Pass();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3091, 0}, {3091, 1}}));
  EXPECT_TRUE(keyboard->Channel().IsOpen());
  EXPECT_TRUE(keyboard->Channel().IsWireless());
  EXPECT_EQ(keyboard->Channel().PayloadPerPacket(), 24);
  EXPECT_TRUE(keyboard->IsReceiverConnection());
  EXPECT_EQ(pages_.entries[keyboard]->timers.back(), (std::pair<int, uint32_t>{1001, 2000}));
  // Commands now travel through the receiver, with the receiver's time-outs.
  std::array<uint8_t, 1> profile{};
  ASSERT_EQ(keyboard->Channel().ReadParams(profile, 0), transport::CommandResult::Ok);
  EXPECT_FALSE(machine_.Log().Commands(ProductKind::KeyboardReceiver).empty());

  machine_.Plug(ProductKind::Keyboard);
  Pass();
  EXPECT_FALSE(keyboard->Channel().IsWireless());
  EXPECT_FALSE(keyboard->IsReceiverConnection());
  EXPECT_EQ(keyboard->Channel().PayloadPerPacket(), 56);
  EXPECT_EQ(pages_.backOnCable, std::vector<COrvaneUSBDevice*>{keyboard});
  EXPECT_EQ(devices_.Devices(DeviceList::Keyboards).size(), 1u);
}

TEST_F(DiscoveryTest, TheMouseHasItsPageFromTheStartAndItsCableTakesPrecedence) {
  attachment_.CreateInitialDevices();
  // The keyboard's and the mouse's pages exist before either is seen.
  ASSERT_EQ(devices_.Devices(DeviceList::All).size(), 2u);
  ASSERT_EQ(devices_.Devices(DeviceList::Mice).size(), 1u);
  COrvaneUSBDevice* mouse = devices_.Devices(DeviceList::Mice).front();
  EXPECT_NE(dynamic_cast<COrvaneMouseDevice*>(mouse), nullptr);
  EXPECT_FALSE(pages_.entries[mouse]->visible);

  machine_.Plug(ProductKind::MouseReceiver);
  ASSERT_TRUE(machine_.SetReceiverLinked(ProductKind::MouseReceiver, true));
  Pass();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3090, 6}, {3090, 7}}));
  EXPECT_TRUE(mouse->Channel().IsWireless());
  EXPECT_EQ(mouse->GetDeviceType(), 6);
  EXPECT_EQ(mouse->GetDeviceKind(), DeviceKind::Mouse);

  machine_.Plug(ProductKind::Mouse);
  Pass();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3090, 4}, {3090, 5}}));
  EXPECT_FALSE(mouse->Channel().IsWireless()) << "the cable takes precedence";
  EXPECT_EQ(pages_.backOnCable, std::vector<COrvaneUSBDevice*>{mouse});
  EXPECT_EQ(devices_.Devices(DeviceList::Mice).size(), 1u);

  machine_.Unplug(ProductKind::Mouse);
  Pass();
  EXPECT_TRUE(mouse->Channel().IsOpen());
  EXPECT_TRUE(mouse->Channel().IsWireless()) << "back on its receiver, the same page";
  EXPECT_EQ(devices_.Devices(DeviceList::Mice).size(), 1u);
}

TEST_F(DiscoveryTest, ASwitchToAReceiverThatDoesNotOpenDetachesTheDevice) {
  attachment_.CreateInitialDevices();
  COrvaneUSBDevice* keyboard = Keyboard();
  machine_.Plug(ProductKind::Keyboard);
  machine_.Plug(ProductKind::KeyboardReceiver);
  Pass();
  ASSERT_TRUE(keyboard->Channel().IsOpen());
  ASSERT_FALSE(keyboard->Channel().IsWireless());
  machine_.Bus()->RefuseOpen(machine_.Product(ProductKind::KeyboardReceiver).CommandPath(), true);

  machine_.Unplug(ProductKind::Keyboard);
  Pass();
  // Nothing is left open on the vanished cable: no frame or command is written to it.
  EXPECT_FALSE(keyboard->Channel().IsOpen());
  EXPECT_FALSE(keyboard->Channel().Wired().IsOpen());
  EXPECT_FALSE(keyboard->Channel().Receiver().IsOpen());
  EXPECT_FALSE(pages_.AnyVisible());
}

TEST_F(DiscoveryTest, AReceiverAloneAttachesWithoutShowingItsEntryUntilTheLinkIsChecked) {
  attachment_.CreateInitialDevices();
  machine_.Plug(ProductKind::KeyboardReceiver);
  Pass();
  COrvaneUSBDevice* keyboard = Keyboard();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3090, 2}, {3090, 3}}));
  EXPECT_TRUE(keyboard->Channel().IsWireless());
  EXPECT_FALSE(pages_.entries[keyboard]->visible);
  EXPECT_EQ(pages_.entries[keyboard]->timers.back(), (std::pair<int, uint32_t>{1001, 500}));
  EXPECT_EQ(devices_.Devices(DeviceList::Keyboards).size(), 1u);
  // Opened through the receiver it carries the receiver's family code and is a keyboard.
  EXPECT_EQ(keyboard->GetDeviceType(), 9);
  EXPECT_EQ(keyboard->GetDeviceKind(), DeviceKind::Keyboard);
}

// The unplugged device alone leaves synchronised lighting: the devices still plugged keep
// following the engine. (In the window two devices are too few to show this, as one device
// left ends synchronisation for all; the attachment itself is what must clear the flag.)
TEST_F(DiscoveryTest, AnUnpluggedDeviceLeavesSynchronisedLightingAndTheOthersStay) {
  attachment_.CreateInitialDevices();
  machine_.Plug(ProductKind::Keyboard);
  machine_.Plug(ProductKind::MousePad);
  Pass();
  COrvaneUSBDevice* keyboard = Keyboard();
  const auto pads = devices_.Devices(DeviceList::MousePads);
  ASSERT_NE(keyboard, nullptr);
  ASSERT_EQ(pads.size(), 1u);
  for (COrvaneUSBDevice* device : {keyboard, pads[0]}) {
    ASSERT_TRUE(device->Channel().IsOpen());
    device->SetSynchronised(true);
  }
  machine_.Unplug(ProductKind::MousePad);
  Pass();
  EXPECT_FALSE(pads[0]->Channel().IsOpen());
  EXPECT_FALSE(pads[0]->IsSynchronised());
  EXPECT_TRUE(keyboard->IsSynchronised()) << "only the unplugged device leaves";
}

TEST_F(DiscoveryTest, InterfacesAreClaimedOnlyWhenEveryIdentifyingValueMatches) {
  struct Case {
    const char* name;
    ProductKind product;
    bool misdeclared;
    std::vector<Message> expected;
  };
  const Case cases[] = {
      {"mouse pad", ProductKind::MousePad, false, {{3090, 8}, {3090, 9}}},
      {"headset without &col", ProductKind::Headset, false, {{3090, 10}}},
      {"keyboard with a wrong usage page", ProductKind::Keyboard, true, {{3090, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.misdeclared) {
      ASSERT_TRUE(machine_.PlugMisdeclared(c.product, {.usagePage = 0xFF00, .usage = 0x01}));
    } else {
      machine_.Plug(c.product);
    }
    Pass();
    Pass();  // a refused interface is looked at again, and still refused
    EXPECT_EQ(TakeMessages(), c.expected);
    machine_.Unplug(c.product);
    Pass();
    std::ignore = TakeMessages();
  }
}

TEST_F(DiscoveryTest, ALayoutThatCannotBeBuiltCreatesNoDeviceAndNothingIsAttached) {
  pages_.failBuilds = true;
  machine_.Plug(ProductKind::Keyboard);
  Pass();
  EXPECT_EQ(TakeMessages(), (std::vector<Message>{{3090, 0}, {3090, 1}}));
  EXPECT_TRUE(devices_.Devices(DeviceList::All).empty());
  // The slots stay claimed until their paths stop opening.
  EXPECT_TRUE(devices_.Slots().Get(0).present);
}

// An index past the list names no interface: nothing is logged, made or refreshed for it.
TEST_F(DiscoveryTest, SlotIndexesOutsideTheListAreIgnored) {
  platform::DebugCapture log;
  const size_t size = devices_.Slots().Size();
  for (size_t slot : {size, size + 1, size_t{99}}) {
    attachment_.OnInterfaceAppeared(slot);
    attachment_.OnInterfaceVanished(slot);
  }
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  EXPECT_EQ(pages_.noDeviceRefreshes, 0);
  EXPECT_TRUE(devices_.Devices(DeviceList::All).empty());
}

TEST_F(DiscoveryTest, TheGrabThreadRunsOnWorkerSlotZeroUntilShutdown) {
  platform::DebugCapture log;
  attachment_.CreateInitialDevices();
  machine_.Plug(ProductKind::Keyboard);
  devices_.StartWorker(MainWindowDevices::kGrabWorkerSlot,
                       [this](platform::Event& exit) { grabber_.Run(exit); });
  std::atomic<bool> attached{false};
  loop_.Post([&] {});
  for (int i = 0; i < 5000 && !attached; ++i) {
    loop_.RunPending();
    attached = Keyboard()->Channel().IsOpen() &&
               Keyboard()->IsNotificationOpen(COrvaneUSBDevice::kNotifyWired);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(attached);
  // The UI thread shuts down while the grab thread may be waiting for it to handle a message:
  // the exit event ends that wait, and messages still queued are not handled any more.
  machine_.Unplug(ProductKind::Keyboard);
  devices_.Shutdown();
  host_.Close();
  loop_.RunPending();
  EXPECT_TRUE(log.Contains("抓取设备线程设定退出"));
  EXPECT_EQ(log.Count("所有对象处于激发状态"), 1u);
  EXPECT_TRUE(devices_.Devices(DeviceList::All).empty());
}

TEST(MainWindowDevicesTest, AWorkerThatEndsAfterItsStopWaitIsJoinedBeforeShutdownReturns) {
  // What the owner destroys after Shutdown (the grabber and its host, the pages) must not be
  // reached any more by an abandoned worker.
  platform::DebugCapture log;
  MainWindowDevices devices;
  std::atomic<bool> ended{false};
  devices.StartWorker(MainWindowDevices::kGrabWorkerSlot, [&](platform::Event& exit) {
    std::ignore = exit.Wait(platform::kInfinite);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(MainWindowDevices::kWorkerStopWaitMs + 200));
    ended = true;
  });
  devices.Shutdown();
  EXPECT_TRUE(log.Contains("所有对象处于非激发状态，超时"));
  EXPECT_TRUE(ended);
}

TEST_F(DiscoveryTest, AGrabThreadToldToExitAsItStartsEnds) {
  // Shutdown may signal the exit event before the new thread has run its first line.
  for (int i = 0; i < 200; ++i) {
    WorkerThread worker;
    std::atomic<platform::Event*> exitOf{nullptr};
    worker.Start([&](platform::Event& exit) {
      exitOf = &exit;
      grabber_.Run(exit);
    });
    if (worker.Stop(MainWindowDevices::kWorkerStopWaitMs) != StopOutcome::Finished) {
      // Ends the abandoned thread, so that the test fails instead of hanging.
      if (platform::Event* exit = exitOf.load()) exit->Set();
      FAIL() << "the grab thread missed its exit signal on start " << i;
    }
  }
}

// Forwards to another backend and counts its listings.
class CountingBackend : public platform::HidBackend {
 public:
  explicit CountingBackend(std::shared_ptr<platform::HidBackend> inner)
      : inner_(std::move(inner)) {}
  bool EnumeratePaths(std::vector<std::string>& paths) override {
    ++listings;
    return inner_->EnumeratePaths(paths);
  }
  std::shared_ptr<platform::HidConnection> Open(const std::string& path,
                                                const platform::HidOpenFlags& flags) override {
    return inner_->Open(path, flags);
  }
  bool Exists(const std::string& path) override { return inner_->Exists(path); }
  std::unique_ptr<platform::HidChangeWatch> WatchChanges(platform::Event& changed) override {
    return inner_->WatchChanges(changed);
  }

  std::atomic<int> listings{0};

 private:
  std::shared_ptr<platform::HidBackend> inner_;
};

// With nothing plugged the grab thread sleeps: no pass runs until the bus announces a device,
// and the device is then attached at once, as a plug announced by the kernel is.
TEST_F(DiscoveryTest, TheGrabThreadWaitsForAnnouncedPlugsInsteadOfListingOnATimer) {
  const auto counting = std::make_shared<CountingBackend>(machine_.Bus());
  platform::ScopedHidBackend backend(counting);
  attachment_.CreateInitialDevices();
  // A safety pass beyond every wait of this test: only an announcement can start a pass.
  grabber_.SetSafetyPassInterval(600000);
  devices_.StartWorker(MainWindowDevices::kGrabWorkerSlot,
                       [this](platform::Event& exit) { grabber_.Run(exit); });
  // Runs the UI thread's work until done() or 10 s have passed.
  const auto pumpUntil = [this](const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      loop_.RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  ASSERT_TRUE(pumpUntil([this] { return host_.identifications == 1; }));
  const int listed = counting->listings;
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(counting->listings, listed);  // a 100 ms pass would have listed three more times

  machine_.Plug(ProductKind::Keyboard);
  EXPECT_TRUE(pumpUntil([this] {
    return Keyboard()->Channel().IsOpen() &&
           Keyboard()->IsNotificationOpen(COrvaneUSBDevice::kNotifyWired);
  }));
  machine_.Unplug(ProductKind::Keyboard);
  EXPECT_TRUE(pumpUntil([this] { return !Keyboard()->Channel().IsOpen(); }));
  devices_.Shutdown();
  host_.Close();
  loop_.RunPending();
}

// The same discovery over the hidraw backend, on a sysfs tree laid out as the kernel does it,
// with nodes added and removed between passes.
class HidrawDiscoveryTest : public ::testing::Test {
 protected:
  HidrawDiscoveryTest() {
    dataHome_ = std::filesystem::path(fixture_.Root()) / "data";
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  }

  void Plug(ProductKind kind, int firstNode, int port) {
    for (const auto& node : platform::testing::ProductNodes(kind, firstNode, port)) {
      fixture_.Add(node);
      nodes_[kind].push_back(node.number);
    }
  }
  void Unplug(ProductKind kind) {
    for (int number : nodes_[kind]) fixture_.Remove(number);
    nodes_.erase(kind);
  }
  std::vector<Message> Pass() { return stack_.Pass(); }

  platform::testing::SysfsFixture fixture_;
  std::filesystem::path dataHome_;
  std::map<ProductKind, std::vector<int>> nodes_;
  platform::ScopedHidBackend backend_{
      std::make_shared<platform::HidrawBackend>(fixture_.Sys(), fixture_.Dev())};
  DiscoveryStack stack_;
  MainWindowDevices& devices_ = stack_.devices;
};

TEST_F(HidrawDiscoveryTest, NodesAddedAndRemovedBetweenPassesComeAndGo) {
  EXPECT_TRUE(Pass().empty());
  Plug(ProductKind::Keyboard, 0, 1);
  EXPECT_EQ(Pass(), (std::vector<Message>{{3090, 0}, {3090, 1}}));
  COrvaneUSBDevice* keyboard = devices_.Devices(DeviceList::Keyboards).front();
  EXPECT_TRUE(keyboard->Channel().IsOpen());
  EXPECT_NE(devices_.Slots().Get(0).devicePath.find("/hidraw1#vid_320f&pid_505b&mi_01&col04"),
            std::string::npos);
  EXPECT_TRUE(Pass().empty());

  Plug(ProductKind::MousePad, 2, 2);
  EXPECT_EQ(Pass(), (std::vector<Message>{{3090, 8}, {3090, 9}}));
  Unplug(ProductKind::Keyboard);
  EXPECT_EQ(Pass(), (std::vector<Message>{{3091, 0}, {3091, 1}}));
  EXPECT_FALSE(keyboard->Channel().IsOpen());
  EXPECT_TRUE(devices_.Devices(DeviceList::MousePads).front()->Channel().IsOpen());

  // The keyboard comes back on other node numbers: the same device object takes them.
  Plug(ProductKind::Keyboard, 5, 3);
  EXPECT_EQ(Pass(), (std::vector<Message>{{3090, 0}, {3090, 1}}));
  EXPECT_EQ(devices_.Devices(DeviceList::Keyboards), std::vector<COrvaneUSBDevice*>{keyboard});
  EXPECT_TRUE(keyboard->Channel().IsOpen());
}

// Faults while a device is attached, initialised and streamed: the program goes on, the page
// shows or hides as the device is there or not, no lock stays held and the documents on disk
// hold only what was asked for.
struct FaultCase {
  const char* name;
  bool throughReceiver;
  std::optional<sim::Fault> fault;
  bool unlinkReceiver;
  bool deviceGoes;  // the fault ends with the product off the bus
};

class DiscoveryFaultTest : public DiscoveryTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  static std::map<std::string, std::string> Documents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  static bool HeldElsewhere(platform::CriticalSection& lock) {
    bool taken = false;
    std::thread other([&] {
      taken = lock.TryEnter();
      if (taken) lock.Leave();
    });
    other.join();
    return !taken;
  }
};

TEST_P(DiscoveryFaultTest, AFaultLeavesTheProgramRunningAndThePageRight) {
  const FaultCase& c = GetParam();
  const ProductKind product =
      c.throughReceiver ? ProductKind::KeyboardReceiver : ProductKind::Keyboard;
  attachment_.CreateInitialDevices();
  COrvaneUSBDevice* keyboard = Keyboard();
  machine_.Plug(product);
  Pass();
  keyboard->Initialise();  // a clean start writes the first-start documents
  const auto before = Documents(dataHome_);

  if (c.unlinkReceiver) {
    ASSERT_TRUE(machine_.SetReceiverLinked(product, false));
  }
  if (c.fault) machine_.Product(product).Faults().Inject(*c.fault);
  keyboard->Initialise();
  for (int frame = 0; frame < 3; ++frame) keyboard->SendLightFrame();
  keyboard->ReadPowerStatus();
  Pass();

  EXPECT_EQ(Documents(dataHome_), before);
  EXPECT_FALSE(HeldElsewhere(keyboard->Channel().CommandLock()));
  EXPECT_FALSE(HeldElsewhere(keyboard->Channel().ExchangeLock()));
  EXPECT_FALSE(HeldElsewhere(keyboard->Channel().LightStreamLock()));
  EXPECT_FALSE(HeldElsewhere(keyboard->FrameLock()));
  EXPECT_EQ(keyboard->Channel().IsOpen(), !c.deviceGoes);
  if (!c.throughReceiver) {
    EXPECT_EQ(pages_.entries[keyboard]->visible, !c.deviceGoes);
  }

  // The device comes back as it should once the fault is over.
  machine_.Product(product).Faults().Clear();
  if (c.unlinkReceiver) {
    ASSERT_TRUE(machine_.SetReceiverLinked(product, true));
  }
  if (c.deviceGoes) machine_.Plug(product);
  Pass();
  EXPECT_TRUE(keyboard->Channel().IsOpen());
  std::array<uint8_t, 1> profile{};
  EXPECT_EQ(keyboard->Channel().ReadParams(profile, 0), transport::CommandResult::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiscoveryFaultTest,
    ::testing::Values(
        FaultCase{"NoReply", false, sim::Fault::NoReply().Times(100), false, false},
        FaultCase{"Status0xFF", false, sim::Fault::ErrorStatus(0xFF).Times(100), false, false},
        FaultCase{"Status0xFE", false, sim::Fault::ErrorStatus(0xFE).Times(100), false, false},
        FaultCase{"UnplugInTheMiddleOfInitialise", false, sim::Fault::UnplugBeforeReply().After(3),
                  false, true},
        FaultCase{"ReceiverUnlinked", true, std::nullopt, true, false},
        FaultCase{"ReceiverLosesItsDeviceMidway", true, sim::Fault::UnlinkBeforeReply().After(2),
                  true, false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::devices
