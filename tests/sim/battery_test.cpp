// The simulated battery: it drains slowly on battery, charges on its cable, and its status
// block reports both.
#include <gtest/gtest.h>

#include "sim/simulated_battery.h"
#include "sim/simulated_machine.h"

namespace velmora::sim {
namespace {

TEST(SimulatedBattery, DrainsOnBatteryAndChargesToFull) {
  uint64_t now = 1000;
  SimulatedBattery battery(
      50, [&now] { return now; }, 1000, 100);
  struct Step {
    uint64_t advanceMs;
    bool charging;
    int percent;
    uint8_t state;
  };
  const Step steps[] = {
      {999, false, 50, 2},                           // not yet a whole percent
      {1, false, 49, 2},                             // the carried time makes one
      {48'000, false, 1, 2},  {5'000, false, 0, 2},  // never below 0
      {0, true, 0, 1},                               // plugged in
      {2'550, true, 25, 1},                          // charges faster; the 50 ms left over carry on
      {10'000, true, 100, 0}, {0, false, 100, 2},
  };
  for (const Step& s : steps) {
    battery.SetCharging(s.charging);
    now += s.advanceMs;
    EXPECT_EQ(battery.Percent(), s.percent) << s.advanceMs;
    EXPECT_EQ(battery.ChargeState(), s.state) << s.advanceMs;
  }
}

TEST(SimulatedBattery, TheMouseStatusBlockReportsItsBatteryAndItsCableChargesIt) {
  SimulatedMachine machine;
  SimulatedBattery* battery = machine.Battery(ProductKind::MouseReceiver);
  ASSERT_NE(battery, nullptr);
  EXPECT_EQ(machine.Battery(ProductKind::Keyboard), nullptr);
  EXPECT_EQ(battery->Percent(), 70) << "the factory status level";
  battery->SetPercent(33);
  ASSERT_TRUE(machine.MoveToReceiver(ProductKind::Mouse));
  EXPECT_FALSE(battery->Charging());
  ASSERT_TRUE(machine.MoveToCable(ProductKind::Mouse));
  EXPECT_TRUE(battery->Charging());
  ASSERT_TRUE(machine.SetCharging(ProductKind::Mouse, false));
  EXPECT_FALSE(machine.SetCharging(ProductKind::MousePad, true));
  // The status read answers the battery's bytes.
  Packet request{};
  request[0] = 4;
  request[3] = kCommandReadStatus;
  request[4] = 6;
  SealPacket(request);
  const Packet reply = machine.Firmware(ProductKind::Mouse).Respond(request);
  EXPECT_EQ(reply[kPacketDataOffset], 33);
  EXPECT_EQ(reply[kPacketDataOffset + 1], 2);
}

}  // namespace
}  // namespace velmora::sim
