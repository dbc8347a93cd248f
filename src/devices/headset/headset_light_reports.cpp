/*
 * Turns the headset's LED colours into output reports. Each channel is scaled by brightness and
 * capped, then one report is made per colour, bank and LED half.
 */
#include "devices/headset/headset_light_reports.h"

#include <algorithm>

namespace velmora::devices {
namespace {

constexpr uint8_t kReportId = 0xFF;
constexpr uint8_t kBanks[2] = {0x22, 0x44};
constexpr size_t kFirstValueByte = 4;
constexpr int kLowLeds = 7;

// Per colour: the register of LEDs 0–6 and of LEDs 7–12.
struct ColourRegisters {
  uint8_t low;
  uint8_t high;
  uint8_t LedColor::*channel;
};
constexpr ColourRegisters kColours[] = {
    {0xAA, 0xAD, &LedColor::red}, {0xAB, 0xAE, &LedColor::green}, {0xAC, 0xAF, &LedColor::blue}};

}  // namespace

HeadsetLightReports BuildHeadsetLightReports(std::span<const LedColor> leds) {
  std::array<std::array<uint8_t, kHeadsetLedCount>, 3> values{};
  // LEDs past the end of leds keep 0, so a short span leaves the rest dark.
  for (int i = 0; i < kHeadsetLedCount && static_cast<size_t>(i) < leds.size(); ++i) {
    for (size_t c = 0; c < 3; ++c) {
      const uint8_t scaled = ScaleByBrightness(leds[i].*(kColours[c].channel), leds[i].brightness);
      values[c][i] = std::min(scaled, kHeadsetMaxChannel);
    }
  }
  HeadsetLightReports reports{};
  HeadsetLightReport buffer{};
  buffer[0] = kReportId;
  size_t next = 0;
  // Reports come in colour, bank and half order. For example, report 3 is red in the second bank
  // for LEDs 7 onward, and both banks carry the same values.
  for (size_t c = 0; c < 3; ++c) {
    for (uint8_t bank : kBanks) {
      for (bool high : {false, true}) {
        buffer[1] = bank;
        buffer[2] = high ? kColours[c].high : kColours[c].low;
        const int first = high ? kLowLeds : 0;
        const int count = high ? kHeadsetLedCount - kLowLeds : kLowLeds;
        for (int i = 0; i < count; ++i) buffer[kFirstValueByte + i] = values[c][first + i];
        reports[next++] = buffer;
      }
    }
  }
  return reports;
}

}  // namespace velmora::devices
