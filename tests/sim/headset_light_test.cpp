/*
 * Feeds raw light reports to HeadsetLightState and checks the colour it keeps for each LED in each
 * bank, along with its counts of accepted and malformed reports.
 */
#include <gtest/gtest.h>

#include <array>

#include "sim/headset_light_state.h"

namespace velmora::sim {
namespace {

std::array<uint8_t, 17> LightReport(uint8_t bank, uint8_t reg,
                                    std::initializer_list<uint8_t> values) {
  // Byte 0 is 0xFF and bytes 1 and 2 are the bank and register. Byte 3 stays zero and the values
  // start at byte 4, in a report that is always 17 bytes long.
  std::array<uint8_t, 17> r{};
  r[0] = 0xFF;
  r[1] = bank;
  r[2] = reg;
  size_t i = 4;
  for (uint8_t v : values) r[i++] = v;
  return r;
}

TEST(HeadsetLightState, RegistersSetTheirChannelOfTheirLedsInTheirBank) {
  HeadsetLightState state;
  // Register 0xAA writes red starting at LED 0, while 0xAE and 0xAF write green and blue starting
  // at LED 7. So the six values 20..25 land on LEDs 7..12, and 35 lands on blue of LED 12 in bank
  // 0x44.
  EXPECT_TRUE(state.Apply(LightReport(0x22, 0xAA, {10, 11, 12, 13, 14, 15, 16})));
  EXPECT_TRUE(state.Apply(LightReport(0x22, 0xAE, {20, 21, 22, 23, 24, 25})));
  EXPECT_TRUE(state.Apply(LightReport(0x44, 0xAF, {30, 31, 32, 33, 34, 35})));
  EXPECT_EQ(state.Led(0x22, 0), (HeadsetLightState::Rgb{10, 0, 0}));
  EXPECT_EQ(state.Led(0x22, 6), (HeadsetLightState::Rgb{16, 0, 0}));
  EXPECT_EQ(state.Led(0x22, 7), (HeadsetLightState::Rgb{0, 20, 0}));
  EXPECT_EQ(state.Led(0x22, 12), (HeadsetLightState::Rgb{0, 25, 0}));
  EXPECT_EQ(state.Led(0x44, 12), (HeadsetLightState::Rgb{0, 0, 35}));
  // Bank 0x44 got only blue from LED 7 on, so its LED 0 is still all zero.
  EXPECT_EQ(state.Led(0x44, 0), (HeadsetLightState::Rgb{}));
  EXPECT_EQ(state.AcceptedReports(), 3u);
}

TEST(HeadsetLightState, MalformedReportsAreCountedAndChangeNothing) {
  HeadsetLightState state;
  auto wrongId = LightReport(0x22, 0xAA, {1});
  wrongId[0] = 0x04;
  const std::array<uint8_t, 16> tooShort{0xFF, 0x22, 0xAA};
  // A wrong report id, the unknown bank 0x33 and the unknown register 0xA9 are each refused.
  for (const auto& report : {wrongId, LightReport(0x33, 0xAA, {1}), LightReport(0x22, 0xA9, {1})}) {
    EXPECT_FALSE(state.Apply(report));
  }
  // A 16-byte report is one byte short and is refused and counted like the others.
  EXPECT_FALSE(state.Apply(tooShort));
  EXPECT_EQ(state.MalformedReports(), 4u);
  EXPECT_EQ(state.AcceptedReports(), 0u);
  EXPECT_EQ(state.Led(0x22, 0), (HeadsetLightState::Rgb{}));
  EXPECT_EQ(state.Led(0x22, 13), (HeadsetLightState::Rgb{}));
}

}  // namespace
}  // namespace velmora::sim
