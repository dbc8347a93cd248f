#include "platform/hidraw_backend.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <tuple>

#include "hid_test_support.h"
#include "platform/event.h"
#include "platform/hidraw_connection.h"
#include "platform/hidraw_hotplug.h"
#include "sysfs_fixture.h"

namespace velmora::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::FixtureBus;
using testing::LoadDescriptor;
using testing::SysfsFixture;

class HidrawBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard_ = LoadDescriptor("boot_keyboard");
    composite_ = LoadDescriptor("composite");
    system_.Add({.number = 0,
                 .vendorId = 0x320F,
                 .productId = 0x505B,
                 .interfaceNumber = 0,
                 .version = 0x0102,
                 .descriptor = keyboard_});
    system_.Add({.number = 3,
                 .vendorId = 0x320F,
                 .productId = 0x505B,
                 .interfaceNumber = 1,
                 .version = 0x0102,
                 .descriptor = composite_});
    system_.Add({.number = 10,
                 .vendorId = 0x0C76,
                 .productId = 0x1630,
                 .interfaceNumber = 3,
                 .version = 0x0100,
                 .descriptor = std::nullopt});
  }
  std::string Node(int n) const { return system_.Dev() + "/hidraw" + std::to_string(n); }

  SysfsFixture system_;
  std::vector<uint8_t> keyboard_, composite_;
  HidrawBackend backend_{system_.Sys(), system_.Dev()};
};

TEST_F(HidrawBackendTest, ListsOnePathPerTopLevelCollectionInNodeOrder) {
  const fs::path sys = system_.Sys();
  fs::create_directories(sys / "class/hidraw/hidrawX");  // not a node name
  // A class entry whose device lies outside the tree is no node of this tree.
  const fs::path outside = fs::path(system_.Root()) / "elsewhere/0003:320F:505B.0099";
  fs::create_directories(outside / "hidraw/hidraw7");
  std::ofstream(outside / "uevent") << "HID_ID=0003:0000320F:0000505B\n";
  fs::create_directory_symlink("../../../0003:320F:505B.0099", outside / "hidraw/hidraw7/device");
  fs::create_directory_symlink("../../../elsewhere/0003:320F:505B.0099/hidraw/hidraw7",
                               sys / "class/hidraw/hidraw7");
  std::vector<std::string> paths;
  ASSERT_TRUE(backend_.EnumeratePaths(paths));
  EXPECT_THAT(paths, ElementsAre(Node(0) + "#vid_320f&pid_505b&mi_00",
                                 Node(3) + "#vid_320f&pid_505b&mi_01&col01",
                                 Node(3) + "#vid_320f&pid_505b&mi_01&col02",
                                 Node(3) + "#vid_320f&pid_505b&mi_01&col03",
                                 Node(3) + "#vid_320f&pid_505b&mi_01&col04",
                                 Node(10) + "#vid_0c76&pid_1630&mi_03"));
}

TEST_F(HidrawBackendTest, MachineWithoutHidrawListsNothing) {
  HidrawBackend empty(system_.Sys() + "/absent", system_.Dev());
  std::vector<std::string> paths{"stale"};
  EXPECT_TRUE(empty.EnumeratePaths(paths));
  EXPECT_TRUE(paths.empty());
}

TEST_F(HidrawBackendTest, OpensACollectionWithItsAttributesAndCapabilities) {
  auto vendor =
      backend_.Open(Node(3) + "#vid_320f&pid_505b&mi_01&col04", {.read = true, .write = true});
  ASSERT_TRUE(vendor);
  EXPECT_EQ(vendor->Attributes().vendorId, 0x320F);
  EXPECT_EQ(vendor->Attributes().productId, 0x505B);
  EXPECT_EQ(vendor->Attributes().versionNumber, 0x0102);
  EXPECT_EQ(vendor->PreparsedData().Caps().usagePage, 0xFF1C);
  EXPECT_EQ(vendor->PreparsedData().Caps().featureReportByteLength, 17);

  // A node whose descriptor cannot be read opens with no capabilities: nothing claims it.
  auto unreadable = backend_.Open(Node(10) + "#vid_0c76&pid_1630&mi_03", {.read = true});
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->PreparsedData().Caps().usagePage, 0);
  EXPECT_EQ(unreadable->PreparsedData().Caps().inputReportByteLength, 0);
}

TEST_F(HidrawBackendTest, RefusesPathsThatNameNoPresentInterface) {
  for (const std::string& path :
       {Node(3) + "#vid_320f&pid_505b&mi_01&col05", Node(3) + "#vid_320f&pid_505b&mi_01",
        Node(0) + "#vid_320f&pid_5088&mi_00", Node(7) + "#vid_320f&pid_505b&mi_00",
        std::string("no-separator"), system_.Sys() + "/hidraw0#vid_320f&pid_505b&mi_00"}) {
    EXPECT_FALSE(backend_.Open(path, {.read = true})) << path;
    EXPECT_FALSE(backend_.Exists(path)) << path;
  }
}

TEST_F(HidrawBackendTest, ExistsWhileTheNodeKeepsItsIdentity) {
  std::vector<std::string> paths;
  ASSERT_TRUE(backend_.EnumeratePaths(paths));
  const std::string col3 = Node(3) + "#vid_320f&pid_505b&mi_01&col03";
  EXPECT_TRUE(backend_.Exists(col3));
  // Another device on the same node with three collections still has a col03, but it is
  // not the interface listed before.
  std::vector<uint8_t> three(composite_.begin(),
                             composite_.end() - 23);  // without the vendor collection
  system_.ReplaceDescriptor(3, three);
  EXPECT_FALSE(backend_.Exists(col3));
  EXPECT_TRUE(backend_.Exists(Node(0) + "#vid_320f&pid_505b&mi_00"));
  system_.RemoveDevNode(0);
  EXPECT_FALSE(backend_.Exists(Node(0) + "#vid_320f&pid_505b&mi_00"));
}

// The device-grab thread lists while the UI thread opens and probes, and a node changes under
// both: every pass shows a node whole, and what one thread reads another may drop.
TEST_F(HidrawBackendTest, ListingOpeningAndProbingFromTwoThreadsSeeWholeNodes) {
  const std::vector<uint8_t> three(composite_.begin(), composite_.end() - 23);
  std::atomic<bool> done{false};
  std::thread lister([&] {
    std::vector<std::string> paths;
    for (int pass = 0; pass < 100; ++pass) {
      EXPECT_TRUE(backend_.EnumeratePaths(paths));
      const auto collections = std::count_if(paths.begin(), paths.end(), [&](const auto& path) {
        return path.rfind(Node(3) + "#", 0) == 0;
      });
      EXPECT_TRUE(collections == 3 || collections == 4) << collections;
    }
    done = true;
  });
  for (int change = 0; !done; ++change) {
    system_.ReplaceDescriptor(3, change % 2 == 0 ? three : composite_);
    EXPECT_TRUE(backend_.Open(Node(0) + "#vid_320f&pid_505b&mi_00", {}));
    // Either answer is right while the lister races the change; the probe must only be safe.
    std::ignore = backend_.Exists(Node(3) + "#vid_320f&pid_505b&mi_01&col03");
  }
  lister.join();
}

// Bluetooth and I2C devices have no USB interface of their own, even a Bluetooth device below
// a USB adapter: they list as interface 0 with the identity of their HID_ID and version 0.
TEST(HidrawBackendBuses, NodesOnOtherBusesListAsInterfaceZeroWithoutAUsbVersion) {
  for (FixtureBus bus : {FixtureBus::Bluetooth, FixtureBus::I2c}) {
    SysfsFixture system;
    system.Add({.number = 5,
                .bus = bus,
                .vendorId = 0x046D,
                .productId = 0xB023,
                .interfaceNumber = 2,
                .version = 0x0777,
                .descriptor = LoadDescriptor("wheel_mouse")});
    HidrawBackend backend(system.Sys(), system.Dev());
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.EnumeratePaths(paths));
    const std::string path = system.Dev() + "/hidraw5#vid_046d&pid_b023&mi_00";
    EXPECT_THAT(paths, ElementsAre(path)) << static_cast<int>(bus);
    auto mouse = backend.Open(path, {});
    ASSERT_TRUE(mouse) << static_cast<int>(bus);
    EXPECT_EQ(mouse->Attributes().vendorId, 0x046D);
    EXPECT_EQ(mouse->Attributes().productId, 0xB023);
    EXPECT_EQ(mouse->Attributes().versionNumber, 0) << static_cast<int>(bus);
  }
}

// A recorded or fixture tree has no device files: its sysfs entries stand for the nodes, whose
// paths still name /dev. They open without access only, and exist while their entry does.
TEST_F(HidrawBackendTest, TreeWithoutNodeFilesStandsForItsNodesBySysfsEntries) {
  HidrawBackend tree(system_.Sys(), "/dev", HidrawNodeFiles::Absent);
  std::vector<std::string> paths;
  ASSERT_TRUE(tree.EnumeratePaths(paths));
  ASSERT_EQ(paths.size(), 6u);
  const std::string vendor = "/dev/hidraw3#vid_320f&pid_505b&mi_01&col04";
  EXPECT_EQ(paths[4], vendor);
  auto described = tree.Open(vendor, {});
  ASSERT_TRUE(described);
  EXPECT_EQ(described->Attributes().versionNumber, 0x0102);
  EXPECT_EQ(described->PreparsedData().Caps().usagePage, 0xFF1C);
  std::vector<uint8_t> buffer(17);
  size_t transferred = 0;
  EXPECT_EQ(described->Read(buffer, transferred, 0), HidIoStatus::Failed);
  EXPECT_FALSE(tree.Open(vendor, {.read = true}));
  EXPECT_FALSE(tree.Open(vendor, {.write = true}));

  system_.RemoveDevNode(0);  // the fixture's stand-ins play no part
  EXPECT_TRUE(tree.Exists("/dev/hidraw0#vid_320f&pid_505b&mi_00"));
  EXPECT_TRUE(tree.Exists(vendor));
  system_.Remove(3);
  EXPECT_FALSE(tree.Exists(vendor));
  EXPECT_FALSE(tree.Open(vendor, {}));
}

// The kernel's announcements wake discovery only for hidraw nodes; a tree other than the live
// system announces nothing, so its users list it on a timer.
TEST_F(HidrawBackendTest, OnlyHidrawAnnouncementsCountAndFixtureTreesAnnounceNothing) {
  using namespace std::string_literals;
  const std::string udevHeader = "libudev\0\xfe\xed\xca\xfe\x28\0\0\0\x28\0\0\0"s;
  const struct {
    std::string message;
    bool hidraw;
  } cases[] = {
      {"add@/devices/pci0/usb1/1-2/1-2:1.0/0003:320F:505B.0001/hidraw/hidraw3\0ACTION=add\0"
       "DEVPATH=/devices/pci0/usb1/1-2/1-2:1.0/0003:320F:505B.0001/hidraw/hidraw3\0"
       "SUBSYSTEM=hidraw\0DEVNAME=hidraw3\0SEQNUM=4120\0"s,
       true},
      {"remove@/devices/x/hidraw/hidraw3\0ACTION=remove\0SUBSYSTEM=hidraw\0"s, true},
      {udevHeader + "ACTION=add\0DEVPATH=/devices/x/hidraw/hidraw3\0SUBSYSTEM=hidraw\0"s, true},
      // The HID device above the node, and an input node of it, are not hidraw.
      {"add@/devices/x/0003:320F:505B.0001\0ACTION=add\0SUBSYSTEM=hid\0"s, false},
      {"add@/devices/x/hidraw/hidraw3/input9\0ACTION=add\0SUBSYSTEM=input\0"s, false},
      {"change@/devices/x\0ACTION=change\0SUBSYSTEM=hidrawx\0"s, false},
      {"SUBSYSTEM=hidra"s, false},
      {""s, false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(IsHidrawUevent(std::span(row.message.data(), row.message.size())), row.hidraw)
        << row.message.substr(0, 40);
  }
  Event changed;
  EXPECT_EQ(backend_.WatchChanges(changed), nullptr);
}

// The I/O paths over a datagram socket pair, which keeps report boundaries like hidraw. A
// blocking node stands in for the real hidraw write, which blocks whatever the file flags.
class HidrawConnectionTest : public ::testing::Test {
 protected:
  std::unique_ptr<HidrawConnection> Connect(const char* fixture, size_t collection, bool numbered,
                                            bool blocking = false) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    if (!blocking) fcntl(fds[0], F_SETFL, O_NONBLOCK);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    own_ = fds[0];
    peer_ = fds[1];
    std::vector<HidPreparsedData> collections;
    EXPECT_TRUE(ParseReportDescriptor(LoadDescriptor(fixture), collections));
    return std::make_unique<HidrawConnection>(fds[0], HidAttributes{0x320F, 0x505B, 1},
                                              collections.at(collection), numbered);
  }
  void Send(std::vector<uint8_t> bytes) {
    ASSERT_EQ(write(peer_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  std::vector<uint8_t> Receive() {
    std::vector<uint8_t> bytes(256);
    const ssize_t n = read(peer_, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? size_t(n) : 0);
    return bytes;
  }
  // Fills the peer's queue through the connection's own end until the node takes nothing.
  void FillNode() {
    const uint8_t report[] = {1, 0x02};
    while (send(own_, report, sizeof report, MSG_DONTWAIT) > 0) {
    }
  }
  void Drain() {
    while (!Receive().empty()) {
    }
  }
  void TearDown() override {
    if (peer_ >= 0) close(peer_);
  }
  int own_ = -1;  // owned by the connection
  int peer_ = -1;
};

TEST_F(HidrawConnectionTest, ReadsOnlyTheCollectionsOwnReports) {
  auto consumer = Connect("composite", 1, true);  // report id 2
  Send({1, 0, 0, 4, 0, 0, 0, 0, 0});              // the keyboard's
  Send({2, 0x05});
  std::vector<uint8_t> buffer(8, 0xEE);
  size_t transferred = 99;
  ASSERT_EQ(consumer->Read(buffer, transferred, 1000), HidIoStatus::Ok);
  ASSERT_EQ(transferred, 2u);
  EXPECT_THAT(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 2), ElementsAre(2, 0x05));
}

TEST_F(HidrawConnectionTest, PrependsTheZeroIdOfUnnumberedReportsAndCutsLongOnes) {
  auto mouse = Connect("wheel_mouse", 0, false);
  Send({0x01, 0xFF, 0x05, 0x00});
  std::vector<uint8_t> buffer(5);
  size_t transferred = 0;
  ASSERT_EQ(mouse->Read(buffer, transferred, 1000), HidIoStatus::Ok);
  EXPECT_EQ(transferred, 5u);
  EXPECT_THAT(buffer, ElementsAre(0, 0x01, 0xFF, 0x05, 0x00));
  Send({0x01, 0xFF, 0x05, 0x00});
  std::vector<uint8_t> small(3);
  ASSERT_EQ(mouse->Read(small, transferred, 1000), HidIoStatus::Ok);
  EXPECT_EQ(transferred, 3u);
  EXPECT_THAT(small, ElementsAre(0, 0x01, 0xFF));
}

TEST_F(HidrawConnectionTest, ReadTimesOutWithNothingTransferred) {
  auto mouse = Connect("wheel_mouse", 0, false);
  std::vector<uint8_t> buffer(5);
  size_t transferred = 7;
  EXPECT_EQ(mouse->Read(buffer, transferred, 30), HidIoStatus::TimedOut);
  EXPECT_EQ(transferred, 0u);
}

TEST_F(HidrawConnectionTest, WritesAndSetOutputReportSendTheWindowsBufferUnchanged) {
  auto keyboard = Connect("composite", 0, true);
  size_t transferred = 0;
  ASSERT_EQ(keyboard->Write(std::vector<uint8_t>{1, 0x02}, transferred, 1000), HidIoStatus::Ok);
  EXPECT_EQ(transferred, 2u);
  EXPECT_THAT(Receive(), ElementsAre(1, 0x02));
  // A socket knows no HIDIOCSOUTPUT: the report goes out as a plain write.
  EXPECT_TRUE(keyboard->SetOutputReport(std::vector<uint8_t>{1, 0x04}));
  EXPECT_THAT(Receive(), ElementsAre(1, 0x04));
  EXPECT_EQ(keyboard->Write({}, transferred, 1000), HidIoStatus::Failed);
}

TEST_F(HidrawConnectionTest, WriteToANodeThatTakesNothingTimesOut) {
  auto keyboard = Connect("composite", 0, true);
  const std::vector<uint8_t> report = {1, 0x02};
  size_t transferred = 0;
  FillNode();
  EXPECT_EQ(keyboard->Write(report, transferred, 30), HidIoStatus::TimedOut);
  EXPECT_EQ(transferred, 0u);
  Drain();
  EXPECT_EQ(keyboard->Write(report, transferred, 1000), HidIoStatus::Ok);
}

// A write stuck in the kernel (as on a stalled device) returns by its time-out, and the next
// write waits only for its own; a cancel from another thread ends a waiting write at once,
// and the connection goes away without waiting for the stuck write.
TEST_F(HidrawConnectionTest, StuckWriteReturnsByItsTimeOutAndACancelEndsItAtOnce) {
  auto keyboard = Connect("composite", 0, true, /*blocking=*/true);
  FillNode();
  const std::vector<uint8_t> report = {1, 0x03};
  size_t transferred = 9;
  EXPECT_EQ(keyboard->Write(report, transferred, 30), HidIoStatus::TimedOut);
  EXPECT_EQ(transferred, 0u);
  EXPECT_EQ(keyboard->Write(report, transferred, 30), HidIoStatus::TimedOut);
  HidIoStatus status = HidIoStatus::Ok;
  std::thread writer([&] {
    size_t count = 0;
    status = keyboard->Write(report, count, kInfinite);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  keyboard->Cancel();
  writer.join();
  EXPECT_EQ(status, HidIoStatus::Cancelled);
  EXPECT_EQ(keyboard->Write(report, transferred, 1000), HidIoStatus::Cancelled);
  keyboard.reset();  // with the first write still stuck
  Drain();           // lets it finish, so it ends before the peer closes
}

TEST_F(HidrawConnectionTest, CancelEndsAnInfiniteReadFromAnotherThreadAndEveryLaterTransfer) {
  auto consumer = Connect("composite", 1, true);
  HidIoStatus status = HidIoStatus::Ok;
  std::thread reader([&] {
    std::vector<uint8_t> buffer(2);
    size_t transferred = 0;
    status = consumer->Read(buffer, transferred, kInfinite);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  consumer->Cancel();
  reader.join();
  EXPECT_EQ(status, HidIoStatus::Cancelled);
  Send({2, 1});
  std::vector<uint8_t> buffer(2);
  size_t transferred = 0;
  EXPECT_EQ(consumer->Read(buffer, transferred, kInfinite), HidIoStatus::Cancelled);
  EXPECT_EQ(consumer->Write(std::vector<uint8_t>{2, 0}, transferred, 1000), HidIoStatus::Cancelled);
  EXPECT_FALSE(consumer->SetOutputReport(std::vector<uint8_t>{2, 0}));
}

TEST_F(HidrawConnectionTest, ReadFailsWhenTheNodeGoesAway) {
  auto consumer = Connect("composite", 1, true);
  close(peer_);
  peer_ = -1;
  std::vector<uint8_t> buffer(2);
  size_t transferred = 0;
  EXPECT_EQ(consumer->Read(buffer, transferred, 1000), HidIoStatus::Failed);
}

}  // namespace
}  // namespace velmora::platform
