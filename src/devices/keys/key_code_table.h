// KeyCodeTable: the one table of the keys the program knows (keyboard keys, media and system
// keys, the keyboard's own function keys), shared by key assignment, the macro editor and key
// capture. Each row has its language text key, its Windows virtual-key code and the device key
// code (function type and two code bytes); the first kCaptureRowCount rows also have the
// set-1 scan code and extended flag that a captured key record carries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::devices {

inline constexpr size_t kKeyCodeRowCount = 142;
inline constexpr size_t kCaptureRowCount = 113;
// Rows 0-7 are the modifiers (left Ctrl, Shift, Alt, Win, then the right ones); the ordinary
// keyboard keys follow up to kLastKeyboardRow.
inline constexpr size_t kModifierRowCount = 8;
inline constexpr size_t kLastKeyboardRow = 113;

// Device function types of key assignments.
inline constexpr uint8_t kTypeMouseButton = 0x10;
inline constexpr uint8_t kTypeSwing = 0x11;
inline constexpr uint8_t kTypeWheel = 0x12;
inline constexpr uint8_t kTypeDpiKey = 0x13;
inline constexpr uint8_t kTypeFireKey = 0x14;
inline constexpr uint8_t kTypeMouseSpecial = 0x16;
inline constexpr uint8_t kTypeKeyboardKey = 0x20;
inline constexpr uint8_t kTypeMediaKey = 0x30;
inline constexpr uint8_t kTypeSystemKey = 0x40;
inline constexpr uint8_t kTypeMacro = 0x70;
inline constexpr uint8_t kTypeMacroCount = 0x71;
inline constexpr uint8_t kTypeGunKey = 0x72;
inline constexpr uint8_t kTypeDeviceFunction = 0xA0;
inline constexpr uint8_t kTypeMacroKey = 0xD0;

// Virtual-key codes the table uses for keys Windows has none for.
inline constexpr uint16_t kNoVirtualKey = 0xFF;

struct KeyCodeRow {
  std::string_view textKey;  // "keyboard_key_..."
  uint16_t virtualKey;
  uint8_t type;
  uint8_t code1;
  uint8_t code2;
};

// The scan-code columns of the first kCaptureRowCount rows.
struct CaptureRow {
  uint16_t virtualKey;
  uint8_t scanCode;
  bool extended;
};

std::span<const KeyCodeRow, kKeyCodeRowCount> KeyCodeRows();
std::span<const CaptureRow, kCaptureRowCount> CaptureRows();

// The first capture row with this scan code and extended flag.
std::optional<size_t> FindCaptureRow(uint32_t scanCode, bool extended);
// The ordinary keyboard key (rows kModifierRowCount to kLastKeyboardRow) whose usage code is
// usage; none for 0.
std::optional<size_t> FindKeyboardRowByUsage(uint8_t usage);
// The row whose device key code is exactly (type, code1, code2).
std::optional<size_t> FindRowByCode(uint8_t type, uint8_t code1, uint8_t code2);

// The text keys of the function names by index (0-59); the key rows follow from index 60.
inline constexpr size_t kFunctionNameCount = 60;
// The function name of index, counting the key rows from kFunctionNameCount on; empty past
// the end.
std::string_view FunctionNameKey(size_t index);

}  // namespace velmora::devices
