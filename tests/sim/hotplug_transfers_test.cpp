// Transfers waiting on a product when it goes away (unplugged or moved to its other form)
// end as on a real unplug, while transfers on other products keep waiting.

#include <gtest/gtest.h>

#include <thread>

#include "hotplug_fixture.h"
#include "platform/event.h"

namespace velmora::sim {
namespace {

using platform::HidConnection;
using platform::HidIoStatus;
using platform::kInfinite;
using testing::HotplugTest;
using testing::Request;

// A read or a write with no time-out on its own thread, made in place by the factories.
class Transfer {
 public:
  // c is captured by reference, so the connection must outlive the Transfer. Only the status is
  // kept; the buffer and count die with the thread.
  static Transfer Read(HidConnection& c) {
    return Transfer([&c] {
      Packet buffer{};
      size_t transferred = 0;
      return c.Read(buffer, transferred, kInfinite);
    });
  }
  static Transfer Write(HidConnection& c, const Packet& report) {
    // report is captured by copy because callers pass a temporary packet that is gone before the
    // thread sends it.
    return Transfer([&c, report] {
      size_t transferred = 0;
      return c.Write(report, transferred, kInfinite);
    });
  }
  Transfer(const Transfer&) = delete;  // its thread writes into this very object
  Transfer& operator=(const Transfer&) = delete;
  // Joins when Finish was never called, because destroying a joinable std::thread calls
  // std::terminate. With an infinite time-out, this waits until the transfer really ends.
  ~Transfer() {
    if (thread_.joinable()) thread_.join();
  }
  // Call at most once: a second join on a thread that is no longer joinable throws. Reading
  // status_ after the join sees the thread's write.
  HidIoStatus Finish() {
    thread_.join();
    return status_;
  }

 private:
  template <typename Run>
  explicit Transfer(Run run) : thread_([this, run] { status_ = run(); }) {}

  // Declared before thread_, so it is initialised before the thread that overwrites it starts.
  HidIoStatus status_ = HidIoStatus::Ok;
  std::thread thread_;
};

// Each case takes the keyboard away one way while its stalled write, its reply read, its
// notification read and a read on the mouse all wait.
TEST_F(HotplugTest, TransfersWaitingOnAProductThatGoesAwayFailOthersKeepWaiting) {
  struct Case {
    const char* name;
    // A plain function pointer: the unary + turns the captureless lambdas into one. An ASSERT
    // inside returns only from that lambda.
    void (*leave)(SimulatedMachine&);
  };
  const Case cases[] = {
      {"unplugged", +[](SimulatedMachine& m) { m.Unplug(ProductKind::Keyboard); }},
      {"moved to its receiver",
       +[](SimulatedMachine& m) { ASSERT_TRUE(m.MoveToReceiver(ProductKind::Keyboard)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine_.Plug(ProductKind::Keyboard);
    machine_.Plug(ProductKind::Mouse);
    SimulatedProduct& keyboard = machine_.Product(ProductKind::Keyboard);
    auto command = OpenCommand(ProductKind::Keyboard);
    auto notifications = OpenPath(keyboard.NotificationPath());
    auto bystander = OpenPath(machine_.Product(ProductKind::Mouse).NotificationPath());
    ASSERT_TRUE(command && notifications && bystander);
    // Stalls the write so it stays waiting instead of completing, making it the fourth waiting
    // transfer.
    keyboard.Faults().Inject(Fault::StallWrite());
    {
      Transfer write = Transfer::Write(*command, Request(kCommandBeginConfig));
      Transfer reply = Transfer::Read(*command);
      Transfer notification = Transfer::Read(*notifications);
      Transfer other = Transfer::Read(*bystander);
      while (machine_.Bus()->WaitingTransfers() < 4) std::this_thread::yield();

      // The wait loop above ensures all four transfers are parked on the bus first, so this shows
      // that waiting transfers end, not transfers that start after the product left.
      c.leave(machine_);
      EXPECT_EQ(write.Finish(), HidIoStatus::Failed) << "stalled write";
      EXPECT_EQ(reply.Finish(), HidIoStatus::Failed) << "read of the reply";
      EXPECT_EQ(notification.Finish(), HidIoStatus::Failed) << "notification read";
      // Four waited and three failed, which leaves only the mouse's read.
      EXPECT_EQ(machine_.Bus()->WaitingTransfers(), 1u) << "the mouse's read still waits";
      // Completes the mouse's read with Ok, showing the keyboard leaving did not end it.
      ASSERT_TRUE(machine_.Product(ProductKind::Mouse).SendNotification(0x401));
      EXPECT_EQ(other.Finish(), HidIoStatus::Ok);
    }
    // The begin-config command still reached the keyboard and is logged once, though its write
    // ended as failed.
    EXPECT_EQ(machine_.Log().Commands(ProductKind::Keyboard),
              std::vector<uint8_t>({kCommandBeginConfig}));
    // Reset the log and both products so the next case plugs everything afresh.
    machine_.Log().Clear();
    machine_.Unplug(ProductKind::KeyboardReceiver);
    machine_.Unplug(ProductKind::Mouse);
  }
}

}  // namespace
}  // namespace velmora::sim
