// The band mapping: tones light the band their pitch lies in, from the lowest to the highest,
// and silence lights nothing, as the main window's condensing sees the blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "spectrum_analyser.h"
#include "spectrum_layout.h"
#include "test_sound.h"

namespace velmora::audio_record {
namespace {

using testing::Tone;

// The condensed bands of every block, feeding the sound block by block as the program does.
std::vector<BandLevels> CondensedBlocks(const std::vector<float>& sound, int rate) {
  SpectrumAnalyser analyser(rate);
  BandCondenser condenser;
  std::vector<BandLevels> blocks;
  const size_t hop = static_cast<size_t>(rate / 40);
  for (size_t at = 0; at + hop <= sound.size(); at += hop) {
    analyser.Push(std::span<const float>(sound).subspan(at, hop));
    blocks.push_back(condenser.Condense(LayOutBlock(analyser.Measure(), blocks.size())));
  }
  return blocks;
}

BandLevels CondensedAfter(const std::vector<float>& sound, int rate) {
  return CondensedBlocks(sound, rate).back();
}

int SumOf(const BandLevels& levels, int first, int last) {
  return std::accumulate(levels.begin() + first, levels.begin() + last + 1, 0);
}

// A voice: harmonics of 140 Hz shaped by formants near 500, 1500 and 2500 Hz, six syllables a
// second with short pauses between them.
std::vector<float> SpeechLike(int rate) {
  std::vector<float> samples(rate);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double syllable = std::pow(std::max(0.0, std::sin(2 * std::numbers::pi * 3 * t)), 2);
    double s = 0;
    for (int h = 1; h < 30; ++h) {
      const double hz = 140.0 * h;
      double gain = 0.05;
      for (double formant : {500.0, 1500.0, 2500.0})
        gain += std::exp(-std::pow((hz - formant) / 150, 2));
      s += gain * std::sin(2 * std::numbers::pi * hz * t);
    }
    samples[i] = static_cast<float>(0.03 * syllable * s);
  }
  return samples;
}

int LoudestBand(const BandLevels& levels) {
  return static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
}

struct ToneCase {
  double hz;
  int rate;
  int lowestBand, highestBand;  // where the loudest band must lie
};

TEST(BandMappingTest, ATonesLightsTheBandOfItsPitchAndLeavesTheFarBandsDark) {
  const ToneCase cases[] = {
      {35, 48000, 0, 0},     {50, 48000, 1, 2},      {120, 44100, 5, 5},     {1000, 48000, 13, 14},
      {3000, 48000, 18, 18}, {10000, 48000, 23, 23}, {15000, 48000, 24, 24}, {1000, 16000, 13, 14},
  };
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hz << " Hz at " << c.rate);
    const BandLevels levels = CondensedAfter(Tone(c.hz, 0.5, c.rate), c.rate);
    const int loudest = LoudestBand(levels);
    EXPECT_GE(loudest, c.lowestBand);
    EXPECT_LE(loudest, c.highestBand);
    EXPECT_GT(levels[loudest], 1000) << "a -12 dBFS tone lights its band well";
    for (int j = 0; j < kBandCount; ++j) {
      if (std::abs(j - loudest) > 3) {
        EXPECT_EQ(levels[j], 0) << "band " << j;
      }
    }
  }
}

TEST(BandMappingTest, SilenceAndSoundBelowTheScaleLightNothing) {
  EXPECT_EQ(CondensedAfter(std::vector<float>(24000, 0.0f), 48000), BandLevels{});
  // -90 dBFS: below the bottom of the scale.
  EXPECT_EQ(CondensedAfter(Tone(1000, 0.5, 48000, 3e-5), 48000), BandLevels{});
}

TEST(BandMappingTest, SpeechFlickersInTheMiddleBandsWithItsSyllables) {
  const std::vector<BandLevels> blocks = CondensedBlocks(SpeechLike(48000), 48000);
  int loudest = 0, quietest = 1 << 30;
  for (size_t b = 8; b < blocks.size(); ++b) {
    EXPECT_EQ(SumOf(blocks[b], 0, 4), 0) << "no bass in a voice, block " << b;
    EXPECT_EQ(SumOf(blocks[b], 21, 24), 0) << "nor cymbals, block " << b;
    loudest = std::max(loudest, SumOf(blocks[b], 9, 19));
    quietest = std::min(quietest, SumOf(blocks[b], 9, 19));
  }
  EXPECT_GT(loudest, 5000) << "syllables light the middle";
  EXPECT_LT(quietest, loudest / 20) << "and the pauses between them are dark";
}

TEST(BandMappingTest, ABassBeatPulsesInTheLowBands) {
  // A 60 Hz kick of 100 ms twice a second over a steady 2 kHz tone.
  std::vector<float> sound = Tone(2000, 1.0, 48000, 0.05);
  const std::vector<float> kick = Tone(60, 0.1, 48000, 0.5);
  for (size_t start : {0u, 24000u})
    for (size_t i = 0; i < kick.size(); ++i) sound[start + i] += kick[i];
  const std::vector<BandLevels> blocks = CondensedBlocks(sound, 48000);
  // Blocks 4 and 24 fall within the kicks, 16 and 36 between them.
  for (size_t b : {4u, 24u}) EXPECT_GT(SumOf(blocks[b], 0, 4), 1000) << b;
  for (size_t b : {16u, 36u}) EXPECT_EQ(SumOf(blocks[b], 0, 4), 0) << b;
  for (size_t b : {4u, 16u, 24u, 36u}) EXPECT_GT(blocks[b][16], 800) << "the tone stays, " << b;
}

TEST(BandMappingTest, ALouderToneLightsItsBandMore) {
  const int quiet = CondensedAfter(Tone(1000, 0.5, 48000, 0.01), 48000)[13];
  const int loud = CondensedAfter(Tone(1000, 0.5, 48000, 0.1), 48000)[13];
  EXPECT_GT(quiet, 0);
  EXPECT_GT(loud, quiet + 300) << "20 dB more is a third of the scale";
}

TEST(BandMappingTest, TheBandsRunLogarithmicallyFrom30HzTo16kHz) {
  EXPECT_DOUBLE_EQ(BandEdgeHz(0), 30.0);
  EXPECT_NEAR(BandEdgeHz(kBandCount), 16000.0, 1e-6);
  for (int j = 1; j < kBandCount; ++j)
    EXPECT_NEAR(BandEdgeHz(j + 1) / BandEdgeHz(j), BandEdgeHz(1) / BandEdgeHz(0), 1e-9);
}

// The layout against the main window's arithmetic: a steady band settles at 4·m/3 (the
// integer division takes a little), a band that goes quiet falls to 0 within a few blocks,
// and only the first 125 values take part.
TEST(SpectrumLayoutTest, SteadyLoudnessSettlesAndSilenceFallsBack) {
  BandLevels loudness{};
  loudness[0] = 1500;
  loudness[24] = 300;
  BandCondenser condenser;
  BandLevels levels{};
  uint64_t block = 0;
  for (; block < 12; ++block) levels = condenser.Condense(LayOutBlock(loudness, block));
  EXPECT_NEAR(levels[0], 2000, 2);
  EXPECT_NEAR(levels[24], 400, 2);
  for (int j = 1; j < 24; ++j) EXPECT_EQ(levels[j], 0);
  for (int quiet = 0; quiet < 8; ++quiet) levels = condenser.Condense(LayOutBlock({}, block++));
  EXPECT_EQ(levels, BandLevels{});

  const SpectrumBlock even = LayOutBlock(loudness, 0);
  const SpectrumBlock odd = LayOutBlock(loudness, 1);
  EXPECT_EQ((std::vector<int32_t>{even[0], even[1], even[2], even[3], even[4]}),
            (std::vector<int32_t>{1500, 1500, 0, 0, 1500}));
  EXPECT_EQ((std::vector<int32_t>{odd[0], odd[1], odd[2], odd[3], odd[4]}),
            (std::vector<int32_t>{0, 0, 1500, 1500, 1500}));
  EXPECT_TRUE(std::all_of(even.begin() + 125, even.end(), [](int32_t v) { return v == 0; }));
}

}  // namespace
}  // namespace velmora::audio_record
