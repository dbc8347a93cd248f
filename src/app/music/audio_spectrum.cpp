/*
 * Checks each capture program block by kind and size, then copies an accepted block over the start
 * of its buffer. A spectrum block is then condensed into band levels, and a parameter block goes
 * straight to the sink. Band levels carry over from block to block, and only every
 * kBlocksPerFeed-th spectrum block is passed on.
 */
#include "app/music/audio_spectrum.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace velmora::app {
namespace {

// Values of the block that take part in the band levels: 25 bands of five, four of each used.
constexpr size_t kValuesPerBand = 5;
constexpr size_t kUsedPerBand = 4;

}  // namespace

bool IsAcceptedAudioBlock(uint32_t kind, size_t bytes) {
  if (bytes == 0) return false;
  // These bounds keep the memcpy in TakeBlock inside its buffer: 500 int32 values allow at most
  // 2000 bytes, and 6 uint32 values at most 24.
  if (kind == kSpectrumBlockKind) return bytes <= kSpectrumValues * sizeof(int32_t);
  if (kind == kAudioParamsBlockKind) return bytes <= kAudioParamValues * sizeof(uint32_t);
  return false;
}

bool AudioSpectrum::TakeBlock(uint32_t kind, std::span<const uint8_t> data, AudioLightSink& sink) {
  if (!IsAcceptedAudioBlock(kind, data.size())) return false;
  if (kind == kSpectrumBlockKind) {
    std::memcpy(spectrum_.data(), data.data(), data.size());
    ProcessAudioSpectrum(sink);
  } else {
    std::memcpy(params_.data(), data.data(), data.size());
    ApplyAudioParams(sink);
  }
  return true;
}

void AudioSpectrum::ProcessAudioSpectrum(AudioLightSink& sink) {
  ++blockCounter_;
  std::array<int64_t, kSpectrumBands * kValuesPerBand> d{};
  for (size_t i = 0; i < d.size(); ++i)
    d[i] = std::llabs(int64_t{spectrum_[i]} - int64_t{previous_[i]});
  previous_ = spectrum_;
  for (size_t j = 0; j < kSpectrumBands; ++j) {
    // The old level is part of the sum, so a band drifts toward recent differences. A level of 100
    // with differences 10, 20, 30 and 40 becomes (100+100)/4 = 50.
    int64_t sum = bands_[j];
    for (size_t k = 0; k < kUsedPerBand; ++k) sum += d[kValuesPerBand * j + k];
    // Differences of extreme values do not fit 32 bits; the level is kept within them.
    bands_[j] = static_cast<int32_t>(std::clamp<int64_t>(sum / 4, INT32_MIN, INT32_MAX));
  }
  if (blockCounter_ < kBlocksPerFeed) return;
  std::array<int32_t, kSpectrumValues> feed{};
  // Only the first 25 entries are filled; the rest of feed stays zero from its
  // value-initialisation.
  std::copy(bands_.begin(), bands_.end(), feed.begin());
  sink.FeedAudioSpectrum(feed.data(), feed.size());
  blockCounter_ = 0;
}

void AudioSpectrum::ApplyAudioParams(AudioLightSink& sink) {
  sink.SetAudioLightParams(params_.data(), params_.size());
}

}  // namespace velmora::app
