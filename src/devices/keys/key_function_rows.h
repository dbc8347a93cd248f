// The choices of the key assignment panel's function combos and their codes, shared by the
// panel (which fills and reads its combos with them) and by the assignment vocabulary (which
// names an assignment with the same texts).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::devices {

// One choice: code 1 and code 2 of the assignment and the text key it is shown with.
struct FunctionChoice {
  uint8_t code1;
  uint8_t code2;
  std::string_view textKey;
};

// Mouse buttons (type 0x10): left, middle, right, forward, back.
extern const std::array<FunctionChoice, 5> kMouseButtonChoices;
// DPI keys (type 0x13): up, down, loop.
extern const std::array<FunctionChoice, 3> kDpiChoices;
// Media keys (type 0x30): code 1 the low byte of the consumer usage, code 2 the high byte.
extern const std::array<FunctionChoice, 18> kMediaChoices;
// System keys (type 0x40): power, sleep, wake up.
extern const std::array<FunctionChoice, 3> kSystemChoices;
// Shortcuts (type 0x20 with the Ctrl bit 16 as code 1): code 2 the key's usage.
extern const std::array<FunctionChoice, 11> kShortcutChoices;
// Code 1 of a shortcut assignment.
inline constexpr uint8_t kShortcutModifier = 16;

// The two directions of a swing (type 0x11) and of a wheel (type 0x12); item 1 sets bit 7 of
// code 2.
extern const std::array<std::string_view, 2> kSwingDirectionKeys;
extern const std::array<std::string_view, 2> kWheelDirectionKeys;
inline constexpr uint8_t kSecondDirectionBit = 0x80;

// The repeat modes of a macro (type 0x70 code 2); the last one, a number of times, is type 0x71.
extern const std::array<std::string_view, 5> kMacroRepeatKeys;
inline constexpr int kMacroRepeatCountItem = 4;

// The gun keys (type 0x72 code 1).
extern const std::array<std::string_view, 4> kGunKeyKeys;

// The function combo's item texts by page number (default, mouse button, swing, wheel, DPI
// key, fire key, keyboard key, media key, system key, macro, gun key, shortcut).
extern const std::array<std::string_view, 12> kFunctionPageKeys;

// Names of assignments without a choice row of their own.
inline constexpr std::string_view kMacroFunctionKey = "key_function_macro";
inline constexpr std::string_view kDisabledKey = "close_text";

}  // namespace velmora::devices
