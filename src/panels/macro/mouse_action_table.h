// MouseActionTable: the mouse actions a macro holds, in a fixed order: the five buttons' down
// and up (left, right, middle, forward, back) and the four move directions (left, right, up,
// down), each with the window message that produces it, its button bit and its action byte
// (the macro "Type" in the low seven bits, bit 7 set for down or a move towards negative
// coordinates).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::panels {

struct MouseActionRow {
  uint32_t message;
  uint8_t actionClass;
  uint8_t buttonBit;
  uint8_t actionByte;
  std::string_view textKey;
};

inline constexpr size_t kMouseActionRowCount = 15;
// Rows 0-9 are the buttons, 10-13 the moves (left, right, up, down), 14 the wheel.
inline constexpr size_t kMouseButtonRowCount = 10;
inline constexpr size_t kFirstMoveRow = 10;
inline constexpr uint8_t kActionDownBit = 0x80;
inline constexpr uint32_t kMouseMoveMessage = 0x200;

std::span<const MouseActionRow, kMouseActionRowCount> MouseActionRows();

// The button row of a message (0x201 ... 0x20C); for the extra-button messages forward picks
// the forward row, otherwise the back row. None for another message.
std::optional<size_t> FindMouseButtonRow(uint32_t message, bool forward);
// The first button row (0-9) with this button bit.
std::optional<size_t> FindMouseRowByButton(int buttonBit);
// The first move row (10-13) with this action byte.
std::optional<size_t> FindMoveRowByAction(int actionByte);

}  // namespace velmora::panels
