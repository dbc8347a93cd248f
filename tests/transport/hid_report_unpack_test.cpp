// Building report items from capabilities and filling them from received input reports.
#include <gtest/gtest.h>

#include "test_descriptors.h"
#include "transport/hid_report_items.h"

namespace velmora::transport::testing {
namespace {

using platform::HidpStatus;
using platform::HidReportType;

class ReportItemsTest : public ::testing::Test {
 protected:
  // Each TEST_F gets a fresh fixture, so a test that edits items_ does not affect the others.
  platform::HidPreparsedData preparsed_ = ParseFirstCollection(kTwoReportDescriptor);
  std::vector<HidReportItem> items_ = BuildReportItems(HidReportType::Input, preparsed_);

  HidResult Unpack(std::vector<uint8_t> report) {
    return UnpackInputReport(report, HidReportType::Input, items_, preparsed_);
  }
};

TEST_F(ReportItemsTest, ItemsFollowCapabilityOrderAndExpandValueRanges) {
  ASSERT_EQ(preparsed_.ButtonCaps(HidReportType::Input).size(), 2u);
  // Per the table below: two ranged button items of report 1, one value of report 1, one value of
  // report 2 and a value range of three usages in report 2, with one item per usage.
  ASSERT_EQ(items_.size(), 2u + 1u + 1u + 3u);
  struct Expected {
    uint8_t isButton;
    uint32_t reportId;
    uint16_t usagePage;
    uint32_t first;  // usage min (buttons) or usage (values)
    uint32_t last;   // usage max (buttons)
  };
  const Expected expected[] = {
      {1, 1, 0x09, 1, 3},    {1, 1, 0x09, 4, 8},    {0, 1, 0x01, 0x30, 0}, {0, 2, 0x01, 0x38, 0},
      {0, 2, 0x01, 0x30, 0}, {0, 2, 0x01, 0x31, 0}, {0, 2, 0x01, 0x32, 0},
  };
  for (size_t i = 0; i < items_.size(); ++i) {
    SCOPED_TRACE(i);
    const HidReportItem& item = items_[i];
    EXPECT_EQ(item.isButton, expected[i].isButton);
    EXPECT_EQ(item.reportId, expected[i].reportId);
    EXPECT_EQ(item.usagePage, expected[i].usagePage);
    EXPECT_EQ(item.status, HidpStatus::Success);
    EXPECT_EQ(item.isDataSet, 0u);
    if (item.isButton) {
      EXPECT_EQ(item.button.usageMin, expected[i].first);
      EXPECT_EQ(item.button.usageMax, expected[i].last);
      // Every button item's buffer is sized from the maximum usage-list length of the whole page
      // 0x09, not from its own range, and stays all zeros until a report fills it.
      EXPECT_EQ(item.button.maxUsageCount,
                platform::HidpMaxUsageListLength(HidReportType::Input, 0x09, preparsed_));
      EXPECT_EQ(item.button.usages, std::vector<uint16_t>(item.button.maxUsageCount, 0));
    } else {
      EXPECT_EQ(item.value.usage, expected[i].first);
    }
  }
}

TEST_F(ReportItemsTest, RangedButtonItemsKeepOnlyTheirOwnUsages) {
  // Buttons 2, 3, 5 and 8 pressed; X = -2.
  ASSERT_EQ(Unpack({0x01, 0b1001'0110, 0xFE}), HidResult::Done);
  const auto& low = items_[0].button.usages;
  const auto& high = items_[1].button.usages;
  using Usages = std::vector<uint16_t>;
  // Each ranged item keeps only usages inside its own range, with a 0 ending the list: 1-3 gets 2
  // and 3, and 4-8 gets 5 and 8.
  EXPECT_EQ(Usages(low.begin(), low.begin() + 3), (Usages{2, 3, 0}));
  EXPECT_EQ(Usages(high.begin(), high.begin() + 3), (Usages{5, 8, 0}));
  // The raw 0xFE is stored unsigned, not sign-extended to -2.
  EXPECT_EQ(items_[2].value.value, 0xFEu);
  // Only the three items of report 1 are marked as set; the items of report 2 are untouched.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(items_[i].isDataSet, 1u) << i;
  for (size_t i = 3; i < items_.size(); ++i) EXPECT_EQ(items_[i].isDataSet, 0u) << i;
}

TEST_F(ReportItemsTest, ReportOfAnotherIdFillsOnlyItsItems) {
  // Report 2's 0x05 goes to usage 0x38 (item 3), and 10, 20 and 30 go to the range items 0x30 to
  // 0x32.
  ASSERT_EQ(Unpack({0x02, 0x05, 10, 20, 30}), HidResult::Done);
  EXPECT_EQ(items_[0].isDataSet, 0u);
  EXPECT_EQ(items_[3].value.value, 5u);
  EXPECT_EQ(items_[4].value.value, 10u);
  EXPECT_EQ(items_[5].value.value, 20u);
  EXPECT_EQ(items_[6].value.value, 30u);
}

TEST_F(ReportItemsTest, ReportIdMatchingNoItemLeavesItemsUnchanged) {
  ASSERT_EQ(Unpack({0x01, 0xFF, 0x10}), HidResult::Done);
  // Snapshot taken after report 1 filled its items; report id 7 matches no item and must return
  // Done and leave every field equal.
  const std::vector<HidReportItem> before = items_;
  EXPECT_EQ(Unpack({0x07, 0x00, 0x00}), HidResult::Done);
  for (size_t i = 0; i < items_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items_[i].isDataSet, before[i].isDataSet);
    EXPECT_EQ(items_[i].button.usages, before[i].button.usages);
    EXPECT_EQ(items_[i].value.value, before[i].value.value);
  }
}

TEST_F(ReportItemsTest, RefusedValueStopsAndYieldsZero) {
  items_[2].value.usage = 0x99;  // not in report 1
  // The copy sits after the failing item, so if it stays unset, processing stopped at the failure
  // instead of skipping that item.
  items_.push_back(items_[0]);   // a later item of report 1 is not reached
  EXPECT_EQ(Unpack({0x01, 0x01, 0x00}), HidResult::Failed);
  // Item 0 precedes the failure, so it was already filled and stays set.
  EXPECT_EQ(items_[0].isDataSet, 1u);
  EXPECT_NE(items_[2].status, HidpStatus::Success);
  EXPECT_EQ(items_[2].isDataSet, 0u);
  EXPECT_EQ(items_.back().isDataSet, 0u);
}

TEST_F(ReportItemsTest, EmptyOrShortReportsAreSafe) {
  // An empty report has no report-id byte at all.
  EXPECT_EQ(Unpack({}), HidResult::Failed);
  // Report 1 cut after the id: the parser refuses the value rather than reading past it.
  EXPECT_EQ(Unpack({0x01}), HidResult::Failed);
}

TEST(ReportItemsFullList, FullUsageListIsNotZeroTerminated) {
  const auto preparsed = ParseFirstCollection(kEightButtonDescriptor);
  auto items = BuildReportItems(HidReportType::Input, preparsed);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].button.maxUsageCount, 8u);
  // 0xFF presses all eight buttons, so the eight-slot list fills completely with no room for a
  // terminating 0.
  const std::vector<uint8_t> all = {0x00, 0xFF};
  ASSERT_EQ(UnpackInputReport(all, HidReportType::Input, items, preparsed), HidResult::Done);
  EXPECT_EQ(items[0].button.usages, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Fewer pressed: packed to the front, one 0 after, the rest of the old list stays.
  const std::vector<uint8_t> two = {0x00, 0b0100'0001};
  ASSERT_EQ(UnpackInputReport(two, HidReportType::Input, items, preparsed), HidResult::Done);
  EXPECT_EQ(items[0].button.usages, (std::vector<uint16_t>{1, 7, 0, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace velmora::transport::testing
