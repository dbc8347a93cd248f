/*
 * Tests the headset profile's equaliser, custom-name and system-set accessors through
 * ProfileFixture, which loads a JSON entry into profile_ and can save it to path(). Preset reads
 * pick an element of EQHzValueInfo by type, and the custom type neither reads nor writes. A read
 * of an absent or wrongly typed preset element stores ten zero bands in the entry, while a present
 * short list is only read and padded. Writers store exactly ten bands, and round trips are checked
 * by a second object that rereads path() after the save.
 */
#include "profiles/hd7720_profiledata.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace velmora::profiles {
namespace {

using Hd7720ProfiledataTest = testing::ProfileFixture<CHd7720Profiledata>;

// "EQHzValueInfo" whose element i holds ten bands of value i * 100 + band.
std::string PresetEntry() {
  // Builds thirteen lists, indices 0 to 12, each of ten bands; element 12, for example, holds 1200
  // to 1209.
  std::string lists;
  for (int i = 0; i <= 12; ++i) {
    // A comma goes before every list but the first, so the array stays valid JSON.
    lists += i > 0 ? ",[" : "[";
    for (int band = 0; band < 10; ++band) {
      lists += (band > 0 ? "," : "") + std::string(R"({"value": )") +
               std::to_string(i * 100 + band) + "}";
    }
    lists += "]";
  }
  return R"({"EQHzValueInfo": [)" + lists + "]}";
}

TEST_F(Hd7720ProfiledataTest, EqualiserTypesMapToTheirPresetIndex) {
  struct Case {
    uint32_t type;
    int index;
  };
  // Types 1 to 12 read their own element, while 0, 14, 20 and the largest uint32_t all read
  // element 1; type 5, for example, gives bands 500 to 509.
  const Case cases[] = {{0, 1}, {1, 1}, {5, 5}, {12, 12}, {14, 1}, {20, 1}, {0xFFFFFFFF, 1}};
  LoadEntry(PresetEntry());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::vector<int32_t> bands = profile_.GetEQValues(c.type);
    ASSERT_EQ(bands.size(), 10u);
    // The first and last band are enough to tell which element was read, because every element's
    // values differ by hundreds.
    EXPECT_EQ(bands[0], c.index * 100);
    EXPECT_EQ(bands[9], c.index * 100 + 9);
  }
}

TEST_F(Hd7720ProfiledataTest, CustomTypeReadsNothingAndWritesNothing) {
  LoadEntry(PresetEntry());
  // A snapshot of the whole entry, which shows that neither the custom read nor the custom write
  // changed anything.
  const Json::Value before = profile_.CurrentEntry();
  EXPECT_TRUE(profile_.GetEQValues(kCustomEqType).empty());
  profile_.SetEQValues(kCustomEqType, std::vector<int32_t>(10, 7));
  EXPECT_EQ(profile_.CurrentEntry(), before);
}

TEST_F(Hd7720ProfiledataTest, AbsentPresetIsCreatedWithZeroBandsButAShortOneIsNot) {
  // Element 0 is null, element 1 is a one-band list and element 2 is a string, while element 3
  // does not exist at all.
  LoadEntry(R"({"EQHzValueInfo": [null, [{"value": 4}], "junk"]})");
  EXPECT_EQ(profile_.GetEQValues(3), std::vector<int32_t>(10, 0));
  EXPECT_EQ(profile_.GetEQValues(2), std::vector<int32_t>(10, 0));
  std::vector<int32_t> shortPreset(10, 0);
  shortPreset[0] = 4;
  // The present one-band list is padded with zeros to ten bands on reading, and band 0 keeps its
  // 4.
  EXPECT_EQ(profile_.GetEQValues(1), shortPreset);

  const Json::Value saved = Saved()["EQHzValueInfo"];
  ASSERT_EQ(saved[3].size(), 10u);
  EXPECT_EQ(saved[3][9]["value"].asInt(), 0);
  EXPECT_EQ(saved[2].size(), 10u) << "an element of the wrong type counts as absent";
  EXPECT_EQ(saved[1].size(), 1u) << "a present element is only read";
}

TEST_F(Hd7720ProfiledataTest, WritersStoreAllTenBands) {
  LoadEntry("{}");
  // Five bands are padded with zeros to ten, and eleven are cut to ten, as the reread below
  // confirms.
  profile_.SetEQValues(2, {-6, -3, 0, 3, 6});
  profile_.SetCustomEQValues(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  const Json::Value saved = Saved();
  ASSERT_EQ(saved["EQHzValueInfo"][2].size(), 10u);
  EXPECT_EQ(saved["EQHzValueInfo"][2][0]["value"].asInt(), -6);
  EXPECT_EQ(saved["EQHzValueInfo"][2][9]["value"].asInt(), 0);
  ASSERT_EQ(saved["CustomEQHzValueInfo"][1].size(), 10u);

  // A fresh object that reads path() shows the values came from the saved file and not from
  // profile_'s memory.
  CHd7720Profiledata reread;
  reread.ReadEntry(path());
  EXPECT_EQ(reread.GetCustomEQValues(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(reread.GetEQValues(2), (std::vector<int32_t>{-6, -3, 0, 3, 6, 0, 0, 0, 0, 0}));
}

TEST_F(Hd7720ProfiledataTest, CustomNamesAreReplacedWholeAndKeptByteForByte) {
  LoadEntry(R"({"CustomEQNameInfo": [{"Name": "a"}, {"Name": "b"}, {"Name": "c"}]})");
  EXPECT_EQ(profile_.GetCustomEQNames(), (std::vector<std::string>{"a", "b", "c"}));
  // Two names replace the stored three rather than merging with them, and the non-ASCII text must
  // come back as the same bytes.
  profile_.SetCustomEQNames({"低音 ✓", "Ü"});
  CHd7720Profiledata reread;
  // Saved() is called only for its write, so that the rereading object finds the new names in
  // path().
  Saved();
  reread.ReadEntry(path());
  EXPECT_EQ(reread.GetCustomEQNames(), (std::vector<std::string>{"低音 ✓", "Ü"}));
}

TEST_F(Hd7720ProfiledataTest, SystemSetValuesKeepTheirOrder) {
  LoadEntry(R"({"SystemSetStages": {"MagicEnable": 1, "MagicType": 2, "EqType": 13,
      "CustomEqSeletIndex": 4, "MicInSelect": 1, "MicInValue": 80, "MicMoniterSelect": 0,
      "MicMoniterValue": -5}})");
  EXPECT_EQ(profile_.GetSystemSetStages(), (SystemSetValues{1, 2, 13, 4, 1, 80, 0, -5}));
  // Every field differs from the loaded value, so two fields swapped in order would show up in the
  // reread.
  profile_.SetSystemSetStages({0, 3, 7, 0, 0, 50, 1, 60});
  CHd7720Profiledata reread;
  Saved();
  reread.ReadEntry(path());
  EXPECT_EQ(reread.GetSystemSetStages(), (SystemSetValues{0, 3, 7, 0, 0, 50, 1, 60}));
}

}  // namespace
}  // namespace velmora::profiles
