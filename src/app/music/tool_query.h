// The main window's answer to the tool query: a 1024-byte block of kind 5 for the "WorkTool"
// window that names the rows of the device selector.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::app {

inline constexpr uint32_t kToolReplyBlockKind = 5;
inline constexpr size_t kToolReplySize = 1024;

// Little-endian 32-bit values, the rest zero: 2, 3, 0, 2; the number of selector rows (4);
// then per selector row r at 5 + 3r: the vendor id, product id and family code of its cable
// interface.
std::array<uint8_t, kToolReplySize> BuildToolReply();

}  // namespace velmora::app
