/*
 * Turns XKB rule names into an xkbcommon keymap and answers, for a HID keyboard usage, the
 * upper-case character its key gives unshifted in the first layout. DesktopNames reads the names
 * from the X root window's "_XKB_RULES_NAMES" property, or leaves them empty when
 * XKB_DEFAULT_LAYOUT is set. FromNames compiles the keymap from those names, with empty fields
 * left to xkbcommon. Legend then maps the usage through kEvdevCodes to an XKB key code and reads
 * its first symbol. The Keymap struct owns both xkbcommon objects for the lifetime of the
 * instance.
 */
#include "platform/keyboard_layout_legends.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora::platform {
namespace {

// Linux input key codes of the keys whose legend a layout decides, by HID keyboard usage
// (0: the layout does not decide it). XKB key codes are these plus 8.
constexpr uint8_t kFirstUsage = 4;
// The index is the usage minus kFirstUsage, so the 135 entries cover usages 4 to 138, and usage
// 100 sits at index 96. Entries that no loop sets stay 0 and give no legend.
constexpr std::array<uint8_t, 135> kEvdevCodes = [] {
  std::array<uint8_t, 135> codes{};
  constexpr uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) codes[i] = letters[i];                        // usages 4-29
  for (int i = 0; i < 10; ++i) codes[26 + i] = static_cast<uint8_t>(2 + i);  // 1-9, 0
  constexpr std::pair<uint8_t, uint8_t> punctuation[] = {
      {45, 12}, {46, 13}, {47, 26}, {48, 27}, {49, 43}, {50, 43},  {51, 39},
      {52, 40}, {53, 41}, {54, 51}, {55, 52}, {56, 53}, {100, 86}, {135, 89}};
  // Each pair is (usage, code) and is written over the zero entry, so usage 135 lands at index
  // 131, the last one set.
  for (const auto& [usage, code] : punctuation) codes[usage - kFirstUsage] = code;
  return codes;
}();
constexpr uint32_t kXkbKeycodeOffset = 8;

// The strings of a NUL-separated property value.
std::vector<std::string> SplitNames(const unsigned char* data, unsigned long length) {
  // Starts with one empty string, and each NUL starts another. Length 0 gives one empty name, and
  // a trailing NUL leaves an empty last name.
  std::vector<std::string> names(1);
  for (unsigned long i = 0; i < length; ++i) {
    if (data[i] == 0) {
      names.emplace_back();
    } else {
      names.back().push_back(static_cast<char>(data[i]));
    }
  }
  return names;
}

}  // namespace

struct KeyboardLayoutLegends::Keymap {
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  // The keymap is released before the context it was made in. Either one may still be null when
  // FromNames gave up part way.
  ~Keymap() {
    if (keymap != nullptr) xkb_keymap_unref(keymap);
    if (context != nullptr) xkb_context_unref(context);
  }
};

KeyboardLayoutLegends::KeyboardLayoutLegends(std::unique_ptr<Keymap> keymap)
    : keymap_(std::move(keymap)) {}

KeyboardLayoutLegends::~KeyboardLayoutLegends() = default;

KeyboardLayoutNames KeyboardLayoutLegends::DesktopNames() {
  KeyboardLayoutNames names;
  // A layout named in the environment is the user's choice over the server's.
  if (const char* layout = std::getenv("XKB_DEFAULT_LAYOUT"); layout != nullptr && *layout != 0)
    return names;
  // With no X display reachable the names stay empty, so FromNames falls back to xkbcommon's
  // defaults.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return names;
  // With only_if_exists True, no atom means no client ever set the property, and the read below is
  // skipped.
  const Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (property != None &&
      XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING,
                         &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 8) {
    // The fields come in rules, model, layout, variant, options order. resize pads a short
    // property with empty strings and drops extra ones.
    std::vector<std::string> fields = SplitNames(data, items);
    fields.resize(5);
    // Several layouts: the first is the one the keys print.
    const std::string layout = fields[2].substr(0, fields[2].find(','));
    const std::string variant = fields[3].substr(0, fields[3].find(','));
    names = {fields[0], fields[1], layout, variant, fields[4]};
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return names;
}

std::unique_ptr<KeyboardLayoutLegends> KeyboardLayoutLegends::FromDesktop() {
  return FromNames(DesktopNames());
}

std::unique_ptr<KeyboardLayoutLegends> KeyboardLayoutLegends::FromNames(
    const KeyboardLayoutNames& names) {
  auto keymap = std::make_unique<Keymap>();
  keymap->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  // The Keymap's destructor frees whatever was made before the early return.
  if (keymap->context == nullptr) return nullptr;
  // An empty field becomes null so that xkbcommon picks its default for it. The pointers stay
  // valid because names outlives the keymap call.
  const auto field = [](const std::string& value) {
    return value.empty() ? nullptr : value.c_str();
  };
  const xkb_rule_names rules = {field(names.rules), field(names.model), field(names.layout),
                                field(names.variant), field(names.options)};
  keymap->keymap = xkb_keymap_new_from_names(keymap->context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap->keymap == nullptr) return nullptr;
  return std::unique_ptr<KeyboardLayoutLegends>(new KeyboardLayoutLegends(std::move(keymap)));
}

std::string KeyboardLayoutLegends::Legend(uint8_t usage) const {
  // The size_t arithmetic keeps the bound check unsigned, so usage 139 gives index 135, which is
  // past the end and returns empty.
  if (usage < kFirstUsage || size_t{usage} - kFirstUsage >= kEvdevCodes.size()) return {};
  const uint8_t code = kEvdevCodes[usage - kFirstUsage];
  if (code == 0) return {};
  const xkb_keysym_t* symbols = nullptr;
  // Layout index 0, level 0 is the first group, unshifted.
  const int count =
      xkb_keymap_key_get_syms_by_level(keymap_->keymap, code + kXkbKeycodeOffset, 0, 0, &symbols);
  if (count < 1) return {};
  // A letter without a capital character of its own (German sharp s) keeps its own.
  uint32_t character = xkb_keysym_to_utf32(xkb_keysym_to_upper(symbols[0]));
  if (character == 0) character = xkb_keysym_to_utf32(symbols[0]);
  // Values below 0x21 exclude controls and space; g_unichar_isprint drops the remaining
  // unprintable characters.
  if (character < 0x21 || !g_unichar_isprint(character)) return {};
  // The zeroed buffer supplies the terminating NUL, because g_unichar_to_utf8 writes at most 6
  // bytes and adds none.
  char text[8] = {};
  g_unichar_to_utf8(character, text);
  return text;
}

}  // namespace velmora::platform
