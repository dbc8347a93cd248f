// The twelve preset equalisers: ten band levels each, band 1 first, in the library's units.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::devices {

inline constexpr int kPresetEqualiserCount = 12;
inline constexpr int kEqualiserBands = 10;
using EqualiserBands = std::array<int32_t, kEqualiserBands>;
// The levels a band takes (the presets stay within them).
inline constexpr int32_t kMinBandLevel = -20;
inline constexpr int32_t kMaxBandLevel = 20;

inline constexpr EqualiserBands kPresetEqualisers[kPresetEqualiserCount] = {
    {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},   {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
    {10, 4, 0, -3, -4, -3, -2, -1, 0, 0}, {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
    {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},  {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
    {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},  {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
    {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},  {2, 1, -2, -4, -8, 4, 12, 16, 18, 15},
};

}  // namespace velmora::devices
