// The hook modes (one bit value per use) and the registered message each sends: the keyboard
// hook's message for key events and the mouse side's message for button events. The numbers
// are the design's and are kept so every part of the program agrees on them.
#pragma once

#include <cstdint>

namespace velmora::hook {

inline constexpr uint32_t kHookModeKeyCapture = 1;
inline constexpr uint32_t kHookModeHitKey = 2;
inline constexpr uint32_t kHookModeMacroAppend = 4;
inline constexpr uint32_t kHookModeMacroInsertBefore = 8;
inline constexpr uint32_t kHookModeMacroInsertAfter = 16;
inline constexpr uint32_t kHookModeMacroReplace = 32;
inline constexpr uint32_t kHookModeMouseSingleKey = 256;
inline constexpr uint32_t kHookModeMouseHitKey = 512;
inline constexpr uint32_t kHookModeMouseMacro = 1024;

// The message the keyboard hook sends for each key event in a mode; null for a mode without
// one (keys are still withheld).
const char* KeyboardHookMessage(uint32_t mode);
// The message the mouse side sends for each button event in a mode; null for a mode without
// one.
const char* MouseHookMessage(uint32_t mode);

}  // namespace velmora::hook
