// The image of macros a keyboard or mouse plays: the macros the keys use, read from their macro
// files, in the byte layout the device's macro memory takes (WriteMacroData).
#pragma once

#include <json/json.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::devices {

// Bytes of one action in the image.
inline constexpr size_t kMacroActionSize = 4;

// The device's macro memory: byte 6 of its device information, in units of 128 bytes.
inline constexpr size_t kMacroCapacityByte = 6;
inline constexpr size_t kMacroCapacityUnit = 128;

struct MacroImage {
  std::vector<uint8_t> bytes;
  // Actions to remove before the image fits the device's memory; 0 when it fits.
  int excessActions = 0;
};

// One macro file's "Events" list; an empty list when the document has none.
Json::Value MacroFileEvents(const Json::Value& macroFile);

// The image of the macros used (indices into macroInfo, the "MacroInfo" list), in that order,
// each read from folder + its "Guid" + ".mac"; a missing or unreadable file, or a "Guid" that
// is not a plain file name, is a macro without actions. An image larger than capacity bytes is
// not built: excessActions says by how much.
MacroImage BuildMacroImage(const Json::Value& macroInfo, std::span<const int> used, size_t capacity,
                           const std::string& folder);

}  // namespace velmora::devices
