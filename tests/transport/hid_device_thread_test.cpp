// Ending a blocked transfer from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "channel_rig.h"
#include "platform/event.h"
#include "scripted_hid.h"
#include "transport/hid_device.h"

namespace velmora::transport::testing {
namespace {

constexpr const char* kPath = "virtual:0#vid_320f&pid_505b&mi_02";

// Each case names one way to end a blocked read; SCOPED_TRACE tags failures with that name so the
// two passes of the loop can be told apart.
struct BlockedReadCase {
  const char* name;
  void (*end)(CHidDevice&);
};

TEST(HidDeviceCrossThread, CloseOrReopenEndsAnInfiniteRead) {
  const BlockedReadCase cases[] = {
      {"Close", [](CHidDevice& d) { d.Close(); }},
      {"Reopen", [](CHidDevice& d) { EXPECT_EQ(d.Reopen(), HidResult::Done); }},
  };
  for (const BlockedReadCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto connection = std::make_shared<ScriptedConnection>();
    // In Block mode the scripted read waits for a reply or a cancellation, and since none is ever
    // queued, only the end call can release it.
    connection->SetWhenEmpty(ScriptedConnection::WhenEmpty::Block);
    auto backend = std::make_shared<ScriptedBackend>();
    backend->Add(kPath, connection);
    // The scope is declared before the device, so the device is destroyed first, while the
    // scripted backend is still installed.
    platform::ScopedHidBackend scope(backend);
    CHidDevice device;
    ASSERT_EQ(device.Open(kPath, true, true, true, false), HidResult::Done);

    HidResult result = HidResult::Done;
    // Starting at 99 lets the final check prove that the failed read wrote 0, rather than leaving
    // the count untouched.
    size_t transferred = 99;
    std::thread reader([&] {
      std::vector<uint8_t> buffer(64);
      result = device.ReadReport(buffer, &transferred, platform::kInfinite);
    });
    // Waiting until the connection reports a read in progress makes sure the end call hits a read
    // that is actually blocked, not one that has not started yet.
    connection->WaitForBlockedRead();
    EXPECT_TRUE(device.ReadPending());
    tc.end(device);
    // The closing call returns only once the blocked read has let go.
    EXPECT_FALSE(device.ReadPending());
    // Zero reads in progress shows that the connection-level read itself returned, not only that
    // the device cleared its own flag.
    EXPECT_EQ(connection->ReadsInProgress(), 0);
    reader.join();
    EXPECT_EQ(result, HidResult::Failed);
    EXPECT_EQ(transferred, 0u);
  }
}

TEST(HidDeviceCrossThread, ClosingTheChannelInterfaceEndsABlockedExchange) {
  ChannelRig rig;
  // With no responder, the command BeginConfig writes gets no reply, so its read blocks until
  // CloseInterface cancels it.
  rig.wired->SetResponder(nullptr);
  rig.wired->SetWhenEmpty(ScriptedConnection::WhenEmpty::Block);
  CommandResult result = CommandResult::Ok;
  std::thread config([&] { result = rig.channel.BeginConfig(); });
  rig.wired->WaitForBlockedRead();
  rig.channel.CloseInterface();
  config.join();
  EXPECT_EQ(result, CommandResult::NotDone);
  EXPECT_FALSE(rig.channel.IsOpen());
  EXPECT_FALSE(rig.channel.IsBusy());
}

// Destroying a channel while a command is blocked on its interface: the interfaces close
// first, which ends the command, and the channel waits for it to let go of its locks.
TEST(HidDeviceCrossThread, DestroyingTheChannelEndsABlockedCommandBeforeItsLocksGo) {
  auto wired = std::make_shared<ScriptedConnection>();
  wired->SetWhenEmpty(ScriptedConnection::WhenEmpty::Block);
  auto backend = std::make_shared<ScriptedBackend>();
  backend->Add(kWiredPath, wired);
  platform::ScopedHidBackend scope(backend);
  auto channel = std::make_unique<CDeviceChannel>();
  ASSERT_EQ(channel->OpenInterface(kConnectionCable, kWiredPath), HidResult::Done);
  CommandResult result = CommandResult::Ok;
  // A raw pointer is captured because channel.reset() runs on this thread while the worker is
  // still inside BeginConfig.
  std::thread config([&, raw = channel.get()] { result = raw->BeginConfig(); });
  wired->WaitForBlockedRead();
  channel.reset();
  config.join();
  EXPECT_EQ(result, CommandResult::NotDone);
  // The cancel flag on the connection shows that the exchange ended through cancellation, not
  // through a time-out.
  EXPECT_TRUE(wired->Cancelled());
}

}  // namespace
}  // namespace velmora::transport::testing
