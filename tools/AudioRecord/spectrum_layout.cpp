/*
 * Places band loudness into the spectrum block, and reproduces the main window's condensing of
 * blocks into levels.
 */
#include "spectrum_layout.h"

#include <cmath>
#include <cstdlib>

namespace velmora::audio_record {

double BandEdgeHz(int band) {
  return kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<double>(band) / kBandCount);
}

SpectrumBlock LayOutBlock(const BandLevels& loudness, uint64_t blockNumber) {
  SpectrumBlock block{};
  // Alternating which pair holds m makes even a steady band differ from the block before.
  const int first = (blockNumber % 2 == 0) ? 0 : 2;
  for (int j = 0; j < kBandCount; ++j) {
    block[5 * j + first] = loudness[j];
    block[5 * j + first + 1] = loudness[j];
    block[5 * j + 4] = loudness[j];
  }
  return block;
}

// The returned levels are overwritten by the next call; the first call compares against an
// all-zero block.
const BandLevels& BandCondenser::Condense(const SpectrumBlock& block) {
  SpectrumBlock difference;
  for (int i = 0; i < kSpectrumValues; ++i) {
    difference[i] = std::abs(block[i] - previous_[i]);
  }
  previous_ = block;
  for (int j = 0; j < kBandCount; ++j) {
    levels_[j] = (levels_[j] + difference[5 * j] + difference[5 * j + 1] + difference[5 * j + 2] +
                  difference[5 * j + 3]) /
                 4;
  }
  return levels_;
}

}  // namespace velmora::audio_record
