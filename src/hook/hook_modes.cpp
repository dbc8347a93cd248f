#include "hook/hook_modes.h"

namespace velmora::hook {
namespace {

struct ModeMessages {
  uint32_t mode;
  const char* keyboard;
  const char* mouse;
};

constexpr ModeMessages kModes[] = {
    {kHookModeKeyCapture, "WM_HOOK_KEY_SINGLEKEY_MSG", nullptr},
    {kHookModeHitKey, "WM_HOOK_KEY_HITKEY_MSG", nullptr},
    {kHookModeMacroAppend, "WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACRO_MSG"},
    {kHookModeMacroInsertBefore, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
     "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
    {kHookModeMacroInsertAfter, "WM_HOOK_KEY_KBMACROLATER_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG"},
    {kHookModeMacroReplace, "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
    {kHookModeMouseSingleKey, "WM_HOOK_MOU_SINGLEKEY_MSG", nullptr},
    {kHookModeMouseHitKey, "WM_HOOK_MOU_HITKEY_MSG", nullptr},
    {kHookModeMouseMacro, "WM_HOOK_MOU_KBMACRO_MSG", nullptr},
};

const ModeMessages* Find(uint32_t mode) {
  for (const ModeMessages& row : kModes)
    if (row.mode == mode) return &row;
  return nullptr;
}

}  // namespace

const char* KeyboardHookMessage(uint32_t mode) {
  const ModeMessages* row = Find(mode);
  return row != nullptr ? row->keyboard : nullptr;
}

const char* MouseHookMessage(uint32_t mode) {
  const ModeMessages* row = Find(mode);
  return row != nullptr ? row->mouse : nullptr;
}

}  // namespace velmora::hook
