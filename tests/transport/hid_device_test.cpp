// Opening an interface by path, its capabilities and items, and single transfers.
#include "transport/hid_device.h"

#include <gtest/gtest.h>

#include "../command_result_print.h"
#include "platform/hid_backend.h"
#include "scripted_hid.h"
#include "test_descriptors.h"

namespace velmora::transport::testing {
namespace {

using platform::HidIoStatus;
using platform::HidReportType;

// Short names for the tables below.
constexpr HidResult Done = HidResult::Done;
constexpr HidResult Failed = HidResult::Failed;

// The tests expect InterfaceNumber 2 and CollectionNumber 3 from the mi_02 and col03 parts of this
// path.
constexpr const char* kMousePath = "virtual:4#vid_320f&pid_221c&mi_02&col03";

// Members are built in order and destroyed in reverse. The backend exists before scope_ installs
// it, and device_ is destroyed first while the scope is still active.
class HidDeviceTest : public ::testing::Test {
 protected:
  HidDeviceTest() { backend_->Add(kMousePath, connection_); }

  // The descriptor gives the capabilities, and the attributes give vendor 0x320F, product 0x221C
  // and version 0x0105, which the open test reads back.
  std::shared_ptr<ScriptedConnection> connection_ = std::make_shared<ScriptedConnection>(
      ParseFirstCollection(kTwoReportDescriptor), platform::HidAttributes{0x320F, 0x221C, 0x0105});
  std::shared_ptr<ScriptedBackend> backend_ = std::make_shared<ScriptedBackend>();
  platform::ScopedHidBackend scope_{backend_};
  CHidDevice device_;
};

// After Open, the device's buffer sizes must equal the report lengths in the connection's parsed
// capabilities.
TEST_F(HidDeviceTest, OpenLoadsIdentityCapabilitiesAndBuffers) {
  ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);
  EXPECT_TRUE(device_.IsOpen());
  EXPECT_STREQ(device_.Path(), kMousePath);
  EXPECT_EQ(device_.Attributes().vendorId, 0x320F);
  EXPECT_EQ(device_.Attributes().productId, 0x221C);
  EXPECT_EQ(device_.Attributes().versionNumber, 0x0105);
  EXPECT_EQ(device_.InterfaceNumber(), 2u);
  EXPECT_EQ(device_.CollectionNumber(), 3u);
  const auto& caps = connection_->PreparsedData().Caps();
  EXPECT_EQ(device_.Caps().usagePage, caps.usagePage);
  EXPECT_EQ(device_.Caps().usage, caps.usage);
  EXPECT_EQ(device_.InputReport().size(), caps.inputReportByteLength);
  EXPECT_EQ(device_.ReportBuffer(HidReportType::Output).size(), caps.outputReportByteLength);
  EXPECT_EQ(device_.InputItems().size(), 7u);
  EXPECT_EQ(device_.ButtonCaps(HidReportType::Input).size(), 2u);
  EXPECT_EQ(device_.ValueCaps(HidReportType::Input).size(), 3u);
  EXPECT_TRUE(device_.OpenFlags().read && device_.OpenFlags().write &&
              device_.OpenFlags().overlapped);
  EXPECT_FALSE(device_.OpenFlags().exclusive);
}

// The second argument false opens without write, and OpenFlags keeps that after Close, as it keeps
// the path.
TEST_F(HidDeviceTest, CloseFreesCapabilitiesButKeepsPathAndFlags) {
  ASSERT_EQ(device_.Open(kMousePath, true, false, true, false), HidResult::Done);
  device_.Close();
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_TRUE(connection_->Cancelled());
  EXPECT_TRUE(device_.InputReport().empty());
  EXPECT_TRUE(device_.InputItems().empty());
  EXPECT_EQ(device_.Attributes().vendorId, 0);
  EXPECT_EQ(device_.InterfaceNumber(), 0u);
  EXPECT_STREQ(device_.Path(), kMousePath);
  EXPECT_TRUE(device_.OpenFlags().read);
  EXPECT_FALSE(device_.OpenFlags().write);
  // Reopen uses the stored path and flags (the backend hands out a fresh connection).
  backend_->Add(kMousePath,
                std::make_shared<ScriptedConnection>(ParseFirstCollection(kTwoReportDescriptor)));
  // Reopen uses the kept path and flags on the new connection and reloads the 7 input items.
  EXPECT_EQ(device_.Reopen(), HidResult::Done);
  EXPECT_EQ(device_.InputItems().size(), 7u);
}

// A caller may hold the input report's span when another thread re-opens the interface on
// one with longer reports: a read into that span must still land in live memory.
TEST_F(HidDeviceTest, ReportBufferTakenBeforeAReopenStaysLive) {
  // The span taken here refers to the buffer of the first connection's shorter reports.
  ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);
  const std::span<uint8_t> before = device_.InputReport();
  ASSERT_FALSE(before.empty());
  auto longer = std::make_shared<ScriptedConnection>(ParseFirstCollection(kCommandDescriptor));
  backend_->Add(kMousePath, longer);
  ASSERT_EQ(device_.Reopen(), HidResult::Done);
  EXPECT_EQ(device_.InputReport().size(), 64u);
  longer->QueueReply(Bytes(before.size(), 0x11));
  size_t transferred = 0;
  // The read goes through the span taken before the reopen and fills all of it, so that memory is
  // still live.
  EXPECT_EQ(device_.ReadReport(before, &transferred, 1000), HidResult::Done);
  EXPECT_EQ(before[0], 0x11);
  EXPECT_EQ(transferred, before.size());
}

// Paths up to 259 characters open; 260 and longer are refused.
TEST_F(HidDeviceTest, PathsThatDoNotFitThePathBufferAreRefused) {
  struct Case {
    size_t length;
    HidResult expected;
  };
  for (const Case tc :
       {Case{259, HidResult::Done}, Case{260, HidResult::Failed}, Case{4000, HidResult::Failed}}) {
    SCOPED_TRACE(tc.length);
    std::string path = kMousePath;
    path.resize(tc.length, 'x');
    backend_->Add(path, std::make_shared<ScriptedConnection>());
    // Each round starts from an open device, so a refused path is seen to close it, clear the
    // path, and make Reopen fail as well.
    ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);  // open before
    // Registers a fresh connection under kMousePath for the next round's open.
    backend_->Add(kMousePath, std::make_shared<ScriptedConnection>());
    EXPECT_EQ(device_.Open(path, true, true, true, false), tc.expected);
    EXPECT_EQ(device_.IsOpen(), Succeeded(tc.expected));
    EXPECT_EQ(std::string(device_.Path()), Succeeded(tc.expected) ? path : "");
    EXPECT_EQ(device_.Reopen(), tc.expected);
  }
}

// A failed Open closes the interface that was open before. Transfers then fail and reset the count
// to 0 from 99.
TEST_F(HidDeviceTest, FailedOpenLeavesTheObjectClosed) {
  ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);
  EXPECT_EQ(device_.Open("virtual:9#vid_0000&pid_0000&mi_05", true, true, true, false),
            HidResult::Failed);
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_TRUE(device_.InputItems().empty());
  EXPECT_EQ(device_.InterfaceNumber(), 0u);
  uint8_t buffer[8];
  size_t transferred = 99;
  EXPECT_EQ(device_.ReadReport(buffer, &transferred, 0), HidResult::Failed);
  EXPECT_EQ(transferred, 0u);
  EXPECT_EQ(device_.WriteReport(buffer, &transferred, 0), HidResult::Failed);
}

TEST_F(HidDeviceTest, InterfaceWhoseCapabilitiesCannotBeReadDoesNotOpen) {
  // No descriptor at all, and a collection the parser refused (a backwards usage range).
  const std::vector<uint8_t> refused = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x10, 0x29,
                                        0x01, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
  // Both an empty preparsed record and the refused collection make Open fail. The device ends
  // closed, with no buffers and zeroed attributes.
  for (const platform::HidPreparsedData& preparsed :
       {platform::HidPreparsedData{}, ParseFirstCollection(refused)}) {
    ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);
    backend_->Add(kMousePath, std::make_shared<ScriptedConnection>(preparsed));
    EXPECT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Failed);
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_TRUE(device_.InputReport().empty());
    EXPECT_EQ(device_.Attributes().vendorId, 0);
    EXPECT_EQ(device_.Reopen(), HidResult::Failed);
    // Puts the fixture's connection back under the path so the next round's first open succeeds.
    backend_->Add(kMousePath, connection_);
  }
}

// Probe only asks the backend and leaves the device closed.
TEST_F(HidDeviceTest, ProbeAsksTheBackendWhetherThePathExists) {
  EXPECT_TRUE(device_.Probe(kMousePath));
  EXPECT_FALSE(device_.Probe("virtual:7#vid_0001&pid_0002&mi_00"));
  EXPECT_FALSE(device_.IsOpen());
}

// A read succeeds whenever a reply is queued and counts its 3 bytes, whatever the write status. A
// write that fails, times out or is cancelled gives Failed with a count of 0. A completed write
// counts the whole 64-byte buffer.
TEST_F(HidDeviceTest, TransferOutcomesMapToDoneOrFailed) {
  struct Case {
    const char* name;
    bool queueReply;
    HidIoStatus writeStatus;
    HidResult readResult;
    size_t readCount;
    HidResult writeResult;
    size_t writeCount;
  };
  const Case cases[] = {
      {"completed", true, HidIoStatus::Ok, Done, 3, Done, 64},
      {"read times out, write fails", false, HidIoStatus::Failed, Failed, 0, Failed, 0},
      {"write times out", true, HidIoStatus::TimedOut, Done, 3, Failed, 0},
      {"write cancelled", true, HidIoStatus::Cancelled, Done, 3, Failed, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto fresh = std::make_shared<ScriptedConnection>();
    backend_->Add(kMousePath, fresh);
    ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);
    if (tc.queueReply) fresh->QueueReply({0x01, 0x02, 0x03});
    fresh->SetWriteStatus(tc.writeStatus);
    std::vector<uint8_t> buffer(64, 0);
    size_t transferred = 77;
    EXPECT_EQ(device_.ReadReport(buffer, &transferred, 1000), tc.readResult);
    EXPECT_EQ(transferred, tc.readCount);
    transferred = 77;
    EXPECT_EQ(device_.WriteReport(buffer, &transferred, 1000), tc.writeResult);
    EXPECT_EQ(transferred, tc.writeCount);
    EXPECT_EQ(device_.WriteReport(buffer, nullptr, 1000), tc.writeResult);  // count is optional
    // No transfer may stay pending after any outcome.
    EXPECT_FALSE(device_.ReadPending());
    EXPECT_FALSE(device_.WritePending());
  }
}

// Unpacking the given report into the open interface's items sets item 3 to value 3 and marks it
// as set.
TEST_F(HidDeviceTest, UnpackWorksOnTheOpenInterfacesItems) {
  ASSERT_EQ(device_.Open(kMousePath, true, true, true, false), HidResult::Done);
  const std::vector<uint8_t> report = {0x02, 0x03, 1, 2, 3};
  EXPECT_EQ(CHidDevice::UnpackInputReport(report, HidReportType::Input, device_.InputItems(),
                                          device_.PreparsedData()),
            HidResult::Done);
  EXPECT_EQ(device_.InputItems()[3].value.value, 3u);
  EXPECT_EQ(device_.InputItems()[3].isDataSet, 1u);
}

}  // namespace
}  // namespace velmora::transport::testing
