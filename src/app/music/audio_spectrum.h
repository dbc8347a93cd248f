// The capture program's blocks on the main window's side: the spectrum blocks (kind 1)
// condensed into 25 band levels that feed the keyboard's music mode every third block, and the
// parameter blocks (kind 2) handed on as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora::app {

inline constexpr uint32_t kSpectrumBlockKind = 1;
inline constexpr uint32_t kAudioParamsBlockKind = 2;
inline constexpr size_t kSpectrumValues = 500;
inline constexpr size_t kAudioParamValues = 6;
inline constexpr size_t kSpectrumBands = 25;
// Spectrum blocks per hand-over to the keyboard.
inline constexpr int kBlocksPerFeed = 3;

// Whether a block of the capture program may be taken: kind 1 of 1 to 2000 bytes or kind 2 of
// 1 to 24 bytes. Anything else (another kind, empty, longer than its buffer) is dropped.
[[nodiscard]] bool IsAcceptedAudioBlock(uint32_t kind, size_t bytes);

// Where the condensed levels and the parameters go: the first keyboard, when there is one.
class AudioLightSink {
 public:
  virtual ~AudioLightSink() = default;
  virtual void FeedAudioSpectrum(const int32_t* values, size_t count) = 0;
  virtual void SetAudioLightParams(const uint32_t* values, size_t count) = 0;
};

class AudioSpectrum {
 public:
  // Takes a block: an accepted one replaces the start of its buffer (a shorter block leaves
  // the rest as it was), then a spectrum block is condensed and a parameter block handed to
  // sink. False, with nothing changed, for a block IsAcceptedAudioBlock refuses.
  bool TakeBlock(uint32_t kind, std::span<const uint8_t> data, AudioLightSink& sink);

  // The buffer holds a new spectrum block: counts it, updates each band
  //   level[j] = (level[j] + d[5j] + d[5j+1] + d[5j+2] + d[5j+3]) / 4
  // from the differences d[i] = |spectrum[i] - previous[i]| (only the first 125 values
  // count), keeps the block as the previous one and, on every third block, feeds the 25
  // levels followed by 475 zeros to sink and starts counting again.
  void ProcessAudioSpectrum(AudioLightSink& sink);
  // The parameter buffer holds a new block: its six values go to sink.
  void ApplyAudioParams(AudioLightSink& sink);

  const std::array<int32_t, kSpectrumBands>& BandLevels() const { return bands_; }
  int BlockCounter() const { return blockCounter_; }

 private:
  std::array<int32_t, kSpectrumValues> spectrum_{};
  std::array<int32_t, kSpectrumValues> previous_{};
  std::array<int32_t, kSpectrumBands> bands_{};
  std::array<uint32_t, kAudioParamValues> params_{};
  int blockCounter_ = 0;
};

}  // namespace velmora::app
