// The image of macros a keyboard or mouse plays: the macros the keys use, read from their macro
// files, in the byte layout the device's macro memory takes (WriteMacroData).
#pragma once

#include <json/json.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::devices {

// Bytes of the image header, of a macro's offset and block header, and of one action.
inline constexpr size_t kMacroImageHeaderSize = 16;
inline constexpr size_t kMacroBlockOverhead = 6;
inline constexpr size_t kMacroActionSize = 4;

// The device's macro memory: byte 6 of its device information, in units of 128 bytes.
inline constexpr size_t kMacroCapacityByte = 6;
inline constexpr size_t kMacroCapacityUnit = 128;

struct MacroImage {
  std::vector<uint8_t> bytes;
  // Actions to remove before the image fits the device's memory; 0 when it fits.
  int excessActions = 0;
};

// One macro file's "Events" as 4-byte actions (delay low, delay high, "Type" with bit 7 for
// "down", "Button"); fields of the wrong kind count 0, a "Delay" is a decimal string or an
// integer of which the low 16 bits are kept.
std::vector<uint8_t> MacroActions(const Json::Value& macroFile);

// The image of the macros used (indices into macroInfo, the "MacroInfo" list), in that order,
// each read from folder + its "Guid" + ".mac"; a missing or unreadable file, or a "Guid" that
// is not a plain file name, is a macro without actions. An image larger than capacity bytes is
// not built: excessActions says by how much.
MacroImage BuildMacroImage(const Json::Value& macroInfo, std::span<const int> used, size_t capacity,
                           const std::string& folder);

}  // namespace velmora::devices
