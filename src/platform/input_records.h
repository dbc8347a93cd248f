// The key and mouse records that input capture hands to the main window with the hook
// messages, laid out as the desktop's low-level keyboard and extended mouse hook records so that
// every receiver (key capture, macro recording) reads the same fields whichever capture backend
// produced them. A record lives only while its message is handled.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::platform {

// Keyboard window messages carried as wParam with a key record.
inline constexpr uint32_t kKeyMessageDown = 0x100;
inline constexpr uint32_t kKeyMessageUp = 0x101;
inline constexpr uint32_t kKeyMessageSystemDown = 0x104;
inline constexpr uint32_t kKeyMessageSystemUp = 0x105;

// Bit 0 of LowLevelKeyRecord::flags: an extended key (right Ctrl, right Alt, the arrows, ...).
inline constexpr uint32_t kKeyRecordExtended = 1;
// Bit 5: Alt was held; bit 7: the key went up.
inline constexpr uint32_t kKeyRecordAltDown = 0x20;
inline constexpr uint32_t kKeyRecordUp = 0x80;

// One key event: Windows virtual-key code, set-1 scan code, flags, time stamp in milliseconds,
// extra information (0 for real input).
struct LowLevelKeyRecord {
  uint32_t vkCode = 0;
  uint32_t scanCode = 0;
  uint32_t flags = 0;
  uint32_t time = 0;
  uint32_t extraInfo = 0;
};

// Mouse window messages carried as wParam with a mouse record.
inline constexpr uint32_t kMouseMessageLeftDown = 0x201;
inline constexpr uint32_t kMouseMessageLeftUp = 0x202;
inline constexpr uint32_t kMouseMessageRightDown = 0x204;
inline constexpr uint32_t kMouseMessageRightUp = 0x205;
inline constexpr uint32_t kMouseMessageMiddleDown = 0x207;
inline constexpr uint32_t kMouseMessageMiddleUp = 0x208;
inline constexpr uint32_t kMouseMessageExtraDown = 0x20B;
inline constexpr uint32_t kMouseMessageExtraUp = 0x20C;

// One mouse button event: the pointer in screen coordinates, and at byte offset 20 a value whose
// high 16 bits number the extra button (1 back, 2 forward) of the extra-button messages.
struct LowLevelMouseRecord {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t window = 0;
  uint32_t hitTest = 0;
  uint32_t extraInfo = 0;
  uint32_t mouseData = 0;
};
static_assert(offsetof(LowLevelMouseRecord, mouseData) == 20);

}  // namespace velmora::platform
