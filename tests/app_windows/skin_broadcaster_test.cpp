// The skin-change broadcaster: receivers called in order of registration, removal by first
// registration, and receivers or broadcasters that go first leaving no stale reference.
#include "app/windows/skin_broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::app {
namespace {

using Calls = std::vector<std::string>;

// Records each call as "name:payload" into a list shared by all receivers, so one list shows the
// order across receivers. The payload is the colour number when bColor is set, or the image path
// otherwise.
class RecordingReceiver : public SkinReceiver {
 public:
  // calls_ only refers to the caller's list, so that list must outlive the receiver.
  RecordingReceiver(std::string name, Calls& calls) : name_(std::move(name)), calls_(calls) {}
  int32_t Receive(SkinChangedParam param) override {
    calls_.push_back(name_ + ":" + (param.bColor ? std::to_string(param.bkcolor) : param.bgimage));
    // The hook lets a test act on the broadcaster while it is inside this receiver's call.
    if (onReceive) onReceive();
    return 1;
  }
  int32_t Respond(SkinChangedParam, ObserverImplBase<int32_t, SkinChangedParam>*) override {
    calls_.push_back(name_ + ":respond");
    return 1;
  }
  std::function<void()> onReceive;

 private:
  std::string name_;
  Calls& calls_;
};

TEST(SkinBroadcasterTest, CallsReceiversInOrderOfRegistrationAndRemovesTheFirstRegistration) {
  Calls calls;
  SkinBroadcaster broadcaster;
  RecordingReceiver a("a", calls), b("b", calls), c("c", calls);
  broadcaster.AddReceiver(&b);
  broadcaster.AddReceiver(nullptr);  // ignored
  broadcaster.AddReceiver(&a);
  broadcaster.AddReceiver(&c);
  // Registering a second time is kept, not merged: the broadcast below reaches a twice, after b
  // and after c.
  broadcaster.AddReceiver(&a);
  EXPECT_EQ(broadcaster.Broadcast(SkinChangedParam::Image("x.png")), 0);
  EXPECT_EQ(calls, (Calls{"b:x.png", "a:x.png", "c:x.png", "a:x.png"}));

  calls.clear();
  // The list was b, a, c, a. Dropping the first a leaves b, c, a, which is the order the colour
  // broadcast then records.
  broadcaster.RemoveReceiver(&a);  // its first registration only
  broadcaster.RemoveReceiver(nullptr);
  EXPECT_EQ(broadcaster.Broadcast(SkinChangedParam::Colour(7)), 0);
  EXPECT_EQ(calls, (Calls{"b:7", "c:7", "a:7"}));

  calls.clear();
  // NotifyReceivers goes through the same list in the same order but calls Respond, not Receive.
  EXPECT_EQ(broadcaster.NotifyReceivers(SkinChangedParam::Image("n")), 0);
  EXPECT_EQ(calls, (Calls{"b:respond", "c:respond", "a:respond"}));
}

TEST(SkinBroadcasterTest, AReceiverLeavesEveryBroadcasterItWasGiven) {
  Calls calls;
  SkinBroadcaster first, second;
  RecordingReceiver a("a", calls), b("b", calls);
  first.AddReceiver(&a);
  second.AddReceiver(&a);
  second.AddReceiver(&b);
  // a has been given first and second, and this call gives it first again. The count of 3 includes
  // the repeat.
  EXPECT_EQ(a.AddObserver(&first), 3);  // counts every broadcaster it was given
  // Takes a out of both broadcasters, so only b's call on second is recorded.
  a.RemoveObserver();
  first.Broadcast(SkinChangedParam::Image("1"));
  second.Broadcast(SkinChangedParam::Image("2"));
  EXPECT_EQ(calls, (Calls{"b:2"}));
}

TEST(SkinBroadcasterTest, ReceiversAndBroadcastersMayGoInEitherOrder) {
  Calls calls;
  SkinBroadcaster broadcaster;
  RecordingReceiver kept("kept", calls);
  broadcaster.AddReceiver(&kept);
  {
    RecordingReceiver gone("gone", calls);
    // When gone is destroyed at the end of the block, it must drop out of the broadcaster. The
    // count of 1 below checks this.
    broadcaster.AddReceiver(&gone);
  }
  broadcaster.Broadcast(SkinChangedParam::Image("x"));
  EXPECT_EQ(calls, (Calls{"kept:x"}));
  EXPECT_EQ(broadcaster.ReceiverCount(), 1u);

  // A receiver outliving its broadcaster leaves nothing on its way out.
  auto receiver = std::make_unique<RecordingReceiver>("late", calls);
  {
    SkinBroadcaster shortLived;
    shortLived.AddReceiver(receiver.get());
  }
  // The receiver is destroyed after shortLived is already gone. Destroying it must not reach back
  // into that broadcaster.
  receiver.reset();
}

TEST(SkinBroadcasterTest, AReceiverMayLeaveWhileItReceives) {
  Calls calls;
  SkinBroadcaster broadcaster;
  RecordingReceiver a("a", calls), b("b", calls), c("c", calls);
  broadcaster.AddReceiver(&a);
  broadcaster.AddReceiver(&b);
  broadcaster.AddReceiver(&c);
  // a takes b and itself out mid-broadcast: b is not called, c still is.
  a.onReceive = [&] {
    broadcaster.RemoveReceiver(&b);
    broadcaster.RemoveReceiver(&a);
  };
  broadcaster.Broadcast(SkinChangedParam::Image("x"));
  EXPECT_EQ(calls, (Calls{"a:x", "c:x"}));
}

}  // namespace
}  // namespace velmora::app
