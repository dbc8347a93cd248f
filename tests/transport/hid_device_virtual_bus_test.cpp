// CHidDevice against the in-process virtual bus: a real time-out and a cross-thread Close.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/event.h"
#include "platform/hid_backend.h"
#include "platform/virtual_hid.h"
#include "transport/hid_device.h"

namespace velmora::transport::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A vendor interface with 64-byte input and output reports (report id 4) that takes every
// command and never answers on its own.
class SilentDevice : public platform::VirtualHidDevice {
 public:
  // The second field is the productId that OpenReadsTheInterfaceFromThePath expects back from the
  // opened device.
  platform::HidAttributes Attributes() const override { return {0x320F, 0x505B, 0x0100}; }
  uint8_t InterfaceNumber() const override { return 1; }
  std::vector<uint8_t> ReportDescriptor() const override {
    return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x04, 0x09, 0x01, 0x15, 0x00, 0x26,
            0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};
  }
  std::vector<platform::VirtualCollection> Collections() const override {
    return {{0xFF00, 0x01, {{4, 64, 64}}}};
  }
  // Accepting output without queuing any input means that a read on this device completes only
  // when the test calls DeliverInput.
  platform::VirtualWriteResult OnOutputReport(std::span<const uint8_t>) override {
    return platform::VirtualWriteResult::Accepted;
  }
};

class VirtualBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixture members are built before SetUp, so the backend scope is already active; plugging one
    // device before enumerating makes the bus list exactly one path.
    node_ = bus_->Plug(std::make_shared<SilentDevice>());
    std::vector<std::string> paths;
    ASSERT_TRUE(bus_->EnumeratePaths(paths));
    ASSERT_EQ(paths.size(), 1u);
    path_ = paths[0];
    ASSERT_EQ(device_.Open(path_, true, true, true, false), HidResult::Done);
  }

  // Byte 1 carries a marker, so a test can tell which delivered report a read returned.
  std::vector<uint8_t> Report(uint8_t marker) {
    std::vector<uint8_t> report(64, 0);
    report[0] = 4;
    report[1] = marker;
    return report;
  }

  // bus_ is declared before scope_ and device_, so it exists when the scope installs it, and the
  // device is destroyed before the scope and the bus.
  std::shared_ptr<platform::VirtualHidBus> bus_ = std::make_shared<platform::VirtualHidBus>();
  platform::ScopedHidBackend scope_{bus_};
  // The handle returned by Plug, used to address the device in Unplug and DeliverInput.
  int node_ = 0;
  std::string path_;
  CHidDevice device_;
};

TEST_F(VirtualBusTest, OpenReadsTheInterfaceFromThePath) {
  EXPECT_EQ(device_.Attributes().productId, 0x505B);
  EXPECT_EQ(device_.InterfaceNumber(), 1u);
  EXPECT_EQ(device_.InputReport().size(), 64u);
  EXPECT_TRUE(device_.Probe(path_));
  // Once the node is unplugged, Probe on the same path must report false.
  bus_->Unplug(node_);
  EXPECT_FALSE(device_.Probe(path_));
}

TEST_F(VirtualBusTest, ReadTimesOutAfterASecondAndLeavesNoRequestOutstanding) {
  std::vector<uint8_t> buffer(64, 0xEE);
  size_t transferred = 99;
  const auto start = Clock::now();
  EXPECT_EQ(device_.ReadReport(buffer, &transferred, 1000), HidResult::Failed);
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(transferred, 0u);
  // The 950 ms floor allows for timer slack, and the 5000 ms ceiling catches a read that waits far
  // too long.
  EXPECT_GE(elapsed, std::chrono::milliseconds(950));
  EXPECT_LT(elapsed, std::chrono::milliseconds(5000));
  // No read left pending shows that the timed-out request was withdrawn, which the delivery below
  // depends on.
  EXPECT_FALSE(device_.ReadPending());
  // A report arriving after the time-out goes to the next read, not to the abandoned one.
  bus_->DeliverInput(node_, Report(0x5A));
  EXPECT_EQ(device_.ReadReport(buffer, &transferred, 1000), HidResult::Done);
  EXPECT_EQ(transferred, 64u);
  EXPECT_EQ(buffer[1], 0x5A);
}

TEST_F(VirtualBusTest, CloseFromAnotherThreadEndsAnInfiniteRead) {
  HidResult result = HidResult::Done;
  size_t transferred = 99;
  // The manual-reset event bounds the wait at 5 s, so a Close that fails to end the read fails
  // this check instead of hanging in join.
  platform::Event done(platform::Event::ResetMode::Manual);
  std::thread reader([&] {
    std::vector<uint8_t> buffer(64);
    result = device_.ReadReport(buffer, &transferred, platform::kInfinite);
    done.Set();
  });
  while (!device_.ReadPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  device_.Close();
  EXPECT_TRUE(done.Wait(5000));
  reader.join();
  EXPECT_EQ(result, HidResult::Failed);
  EXPECT_EQ(transferred, 0u);
  EXPECT_FALSE(device_.IsOpen());
}

TEST_F(VirtualBusTest, UnplugDuringAReadFailsIt) {
  HidResult result = HidResult::Done;
  std::thread reader([&] {
    std::vector<uint8_t> buffer(64);
    // No count pointer is passed here; only the result is checked.
    result = device_.ReadReport(buffer, nullptr, platform::kInfinite);
  });
  while (!device_.ReadPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Unplugging with a read outstanding must end that read, otherwise the join below never returns.
  bus_->Unplug(node_);
  reader.join();
  EXPECT_EQ(result, HidResult::Failed);
}

}  // namespace
}  // namespace velmora::transport::testing
