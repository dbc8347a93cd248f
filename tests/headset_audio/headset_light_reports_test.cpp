// The headset's light frame as output reports, byte for byte, and as the simulated headset's
// registers decode them.
#include "devices/headset/headset_light_reports.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/headset_light_state.h"

namespace velmora::devices {
namespace {

std::vector<LedColor> Frame() {
  std::vector<LedColor> leds(kHeadsetLedCount);
  for (int i = 0; i < kHeadsetLedCount; ++i) {
    leds[i] = {static_cast<uint8_t>(10 * i), static_cast<uint8_t>(20 + i),
               static_cast<uint8_t>(200 - i), 255};
  }
  leds[0] = {255, 255, 255, 255};  // (255 × 255) >> 8 = 254, limited to 247
  leds[6] = {200, 200, 200, 128};  // (200 × 128) >> 8 = 100
  return leds;
}

TEST(HeadsetLightReports, GoInTheirOrderWithTheValuesOfTheirRegister) {
  const auto reports = BuildHeadsetLightReports(Frame());
  struct Row {
    size_t report;
    uint8_t bank, reg;
    std::array<uint8_t, 7> values;
  } rows[] = {
      {0, 0x22, 0xAA, {247, 9, 19, 29, 39, 49, 100}},
      {1, 0x22, 0xAD, {69, 79, 89, 99, 109, 119, 100}},  // byte 10: LED 6 of report 0
      {2, 0x44, 0xAA, {247, 9, 19, 29, 39, 49, 100}},
      {3, 0x44, 0xAD, {69, 79, 89, 99, 109, 119, 100}},
      {4, 0x22, 0xAB, {247, 20, 21, 22, 23, 24, 100}},
      {5, 0x22, 0xAE, {26, 27, 28, 29, 30, 31, 100}},
      {8, 0x22, 0xAC, {247, 198, 197, 196, 195, 194, 100}},
      {11, 0x44, 0xAF, {192, 191, 190, 189, 188, 187, 100}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.report);
    const auto& r = reports[row.report];
    EXPECT_EQ(r[0], 0xFF);
    EXPECT_EQ(r[1], row.bank);
    EXPECT_EQ(r[2], row.reg);
    EXPECT_EQ(r[3], 0);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(r[4 + i], row.values[i]) << "byte " << 4 + i;
    for (size_t i = 11; i < kHeadsetLightReportSize; ++i) EXPECT_EQ(r[i], 0) << "byte " << i;
  }
}

TEST(HeadsetLightReports, SetTheSimulatedHeadsetsRegistersInBothBanks) {
  const auto leds = Frame();
  sim::HeadsetLightState state;
  for (const auto& report : BuildHeadsetLightReports(leds)) EXPECT_TRUE(state.Apply(report));
  EXPECT_EQ(state.AcceptedReports(), kHeadsetLightReportCount);
  for (uint8_t bank : sim::HeadsetLightState::kBanks) {
    for (int i = 1; i < kHeadsetLedCount; ++i) {
      if (i == 6) continue;
      const auto rgb = state.Led(bank, i);
      EXPECT_EQ(rgb, (sim::HeadsetLightState::Rgb{ScaleByBrightness(leds[i].red, 255),
                                                  ScaleByBrightness(leds[i].green, 255),
                                                  ScaleByBrightness(leds[i].blue, 255)}))
          << "LED " << i;
    }
    EXPECT_EQ(state.Led(bank, 0), (sim::HeadsetLightState::Rgb{247, 247, 247}));
  }
}

TEST(HeadsetLightReports, AShortFrameLeavesTheMissingLedsDark) {
  const std::vector<LedColor> two = {{255, 0, 0, 255}, {0, 255, 0, 255}};
  const auto reports = BuildHeadsetLightReports(two);
  EXPECT_EQ(reports[0][4], 247);
  EXPECT_EQ(reports[0][5], 0);
  EXPECT_EQ(reports[1][4], 0);
  EXPECT_EQ(reports[4][5], 247);
}

}  // namespace
}  // namespace velmora::devices
