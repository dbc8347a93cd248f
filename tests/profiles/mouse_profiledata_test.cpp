/*
 * Checks how the mouse profile object reads and writes its DPI stages, system stage words and
 * correction entries through a real file. LoadEntry writes an entry, and Saved saves it and parses
 * it back. Single stages are also checked as nine-byte records.
 */
#include "profiles/mouse_profiledata.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace velmora::profiles {
namespace {

using MouseProfiledataTest = testing::ProfileFixture<CMouseProfiledata>;

// Stage j gets StageDPIX 100*(j+1) and StageColorR j, so StagesEntry(4, 5) gives X values 100 to
// 500 with stage 4 active. Every StageDPIY of 70000 is beyond what 16 bits hold.
std::string StagesEntry(int active, int count) {
  std::string stages;
  for (int j = 0; j < count; ++j) {
    if (j > 0) stages += ",";
    stages += R"({"StageActive": 1, "StageXY": 0, "StageDPIX": )" + std::to_string(100 * (j + 1)) +
              R"(, "StageDPIY": 70000, "StageColorR": )" + std::to_string(j) + "}";
  }
  return R"({"DPIStages": {"StageActive": )" + std::to_string(active) + R"(, "StageDPIs": [)" +
         stages + "]}}";
}

TEST_F(MouseProfiledataTest, FewerStagesLeaveTheLaterStoredStagesInPlace) {
  LoadEntry(StagesEntry(4, 5));
  ASSERT_EQ(profile_.GetDPIStages().size(), 5u);
  EXPECT_EQ(profile_.GetActiveStage(), 4u);

  // These stages carry only StageDPIX, so stages 0 and 1 become 9 and 8, while stages 2 to 4 keep
  // 300, 400 and 500 from the five-stage load.
  LoadEntry(
      R"({"DPIStages": {"StageActive": 1, "StageDPIs": [{"StageDPIX": 9}, {"StageDPIX": 8}]}})");
  const std::vector<DPIStageRecord> stages = profile_.GetDPIStages();
  ASSERT_EQ(stages.size(), 5u);
  EXPECT_EQ(stages[0].dpiX, 9);
  EXPECT_EQ(stages[1].dpiX, 8);
  EXPECT_EQ(stages[2].dpiX, 300);
  EXPECT_EQ(stages[4].dpiX, 500);
  // Wrapped, 70000 would become 4464 in 16 bits; the expected 65535 is the largest value.
  EXPECT_EQ(stages[4].dpiY, 0xFFFF) << "held at the top of its field, not wrapped round";
  EXPECT_EQ(profile_.GetActiveStage(), 1u);
}

TEST_F(MouseProfiledataTest, SetStagesWritesEveryStageAndTheActiveStage) {
  LoadEntry("{}");
  const std::vector<DPIStageRecord> stages = {{1, 1, 800, 1600, 255, 0, 0},
                                              {0, 0, 3200, 3200, 0, 0, 255}};
  profile_.SetDPIStages(stages);
  profile_.SetActiveStage(1);
  const Json::Value saved = Saved()["DPIStages"];
  EXPECT_EQ(saved["StageActive"].asInt(), 1);
  ASSERT_EQ(saved["StageDPIs"].size(), 2u);
  EXPECT_EQ(saved["StageDPIs"][0]["StageDPIY"].asInt(), 1600);
  EXPECT_EQ(saved["StageDPIs"][1]["StageColorB"].asInt(), 255);

  // A fresh object reads the saved file, so equality shows the values reached the disk.
  CMouseProfiledata reread;
  reread.ReadEntry(path());
  EXPECT_EQ(reread.GetDPIStages(), stages);
  EXPECT_EQ(reread.GetActiveStage(), 1u);
}

TEST_F(MouseProfiledataTest, StageBytesAreLittleEndian) {
  uint8_t bytes[DPIStageRecord::kByteSize];
  const DPIStageRecord stage{1, 0, 0x1234, 0xABCD, 7, 8, 9};
  stage.ToBytes(bytes);
  // 0x1234 is stored low byte first as 0x34, 0x12, and 0xABCD as 0xCD, 0xAB, between the
  // single-byte fields.
  const uint8_t expected[] = {1, 0, 0x34, 0x12, 0xCD, 0xAB, 7, 8, 9};
  EXPECT_TRUE(std::equal(bytes, bytes + 9, expected));
  EXPECT_EQ(DPIStageRecord::FromBytes(bytes), stage);
}

TEST_F(MouseProfiledataTest, ReportRateHalfWordIsReadOnlyWhenReportStagesExists) {
  LoadEntry(R"({"SystemStages": {"DoubleClickTime": 500, "MouseSpeed": 10,
               "PointerPrecision": 1, "ScorllPage": 0, "WheelScorlllinse": 3}})");
  // The first word is DoubleClickTime 500 in the low half and MouseSpeed 10 in the high half. With
  // no ReportStages section, the third word is WheelScorlllinse 3 alone.
  EXPECT_EQ(profile_.GetMouseSystemStages(), (StageWords{500 | 10u << 16, 1, 3}));

  // 0x00060190 splits into 400 and 6, and the second word's high half 1 becomes ScorllPage.
  // 0x00040005 gives WheelScorlllinse 5 and StageActive 4 in a newly written ReportStages section.
  profile_.SetMouseSystemStages(0x00060190, 0x00010000, 0x00040005);
  const Json::Value saved = Saved();
  EXPECT_EQ(saved["SystemStages"]["DoubleClickTime"].asInt(), 400);
  EXPECT_EQ(saved["SystemStages"]["MouseSpeed"].asInt(), 6);
  EXPECT_EQ(saved["SystemStages"]["ScorllPage"].asInt(), 1);
  EXPECT_EQ(saved["SystemStages"]["WheelScorlllinse"].asInt(), 5);
  EXPECT_EQ(saved["ReportStages"]["StageActive"].asInt(), 4);
  EXPECT_EQ(profile_.GetMouseSystemStages()[2], 0x00040005u);
}

TEST_F(MouseProfiledataTest, CorrectInfoKeepsItsNames) {
  LoadEntry(R"({"CorrectInfo": [{"CorrectPixThresh": 3, "CorrectMinSq": 4, "CorrectSelect": 1,
                                 "CorrectName": "直线修正"}, {"CorrectName": 5}]})");
  const std::vector<CorrectInfoEntry> info = profile_.GetCorrectInfo();
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0], (CorrectInfoEntry{3, 4, 1, "直线修正"}));
  // An entry whose CorrectName is a number, with no other keys, reads back as a default entry; the
  // first keeps its UTF-8 name.
  EXPECT_EQ(info[1], CorrectInfoEntry{});
}

}  // namespace
}  // namespace velmora::profiles
