// The layout of the 500 spectrum values velmora-audio-record sends in each block, and the
// main window's condensing of a block into 25 band levels, which the layout is made for
// (docs/audio-spectrum.md).
//
// The main window keeps, per band j, level = (level + d[5j] + d[5j+1] + d[5j+2] + d[5j+3]) / 4,
// where d is the difference of a value from the same value of the block before. A steady
// sound would give no difference at all, so each band's loudness m is written into values
// 5j and 5j+1 in even blocks and into 5j+2 and 5j+3 in odd blocks (the other two are 0): the
// four differences then add up to 2·m(this block) + 2·m(block before), and a steady band
// settles at level 4·m/3. Value 5j+4 carries m itself for anyone drawing the spectrum; values
// 125 to 499 are 0.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::audio_record {

inline constexpr int kSpectrumValues = 500;
inline constexpr int kBandCount = 25;
// The values the main window condenses (five a band); the rest of the block is always zero and
// is not sent: a shorter block leaves the rest of the main window's buffer as it was. Fewer bytes
// to build, copy and serialise 40 times a second.
inline constexpr int kSentSpectrumValues = 5 * kBandCount;
// The band edges run logarithmically from kLowestHz to kHighestHz: each band is
// (kHighestHz / kLowestHz)^(1/25) ≈ 1.29 times (0.36 octave) as wide as the one below.
inline constexpr double kLowestHz = 30.0;
inline constexpr double kHighestHz = 16000.0;
// Loudness of a band at or above the top of the scale; a steady band at full loudness
// settles at the main window's level 2000, the top of the keyboard's scale.
inline constexpr int32_t kFullBandLevel = 1500;

using SpectrumBlock = std::array<int32_t, kSpectrumValues>;
using BandLevels = std::array<int32_t, kBandCount>;

// Lower edge of band j (0 … 25; band 25's lower edge is the top of band 24).
double BandEdgeHz(int band);

// The block for the band loudness values m (0 … kFullBandLevel); blockNumber picks the
// even or odd layout.
SpectrumBlock LayOutBlock(const BandLevels& loudness, uint64_t blockNumber);

// The main window's condensing, so that --print shows what the keyboard is given.
class BandCondenser {
 public:
  const BandLevels& Condense(const SpectrumBlock& block);

 private:
  SpectrumBlock previous_{};
  BandLevels levels_{};
};

}  // namespace velmora::audio_record
