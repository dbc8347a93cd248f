/*
 * Checks the read side of the HID report parser: it turns a report descriptor into preparsed data,
 * then pulls pressed usages and raw or scaled values out of raw report bytes, and each result is
 * compared with a Windows-style status. ParseOne and GetUsages wrap the calls so that each test
 * only states a descriptor, a report and the expected result. The parameterised suites cover three
 * things: how mixed usage declarations map to report positions, the refusals for a wrong report
 * id, page, length or report type, and signed or scaled value reads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hid_test_support.h"
#include "platform/hid_descriptor.h"

namespace velmora::platform {
namespace {

using ::testing::ElementsAre;
using testing::LoadDescriptor;

HidPreparsedData ParseOne(const std::vector<uint8_t>& bytes, size_t index = 0) {
  std::vector<HidPreparsedData> collections;
  EXPECT_TRUE(ParseReportDescriptor(bytes, collections));
  // An index past the parsed collections yields a default-constructed HidPreparsedData, so a bad
  // fixture shows up as failed expectations rather than an out-of-range access.
  return collections.size() > index ? collections[index] : HidPreparsedData{};
}

struct UsagesResult {
  HidpStatus status;
  std::vector<uint16_t> usages;
};

// Asks for at most `capacity` usages, but the list holds capacity + 1 entries so that any write
// past the limit can be caught.
UsagesResult GetUsages(const HidPreparsedData& pp, uint16_t page, std::vector<uint8_t> report,
                       uint32_t capacity = 16, uint16_t link = 0) {
  std::vector<uint16_t> list(capacity + 1, 0xBEEF);  // one guard entry past the capacity
  uint32_t length = capacity;
  const HidpStatus status =
      HidpGetUsages(HidReportType::Input, page, link, list.data(), &length, pp, report);
  // The guard entry must still hold 0xBEEF, or the call wrote beyond the length it was given.
  EXPECT_EQ(list[capacity], 0xBEEF) << "written past the usage list";
  // On BufferTooSmall, `length` comes back as the count needed, which can exceed capacity, so the
  // result is trimmed to what was actually written.
  list.resize(std::min(length, capacity));
  return {status, list};
}

TEST(HidUsagesTest, ReadsVariableBitsThenArraySelectors) {
  const HidPreparsedData keyboard = ParseOne(LoadDescriptor("boot_keyboard"));
  EXPECT_EQ(HidpMaxUsageListLength(HidReportType::Input, 0x07, keyboard), 14u);
  EXPECT_EQ(HidpMaxUsageListLength(HidReportType::Output, 0, keyboard), 5u);
  // Left shift + right alt, keys 'a' and 'b'; 0x70 is past the logical maximum and ignored.
  const UsagesResult r = GetUsages(keyboard, 0x07, {0, 0x42, 0, 0x04, 0x05, 0x70, 0, 0, 0});
  // The byte 0x42 has bits 1 and 6 set, and the expectation reads them back as 0xE1 and 0xE6,
  // which is 0xE0 plus the bit position.
  EXPECT_EQ(r.status, HidpStatus::Success);
  // The variable modifier bits are listed before the array selectors, in field order rather than
  // by usage value.
  EXPECT_THAT(r.usages, ElementsAre(0xE1, 0xE6, 0x04, 0x05));
}

TEST(HidUsagesTest, MapsSelectorsOfAnArrayWithSeveralRangesToTheirOwnRange) {
  const std::vector<uint8_t> descriptor = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x01, 0x25,
                                           0x06, 0x19, 0x01, 0x29, 0x03, 0x19, 0x10, 0x29, 0x12,
                                           0x75, 0x08, 0x95, 0x02, 0x81, 0x00, 0xC0};
  const HidPreparsedData pp = ParseOne(descriptor);
  ASSERT_EQ(pp.ButtonCaps(HidReportType::Input).size(), 2u);
  // The collection has two button caps, but the maximum list length counts their shared selector
  // fields once.
  EXPECT_EQ(HidpMaxUsageListLength(HidReportType::Input, 0x0C, pp),
            2u);  // shared selectors count once
  const UsagesResult r = GetUsages(pp, 0x0C, {0, 5, 2});
  EXPECT_EQ(r.status, HidpStatus::Success);
  EXPECT_THAT(r.usages, ElementsAre(0x02, 0x11));
}

// One main item whose local usages mix ranges and single usages, in either order: each
// takes its own run of selector positions (array) or of fields (variable), in declaration
// order.
struct MixedUsagesCase {
  // Names the generated test case.
  const char* what;
  std::vector<uint8_t> usages;  // local items of the main item
  // Picks which main item is appended after the usages: the two-selector array or the five one-bit
  // variable fields.
  bool array;
  std::vector<uint8_t> report;
  std::vector<uint16_t> expected;
};

class HidMixedUsagesTest : public ::testing::TestWithParam<MixedUsagesCase> {};

// Builds one descriptor from a fixed header, the case's local usages, either main item and an end
// collection, so the usages are the only thing that differs between cases.
TEST_P(HidMixedUsagesTest, EachUsageAnswersForItsOwnPositions) {
  const MixedUsagesCase& c = GetParam();
  std::vector<uint8_t> descriptor = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01};
  descriptor.insert(descriptor.end(), c.usages.begin(), c.usages.end());
  const std::vector<uint8_t> array = {0x15, 0x01, 0x25, 0x05, 0x75, 0x08, 0x95, 0x02, 0x81, 0x00};
  const std::vector<uint8_t> variable = {0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x05,
                                         0x81, 0x02, 0x75, 0x03, 0x95, 0x01, 0x81, 0x03};
  const auto& main = c.array ? array : variable;
  descriptor.insert(descriptor.end(), main.begin(), main.end());
  descriptor.push_back(0xC0);
  const HidPreparsedData pp = ParseOne(descriptor);
  // Five data indices: three from the range and one for each single usage, whichever order they
  // are declared in.
  EXPECT_EQ(pp.Caps().numberInputDataIndices, 5u);
  const UsagesResult r = GetUsages(pp, 0x0C, c.report);
  EXPECT_EQ(r.status, HidpStatus::Success);
  EXPECT_EQ(r.usages, c.expected);
}

// Usage Minimum 1, Usage Maximum 3, then Usage 0x10 and Usage 0x20 (and the reverse order).
const std::vector<uint8_t> kRangeThenUsages = {0x19, 0x01, 0x29, 0x03, 0x09, 0x10, 0x09, 0x20};
const std::vector<uint8_t> kUsagesThenRange = {0x09, 0x10, 0x09, 0x20, 0x19, 0x01, 0x29, 0x03};

// In the variable cases, bit n of byte 1 is field n + 1. For example 0b11010 sets bits 1, 3 and 4,
// which are fields 2, 4 and 5. With the range first, those fields give usage 0x02, then 0x10 and
// 0x20.
const MixedUsagesCase kMixedUsages[] = {
    {"array_range_then_usages_selects_the_usages", kRangeThenUsages, true, {0, 4, 5}, {0x10, 0x20}},
    {"array_range_then_usages_selects_the_range", kRangeThenUsages, true, {0, 3, 1}, {0x03, 0x01}},
    {"array_usages_then_range", kUsagesThenRange, true, {0, 2, 5}, {0x20, 0x03}},
    {"variable_range_then_usages", kRangeThenUsages, false, {0, 0b11010}, {0x02, 0x10, 0x20}},
    {"variable_usages_then_range", kUsagesThenRange, false, {0, 0b10101}, {0x10, 0x01, 0x03}},
};

// Each case is named by its `what` string, so a failure names the layout that broke.
INSTANTIATE_TEST_SUITE_P(Cases, HidMixedUsagesTest, ::testing::ValuesIn(kMixedUsages),
                         [](const auto& info) { return std::string(info.param.what); });

// Here the report needs three usages (bit 0 gives 0xE0, and the selectors 0x04 and 0x05), but only
// two fit in the list.
TEST(HidUsagesTest, ShortListGetsWhatFitsAndLearnsTheLengthNeeded) {
  const HidPreparsedData keyboard = ParseOne(LoadDescriptor("boot_keyboard"));
  std::vector<uint16_t> list(3, 0);
  uint32_t length = 2;
  const std::vector<uint8_t> report = {0, 0x01, 0, 0x04, 0x05, 0, 0, 0, 0};
  EXPECT_EQ(HidpGetUsages(HidReportType::Input, 0x07, 0, list.data(), &length, keyboard, report),
            HidpStatus::BufferTooSmall);
  // `length` is raised to the number needed, 3, so a caller can resize and call again.
  EXPECT_EQ(length, 3u);
  // The two entries that fit are filled. The third stays 0, which shows that nothing was written
  // beyond the given length.
  EXPECT_THAT(list, ElementsAre(0xE0, 0x04, 0));
}

struct RefusalCase {
  const char* what;
  uint16_t page;
  std::vector<uint8_t> report;
  HidpStatus status;
};

class HidUsagesRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HidUsagesRefusalTest, ReportsTheWindowsStatus) {
  // Collection 0 of the composite fixture uses report id 1, which is why the report rows below
  // lead with 1 or with the foreign id 3.
  const HidPreparsedData keyboard = ParseOne(LoadDescriptor("composite"), 0);  // report id 1
  EXPECT_EQ(GetUsages(keyboard, GetParam().page, GetParam().report).status, GetParam().status);
}

const RefusalCase kRefusals[] = {
    {"other_report_id", 0x07, {3, 0, 0, 4, 0, 0, 0, 0, 0}, HidpStatus::IncompatibleReportId},
    {"page_not_in_collection", 0x09, {1, 0, 0, 4, 0, 0, 0, 0, 0}, HidpStatus::UsageNotFound},
    {"empty_report", 0x07, {}, HidpStatus::InvalidReportLength},
    {"report_cut_short", 0x07, {1, 0, 0, 4}, HidpStatus::InvalidReportLength},
};

INSTANTIATE_TEST_SUITE_P(Cases, HidUsagesRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.what); });

// With byte 0x05, bits 0 and 2 are set, and they read as buttons 1 and 3 under link collection 1.
// Link 2 holds no usage of this page.
TEST(HidUsagesTest, FiltersByLinkCollection) {
  const HidPreparsedData mouse = ParseOne(LoadDescriptor("wheel_mouse"));
  EXPECT_THAT(GetUsages(mouse, 0x09, {0, 0x05, 0, 0, 0}, 16, 1).usages, ElementsAre(1, 3));
  EXPECT_EQ(GetUsages(mouse, 0x09, {0, 0x05, 0, 0, 0}, 16, 2).status, HidpStatus::UsageNotFound);
}

struct ValueCase {
  const char* what;
  const char* fixture;
  uint16_t page, usage;
  std::vector<uint8_t> report;
  // The raw and scaled calls are checked separately, because a value can read raw but fail to
  // scale.
  HidpStatus rawStatus;
  // The raw result is the field's bits unextended: 0xFF stays 0xFF, while the scaled read gives
  // -1.
  uint32_t raw;
  HidpStatus scaledStatus;
  int32_t scaled;
};

// A report of `length` bytes: the report id, then `fill` everywhere.
std::vector<uint8_t> Filled(uint8_t id, uint8_t fill, size_t length) {
  std::vector<uint8_t> report(length, fill);
  report[0] = id;
  return report;
}

class HidValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(HidValueTest, ReadsRawAndScaledValues) {
  const ValueCase& c = GetParam();
  const HidPreparsedData pp = ParseOne(LoadDescriptor(c.fixture));
  uint32_t raw = 0xDEAD;
  int32_t scaled = -12345;
  EXPECT_EQ(HidpGetUsageValue(HidReportType::Input, c.page, 0, c.usage, &raw, pp, c.report),
            c.rawStatus);
  if (c.rawStatus == HidpStatus::Success) {
    EXPECT_EQ(raw, c.raw);
  }
  EXPECT_EQ(
      HidpGetScaledUsageValue(HidReportType::Input, c.page, 0, c.usage, &scaled, pp, c.report),
      c.scaledStatus);
  if (c.scaledStatus == HidpStatus::Success) {
    EXPECT_EQ(scaled, c.scaled);
  }
}

// The outside_logical_range row reads 0x80 raw but refuses to scale it. The signed_minimum row
// shows 0x81 as -127, so 0x80, which is -128, falls below the range.
const ValueCase kValues[] = {
    {"signed_negative",
     "wheel_mouse",
     0x01,
     0x30,
     {0, 1, 0xFF, 5, 0x81},
     HidpStatus::Success,
     0xFF,
     HidpStatus::Success,
     -1},
    {"signed_positive",
     "wheel_mouse",
     0x01,
     0x31,
     {0, 1, 0xFF, 5, 0x81},
     HidpStatus::Success,
     5,
     HidpStatus::Success,
     5},
    {"signed_minimum",
     "wheel_mouse",
     0x01,
     0x38,
     {0, 1, 0xFF, 5, 0x81},
     HidpStatus::Success,
     0x81,
     HidpStatus::Success,
     -127},
    {"outside_logical_range",
     "wheel_mouse",
     0x01,
     0x38,
     {0, 0, 0, 0, 0x80},
     HidpStatus::Success,
     0x80,
     HidpStatus::ValueOutOfRange,
     0},
    {"usage_absent",
     "wheel_mouse",
     0x01,
     0x32,
     {0, 0, 0, 0, 0},
     HidpStatus::UsageNotFound,
     0,
     HidpStatus::UsageNotFound,
     0},
    {"report_cut_short",
     "wheel_mouse",
     0x01,
     0x38,
     {0, 0, 0, 0},
     HidpStatus::InvalidReportLength,
     0,
     HidpStatus::InvalidReportLength,
     0},
    {"value_array_first_element", "vendor_64", 0xFF1C, 0x01, Filled(6, 0x07, 65),
     HidpStatus::Success, 7, HidpStatus::Success, 7},
    {"value_wrong_report_id", "vendor_64", 0xFF1C, 0x01, Filled(5, 0x07, 65),
     HidpStatus::IncompatibleReportId, 0, HidpStatus::IncompatibleReportId, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, HidValueTest, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.what); });

// The scaled value is logical × physical span / logical span. For example 51 × 1000 / 255 gives
// 200, and 255 gives the full 1000.
TEST(HidValueTest, ScalesToThePhysicalRangeAndRefusesImpossibleRanges) {
  // X: logical 0..255 -> physical 0..1000. Y: logical 0..-1 (a one-byte 0xFF maximum reads
  // as -1), which cannot be scaled but still reads raw.
  const std::vector<uint8_t> descriptor = {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x15, 0x00, 0x26,
                                           0xFF, 0x00, 0x35, 0x00, 0x46, 0xE8, 0x03, 0x75, 0x08,
                                           0x95, 0x01, 0x09, 0x30, 0x81, 0x02, 0x25, 0xFF, 0x35,
                                           0x00, 0x45, 0x00, 0x09, 0x31, 0x81, 0x02, 0xC0};
  const HidPreparsedData pp = ParseOne(descriptor);
  int32_t scaled = 0;
  uint32_t raw = 0;
  for (auto [input, expected] : {std::pair{255, 1000}, {51, 200}, {0, 0}}) {
    const std::vector<uint8_t> report = {0, static_cast<uint8_t>(input), 0};
    ASSERT_EQ(HidpGetScaledUsageValue(HidReportType::Input, 1, 0, 0x30, &scaled, pp, report),
              HidpStatus::Success);
    EXPECT_EQ(scaled, expected) << input;
  }
  // Only byte 2 matters here, since usage 0x31 is read: it scales to BadLogPhyValues but reads raw
  // as 0x9C.
  const std::vector<uint8_t> report = {0, 0, 0x9C};
  EXPECT_EQ(HidpGetScaledUsageValue(HidReportType::Input, 1, 0, 0x31, &scaled, pp, report),
            HidpStatus::BadLogPhyValues);
  EXPECT_EQ(HidpGetUsageValue(HidReportType::Input, 1, 0, 0x31, &raw, pp, report),
            HidpStatus::Success);
  EXPECT_EQ(raw, 0x9Cu);
}

// Report types past Feature are refused by the value read with InvalidReportType, and by the
// length query with a count of 0.
TEST(HidValueTest, RefusesAReportTypeOutOfRange) {
  const HidPreparsedData mouse = ParseOne(LoadDescriptor("wheel_mouse"));
  uint32_t raw = 0;
  const std::vector<uint8_t> report(5, 0);
  // The value 3 is one past the three types that TypeName in the support header names.
  EXPECT_EQ(HidpGetUsageValue(static_cast<HidReportType>(3), 1, 0, 0x30, &raw, mouse, report),
            HidpStatus::InvalidReportType);
  EXPECT_EQ(HidpMaxUsageListLength(static_cast<HidReportType>(-1), 0, mouse), 0u);
}

}  // namespace
}  // namespace velmora::platform
