// Turns the newest sound into band loudness with FFTW: a long transform (about 170 ms) for the
// bands below 250 Hz, where notes lie close together, and a short one (about 43 ms) for the
// rest, so that high sounds show without the long window's delay. A band's power is weighed
// by how much each bin overlaps it, tilted by +2 dB per octave about 1 kHz (sound carries less
// energy the higher it goes; the tilt lets cymbals light the top bands as bass lights the
// bottom ones), and put on a scale from kFloorDb (0) to kTopDb (kFullBandLevel).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "spectrum_layout.h"

namespace velmora::audio_record {

inline constexpr double kFloorDb = -70.0;
inline constexpr double kTopDb = -10.0;
inline constexpr double kTiltDbPerOctave = 2.0;

class SpectrumAnalyser {
 public:
  explicit SpectrumAnalyser(int sampleRate);
  ~SpectrumAnalyser();
  SpectrumAnalyser(const SpectrumAnalyser&) = delete;
  SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

  int SampleRate() const { return rate_; }

  // Adds the newest samples (one channel, -1 … 1); only the last long window is kept.
  void Push(std::span<const float> samples);
  // Forgets every sample: the next bands are silent.
  void Clear();

  // The loudness of each band over the newest samples.
  BandLevels Measure();

 private:
  struct Transform;
  struct BinShare {
    int bin;
    double weight;
  };
  struct Band {
    Transform* transform = nullptr;
    std::vector<BinShare> bins;
    double tiltDb = 0;
  };

  int rate_;
  std::vector<float> history_;  // the newest samples, oldest first, as long as the long window
  std::unique_ptr<Transform> long_;
  std::unique_ptr<Transform> short_;
  std::vector<Band> bands_;
};

}  // namespace velmora::audio_record
