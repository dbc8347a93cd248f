// The headset's light frame as it goes to the headset: twelve 17-byte HID output reports, the
// red, green and blue values of its 13 LEDs (scaled by each LED's brightness and limited to
// 247) written to two register banks, seven LEDs then six per colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "devices/light_state.h"

namespace velmora::devices {

inline constexpr int kHeadsetLedCount = 13;
inline constexpr size_t kHeadsetLightReportSize = 17;
inline constexpr size_t kHeadsetLightReportCount = 12;
inline constexpr uint8_t kHeadsetMaxChannel = 247;

using HeadsetLightReport = std::array<uint8_t, kHeadsetLightReportSize>;
using HeadsetLightReports = std::array<HeadsetLightReport, kHeadsetLightReportCount>;

// The twelve reports of one frame in sending order. They come from one buffer whose bytes 1,
// 2 and the value bytes are rewritten from report to report, so a six-value report keeps in
// byte 10 the seventh value of the report before it. LEDs beyond `leds` count as black.
HeadsetLightReports BuildHeadsetLightReports(std::span<const LedColor> leds);

}  // namespace velmora::devices
