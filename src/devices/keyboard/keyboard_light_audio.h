// The arithmetic that turns audio band values into the keyboard's audio light levels.
#pragma once

#include <cstdint>
#include <span>

// How the audio-driven light mode reads the 25 audio band values it is fed.
namespace velmora::devices {

// A band value v as the keyboard's audio level counts it: 600 - v * 600 / 2000, or 500 when
// that is above 600 (a negative value). Bands above 2000 go below 0.
int64_t AudioBandLevel(int32_t value);

// A band value as a distance from the top of its bar: its AudioBandLevel, 0 at the least.
int32_t AudioBandDepth(int32_t value);

// How many of the 6 grid rows a band's bar fills (0-6).
uint32_t AudioBarHeight(int32_t value);

// The loudness of a block as the audio styles draw it: 25 - (average depth of its bands) *
// 25 / 600, 0-25.
int32_t AudioLoudness(std::span<const int32_t> bands);

// What a block adds to the keyboard's running audio total: 25 - (average AudioBandLevel of
// its bands) * 25 / 600; at least 0, above 25 for bands beyond 2000.
int64_t AudioBlockLevel(std::span<const int32_t> bands);

}  // namespace velmora::devices
