// A hot-plug script run on a manual clock: each step runs once, when it is due.

#include "sim/hotplug_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "hotplug_fixture.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "sim/hotplug_script_file.h"
#include "sim/simulated_battery.h"
#include "sim/simulated_machine.h"

namespace velmora::sim {
namespace {

using testing::HotplugTest;
using Kinds = std::set<ProductKind>;

// A step is due at the script's start plus its atMs, which here means 5000 + atMs on the manual
// clock.
TEST_F(HotplugTest, AScriptRunsEachStepOnceWhenItIsDueOnTheCallersClock) {
  constexpr uint64_t kStartMs = 5000;
  constexpr CollectionUsage kWrongUsage{0xFF00, 0x92};
  // Given out of order: steps run by time, steps of one time in the order given.
  const std::vector<HotplugStep> steps = {
      {.atMs = 500, .action = HotplugAction::Unplug, .product = ProductKind::Keyboard},
      {.atMs = 0, .action = HotplugAction::Plug, .product = ProductKind::Keyboard},
      {.atMs = 100, .action = HotplugAction::MoveToReceiver, .product = ProductKind::Keyboard},
      {.atMs = 100, .action = HotplugAction::LinkLost, .product = ProductKind::KeyboardReceiver},
      {.atMs = 250, .action = HotplugAction::LinkRegained, .product = ProductKind::Keyboard},
      {.atMs = 400, .action = HotplugAction::MoveToCable, .product = ProductKind::Keyboard},
      {.atMs = 400,
       .action = HotplugAction::PlugMisdeclared,
       .product = ProductKind::Mouse,
       .commandUsage = kWrongUsage},
      {.atMs = 450, .action = HotplugAction::MoveToReceiver, .product = ProductKind::MousePad},
  };
  // What must hold right after RunDue is called at start + atMs.
  struct Checkpoint {
    uint64_t atMs;  // since the start
    bool carriedOut;
    size_t stepsRun;
    Kinds listed;
    bool keyboardLinked;  // what the keyboard's receiver answers while listed
    std::optional<uint64_t> nextDueMs;
  };
  // At 0 only the plug has run, and at 100 the move and the link loss both run, making 3. At 260
  // the regain from 250 makes 4, and at 400 the cable move and the misdeclared plug make 6. At 450
  // the pad's move is refused, so RunDue returns false, yet that step still counts as run (7). The
  // unplug at 500 runs by 10000, after which nothing is due. A pass that runs nothing, as at 99,
  // returns true.
  const Checkpoint checkpoints[] = {
      {0, true, 1, {ProductKind::Keyboard}, true, kStartMs + 100},
      {99, true, 1, {ProductKind::Keyboard}, true, kStartMs + 100},
      {100, true, 3, {ProductKind::KeyboardReceiver}, false, kStartMs + 250},
      {260, true, 4, {ProductKind::KeyboardReceiver}, true, kStartMs + 400},
      {400, true, 6, {ProductKind::Keyboard, ProductKind::Mouse}, true, kStartMs + 450},
      {450, false, 7, {ProductKind::Keyboard, ProductKind::Mouse}, true, kStartMs + 500},
      {10'000, true, 8, {ProductKind::Mouse}, true, std::nullopt},
  };
  platform::ManualClock clock(kStartMs);
  HotplugScript script(machine_, steps, clock.NowMs());
  // Before anything runs, the step at 0 is due at the start time itself.
  EXPECT_EQ(script.NextDueMs(), kStartMs);
  EXPECT_TRUE(script.RunDue(kStartMs - 1));
  EXPECT_EQ(script.StepsRun(), 0u) << "nothing is due before the start";
  for (const Checkpoint& c : checkpoints) {
    SCOPED_TRACE(c.atMs);
    // Advancing by the difference lands the clock exactly on start + atMs, whatever time it showed
    // before.
    clock.Advance(kStartMs + c.atMs - clock.NowMs());
    EXPECT_EQ(script.RunDue(clock.NowMs()), c.carriedOut);
    EXPECT_EQ(script.StepsRun(), c.stepsRun);
    // Done is true exactly when every step, refused or not, has been counted.
    EXPECT_EQ(script.Done(), c.stepsRun == steps.size());
    EXPECT_EQ(script.NextDueMs(), c.nextDueMs);
    EXPECT_EQ(ListedProducts(), c.listed);
    // The link can only be asked about while the receiver is listed.
    if (c.listed.count(ProductKind::KeyboardReceiver)) {
      EXPECT_EQ(ReadParamsReplyCommand(ProductKind::KeyboardReceiver),
                c.keyboardLinked ? uint8_t{kCommandReadParams} : kReplyReceiverUnreachable);
    }
  }
  // Only the command collection is checked. Its wrong usage page shows the mouse came in through
  // the misdeclared plug, not a normal one.
  for (const auto& listed : Listed(ProductKind::Mouse)) {
    if (listed.collectionNumber == IdentityOf(ProductKind::Mouse).commandCollection) {
      EXPECT_EQ(listed.usagePage, kWrongUsage.usagePage) << "the misdeclared plug ran";
    }
  }
  // A finished script returns true and changes nothing, however late the time passed.
  EXPECT_TRUE(script.RunDue(20'000)) << "a finished script runs nothing more";
  EXPECT_EQ(ListedProducts(), Kinds{ProductKind::Mouse});
}

// The demo's battery steps reach the battery of the device behind either form of the product;
// a product without battery refuses them and the steps after it still run.
TEST_F(HotplugTest, BatteryStepsChargeDrainAndSetTheDevicesBattery) {
  // Discharge names the receiver yet reaches the mouse's battery, and the level of 15 from the
  // same pass then holds.
  const std::vector<HotplugStep> steps = {
      {.atMs = 0, .action = HotplugAction::Discharge, .product = ProductKind::MouseReceiver},
      {.atMs = 0,
       .action = HotplugAction::BatteryLevel,
       .product = ProductKind::Mouse,
       .percent = 15},
      {.atMs = 10, .action = HotplugAction::Charge, .product = ProductKind::Mouse},
      {.atMs = 20, .action = HotplugAction::Charge, .product = ProductKind::Keyboard},
      {.atMs = 20,
       .action = HotplugAction::BatteryLevel,
       .product = ProductKind::MousePad,
       .percent = 50},
      {.atMs = 20,
       .action = HotplugAction::BatteryLevel,
       .product = ProductKind::MouseReceiver,
       .percent = 50},
  };
  // No start time is given, and the steps at 0 run on RunDue(0), so the times here count from 0.
  HotplugScript script(machine_, steps);
  SimulatedBattery& battery = *machine_.Battery(ProductKind::Mouse);
  EXPECT_TRUE(script.RunDue(0));
  EXPECT_EQ(battery.Percent(), 15);
  // The discharge step left the battery not charging.
  EXPECT_FALSE(battery.Charging());
  EXPECT_TRUE(script.RunDue(10));
  EXPECT_TRUE(battery.Charging());
  // Two of the three steps at 20 are refused, so RunDue reports false. The receiver's level step
  // after them still runs and sets 50.
  EXPECT_FALSE(script.RunDue(20)) << "the keyboard and the pad have no battery";
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(battery.Percent(), 50);
}

// The demo's runner carries out a step on its own thread when it is due, and ends at once when
// it is destroyed, however long the next step would have waited.
TEST_F(HotplugTest, TheRunnerRunsDueStepsOnItsThreadAndEndsWhenDestroyed) {
  platform::Event changed;
  // changed is signalled when the bus listing changes, for as long as watch is held.
  const auto watch = machine_.Bus()->WatchChanges(changed);
  {
    HotplugScriptRunner runner(
        machine_,
        {{.atMs = 0, .action = HotplugAction::Plug, .product = ProductKind::MousePad},
         {.atMs = 3'600'000, .action = HotplugAction::Unplug, .product = ProductKind::MousePad}});
    // Waits up to 10 seconds for the plug that is due at once.
    ASSERT_TRUE(changed.Wait(10'000)) << "the step due at once did not run";
    EXPECT_EQ(ListedProducts(), Kinds{ProductKind::MousePad});
  }
  // Leaving the block destroyed the runner without waiting for the unplug an hour away, so the pad
  // is still listed.
  EXPECT_EQ(ListedProducts(), Kinds{ProductKind::MousePad}) << "the step an hour away ran";
}

// A script file read into steps, or the line that does not read named.
TEST(HotplugScriptFile, ReadsOneStepALineOrNamesTheLineThatDoesNotRead) {
  using A = HotplugAction;
  using P = ProductKind;
  // Mirrors the compared fields of HotplugStep. The defaulted == lets whole vectors be compared.
  struct Step {
    uint64_t atMs;
    A action;
    P product;
    int percent = 0;
    bool operator==(const Step&) const = default;
  };
  struct Case {
    const char* text;
    std::vector<Step> steps;
    const char* error;  // empty: it reads
  };
  // The cases show these rules. Blank lines, # comments, CR LF and tabs are skipped, and product
  // names take either a space or a hyphen. Steps keep file order, so 5 stays after 400. A battery
  // level is 0 to 100 with an optional %. Line numbers count every line, comments included. One
  // bad line fails the whole text with no steps, even after good lines. A missing, negative or
  // 1234567890 time is refused, and plug-misdeclared is not a file action.
  const std::vector<Case> cases = {
      {"", {}, ""},
      {"# the pad, away for a while\n\n  2000 unplug mouse pad\r\n7000\tplug  mouse-pad\n",
       {{2000, A::Unplug, P::MousePad}, {7000, A::Plug, P::MousePad}},
       ""},
      {"0 move-to-receiver keyboard\n100 link-lost keyboard-receiver\n250 link-regained "
       "keyboard receiver\n400 move-to-cable mouse\n5 plug headset",
       {{0, A::MoveToReceiver, P::Keyboard},
        {100, A::LinkLost, P::KeyboardReceiver},
        {250, A::LinkRegained, P::KeyboardReceiver},
        {400, A::MoveToCable, P::Mouse},
        {5, A::Plug, P::Headset}},
       ""},
      {"0 discharge mouse receiver\n10 charge mouse\n20 battery 15 mouse\n30 battery 100% "
       "mouse-receiver\n40 battery 0 keyboard",
       {{0, A::Discharge, P::MouseReceiver},
        {10, A::Charge, P::Mouse},
        {20, A::BatteryLevel, P::Mouse, 15},
        {30, A::BatteryLevel, P::MouseReceiver, 100},
        {40, A::BatteryLevel, P::Keyboard, 0}},
       ""},
      {"10 battery mouse", {}, "line 1: a battery level of 0-100 after \"battery\""},
      {"10 battery 101 mouse", {}, "line 1: a battery level of 0-100 after \"battery\""},
      {"10 battery -5 mouse", {}, "line 1: a battery level of 0-100 after \"battery\""},
      {"10 battery 5", {}, "line 1: unknown product \"\""},
      {"10 charge", {}, "line 1: unknown product \"\""},
      {"plug mouse", {}, "line 1: a time in milliseconds first"},
      {"-5 plug mouse", {}, "line 1: a time in milliseconds first"},
      {"1234567890 plug mouse", {}, "line 1: a time in milliseconds first"},
      {"10 jump mouse", {}, "line 1: unknown action \"jump\""},
      {"10 plug-misdeclared mouse", {}, "line 1: unknown action \"plug-misdeclared\""},
      {"# fine\n10 plug mouse\n20 plug toaster\n", {}, "line 3: unknown product \"toaster\""},
      {"10 unplug", {}, "line 1: unknown product \"\""},
      {"10 unplug mouse pad pad", {}, "line 1: unknown product \"mouse pad pad\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<std::vector<HotplugStep>> steps = ParseHotplugSteps(c.text, error);
    EXPECT_EQ(error, c.error);
    // Steps come back exactly when the error is empty, never both and never neither.
    ASSERT_EQ(steps.has_value(), std::string(c.error).empty());
    if (!steps) continue;
    std::vector<Step> read;
    // Copies only the compared fields so the expected steps can be written as brace lists.
    for (const HotplugStep& step : *steps)
      read.push_back({step.atMs, step.action, step.product, step.percent});
    EXPECT_EQ(read, c.steps);
  }
}

}  // namespace
}  // namespace velmora::sim
