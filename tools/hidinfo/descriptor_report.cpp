/*
 * Turns a raw HID report descriptor into stable text. The platform parser splits it into top-level
 * collections. Each collection becomes a header line, then its button capabilities, then its value
 * capabilities. Within each group the lines follow the fixed input, output, feature order of
 * kReportTypes, and each line is built with a printf-style helper.
 */
#include "hidinfo/descriptor_report.h"

#include <cstdio>
#include <vector>

namespace velmora::hidinfo {
namespace {

using platform::HidReportType;

// This order sets the order of the capability lines within both the button group and the value
// group.
constexpr HidReportType kReportTypes[] = {HidReportType::Input, HidReportType::Output,
                                          HidReportType::Feature};

const char* TypeName(HidReportType type) {
  switch (type) {
    case HidReportType::Input:
      return "input";
    case HidReportType::Output:
      return "output";
    case HidReportType::Feature:
      return "feature";
  }
  // Reached only for a value outside the three named types, so the switch needs no default.
  return "?";
}

// Formats into a fixed 256-byte buffer, so each call returns at most 255 characters.
std::string Format(const char* format, auto... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

std::string UsageText(bool isRange, uint16_t min, uint16_t max) {
  // For example, min 0x01 and max 0x08 as a range give "usages=0x0001-0x0008"; when it is not a
  // range the result is "usage=0x0001" and max is ignored.
  return isRange ? Format("usages=0x%04x-0x%04x", min, max) : Format("usage=0x%04x", min);
}

std::string ButtonLine(HidReportType type, const platform::HidpButtonCaps& cap) {
  return Format("  %s button usage_page=0x%04x report_id=%u ", TypeName(type), cap.usagePage,
                cap.reportId) +
         UsageText(cap.isRange, cap.usageMin, cap.usageMax) + "\n";
}

std::string ValueLine(HidReportType type, const platform::HidpValueCaps& cap) {
  return Format("  %s value usage_page=0x%04x ", TypeName(type), cap.usagePage) +
         UsageText(cap.isRange, cap.usageMin, cap.usageMax) +
         Format(" report_id=%u bits=%u count=%u logical=%d..%d\n", cap.reportId, cap.bitSize,
                cap.reportCount, cap.logicalMin, cap.logicalMax);
}

}  // namespace

std::string DescribeCollection(int number, const platform::HidPreparsedData& collection) {
  const auto& caps = collection.Caps();
  std::string text = Format(
      "collection %d usage_page=0x%04x usage=0x%04x input_len=%u output_len=%u feature_len=%u\n",
      number, caps.usagePage, caps.usage, caps.inputReportByteLength, caps.outputReportByteLength,
      caps.featureReportByteLength);
  for (HidReportType type : kReportTypes) {
    for (const auto& cap : collection.ButtonCaps(type)) text += ButtonLine(type, cap);
  }
  for (HidReportType type : kReportTypes) {
    for (const auto& cap : collection.ValueCaps(type)) text += ValueLine(type, cap);
  }
  return text;
}

bool DescribeDescriptor(std::span<const uint8_t> descriptor, std::string& text) {
  // Cleared first so that a failed parse leaves the text empty.
  text.clear();
  std::vector<platform::HidPreparsedData> collections;
  if (!platform::ParseReportDescriptor(descriptor, collections)) return false;
  for (size_t i = 0; i < collections.size(); ++i) {
    // Collections are numbered from 1 in the order the parser returns them.
    text += DescribeCollection(static_cast<int>(i + 1), collections[i]);
  }
  return true;
}

}  // namespace velmora::hidinfo
