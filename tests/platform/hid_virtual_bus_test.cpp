#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "hid_test_support.h"
#include "platform/composite_hid_backend.h"
#include "platform/event.h"
#include "platform/virtual_hid.h"

namespace velmora::platform {
namespace {

using ::testing::ElementsAre;
using testing::LoadDescriptor;

// The collections of the fixture descriptors the bus tests plug in.
std::vector<VirtualCollection> FixtureCollections(const std::string& fixture) {
  // The wheel mouse has a single collection. Any other fixture name gets the four collections of
  // the composite descriptor.
  if (fixture == "wheel_mouse") return {{0x01, 0x02, {{0, 5, 0}}}};
  return {{0x01, 0x06, {{1, 9, 2}}},
          {0x0C, 0x01, {{2, 2, 0}}},
          {0x01, 0x80, {{3, 2, 0}}},
          {0xFF1C, 0x92, {{4, 0, 0}}}};
}

// A device whose firmware answers every output report on the bus with an input report
// (while the write is still in progress) or stalls or fails it, as set.
class EchoDevice : public VirtualHidDevice {
 public:
  // The default product id 0x505B is the one PathOf spells. A device built with another id gets
  // different paths.
  EchoDevice(VirtualHidBus& bus, std::string fixture, uint16_t product = 0x505B)
      : bus_(bus),
        descriptor_(LoadDescriptor(fixture)),
        collections_(FixtureCollections(fixture)),
        product_(product) {}

  HidAttributes Attributes() const override { return {0x320F, product_, 0x0100}; }
  uint8_t InterfaceNumber() const override { return 1; }
  std::vector<uint8_t> ReportDescriptor() const override { return descriptor_; }
  std::vector<VirtualCollection> Collections() const override { return collections_; }
  // Counts every output report it sees. When the result is Accepted, it echoes the report back
  // through the bus as input to its own node, from inside the handler, while the write is still
  // pending.
  VirtualWriteResult OnOutputReport(std::span<const uint8_t> report) override {
    ++writes;
    if (result != VirtualWriteResult::Accepted) return result;
    bus_.DeliverInput(node, report);
    return result;
  }

  // Has to be set from Plug before any write, because the echo goes to this node.
  int node = -1;
  // Atomic because tests change it while bus threads may be calling OnOutputReport.
  std::atomic<VirtualWriteResult> result{VirtualWriteResult::Accepted};
  std::atomic<int> writes{0};

 private:
  VirtualHidBus& bus_;
  std::vector<uint8_t> descriptor_;
  std::vector<VirtualCollection> collections_;
  uint16_t product_;
};

class VirtualHidBusTest : public ::testing::Test {
 protected:
  std::shared_ptr<EchoDevice> PlugComposite() {
    auto device = std::make_shared<EchoDevice>(bus_, "composite");
    device->node = bus_.Plug(device);
    return device;
  }
  // Builds the path of one composite collection: node number, vendor and product ids, interface 1,
  // and the collection as two hex digits.
  std::string PathOf(int node, int collection) {
    char text[64];
    std::snprintf(text, sizeof text, "virtual:%d#vid_320f&pid_505b&mi_01&col%02x", node,
                  collection);
    return text;
  }
  // The 32-byte buffer is cut down to the bytes transferred, so an empty vector means nothing was
  // read.
  static std::vector<uint8_t> ReadOne(HidConnection& c, uint32_t timeoutMs,
                                      HidIoStatus expected = HidIoStatus::Ok) {
    std::vector<uint8_t> buffer(32);
    size_t transferred = 0;
    EXPECT_EQ(c.Read(buffer, transferred, timeoutMs), expected);
    buffer.resize(transferred);
    return buffer;
  }

  VirtualHidBus bus_;
};

TEST_F(VirtualHidBusTest, SplitsDevicesIntoCollectionsLikeHidraw) {
  auto composite = PlugComposite();
  auto mouse = std::make_shared<EchoDevice>(bus_, "wheel_mouse", 0x221C);
  mouse->node = bus_.Plug(mouse);
  std::vector<std::string> paths;
  ASSERT_TRUE(bus_.EnumeratePaths(paths));
  // The composite device gets a col suffix for each of its four collections. The single-collection
  // mouse on node 1 gets no suffix at all.
  EXPECT_THAT(paths, ElementsAre(PathOf(0, 1), PathOf(0, 2), PathOf(0, 3), PathOf(0, 4),
                                 "virtual:1#vid_320f&pid_221c&mi_01"));
  auto vendor = bus_.Open(PathOf(0, 4), {.read = true, .write = true});
  ASSERT_TRUE(vendor);
  EXPECT_EQ(vendor->PreparsedData().Caps().usagePage, 0xFF1C);
  EXPECT_EQ(vendor->Attributes().versionNumber, 0x0100);
}

// The composite device with its descriptor cut inside the first collection: the host's parser
// refuses it, while the device still knows its four collections.
class UnparsableComposite : public EchoDevice {
 public:
  using EchoDevice::EchoDevice;
  std::vector<uint8_t> ReportDescriptor() const override {
    std::vector<uint8_t> cut = EchoDevice::ReportDescriptor();
    // Twelve bytes end inside the first collection, so the host's parse fails while Collections()
    // still reports four.
    cut.resize(12);
    return cut;
  }
};

TEST_F(VirtualHidBusTest, PathsAndRoutingFollowTheDevicesTableWhateverTheHostParserMakesOfIt) {
  auto device = std::make_shared<UnparsableComposite>(bus_, "composite");
  device->node = bus_.Plug(device);
  std::vector<std::string> paths;
  ASSERT_TRUE(bus_.EnumeratePaths(paths));
  EXPECT_THAT(paths, ElementsAre(PathOf(0, 1), PathOf(0, 2), PathOf(0, 3), PathOf(0, 4)));
  auto consumer = bus_.Open(PathOf(0, 2), {.read = true});
  ASSERT_TRUE(consumer);
  // A failed host parse leaves the capabilities zeroed, which is why the page reads 0.
  EXPECT_EQ(consumer->PreparsedData().Caps().usagePage, 0)
      << "the host side shows its own parser's result";
  EXPECT_TRUE(bus_.DeliverInput(0, std::vector<uint8_t>{2, 0x01}));
  EXPECT_FALSE(bus_.DeliverInput(0, std::vector<uint8_t>{4, 0x01}))
      << "report 4 is no input report";
  EXPECT_THAT(ReadOne(*consumer, 100), ElementsAre(2, 0x01));
}

// Routing goes by the report's leading id. Each open connection on the matching collection gets
// its own copy, in delivery order, and an id no collection carries goes nowhere.
TEST_F(VirtualHidBusTest, RoutesInputToEveryOpenConnectionOfTheCollectionInOrder) {
  auto device = PlugComposite();
  auto keyboardA = bus_.Open(PathOf(0, 1), {.read = true});
  auto keyboardB = bus_.Open(PathOf(0, 1), {.read = true});
  auto consumer = bus_.Open(PathOf(0, 2), {.read = true});
  bus_.DeliverInput(0, std::vector<uint8_t>{2, 0x01});
  bus_.DeliverInput(0, std::vector<uint8_t>{1, 0, 0, 4, 0, 0, 0, 0, 0});
  bus_.DeliverInput(0, std::vector<uint8_t>{2, 0x02});
  bus_.DeliverInput(0, std::vector<uint8_t>{9, 0x02});  // no collection carries id 9
  EXPECT_THAT(ReadOne(*consumer, 100), ElementsAre(2, 0x01));
  EXPECT_THAT(ReadOne(*consumer, 100), ElementsAre(2, 0x02));
  // Only the two id-2 reports reach the consumer, so a third read waits 20 ms and times out.
  ReadOne(*consumer, 20, HidIoStatus::TimedOut);
  for (auto* keyboard : {keyboardA.get(), keyboardB.get()}) {
    EXPECT_THAT(ReadOne(*keyboard, 100), ElementsAre(1, 0, 0, 4, 0, 0, 0, 0, 0));
  }
}

TEST_F(VirtualHidBusTest, FirmwareMayDeliverInputFromInsideItsOutputHandler) {
  auto device = PlugComposite();
  auto keyboard = bus_.Open(PathOf(0, 1), {.read = true, .write = true});
  size_t transferred = 0;
  // The write goes through OnOutputReport, which delivers the echo before the write returns. This
  // must not deadlock the bus.
  ASSERT_EQ(keyboard->Write(std::vector<uint8_t>{1, 0x03}, transferred, 1000), HidIoStatus::Ok);
  EXPECT_EQ(transferred, 2u);
  EXPECT_THAT(ReadOne(*keyboard, 100), ElementsAre(1, 0x03));
  EXPECT_TRUE(keyboard->SetOutputReport(std::vector<uint8_t>{1, 0x01}));
  // Both Write and SetOutputReport reach the firmware handler, one call each.
  EXPECT_EQ(device->writes.load(), 2);
}

TEST_F(VirtualHidBusTest, FailedAndStalledWrites) {
  auto device = PlugComposite();
  auto vendor = bus_.Open(PathOf(0, 4), {.read = true, .write = true});
  // Set to 7 beforehand so that the check below shows a failed write resets it to 0.
  size_t transferred = 7;
  device->result = VirtualWriteResult::Failed;
  EXPECT_EQ(vendor->Write(std::vector<uint8_t>{4, 0}, transferred, 1000), HidIoStatus::Failed);
  EXPECT_EQ(transferred, 0u);
  EXPECT_FALSE(vendor->SetOutputReport(std::vector<uint8_t>{4, 0}));
  device->result = VirtualWriteResult::Stalled;
  // A stalled write never completes, so the write ends at its 30 ms time-out and SetOutputReport
  // is refused.
  EXPECT_EQ(vendor->Write(std::vector<uint8_t>{4, 0}, transferred, 30), HidIoStatus::TimedOut);
  EXPECT_FALSE(vendor->SetOutputReport(std::vector<uint8_t>{4, 0}));
}

// A stalled write and an infinite read, each on its own thread, until Finish().
class PendingTransfers {
 public:
  // The status fields are declared before the threads, so they are initialised before either
  // thread can write them. Finish must be called before destruction, or the still-joinable threads
  // end the program.
  PendingTransfers(HidConnection& writeOn, HidConnection& readOn)
      : writer_([&] {
          size_t transferred = 0;
          writeStatus = writeOn.Write(std::vector<uint8_t>{4, 0}, transferred, kInfinite);
        }),
        reader_([&] {
          std::vector<uint8_t> buffer(4);
          size_t transferred = 0;
          readStatus = readOn.Read(buffer, transferred, kInfinite);
        }) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let both block
  }
  void Finish() {
    writer_.join();
    reader_.join();
  }
  HidIoStatus writeStatus = HidIoStatus::Ok;
  HidIoStatus readStatus = HidIoStatus::Ok;

 private:
  std::thread writer_, reader_;
};

TEST_F(VirtualHidBusTest, CancelEndsAStalledWriteAndAnInfiniteRead) {
  auto device = PlugComposite();
  device->result = VirtualWriteResult::Stalled;
  auto vendor = bus_.Open(PathOf(0, 4), {.read = true, .write = true});
  auto consumer = bus_.Open(PathOf(0, 2), {.read = true});
  PendingTransfers pending(*vendor, *consumer);
  // Cancelling from this thread must wake both blocked transfers on the other threads.
  vendor->Cancel();
  consumer->Cancel();
  pending.Finish();
  EXPECT_EQ(pending.writeStatus, HidIoStatus::Cancelled);
  EXPECT_EQ(pending.readStatus, HidIoStatus::Cancelled);
  // The consumer stays cancelled: even with a report delivered for it, a later read returns
  // Cancelled instead of the data.
  bus_.DeliverInput(0, std::vector<uint8_t>{2, 1});
  ReadOne(*consumer, 1000, HidIoStatus::Cancelled);
}

TEST_F(VirtualHidBusTest, UnplugFailsPendingAndLaterTransfersAndEndsExistence) {
  auto device = PlugComposite();
  device->result = VirtualWriteResult::Stalled;
  auto vendor = bus_.Open(PathOf(0, 4), {.read = true, .write = true});
  auto consumer = bus_.Open(PathOf(0, 2), {.read = true});
  EXPECT_TRUE(bus_.Exists(PathOf(0, 2)));
  PendingTransfers pending(*vendor, *consumer);
  // Unplugging makes both the blocked write and the blocked read return Failed, without any
  // cancel.
  bus_.Unplug(device->node);
  pending.Finish();
  EXPECT_EQ(pending.writeStatus, HidIoStatus::Failed);
  EXPECT_EQ(pending.readStatus, HidIoStatus::Failed);
  EXPECT_FALSE(bus_.Exists(PathOf(0, 2)));
  EXPECT_FALSE(bus_.Open(PathOf(0, 2), {.read = true}));
  ReadOne(*consumer, 1000, HidIoStatus::Failed);
  size_t transferred = 0;
  EXPECT_EQ(vendor->Write(std::vector<uint8_t>{4, 0}, transferred, 1000), HidIoStatus::Failed);
  std::vector<std::string> paths;
  ASSERT_TRUE(bus_.EnumeratePaths(paths));
  EXPECT_TRUE(paths.empty());
  // Plugged again, the device gets a new node and new paths.
  EXPECT_EQ(bus_.Plug(device), 1);
}

// Real-device backend stand-in for the routing test.
class ListingBackend : public HidBackend {
 public:
  // Lists one fixed path whatever happens, but reports success only while `listing` is true.
  bool EnumeratePaths(std::vector<std::string>& paths) override {
    paths = {"/dev/hidraw0#vid_0c76&pid_1630&mi_03"};
    return listing;
  }
  // Records every path it is asked to open and opens none, so the test can check which backend a
  // path reached.
  std::shared_ptr<HidConnection> Open(const std::string& path, const HidOpenFlags&) override {
    opened.push_back(path);
    return nullptr;
  }
  bool Exists(const std::string& path) override {
    return path == "/dev/hidraw0#vid_0c76&pid_1630&mi_03";
  }
  bool listing = true;
  std::vector<std::string> opened;
};

TEST(CompositeHidBackendTest, RoutesVirtualPathsToTheBusAndOthersToTheRealBackend) {
  auto bus = std::make_shared<VirtualHidBus>();
  auto real = std::make_shared<ListingBackend>();
  CompositeHidBackend composite(bus, real);
  auto device = std::make_shared<EchoDevice>(*bus, "wheel_mouse", 0x221C);
  device->node = bus->Plug(device);
  std::vector<std::string> paths;
  ASSERT_TRUE(composite.EnumeratePaths(paths));
  // Real-backend paths come before virtual ones in the combined listing.
  EXPECT_THAT(paths, ElementsAre("/dev/hidraw0#vid_0c76&pid_1630&mi_03",
                                 "virtual:0#vid_320f&pid_221c&mi_01"));
  EXPECT_TRUE(composite.Open("virtual:0#vid_320f&pid_221c&mi_01", {.read = true}));
  EXPECT_FALSE(composite.Open("/dev/hidraw0#vid_0c76&pid_1630&mi_03", {.read = true}));
  EXPECT_THAT(real->opened, ElementsAre("/dev/hidraw0#vid_0c76&pid_1630&mi_03"));
  EXPECT_TRUE(composite.Exists("/dev/hidraw0#vid_0c76&pid_1630&mi_03"));
  EXPECT_TRUE(composite.Exists("virtual:0#vid_320f&pid_221c&mi_01"));
  // Node 1 was never plugged, so its path does not exist even though the spelling is valid.
  EXPECT_FALSE(composite.Exists("virtual:1#vid_320f&pid_221c&mi_01"));
  real->listing = false;  // a failing real listing still shows the simulated devices
  ASSERT_TRUE(composite.EnumeratePaths(paths));
  // With a failed real listing, the combined call still succeeds and lists only the bus's paths.
  EXPECT_THAT(paths, ElementsAre("virtual:0#vid_320f&pid_221c&mi_01"));
}

TEST(HidInterfacePathTest, FormsWindowsStylePaths) {
  const HidAttributes attributes{0x320F, 0x505B, 0};
  // A collection of 0 drops the col suffix. Otherwise the collection is written in two lowercase
  // hex digits, so 11 becomes col0b.
  EXPECT_EQ(MakeHidInterfacePath("/dev/hidraw3", attributes, 1, 4),
            "/dev/hidraw3#vid_320f&pid_505b&mi_01&col04");
  EXPECT_EQ(MakeHidInterfacePath("/dev/hidraw3", attributes, 1, 0),
            "/dev/hidraw3#vid_320f&pid_505b&mi_01");
  EXPECT_EQ(MakeHidInterfacePath("virtual:12", {0x0C76, 0x1630, 0}, 3, 11),
            "virtual:12#vid_0c76&pid_1630&mi_03&col0b");
}

TEST(HidBackendInstallTest, ScopedBackendReplacesAndRestoresTheActiveOne) {
  HidBackend* before = &ActiveHidBackend();
  auto bus = std::make_shared<VirtualHidBus>();
  {
    ScopedHidBackend scoped(bus);
    EXPECT_EQ(&ActiveHidBackend(), bus.get());
  }
  EXPECT_EQ(&ActiveHidBackend(), before);
}

TEST(HidBackendInstallTest, AReferenceInUseOutlivesItsReplacement) {
  std::weak_ptr<VirtualHidBus> watched;
  {
    auto bus = std::make_shared<VirtualHidBus>();
    watched = bus;
    // `bus` is moved into the scope guard, so `watched` only shows whether something else still
    // owns the bus.
    ScopedHidBackend scoped(std::move(bus));
    HidBackend& inUse = ActiveHidBackend();
    // Replaces the active backend from another thread while this thread still holds `inUse`.
    std::thread([] { InstallHidBackend(nullptr); }).join();  // replaced under our feet
    std::vector<std::string> paths;
    EXPECT_TRUE(inUse.EnumeratePaths(paths));
    // The replaced bus is still alive and usable through the reference taken before the
    // replacement.
    EXPECT_FALSE(watched.expired());
  }
  ActiveHidBackend();  // the next call lets it go
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace velmora::platform
