// Raw command packets and notifications through the virtual bus.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "bus_fixture.h"
#include "sim/factory_memory.h"

namespace velmora::sim {
namespace {

using platform::HidIoStatus;
using testing::BusTest;
using testing::DataOf;
using testing::Request;

// Every product in kAllProducts must answer BeginConfig on its command collection with the command
// report id, the echoed command and kStatusOk; the streamed name shows which one failed.
TEST_F(BusTest, EveryProductEchoesCommandsOnItsCommandCollection) {
  for (ProductKind kind : kAllProducts) {
    auto c = OpenCommand(kind);
    ASSERT_TRUE(c) << IdentityOf(kind).name;
    const Packet reply = Exchange(*c, Request(kCommandBeginConfig));
    EXPECT_EQ(reply[0], kCommandReportId) << IdentityOf(kind).name;
    EXPECT_EQ(reply[kPacketCommandOffset], kCommandBeginConfig) << IdentityOf(kind).name;
    EXPECT_EQ(reply[kPacketStatusOffset], kStatusOk) << IdentityOf(kind).name;
  }
}

TEST_F(BusTest, MemoryRoundTripThroughTheCableAndTheReceiverReachesOneKeyboard) {
  auto cable = OpenCommand(ProductKind::Keyboard);
  auto receiver = OpenCommand(ProductKind::KeyboardReceiver);
  ASSERT_TRUE(cable && receiver);
  // Writes three key map bytes at offset 21 through the cable; the read through the receiver must
  // return them, since both reach the same keyboard firmware.
  EXPECT_EQ(Exchange(*cable,
                     Request(kCommandWriteKeyMap, 3, 21, {0x70, 0x02, 0x00}))[kPacketStatusOffset],
            kStatusOk);
  const Packet reply = Exchange(*receiver, Request(kCommandReadKeyMap, 3, 21));
  EXPECT_EQ(DataOf(reply, 3), std::vector<uint8_t>({0x70, 0x02, 0x00}));
  EXPECT_EQ(machine_.Firmware(ProductKind::Keyboard).Snapshot(MemoryArea::KeyMap)[21], 0x70);
}

TEST_F(BusTest, UnlinkedReceiverRepliesWith0xAAAndQueryLinkShowsTheLink) {
  auto receiver = OpenCommand(ProductKind::MouseReceiver);
  ASSERT_TRUE(receiver);
  machine_.Product(ProductKind::MouseReceiver).SetLinked(false);
  // An unlinked receiver answers in place of the device: the command byte becomes
  // kReplyReceiverUnreachable, and QueryLink reports 0.
  EXPECT_EQ(Exchange(*receiver, Request(kCommandReadParams, 1, 0))[kPacketCommandOffset],
            kReplyReceiverUnreachable);
  EXPECT_EQ(Exchange(*receiver, Request(kCommandQueryLink))[kPacketDataOffset], 0x00);
  machine_.Product(ProductKind::MouseReceiver).SetLinked(true);
  // Once linked, QueryLink is echoed normally and reports kLinkUp.
  const Packet linked = Exchange(*receiver, Request(kCommandQueryLink));
  EXPECT_EQ(linked[kPacketCommandOffset], kCommandQueryLink);
  EXPECT_EQ(linked[kPacketDataOffset], kLinkUp);
}

TEST_F(BusTest, NotificationsArriveOnTheConsumerCollectionOnly) {
  auto notifications = OpenPath(machine_.Product(ProductKind::Keyboard).NotificationPath());
  auto commands = OpenCommand(ProductKind::Keyboard);
  ASSERT_TRUE(notifications && commands);
  // Each code arrives as three bytes: report id 3, the low byte, then the high byte, so 0x1123
  // reads {3, 0x23, 0x11}.
  for (uint16_t code : {uint16_t{0x401}, uint16_t{0x402}, uint16_t{0x1123}}) {
    ASSERT_TRUE(machine_.Product(ProductKind::Keyboard).SendNotification(code));
    std::array<uint8_t, 3> report{};
    size_t transferred = 0;
    ASSERT_EQ(notifications->Read(report, transferred, kReadTimeoutMs), HidIoStatus::Ok);
    EXPECT_EQ(transferred, 3u);
    EXPECT_EQ(report, (std::array<uint8_t, 3>{3, uint8_t(code & 0xFF), uint8_t(code >> 8)}));
  }
  HidIoStatus status;
  // Notifications never reach the command connection, so its read times out.
  Read(*commands, &status);
  EXPECT_EQ(status, HidIoStatus::TimedOut);
}

TEST_F(BusTest, MouseProfileReportCarriesKindAndValue) {
  auto notifications = OpenPath(machine_.Product(ProductKind::Mouse).NotificationPath());
  ASSERT_TRUE(notifications);
  ASSERT_TRUE(machine_.Product(ProductKind::Mouse).SendProfileReport(17, 0x31));
  std::array<uint8_t, 3> report{};
  size_t transferred = 0;
  ASSERT_EQ(notifications->Read(report, transferred, kReadTimeoutMs), HidIoStatus::Ok);
  // The value 0x31 comes before the kind 17, the opposite of the call's argument order.
  EXPECT_EQ(report, (std::array<uint8_t, 3>{3, 0x31, 17}));
}

TEST_F(BusTest, ProfileSwitchedOnTheDeviceIsStoredAndReported) {
  auto notifications = OpenPath(machine_.Product(ProductKind::KeyboardReceiver).NotificationPath());
  auto cable = OpenCommand(ProductKind::Keyboard);
  ASSERT_TRUE(notifications && cable);
  ASSERT_TRUE(machine_.SwitchProfileOnDevice(ProductKind::KeyboardReceiver, 3));
  std::array<uint8_t, 3> report{};
  size_t transferred = 0;
  ASSERT_EQ(notifications->Read(report, transferred, kReadTimeoutMs), HidIoStatus::Ok);
  // Profile 3 is reported as value 3 with kind 0x10, and parameter byte 0 read through the cable
  // is 3 as well.
  EXPECT_EQ(report, (std::array<uint8_t, 3>{3, 0x03, 0x10}));
  EXPECT_EQ(Exchange(*cable, Request(kCommandReadParams, 1, 0))[kPacketDataOffset], 3)
      << "one keyboard behind both";
  machine_.Unplug(ProductKind::MousePad);
  // An unplugged product cannot switch, so the call returns false.
  EXPECT_FALSE(machine_.SwitchProfileOnDevice(ProductKind::MousePad, 1));
}

TEST_F(BusTest, HeadsetTakesCommandsAndLightReportsOnItsOneCollection) {
  auto headset = OpenCommand(ProductKind::Headset);
  ASSERT_TRUE(headset);
  const Packet status = Exchange(*headset, Request(kCommandReadStatus, 6, 0));
  // The status read answers six bytes from the headset's starting state.
  EXPECT_EQ(DataOf(status, 6), std::vector<uint8_t>({100, 0, 0, 0, 1, 0}));
  std::array<uint8_t, 17> light{0xFF, 0x44, 0xAB, 0, 1, 2, 3, 4, 5, 6, 7};
  // The light report goes over the control pipe of the same connection and changes the headset's
  // light state.
  ASSERT_TRUE(headset->SetOutputReport(light));
  EXPECT_EQ(machine_.Product(ProductKind::Headset).HeadsetLight().Led(0x44, 6),
            (HeadsetLightState::Rgb{0, 7, 0}));
  const auto entries = machine_.Log().EntriesFor(ProductKind::Headset);
  // Two entries: the status command as a normal write, then the light report, flagged as control
  // pipe and carrying its 17 bytes.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_FALSE(entries[0].controlPipe);
  EXPECT_TRUE(entries[1].controlPipe);
  EXPECT_EQ(entries[1].bytes, std::vector<uint8_t>(light.begin(), light.end()));
}

TEST_F(BusTest, TrafficLogKeepsEveryPacketInArrivalOrder) {
  auto keyboard = OpenCommand(ProductKind::Keyboard);
  auto pad = OpenCommand(ProductKind::MousePad);
  ASSERT_TRUE(keyboard && pad);
  const Packet first = Request(kCommandBeginConfig);
  const Packet second = Request(kCommandReadParams, 1, 0);
  Exchange(*keyboard, first);
  Exchange(*pad, second);
  Exchange(*keyboard, Request(kCommandEndConfig));
  const auto entries = machine_.Log().Entries();
  // Entries keep arrival order across products: keyboard, pad, keyboard.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].bytes, std::vector<uint8_t>(first.begin(), first.end()));
  EXPECT_EQ(entries[1].product, ProductKind::MousePad);
  EXPECT_EQ(entries[1].bytes, std::vector<uint8_t>(second.begin(), second.end()));
  EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard),
            std::vector<uint8_t>({kCommandBeginConfig, kCommandEndConfig}));
  EXPECT_EQ(machine_.Log().BadChecksumCount(), 0u);
}

TEST_F(BusTest, ATrafficLogThatKeepsNoEntriesStillCopiesToItsFile) {
  const std::string path = ::testing::TempDir() + "traffic_kept_nowhere.txt";
  // Removes a file left by an earlier run, so the line count below sees only this test's output.
  std::remove(path.c_str());
  auto keyboard = OpenCommand(ProductKind::Keyboard);
  ASSERT_TRUE(keyboard);
  Exchange(*keyboard, Request(kCommandBeginConfig));
  // From here on, each new report is also written to the file; the BeginConfig sent before it is
  // not.
  ASSERT_TRUE(machine_.Log().CopyTo(path));
  machine_.Log().KeepEntries(false);
  EXPECT_EQ(machine_.Log().Size(), 0u);  // what was kept goes too
  Exchange(*keyboard, Request(kCommandEndConfig));
  // A log that keeps no entries counts nothing, yet the EndConfig write still reaches the file.
  EXPECT_EQ(machine_.Log().Size(), 0u);
  std::ifstream copy(path);
  std::string line;
  ASSERT_TRUE(std::getline(copy, line));
  EXPECT_NE(line.find(" write 04 "), std::string::npos) << line;
  EXPECT_FALSE(std::getline(copy, line));  // the one report after the copy began
}

TEST_F(BusTest, ConcurrentWritersAreAllLoggedAndAnswered) {
  constexpr int kPerThread = 50;
  // Each thread opens its own connection and does 50 status exchanges; on a failed open or a wrong
  // echo it stops early, which leaves the counts below short.
  auto run = [this](ProductKind kind) {
    auto c = OpenCommand(kind);
    for (int i = 0; i < kPerThread; ++i) {
      if (!c || Exchange(*c, Request(kCommandReadStatus, 6, 0))[kPacketCommandOffset] !=
                    kCommandReadStatus)
        return;
    }
  };
  std::thread a(run, ProductKind::Keyboard), b(run, ProductKind::Mouse);
  a.join();
  b.join();
  // The keyboard is checked through the shared log and the mouse through its firmware's count, so
  // both the log and the firmware must see every request sent from the two threads.
  EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard).size(), size_t{kPerThread});
  EXPECT_EQ(machine_.Firmware(ProductKind::Mouse).CommandCount(kCommandReadStatus),
            uint32_t{kPerThread});
}

}  // namespace
}  // namespace velmora::sim
