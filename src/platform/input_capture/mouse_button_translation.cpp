/*
 * Maps kernel mouse button codes to the mouse hook's down or up messages, and X11 button numbers
 * to kernel codes first, so the X11 path reports buttons through the same translation.
 */
#include "platform/input_capture/mouse_button_translation.h"

#include <linux/input-event-codes.h>

#include "platform/input_records.h"

namespace velmora::platform {

std::optional<MouseButtonTranslation> TranslateEvdevButton(uint32_t code, bool down) {
  switch (code) {
    case BTN_LEFT:
      return MouseButtonTranslation{down ? kMouseMessageLeftDown : kMouseMessageLeftUp, 0};
    case BTN_RIGHT:
      return MouseButtonTranslation{down ? kMouseMessageRightDown : kMouseMessageRightUp, 0};
    case BTN_MIDDLE:
      return MouseButtonTranslation{down ? kMouseMessageMiddleDown : kMouseMessageMiddleUp, 0};
    case BTN_SIDE:
      // Back and forward share the extra-button messages and differ only in mouseData: back puts 1
      // in the high 16 bits (0x10000), forward 2 (0x20000).
      return MouseButtonTranslation{down ? kMouseMessageExtraDown : kMouseMessageExtraUp, 1u << 16};
    case BTN_EXTRA:
      return MouseButtonTranslation{down ? kMouseMessageExtraDown : kMouseMessageExtraUp, 2u << 16};
    default:
      return std::nullopt;
  }
}

uint32_t EvdevButtonOfX11Button(uint32_t button) {
  switch (button) {
    case 1:
      return BTN_LEFT;
    case 2:
      return BTN_MIDDLE;
    case 3:
      return BTN_RIGHT;
    case 8:
      return BTN_SIDE;
    case 9:
      return BTN_EXTRA;
    default:
      return 0;
  }
}

}  // namespace velmora::platform
