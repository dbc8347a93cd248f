// The legends the user's keyboard layout puts on the keys: for a key's HID keyboard usage, the
// character its key produces unshifted in the layout, upper case (an AZERTY layout gives "A" for
// the usage of Q, a German one "Z" for Y). The layout is the X server's (its XKB rules names)
// or, without one or when XKB_DEFAULT_LAYOUT names one, the XKB_DEFAULT_* environment, read
// once through xkbcommon.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::platform {

// One layout in XKB's rules terms; empty fields take xkbcommon's defaults.
struct KeyboardLayoutNames {
  std::string rules = {};
  std::string model = {};
  std::string layout = {};
  std::string variant = {};
  std::string options = {};
};

class KeyboardLayoutLegends {
 public:
  ~KeyboardLayoutLegends();
  KeyboardLayoutLegends(const KeyboardLayoutLegends&) = delete;
  KeyboardLayoutLegends& operator=(const KeyboardLayoutLegends&) = delete;

  // The desktop's layout: the environment's when XKB_DEFAULT_LAYOUT is set, else the X
  // server's "_XKB_RULES_NAMES" when a display opens, else xkbcommon's defaults; null when no
  // keymap can be made (no XKB data on the machine).
  static std::unique_ptr<KeyboardLayoutLegends> FromDesktop();
  static std::unique_ptr<KeyboardLayoutLegends> FromNames(const KeyboardLayoutNames& names);
  // The names the desktop's layout was read with (empty fields for the environment's).
  static KeyboardLayoutNames DesktopNames();

  // The legend of the key with the usage: one printable character as UTF-8, upper case; empty
  // for keys whose legend does not depend on the layout (F1, Enter, ...) or that give no
  // printable character (dead keys).
  std::string Legend(uint8_t usage) const;

 private:
  struct Keymap;
  explicit KeyboardLayoutLegends(std::unique_ptr<Keymap> keymap);
  std::unique_ptr<Keymap> keymap_;
};

}  // namespace velmora::platform
