/*
 * Shared helpers for the HID tests. They load binary descriptor fixtures from the test data
 * directory and render parsed collections as text, one line per capability. Describe emits a
 * header line for the collection, then for each report type its button caps followed by its value
 * caps. DescribeAll concatenates these for a whole parse, so a test can compare one ordered list
 * of strings.
 */
#pragma once

// Helpers shared by the HID tests: fixture descriptors and a one-line-per-capability text
// form of a parsed collection, so expectations read like the descriptor's layout.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/hid_descriptor.h"

namespace velmora::platform::testing {

// Reads `<VELMORA_TEST_DATA>/descriptors/<name>.bin` in binary mode. If the file cannot be opened,
// the stream yields no bytes and the result is an empty vector.
inline std::vector<uint8_t> LoadDescriptor(const std::string& name) {
  std::ifstream in(std::string(VELMORA_TEST_DATA) + "/descriptors/" + name + ".bin",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Zero-pads to at least four hex digits and widens for larger values. The worst case, "0x" plus
// eight digits and the terminator, fits the 16-byte buffer.
inline std::string Hex4(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", v);
  return text;
}

// The type must convert to 0, 1 or 2, which index "input", "output" and "feature" in that order.
inline const char* TypeName(HidReportType type) {
  static const char* const kNames[] = {"input", "output", "feature"};
  return kNames[static_cast<int>(type)];
}

// Appends " array" only for array fields, so variable fields print without a suffix.
inline std::string DescribeField(const HidReportField& f) {
  return " at=" + std::to_string(f.bitOffset) + " size=" + std::to_string(f.bitSize) +
         " count=" + std::to_string(f.reportCount) + (f.isArray ? " array" : "");
}

// "collection N …" and one line per capability, input/output/feature, buttons before values.
inline std::vector<std::string> Describe(const HidPreparsedData& pp, size_t index) {
  // The header line numbers collections from 1, which is index + 1, in the same way the col suffix
  // of an interface path counts them.
  const HidpCaps& c = pp.Caps();
  std::vector<std::string> lines;
  lines.push_back("collection " + std::to_string(index + 1) + " usage_page=" + Hex4(c.usagePage) +
                  " usage=" + Hex4(c.usage) +
                  " input_len=" + std::to_string(c.inputReportByteLength) +
                  " output_len=" + std::to_string(c.outputReportByteLength) +
                  " feature_len=" + std::to_string(c.featureReportByteLength) +
                  " links=" + std::to_string(c.numberLinkCollectionNodes));
  for (HidReportType type : {HidReportType::Input, HidReportType::Output, HidReportType::Feature}) {
    for (const HidpButtonCaps& b : pp.ButtonCaps(type)) {
      lines.push_back(
          std::string("  ") + TypeName(type) + " button usage_page=" + Hex4(b.usagePage) +
          " report_id=" + std::to_string(b.reportId) + " usages=" + Hex4(b.usageMin) + "-" +
          Hex4(b.usageMax) + (b.isRange ? " range" : "") +
          " link=" + std::to_string(b.linkCollection) + " index=" + std::to_string(b.dataIndexMin) +
          "-" + std::to_string(b.dataIndexMax) + DescribeField(b.field));
    }
    // A value cap prints its usage as a range only when isRange is set, and marks relative fields,
    // while absolute ones print nothing extra.
    for (const HidpValueCaps& v : pp.ValueCaps(type)) {
      lines.push_back(
          std::string("  ") + TypeName(type) + " value usage_page=" + Hex4(v.usagePage) +
          " usage=" + Hex4(v.usageMin) + (v.isRange ? "-" + Hex4(v.usageMax) : "") +
          " report_id=" + std::to_string(v.reportId) + " bits=" + std::to_string(v.bitSize) +
          " count=" + std::to_string(v.reportCount) + " logical=" + std::to_string(v.logicalMin) +
          ".." + std::to_string(v.logicalMax) + " physical=" + std::to_string(v.physicalMin) +
          ".." + std::to_string(v.physicalMax) + (v.isAbsolute ? "" : " relative") +
          " link=" + std::to_string(v.linkCollection) + " index=" + std::to_string(v.dataIndexMin) +
          " at=" + std::to_string(v.field.bitOffset));
    }
  }
  return lines;
}

// Each collection's lines follow the ones before it, so the output keeps the parse order.
inline std::vector<std::string> DescribeAll(const std::vector<HidPreparsedData>& collections) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < collections.size(); ++i) {
    auto part = Describe(collections[i], i);
    lines.insert(lines.end(), part.begin(), part.end());
  }
  return lines;
}

}  // namespace velmora::platform::testing
