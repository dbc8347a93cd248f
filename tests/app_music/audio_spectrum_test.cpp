// The capture program's blocks on the main window's side: which blocks are taken, the band
// levels a sequence of spectrum blocks gives, the hand-over of every third block to the
// keyboard and the parameter blocks.

#include "app/music/audio_spectrum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <vector>

namespace velmora::app {
namespace {

// Keeps a copy of every feed and every parameter hand-over, in order, so a test can count the
// calls and compare what each one carried.
struct RecordingSink : AudioLightSink {
  void FeedAudioSpectrum(const int32_t* values, size_t count) override {
    feeds.emplace_back(values, values + count);
  }
  void SetAudioLightParams(const uint32_t* values, size_t count) override {
    params.emplace_back(values, values + count);
  }
  std::vector<std::vector<int32_t>> feeds;
  std::vector<std::vector<uint32_t>> params;
};

// Copies the values' in-memory bytes, four per value, so {100, 40} becomes an 8-byte block that
// covers only values 0 and 1.
std::vector<uint8_t> Bytes(const std::vector<int32_t>& values) {
  std::vector<uint8_t> bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// A whole spectrum block: zeros except the values given by index.
std::vector<uint8_t> Block(const std::map<size_t, int32_t>& set) {
  // kSpectrumValues is the full block length (25 band levels plus 475 zeros makes 500 values, 2000
  // bytes); indexes not named in the map stay 0.
  std::vector<int32_t> values(kSpectrumValues, 0);
  for (const auto& [index, value] : set) values[index] = value;
  return Bytes(values);
}

// The table expects kind 1 to be taken from 1 up to 2000 bytes (500 values) and kind 2 at 8 and 24
// bytes (six values). Empty blocks, longer blocks and every other kind are refused.
TEST(AudioBlockTest, OnlyTheTwoKindsWithinTheirBuffersAreTaken) {
  const struct {
    uint32_t kind;
    size_t bytes;
    bool taken;
  } cases[] = {
      {1, 2000, true}, {1, 4, true},   {1, 1, true},    {1, 0, false},  {1, 2004, false},
      {2, 24, true},   {2, 8, true},   {2, 0, false},   {2, 28, false}, {0, 24, false},
      {3, 24, false},  {5, 24, false}, {10, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.bytes << " bytes");
    EXPECT_EQ(IsAcceptedAudioBlock(c.kind, c.bytes), c.taken);
    AudioSpectrum spectrum;
    RecordingSink sink;
    // The content is just filler; only the kind and the length decide whether the block is taken.
    const std::vector<uint8_t> data(c.bytes, 0x11);
    EXPECT_EQ(spectrum.TakeBlock(c.kind, data, sink), c.taken);
    // A taken spectrum block moves the counter to 1. A taken parameter block leaves it at 0 and
    // reaches the sink once instead.
    EXPECT_EQ(spectrum.BlockCounter(), c.taken && c.kind == 1 ? 1 : 0);
    EXPECT_EQ(sink.params.size(), c.taken && c.kind == 2 ? 1u : 0u);
  }
}

// Band k reads values 5k to 5k+3, and its new level is (old level + sum of absolute differences
// from the previous block) / 4. For example, the "band 24" step gives band 0 (412 + 400 + 400) / 4
// = 303 and band 24 (0 + 4 * 8) / 4 = 8. The counter runs 1, 2, 0, and every block that brings it
// back to 0 is fed.
TEST(AudioSpectrumTest, BandLevelsFollowTheDifferencesAndEveryThirdBlockFeedsTheKeyboard) {
  const struct {
    const char* what;
    std::vector<uint8_t> block;
    int32_t band0, band1, band24;
    int counterAfter;
    bool fed;
  } steps[] = {
      // Values 5j+4 and everything from 125 on take no part.
      {"first block", Block({{0, 400}, {1, 400}, {4, 9000}, {125, 9000}, {499, 9000}}), 200, 0, 0,
       1, false},
      // The same block again: no difference, the level drops to a quarter.
      {"same block", Block({{0, 400}, {1, 400}, {4, 9000}, {125, 9000}, {499, 9000}}), 50, 0, 0, 2,
       false},
      // Every difference counts whichever way it goes: (50 + 4 * 400) / 4.
      {"moved values", Block({{2, 400}, {3, 400}, {5, -100}}), 412, 25, 0, 0, true},
      {"band 24", Block({{120, 8}, {121, 8}, {122, 8}, {123, 8}, {124, 8}}), 303, 31, 8, 1, false},
      {"silence", Block({}), 75, 7, 10, 2, false},
      {"silence again", Block({}), 18, 1, 2, 0, true},
  };
  AudioSpectrum spectrum;
  RecordingSink sink;
  size_t feeds = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // A single AudioSpectrum is kept across the steps, because each level and each difference
    // depends on the block before.
    ASSERT_TRUE(spectrum.TakeBlock(kSpectrumBlockKind, step.block, sink));
    EXPECT_EQ(spectrum.BandLevels()[0], step.band0);
    EXPECT_EQ(spectrum.BandLevels()[1], step.band1);
    EXPECT_EQ(spectrum.BandLevels()[24], step.band24);
    EXPECT_EQ(spectrum.BlockCounter(), step.counterAfter);
    if (step.fed) ++feeds;
    ASSERT_EQ(sink.feeds.size(), feeds);
    if (!step.fed) continue;
    // The 25 levels, then 475 zeros.
    const std::vector<int32_t>& fed = sink.feeds.back();
    // Every feed is a full block, so the sink's copy must hold exactly kSpectrumValues entries.
    ASSERT_EQ(fed.size(), kSpectrumValues);
    EXPECT_TRUE(
        std::equal(spectrum.BandLevels().begin(), spectrum.BandLevels().end(), fed.begin()));
    EXPECT_TRUE(
        std::all_of(fed.begin() + kSpectrumBands, fed.end(), [](int32_t v) { return v == 0; }));
  }
}

TEST(AudioSpectrumTest, AShortBlockReplacesOnlyItsOwnLengthAndExtremeValuesStayInRange) {
  AudioSpectrum spectrum;
  RecordingSink sink;
  // Only value 0 falls in band 0's four values here, and it rose from 0 to 100, so the level is (0
  // + 100) / 4 = 50.
  ASSERT_TRUE(spectrum.TakeBlock(kSpectrumBlockKind, Block({{0, 100}, {2, 100}}), sink));
  EXPECT_EQ(spectrum.BandLevels()[0], 50);
  // Eight bytes: values 0 and 1 change, value 2 keeps its 100 (no difference there).
  ASSERT_TRUE(spectrum.TakeBlock(kSpectrumBlockKind, Bytes({100, 40}), sink));
  // Value 0 stays at 100 and value 1 goes from 0 to 40, so the level is (50 + 40) / 4 = 22.
  EXPECT_EQ(spectrum.BandLevels()[0], (50 + 40) / 4);

  AudioSpectrum extremes;
  ASSERT_TRUE(extremes.TakeBlock(
      kSpectrumBlockKind, Block({{0, INT32_MIN}, {1, INT32_MIN}, {2, INT32_MIN}, {3, INT32_MIN}}),
      sink));
  // Each of the four differences from INT32_MIN to INT32_MAX is close to 2^32, so the sum cannot
  // fit in int32. The test expects the level to end at INT32_MAX.
  ASSERT_TRUE(extremes.TakeBlock(
      kSpectrumBlockKind, Block({{0, INT32_MAX}, {1, INT32_MAX}, {2, INT32_MAX}, {3, INT32_MAX}}),
      sink));
  EXPECT_EQ(extremes.BandLevels()[0], INT32_MAX);
}

TEST(AudioSpectrumTest, AParameterBlockHandsItsSixValuesOnAndAShortOneKeepsTheRest) {
  AudioSpectrum spectrum;
  RecordingSink sink;
  ASSERT_TRUE(spectrum.TakeBlock(kAudioParamsBlockKind, Bytes({1, 2, 3, 1, 40, 25}), sink));
  // A one-value block replaces only the first parameter; the other five keep the values from the
  // earlier block.
  ASSERT_TRUE(spectrum.TakeBlock(kAudioParamsBlockKind, Bytes({7}), sink));
  ASSERT_EQ(sink.params.size(), 2u);
  EXPECT_EQ(sink.params[0], (std::vector<uint32_t>{1, 2, 3, 1, 40, 25}));
  EXPECT_EQ(sink.params[1], (std::vector<uint32_t>{7, 2, 3, 1, 40, 25}));
  EXPECT_TRUE(sink.feeds.empty());
}

}  // namespace
}  // namespace velmora::app
