// The one table every capture backend turns a key into the desktop's low-level key record with:
// the kernel's key code (evdev; an X11 key code is the same plus 8) to the Windows virtual-key
// code, the set-1 scan code and the extended-key flag, with a stable English name. Key names
// shown to people come from KeyName alone, so the table of key names can be swapped there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/input_records.h"

namespace velmora::platform {

// An X11 key code is the kernel's key code plus this (the evdev and XWayland key maps).
inline constexpr uint32_t kX11KeycodeOffset = 8;

struct KeyTranslation {
  uint16_t evdevCode = 0;
  uint16_t vk = 0;  // Windows virtual-key code
  uint16_t scan = 0;
  bool extended = false;
  const char* name = "";
};

// Every key of the table, in kernel key-code order.
std::span<const KeyTranslation> KeyTranslations();

// The row of a kernel key code; nullopt for a key the table does not know.
std::optional<KeyTranslation> TranslateEvdevKey(uint32_t code);
// The row of an X11 key code; nullopt below the offset or for an unknown key.
std::optional<KeyTranslation> TranslateX11Keycode(uint32_t keycode);

// The English name of the key a record reports (found by scan code and extended flag); empty
// for a key the table does not know.
std::string KeyName(const LowLevelKeyRecord& record);

}  // namespace velmora::platform
