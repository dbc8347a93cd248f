/*
 * Builds, per report type, one item for each button capability and one for each value usage of the
 * preparsed data, then fills those items from received reports through the parser calls. Button
 * items carry a usage list sized to the parser's maximum; value items hold one usage's raw and
 * scaled value. UnpackInputReport matches items to a report by its first byte.
 */
#include "transport/hid_report_items.h"

#include <algorithm>

namespace velmora::transport {
namespace {

using platform::HidpButtonCaps;
using platform::HidPreparsedData;
using platform::HidpStatus;
using platform::HidpValueCaps;
using platform::HidReportType;

HidReportItem MakeButtonItem(HidReportType type, const HidpButtonCaps& caps,
                             const HidPreparsedData& preparsed) {
  HidReportItem item;
  item.isButton = 1;
  item.usagePage = caps.usagePage;
  item.reportId = caps.reportId;
  item.button.usageMin = caps.usageMin;
  // A capability without a range covers a single usage, so usageMax equals usageMin.
  item.button.usageMax = caps.isRange ? caps.usageMax : caps.usageMin;
  item.button.maxUsageCount = platform::HidpMaxUsageListLength(type, caps.usagePage, preparsed);
  // The list is sized once here to the parser's maximum length, so each unpack reuses it without
  // reallocating.
  item.button.usages.assign(item.button.maxUsageCount, 0);
  return item;
}

HidReportItem MakeValueItem(const HidpValueCaps& caps, uint16_t usage) {
  HidReportItem item;
  item.usagePage = caps.usagePage;
  item.reportId = caps.reportId;
  item.value.usage = usage;
  return item;
}

void UnpackButtonItem(std::span<const uint8_t> report, HidReportType type, HidReportItem& item,
                      const HidPreparsedData& preparsed) {
  auto& usages = item.button.usages;
  uint32_t length = static_cast<uint32_t>(usages.size());
  item.status =
      platform::HidpGetUsages(type, item.usagePage, 0, usages.data(), &length, preparsed, report);
  // The parser may report a larger count than fits (buffer too small): never look past it.
  const size_t listed = std::min<size_t>(length, usages.size());
  size_t kept = 0;
  // Only usages inside the item's own range are kept and packed to the front; e.g. range 1..8 with
  // listed {3, 12, 5} keeps {3, 5}.
  for (size_t i = 0; i < listed; ++i) {
    if (usages[i] >= item.button.usageMin && usages[i] <= item.button.usageMax) {
      usages[kept++] = usages[i];
    }
  }
  // A 0 after the kept usages marks the end of the list; with a full list there is no terminator.
  if (kept < usages.size()) usages[kept] = 0;
}

bool UnpackValueItem(std::span<const uint8_t> report, HidReportType type, HidReportItem& item,
                     const HidPreparsedData& preparsed) {
  item.status = platform::HidpGetUsageValue(type, item.usagePage, 0, item.value.usage,
                                            &item.value.value, preparsed, report);
  // The scaled value is read only once the raw value succeeded.
  if (item.status != HidpStatus::Success) return false;
  platform::HidpGetScaledUsageValue(type, item.usagePage, 0, item.value.usage,
                                    &item.value.scaledValue, preparsed, report);
  return true;
}

}  // namespace

std::vector<HidReportItem> BuildReportItems(HidReportType type, const HidPreparsedData& preparsed) {
  std::vector<HidReportItem> items;
  for (const HidpButtonCaps& caps : preparsed.ButtonCaps(type)) {
    items.push_back(MakeButtonItem(type, caps, preparsed));
  }
  for (const HidpValueCaps& caps : preparsed.ValueCaps(type)) {
    if (!caps.isRange) {
      items.push_back(MakeValueItem(caps, caps.usageMin));
      continue;
    }
    // A ranged capability gives one item per usage; e.g. 0x30..0x32 gives three items with usages
    // 0x30, 0x31 and 0x32.
    for (uint32_t usage = caps.usageMin; usage <= caps.usageMax; ++usage) {
      items.push_back(MakeValueItem(caps, static_cast<uint16_t>(usage)));
    }
  }
  return items;
}

HidResult UnpackInputReport(std::span<const uint8_t> report, HidReportType type,
                            std::span<HidReportItem> items, const HidPreparsedData& preparsed) {
  if (report.empty()) return HidResult::Failed;
  // Byte 0 is taken as the report id.
  const uint32_t reportId = report[0];
  for (HidReportItem& item : items) {
    if (item.reportId != reportId) continue;
    if (item.isButton) {
      UnpackButtonItem(report, type, item, preparsed);
    } else if (!UnpackValueItem(report, type, item, preparsed)) {
      return HidResult::Failed;
    }
    // Button items are marked filled whatever the parser status; a value item is marked only on
    // success.
    item.isDataSet = 1;
  }
  return HidResult::Done;
}

}  // namespace velmora::transport
