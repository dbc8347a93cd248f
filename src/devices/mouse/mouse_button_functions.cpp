#include "devices/mouse/mouse_button_functions.h"

#include <algorithm>

namespace velmora::devices {

const std::array<MouseButtonFunction, kMouseFunctionCount> kMouseButtonFunctions = {{
    {"mouse_key_left", {0x10, 0x01, 0x00}},
    {"mouse_key_right", {0x10, 0x02, 0x00}},
    {"mouse_key_middle", {0x10, 0x04, 0x00}},
    {"mouse_key_forward", {0x10, 0x10, 0x00}},
    {"mouse_key_back", {0x10, 0x08, 0x00}},
    {"mouse_key_DPI_add", {0x13, 0x01, 0x00}},
    {"mouse_key_DPI_sub", {0x13, 0x02, 0x00}},
    {"mouse_key_DPI_loop", {0x13, 0x03, 0x00}},
    {"keyboard_key_GM", {0xA0, 0x1B, 0x00}},
    {"mouse_key_M8_key", {0x16, 0x90, 0x01}},
    {"mouse_key_fire_key", {0x14, 0x78, 0x02}},
}};

MouseButtonMap MapButtonFunctions(std::span<const uint8_t> keyMap, size_t buttons) {
  MouseButtonMap map;
  map.functionOfButton.fill(kNoFunction);
  map.buttonOfFunction.fill(kNoButton);
  const size_t count =
      std::min({buttons, keyMap.size() / kMouseKeyCodeSize, map.functionOfButton.size()});
  for (size_t f = 0; f < kMouseButtonFunctions.size(); ++f) {
    const auto& code = kMouseButtonFunctions[f].code;
    for (size_t b = 0; b < count; ++b) {
      if (!std::equal(code.begin(), code.end(), keyMap.begin() + b * kMouseKeyCodeSize)) continue;
      map.buttonOfFunction[f] = static_cast<int>(b);
      map.functionOfButton[b] = static_cast<uint8_t>(f);
      break;
    }
  }
  return map;
}

}  // namespace velmora::devices
