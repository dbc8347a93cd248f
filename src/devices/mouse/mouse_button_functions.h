// The eleven functions a mouse button carries by default, and the map between buttons and
// functions read from the mouse's key map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora::devices {

inline constexpr size_t kMouseFunctionCount = 11;
// The key map is read into a buffer of this size; a button takes three bytes of it.
inline constexpr size_t kMouseKeyMapBufferSize = 512;
inline constexpr size_t kMouseKeyCodeSize = 3;
inline constexpr size_t kMouseMaxButtons = kMouseKeyMapBufferSize / kMouseKeyCodeSize;
// "No function" in the map from button to function, and "no button" in the other map.
inline constexpr uint8_t kNoFunction = 170;
inline constexpr int kNoButton = -1;

// One function: its language-text key and its three key-map bytes.
struct MouseButtonFunction {
  const char* textKey;
  std::array<uint8_t, kMouseKeyCodeSize> code;
};

// In function order: left, right, middle, forward, back, DPI up, DPI down, DPI cycle, game
// mode, M8 key, fire key.
extern const std::array<MouseButtonFunction, kMouseFunctionCount> kMouseButtonFunctions;
inline constexpr size_t kLeftClickFunction = 0;

struct MouseButtonMap {
  std::array<uint8_t, kMouseMaxButtons> functionOfButton{};
  std::array<int, kMouseFunctionCount> buttonOfFunction{};
  bool operator==(const MouseButtonMap&) const = default;
};

// Every button gets kNoFunction; then for each function, in table order, the first of the
// first buttons buttons whose three bytes equal its code is its button (the button's function
// is recorded too). Buttons beyond the key map or the map's size are not looked at.
MouseButtonMap MapButtonFunctions(std::span<const uint8_t> keyMap, size_t buttons);

}  // namespace velmora::devices
