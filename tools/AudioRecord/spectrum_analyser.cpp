#include "spectrum_analyser.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::audio_record {
namespace {

// Window lengths in seconds, rounded up to a power of two of samples.
constexpr double kLongWindowSeconds = 0.17;
constexpr double kShortWindowSeconds = 0.04;
// Bands starting below this use the long window.
constexpr double kLongWindowBelowHz = 250.0;

int PowerOfTwoAtLeast(double samples) {
  int n = 64;
  while (n < samples) n *= 2;
  return n;
}

}  // namespace

// One real-to-complex transform with its Hann window and the power of a full-scale sine, to
// which band powers are compared.
struct SpectrumAnalyser::Transform {
  int size;
  std::vector<float> window;
  float* input;
  fftwf_complex* output;
  fftwf_plan plan;
  double fullScalePower;
  std::vector<double> power;  // of the last run, per bin up to usedBins
  // Bins above this are read by no band: their power is not worked out.
  int usedBins = 0;

  explicit Transform(int n) : size(n), window(n), power(n / 2 + 1) {
    double sumOfSquares = 0;
    for (int i = 0; i < n; ++i) {
      window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n));
      sumOfSquares += static_cast<double>(window[i]) * window[i];
    }
    // A sine of amplitude 1 spreads n·Σw²/4 over the bins of one side.
    fullScalePower = n * sumOfSquares / 4;
    input = fftwf_alloc_real(n);
    output = fftwf_alloc_complex(n / 2 + 1);
    plan = fftwf_plan_dft_r2c_1d(n, input, output, FFTW_ESTIMATE);
  }
  ~Transform() {
    fftwf_destroy_plan(plan);
    fftwf_free(input);
    fftwf_free(output);
  }

  void Run(const std::vector<float>& history) {
    const float* newest = history.data() + history.size() - size;
    for (int i = 0; i < size; ++i) input[i] = newest[i] * window[i];
    fftwf_execute(plan);
    for (int k = 0; k < usedBins; ++k) {
      power[k] = static_cast<double>(output[k][0]) * output[k][0] +
                 static_cast<double>(output[k][1]) * output[k][1];
    }
  }
};

SpectrumAnalyser::SpectrumAnalyser(int sampleRate)
    : rate_(sampleRate),
      history_(PowerOfTwoAtLeast(sampleRate * kLongWindowSeconds)),
      long_(std::make_unique<Transform>(static_cast<int>(history_.size()))),
      short_(std::make_unique<Transform>(PowerOfTwoAtLeast(sampleRate * kShortWindowSeconds))),
      bands_(kBandCount) {
  const double nyquist = rate_ / 2.0;
  for (int j = 0; j < kBandCount; ++j) {
    Band& band = bands_[j];
    const double low = BandEdgeHz(j);
    const double high = std::min(BandEdgeHz(j + 1), nyquist);
    band.transform = low < kLongWindowBelowHz ? long_.get() : short_.get();
    band.tiltDb = kTiltDbPerOctave * std::log2(std::sqrt(low * BandEdgeHz(j + 1)) / 1000.0);
    // Bin k stands for the frequencies from (k − ½)·step to (k + ½)·step.
    const double step = static_cast<double>(rate_) / band.transform->size;
    for (int k = 1; k <= band.transform->size / 2 && low < high; ++k) {
      const double overlap = std::min(high, (k + 0.5) * step) - std::max(low, (k - 0.5) * step);
      if (overlap > 0) band.bins.push_back({k, overlap / step});
    }
    if (!band.bins.empty())
      band.transform->usedBins = std::max(band.transform->usedBins, band.bins.back().bin + 1);
  }
}

SpectrumAnalyser::~SpectrumAnalyser() = default;

void SpectrumAnalyser::Push(std::span<const float> samples) {
  if (samples.size() >= history_.size()) {
    std::copy(samples.end() - history_.size(), samples.end(), history_.begin());
    return;
  }
  std::move(history_.begin() + samples.size(), history_.end(), history_.begin());
  std::copy(samples.begin(), samples.end(), history_.end() - samples.size());
}

void SpectrumAnalyser::Clear() { std::fill(history_.begin(), history_.end(), 0.0f); }

BandLevels SpectrumAnalyser::Measure() {
  long_->Run(history_);
  short_->Run(history_);
  BandLevels loudness{};
  for (int j = 0; j < kBandCount; ++j) {
    const Band& band = bands_[j];
    double power = 0;
    for (const BinShare& share : band.bins)
      power += band.transform->power[share.bin] * share.weight;
    if (power <= 0) continue;
    const double db = 10 * std::log10(power / band.transform->fullScalePower) + band.tiltDb;
    const double scaled = (db - kFloorDb) / (kTopDb - kFloorDb);
    loudness[j] = static_cast<int32_t>(std::lround(std::clamp(scaled, 0.0, 1.0) * kFullBandLevel));
  }
  return loudness;
}

}  // namespace velmora::audio_record
