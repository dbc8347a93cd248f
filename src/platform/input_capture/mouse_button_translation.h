// The mouse buttons input capture reports, from the kernel's button code (an X11 button number
// is turned into that code first), as the mouse window message of the desktop's mouse hook.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora::platform {

struct MouseButtonTranslation {
  uint32_t message = 0;    // the button's down or up message
  uint32_t mouseData = 0;  // the extra button's number in the high 16 bits, else 0
};

// Left, right, middle, back and forward; nullopt for every other button code.
std::optional<MouseButtonTranslation> TranslateEvdevButton(uint32_t code, bool down);
// The kernel's button code of an X11 button number (1 left, 2 middle, 3 right, 8 back,
// 9 forward); 0 for the wheel and every other number.
uint32_t EvdevButtonOfX11Button(uint32_t button);

}  // namespace velmora::platform
