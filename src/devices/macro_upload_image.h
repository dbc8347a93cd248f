// The byte image in which lists of macro events go to a device's memory (macros with
// WriteMacroData, the mouse's shooting patterns with WriteShootData): a 16-byte header (magic
// AA 55, total length, block count), one offset per block, then per block its event count, two
// reserved bytes and four bytes per event. Every number is little-endian.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <span>
#include <vector>

namespace velmora::devices {

inline constexpr size_t kMacroImageHeaderSize = 16;

// 16 + 6 x blocks + 4 x events.
size_t MacroUploadImageSize(size_t blocks, size_t events);

// One block per element of eventLists (a list that is not an array is an empty block). An
// event is its delay (low 16 bits of an integer or decimal string), its "Type" with bit 7 set
// for "down" and the low byte of its "Button"; an event that is not an object is four zero
// bytes.
std::vector<uint8_t> BuildMacroUploadImage(std::span<const Json::Value> eventLists);

}  // namespace velmora::devices
