/*
 * Holds the fixed table of fifteen mouse action rows and three lookups that turn a button message,
 * a button bit or a move action byte into an index of that table. Callers then read the message,
 * class, button bit, action byte and text key from the row at that index through MouseActionRows.
 * The two extra buttons share their window messages, so only the message lookup needs the forward
 * flag to tell them apart.
 */
#include "panels/macro/mouse_action_table.h"

#include "platform/input_records.h"

namespace velmora::panels {
namespace {

using namespace platform;

constexpr uint8_t kButtonClass = 0x10;
constexpr uint8_t kWheelClass = 0x12;
constexpr uint8_t kMoveClass = 0x15;
constexpr uint32_t kVerticalMoveMessage = 0x005;
constexpr uint32_t kHorizontalMoveMessage = 0x004;
constexpr uint32_t kWheelMessage = 0x20A;

// Rows 6-9 use the same extra-button messages for forward (bit 0x10) and back (bit 0x08). Among
// the moves, left and up carry 0x80 over the right and down bytes.
constexpr std::array<MouseActionRow, kMouseActionRowCount> kRows{{
    {kMouseMessageLeftDown, kButtonClass, 0x01, 0x81, "mouse_key_left"},
    {kMouseMessageLeftUp, kButtonClass, 0x01, 0x01, "mouse_key_left"},
    {kMouseMessageRightDown, kButtonClass, 0x02, 0x81, "mouse_key_right"},
    {kMouseMessageRightUp, kButtonClass, 0x02, 0x01, "mouse_key_right"},
    {kMouseMessageMiddleDown, kButtonClass, 0x04, 0x81, "mouse_key_middle"},
    {kMouseMessageMiddleUp, kButtonClass, 0x04, 0x01, "mouse_key_middle"},
    {kMouseMessageExtraDown, kButtonClass, 0x10, 0x81, "mouse_key_forward"},
    {kMouseMessageExtraUp, kButtonClass, 0x10, 0x01, "mouse_key_forward"},
    {kMouseMessageExtraDown, kButtonClass, 0x08, 0x81, "mouse_key_back"},
    {kMouseMessageExtraUp, kButtonClass, 0x08, 0x01, "mouse_key_back"},
    {kHorizontalMoveMessage, kMoveClass, 0, 0x84, "mouse_move_to_left_text"},
    {kHorizontalMoveMessage, kMoveClass, 0, 0x04, "mouse_move_to_right_text"},
    {kVerticalMoveMessage, kMoveClass, 0, 0x85, "mouse_move_to_up_text"},
    {kVerticalMoveMessage, kMoveClass, 0, 0x05, "mouse_move_to_down_text"},
    {kWheelMessage, kWheelClass, 0, 0x00, "mouse_cursor_text"},
}};

}  // namespace

std::span<const MouseActionRow, kMouseActionRowCount> MouseActionRows() { return kRows; }

// The returned indices must follow the order of kRows: for example, an extra-button down gives 6
// with forward set and 8 without.
std::optional<size_t> FindMouseButtonRow(uint32_t message, bool forward) {
  switch (message) {
    case kMouseMessageLeftDown:
      return 0;
    case kMouseMessageLeftUp:
      return 1;
    case kMouseMessageRightDown:
      return 2;
    case kMouseMessageRightUp:
      return 3;
    case kMouseMessageMiddleDown:
      return 4;
    case kMouseMessageMiddleUp:
      return 5;
    case kMouseMessageExtraDown:
      return forward ? 6 : 8;
    case kMouseMessageExtraUp:
      return forward ? 7 : 9;
    default:
      return std::nullopt;
  }
}

// Only rows 0-9 are searched, so a bit of 0 (the bit of every move row and the wheel row) finds
// nothing. The down row of each button comes before its up row, so a button's down row is
// returned, for example 6 for bit 0x10.
std::optional<size_t> FindMouseRowByButton(int buttonBit) {
  for (size_t i = 0; i < kMouseButtonRowCount; ++i) {
    if (kRows[i].buttonBit == buttonBit) return i;
  }
  return std::nullopt;
}

// Only rows 10-13 are searched, so 0x84 gives 10 and 0x05 gives 13.
std::optional<size_t> FindMoveRowByAction(int actionByte) {
  for (size_t i = kFirstMoveRow; i < kFirstMoveRow + 4; ++i) {
    if (kRows[i].actionByte == actionByte) return i;
  }
  return std::nullopt;
}

}  // namespace velmora::panels
