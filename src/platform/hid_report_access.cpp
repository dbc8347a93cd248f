// Reading usages and values out of a report with the capabilities of a parsed collection:
// the stand-ins for HidP_MaxUsageListLength, HidP_GetUsages, HidP_GetUsageValue and
// HidP_GetScaledUsageValue. Every bit access is checked against the report's size.
#include <algorithm>

#include "platform/hid_descriptor.h"

namespace velmora::platform {

namespace {

// Rejects integers cast into HidReportType before they index the per-type capability arrays.
bool ValidType(HidReportType type) {
  const int t = static_cast<int>(type);
  return t >= 0 && t < kHidReportTypeCount;
}

// True when the report holds bits [bitOffset, bitOffset + bits) of its data part.
bool Holds(std::span<const uint8_t> report, uint64_t bitOffset, uint64_t bits) {
  // Byte 0 is the report-id byte, so only size-1 bytes are data. For a 2-byte report, offset 4
  // with 4 bits passes (8 <= 8) and offset 5 fails.
  if (report.empty()) return false;
  return bitOffset + bits <= (uint64_t{report.size()} - 1) * 8;
}

// Element `index` of a field, as unsigned bits (fields wider than 32 bits yield their low
// 32 bits). The caller has checked that the report holds the field.
uint32_t ReadBits(std::span<const uint8_t> report, const HidReportField& field, uint32_t index) {
  // Example: bitOffset 10, bitSize 3, index 2 starts at bit 16, which is bit 0 of data byte 2
  // (report[3]). Bits are gathered least significant first.
  const uint64_t start = uint64_t{field.bitOffset} + uint64_t{index} * field.bitSize;
  const uint32_t width = std::min<uint32_t>(field.bitSize, 32);
  uint32_t value = 0;
  for (uint32_t bit = 0; bit < width; ++bit) {
    const uint64_t at = start + bit;
    const uint8_t byte = report[1 + static_cast<size_t>(at / 8)];
    value |= static_cast<uint32_t>((byte >> (at % 8)) & 1u) << bit;
  }
  return value;
}

bool HoldsField(std::span<const uint8_t> report, const HidReportField& field) {
  return Holds(report, field.bitOffset, uint64_t{field.bitSize} * field.reportCount);
}

// A wanted link of 0 matches capabilities in any link collection.
bool InLink(uint16_t wanted, uint16_t link) { return wanted == 0 || wanted == link; }

// Appends one usage; counts it even when the list is full so the caller learns the length needed.
struct UsageSink {
  uint16_t* list;
  uint32_t capacity;
  uint32_t count = 0;
  void Add(uint16_t usage) {
    // With a null list nothing is written, so a caller can pass null just to learn the count.
    if (count < capacity && list != nullptr) list[count] = usage;
    ++count;
  }
};

void CollectArrayUsages(const HidpButtonCaps& cap, std::span<const uint8_t> report,
                        UsageSink& sink) {
  const HidReportField& f = cap.field;
  // Each element is a selector. In-range selectors are shifted by logicalMin and by this
  // capability's arrayPosition, so capabilities split from one array item each claim their own
  // run. Example: logicalMin 1, arrayPosition 3, usages 0x10..0x14: selector 5 gives position 1,
  // usage 0x11.
  const uint64_t span = uint64_t{cap.usageMax} - cap.usageMin;
  for (uint32_t i = 0; i < f.reportCount; ++i) {
    const int64_t selector = static_cast<int64_t>(ReadBits(report, f, i));
    if (selector < f.logicalMin || selector > f.logicalMax) continue;
    const int64_t position = selector - f.logicalMin - int64_t{f.arrayPosition};
    if (position < 0 || static_cast<uint64_t>(position) > span) continue;
    const uint16_t usage = static_cast<uint16_t>(cap.usageMin + position);
    if (usage != 0) sink.Add(usage);  // usage 0 is the "nothing pressed" selector
  }
}

void CollectVariableUsages(const HidpButtonCaps& cap, std::span<const uint8_t> report,
                           UsageSink& sink) {
  const HidReportField& f = cap.field;
  for (uint32_t i = 0; i < f.reportCount; ++i) {
    // Any nonzero element counts as set. For a range the element index picks the usage, capped at
    // usageMax, so elements past the range all give usageMax. A single usage is added once per
    // nonzero element.
    if (ReadBits(report, f, i) == 0) continue;
    const uint32_t usage =
        cap.isRange ? std::min<uint32_t>(cap.usageMin + i, cap.usageMax) : cap.usageMin;
    sink.Add(static_cast<uint16_t>(usage));
  }
}

// The capabilities split from one array item share its report id and bit offset, and so its
// selectors.
bool SameArrayField(const HidpButtonCaps& a, const HidpButtonCaps& b) {
  return a.field.isArray && b.field.isArray && a.reportId == b.reportId &&
         a.field.bitOffset == b.field.bitOffset;
}

// The value capability and element index that answer for a usage in this report.
struct ValueLookup {
  const HidpValueCaps* cap = nullptr;
  uint32_t index = 0;
  HidpStatus status = HidpStatus::UsageNotFound;
};

// Usage pages must match exactly here: 0 is no wildcard. A match carrying another report id only
// records IncompatibleReportId and the search goes on, so a later match with the report's id still
// wins. UsageNotFound remains when nothing matched page, link and usage.
ValueLookup FindValue(HidReportType type, uint16_t usagePage, uint16_t linkCollection,
                      uint16_t usage, const HidPreparsedData& pp, std::span<const uint8_t> report) {
  ValueLookup found;
  if (!ValidType(type)) {
    found.status = HidpStatus::InvalidReportType;
    return found;
  }
  if (report.empty()) {
    found.status = HidpStatus::InvalidReportLength;
    return found;
  }
  for (const HidpValueCaps& cap : pp.ValueCaps(type)) {
    if (cap.usagePage != usagePage || !InLink(linkCollection, cap.linkCollection)) continue;
    if (usage < cap.usageMin || usage > cap.usageMax) continue;
    if (cap.reportId != report[0]) {
      found.status = HidpStatus::IncompatibleReportId;
      continue;
    }
    // A range has one element per usage; a single usage with several elements is a value
    // array, of which these calls give the first element.
    const uint32_t index = cap.isRange ? uint32_t{usage} - cap.usageMin : 0;
    // A usage past the field's elements is skipped, and the search goes on to later capabilities.
    if (index >= cap.field.reportCount) continue;
    if (!Holds(report, cap.field.bitOffset + uint64_t{index} * cap.field.bitSize,
               cap.field.bitSize)) {
      // A matching element the report is too short for ends the search at once, without trying
      // later capabilities.
      found.status = HidpStatus::InvalidReportLength;
      return found;
    }
    found.cap = &cap;
    found.index = index;
    found.status = HidpStatus::Success;
    return found;
  }
  return found;
}

// Flipping and then subtracting the sign bit sign-extends. With width 4, raw 0xE gives 6 - 8 = -2
// and raw 0x3 gives 11 - 8 = 3. A zero-width field reads 0.
int64_t SignExtend(uint32_t raw, uint16_t bitSize) {
  const uint32_t width = std::min<uint32_t>(bitSize, 32);
  if (width == 0) return 0;
  if (width == 32) return static_cast<int32_t>(raw);
  const uint32_t signBit = 1u << (width - 1);
  return static_cast<int64_t>(raw ^ signBit) - static_cast<int64_t>(signBit);
}

}  // namespace

// usagePage 0 counts every page. Each capability adds its reportCount unless an earlier one of the
// same array field was already counted on an accepted page.
uint32_t HidpMaxUsageListLength(HidReportType type, uint16_t usagePage,
                                const HidPreparsedData& pp) {
  if (!ValidType(type)) return 0;
  const auto caps = pp.ButtonCaps(type);
  uint32_t total = 0;
  for (size_t i = 0; i < caps.size(); ++i) {
    const HidpButtonCaps& cap = caps[i];
    if (usagePage != 0 && cap.usagePage != usagePage) continue;
    // The capabilities of one array item share its selectors: count them once.
    const bool counted = std::any_of(caps.begin(), caps.begin() + static_cast<std::ptrdiff_t>(i),
                                     [&](const HidpButtonCaps& earlier) {
                                       return SameArrayField(earlier, cap) &&
                                              (usagePage == 0 || earlier.usagePage == usagePage);
                                     });
    if (!counted) total += cap.field.reportCount;
  }
  return total;
}

HidpStatus HidpGetUsages(HidReportType type, uint16_t usagePage, uint16_t linkCollection,
                         uint16_t* usageList, uint32_t* usageLength, const HidPreparsedData& pp,
                         std::span<const uint8_t> report) {
  // The first pass only checks, before the list is touched. It returns UsageNotFound when no
  // capability has the page in the link, IncompatibleReportId when none of those carries the
  // report's id, and InvalidReportLength when any of them lies past the report's end.
  if (!ValidType(type)) return HidpStatus::InvalidReportType;
  if (usageLength == nullptr) return HidpStatus::InternalError;
  if (report.empty()) return HidpStatus::InvalidReportLength;
  bool pageFound = false;
  bool idFound = false;
  for (const HidpButtonCaps& cap : pp.ButtonCaps(type)) {
    if (cap.usagePage != usagePage || !InLink(linkCollection, cap.linkCollection)) continue;
    pageFound = true;
    if (cap.reportId != report[0]) continue;
    idFound = true;
    if (!HoldsField(report, cap.field)) return HidpStatus::InvalidReportLength;
  }
  if (!pageFound) return HidpStatus::UsageNotFound;
  if (!idFound) return HidpStatus::IncompatibleReportId;

  // The capacity is the caller's *usageLength. The page matches exactly here, unlike
  // HidpMaxUsageListLength, where 0 means any page.
  UsageSink sink{usageList, *usageLength};
  for (const HidpButtonCaps& cap : pp.ButtonCaps(type)) {
    if (cap.usagePage != usagePage || !InLink(linkCollection, cap.linkCollection)) continue;
    if (cap.reportId != report[0]) continue;
    if (cap.field.isArray) {
      CollectArrayUsages(cap, report, sink);
    } else {
      CollectVariableUsages(cap, report, sink);
    }
  }
  // On BufferTooSmall, *usageLength still becomes the full count and the list holds the usages
  // that fit, in capability order.
  const bool fits = sink.count <= *usageLength;
  *usageLength = sink.count;
  return fits ? HidpStatus::Success : HidpStatus::BufferTooSmall;
}

HidpStatus HidpGetUsageValue(HidReportType type, uint16_t usagePage, uint16_t linkCollection,
                             uint16_t usage, uint32_t* value, const HidPreparsedData& pp,
                             std::span<const uint8_t> report) {
  if (value == nullptr) return HidpStatus::InternalError;
  const ValueLookup found = FindValue(type, usagePage, linkCollection, usage, pp, report);
  if (found.status != HidpStatus::Success) return found.status;
  *value = ReadBits(report, found.cap->field, found.index);
  return HidpStatus::Success;
}

HidpStatus HidpGetScaledUsageValue(HidReportType type, uint16_t usagePage, uint16_t linkCollection,
                                   uint16_t usage, int32_t* value, const HidPreparsedData& pp,
                                   std::span<const uint8_t> report) {
  if (value == nullptr) return HidpStatus::InternalError;
  const ValueLookup found = FindValue(type, usagePage, linkCollection, usage, pp, report);
  if (found.status != HidpStatus::Success) return found.status;
  const HidpValueCaps& cap = *found.cap;
  const int64_t logMin = cap.logicalMin, logMax = cap.logicalMax;
  // No physical extent declared: the physical range is the logical one.
  const bool noPhysical = cap.physicalMin == 0 && cap.physicalMax == 0;
  const int64_t phyMin = noPhysical ? logMin : cap.physicalMin;
  const int64_t phyMax = noPhysical ? logMax : cap.physicalMax;
  // Logical span must be positive, since it is the divisor; a physical range may be flat but not
  // reversed.
  if (logMin >= logMax || phyMin > phyMax) return HidpStatus::BadLogPhyValues;

  const uint32_t raw = ReadBits(report, cap.field, found.index);
  // Sign extension applies only when logicalMin is negative. Otherwise the bits are read unsigned,
  // so an 8-bit 0xFF reads 255.
  const int64_t logical = logMin < 0 ? SignExtend(raw, cap.field.bitSize) : int64_t{raw};
  // A value outside the logical range reports Null when the main item set the null-state flag, and
  // ValueOutOfRange otherwise.
  if (logical < logMin || logical > logMax) {
    return cap.hasNull ? HidpStatus::Null : HidpStatus::ValueOutOfRange;
  }
  // The product can need 64 bits before the division.
  const __int128 scaled =
      static_cast<__int128>(logical - logMin) * (phyMax - phyMin) / (logMax - logMin) + phyMin;
  *value = static_cast<int32_t>(std::clamp<__int128>(scaled, INT32_MIN, INT32_MAX));
  // The scaled value is (logical - logMin) * (phyMax - phyMin) / (logMax - logMin) + phyMin,
  // truncated toward zero and clamped to int32. Logical 128 over 0..255 onto 0..1000 gives 128000
  // / 255 = 501.
  return HidpStatus::Success;
}

}  // namespace velmora::platform
