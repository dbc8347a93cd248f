#include "platform/input_capture/key_translation.h"

#include <algorithm>
#include <array>

namespace velmora::platform {
namespace {

constexpr bool E = true;   // extended key (its scan code comes after 0xE0)
constexpr bool N = false;  // not extended

// Kernel key code, virtual-key code, set-1 scan code, extended, name. The virtual-key codes are
// those of a US layout; keys without a Windows code of their own carry 0xFF. Right Shift is
// reported extended, as the program's capture table expects it.
constexpr std::array<KeyTranslation, 128> kKeys = {{
    {1, 0x1B, 0x01, N, "Esc"},
    {2, 0x31, 0x02, N, "1"},
    {3, 0x32, 0x03, N, "2"},
    {4, 0x33, 0x04, N, "3"},
    {5, 0x34, 0x05, N, "4"},
    {6, 0x35, 0x06, N, "5"},
    {7, 0x36, 0x07, N, "6"},
    {8, 0x37, 0x08, N, "7"},
    {9, 0x38, 0x09, N, "8"},
    {10, 0x39, 0x0A, N, "9"},
    {11, 0x30, 0x0B, N, "0"},
    {12, 0xBD, 0x0C, N, "-"},
    {13, 0xBB, 0x0D, N, "="},
    {14, 0x08, 0x0E, N, "Backspace"},
    {15, 0x09, 0x0F, N, "Tab"},
    {16, 0x51, 0x10, N, "Q"},
    {17, 0x57, 0x11, N, "W"},
    {18, 0x45, 0x12, N, "E"},
    {19, 0x52, 0x13, N, "R"},
    {20, 0x54, 0x14, N, "T"},
    {21, 0x59, 0x15, N, "Y"},
    {22, 0x55, 0x16, N, "U"},
    {23, 0x49, 0x17, N, "I"},
    {24, 0x4F, 0x18, N, "O"},
    {25, 0x50, 0x19, N, "P"},
    {26, 0xDB, 0x1A, N, "["},
    {27, 0xDD, 0x1B, N, "]"},
    {28, 0x0D, 0x1C, N, "Enter"},
    {29, 0xA2, 0x1D, N, "Left Ctrl"},
    {30, 0x41, 0x1E, N, "A"},
    {31, 0x53, 0x1F, N, "S"},
    {32, 0x44, 0x20, N, "D"},
    {33, 0x46, 0x21, N, "F"},
    {34, 0x47, 0x22, N, "G"},
    {35, 0x48, 0x23, N, "H"},
    {36, 0x4A, 0x24, N, "J"},
    {37, 0x4B, 0x25, N, "K"},
    {38, 0x4C, 0x26, N, "L"},
    {39, 0xBA, 0x27, N, ";"},
    {40, 0xDE, 0x28, N, "'"},
    {41, 0xC0, 0x29, N, "`"},
    {42, 0xA0, 0x2A, N, "Left Shift"},
    {43, 0xDC, 0x2B, N, "\\"},
    {44, 0x5A, 0x2C, N, "Z"},
    {45, 0x58, 0x2D, N, "X"},
    {46, 0x43, 0x2E, N, "C"},
    {47, 0x56, 0x2F, N, "V"},
    {48, 0x42, 0x30, N, "B"},
    {49, 0x4E, 0x31, N, "N"},
    {50, 0x4D, 0x32, N, "M"},
    {51, 0xBC, 0x33, N, ","},
    {52, 0xBE, 0x34, N, "."},
    {53, 0xBF, 0x35, N, "/"},
    {54, 0xA1, 0x36, E, "Right Shift"},
    {55, 0x6A, 0x37, N, "Num *"},
    {56, 0xA4, 0x38, N, "Left Alt"},
    {57, 0x20, 0x39, N, "Space"},
    {58, 0x14, 0x3A, N, "Caps Lock"},
    {59, 0x70, 0x3B, N, "F1"},
    {60, 0x71, 0x3C, N, "F2"},
    {61, 0x72, 0x3D, N, "F3"},
    {62, 0x73, 0x3E, N, "F4"},
    {63, 0x74, 0x3F, N, "F5"},
    {64, 0x75, 0x40, N, "F6"},
    {65, 0x76, 0x41, N, "F7"},
    {66, 0x77, 0x42, N, "F8"},
    {67, 0x78, 0x43, N, "F9"},
    {68, 0x79, 0x44, N, "F10"},
    {69, 0x90, 0x45, E, "Num Lock"},
    {70, 0x91, 0x46, N, "Scroll Lock"},
    {71, 0x67, 0x47, N, "Num 7"},
    {72, 0x68, 0x48, N, "Num 8"},
    {73, 0x69, 0x49, N, "Num 9"},
    {74, 0x6D, 0x4A, N, "Num -"},
    {75, 0x64, 0x4B, N, "Num 4"},
    {76, 0x65, 0x4C, N, "Num 5"},
    {77, 0x66, 0x4D, N, "Num 6"},
    {78, 0x6B, 0x4E, N, "Num +"},
    {79, 0x61, 0x4F, N, "Num 1"},
    {80, 0x62, 0x50, N, "Num 2"},
    {81, 0x63, 0x51, N, "Num 3"},
    {82, 0x60, 0x52, N, "Num 0"},
    {83, 0x6E, 0x53, N, "Num ."},
    {86, 0xE2, 0x56, N, "K45"},
    {87, 0x7A, 0x57, N, "F11"},
    {88, 0x7B, 0x58, N, "F12"},
    {89, 0xC1, 0x73, N, "K56"},
    {92, 0xFF, 0x79, N, "K132"},
    {93, 0xFF, 0x70, N, "K133"},
    {94, 0xEB, 0x7B, N, "K131"},
    {96, 0x0D, 0x1C, E, "Num Enter"},
    {97, 0xA3, 0x1D, E, "Right Ctrl"},
    {98, 0x6F, 0x35, E, "Num /"},
    {99, 0x2C, 0x37, E, "Print Screen"},
    {100, 0xA5, 0x38, E, "Right Alt"},
    {102, 0x24, 0x47, E, "Home"},
    {103, 0x26, 0x48, E, "Up"},
    {104, 0x21, 0x49, E, "Page Up"},
    {105, 0x25, 0x4B, E, "Left"},
    {106, 0x27, 0x4D, E, "Right"},
    {107, 0x23, 0x4F, E, "End"},
    {108, 0x28, 0x50, E, "Down"},
    {109, 0x22, 0x51, E, "Page Down"},
    {110, 0x2D, 0x52, E, "Insert"},
    {111, 0x2E, 0x53, E, "Delete"},
    {113, 0xAD, 0x20, E, "Mute"},
    {114, 0xAE, 0x2E, E, "Volume Down"},
    {115, 0xAF, 0x30, E, "Volume Up"},
    {119, 0x13, 0x45, N, "Pause"},
    {121, 0xC2, 0x7E, N, "K107"},
    {122, 0xFF, 0xF2, N, "K151"},
    {123, 0xE9, 0xF1, N, "K150"},
    {124, 0xFF, 0x7D, N, "K14"},
    {125, 0x5B, 0x5B, E, "Left Win"},
    {126, 0x5C, 0x5C, E, "Right Win"},
    {127, 0x5D, 0x5D, E, "Menu"},
    {140, 0xB7, 0x21, E, "Calculator"},
    {155, 0xB4, 0x6C, E, "Mail"},
    {156, 0xAB, 0x66, E, "Favourites"},
    {158, 0xA6, 0x6A, E, "Browser Back"},
    {159, 0xA7, 0x69, E, "Browser Forward"},
    {163, 0xB0, 0x19, E, "Next Track"},
    {164, 0xB3, 0x22, E, "Play/Pause"},
    {165, 0xB1, 0x10, E, "Previous Track"},
    {166, 0xB2, 0x24, E, "Stop"},
    {172, 0xAC, 0x32, E, "Browser Home"},
    {173, 0xA8, 0x67, E, "Browser Refresh"},
    {217, 0xAA, 0x65, E, "Browser Search"},
}};

}  // namespace

std::span<const KeyTranslation> KeyTranslations() { return kKeys; }

std::optional<KeyTranslation> TranslateEvdevKey(uint32_t code) {
  const auto row = std::lower_bound(
      kKeys.begin(), kKeys.end(), code,
      [](const KeyTranslation& key, uint32_t wanted) { return key.evdevCode < wanted; });
  if (row == kKeys.end() || row->evdevCode != code) return std::nullopt;
  return *row;
}

std::optional<KeyTranslation> TranslateX11Keycode(uint32_t keycode) {
  if (keycode < kX11KeycodeOffset) return std::nullopt;
  return TranslateEvdevKey(keycode - kX11KeycodeOffset);
}

std::string KeyName(const LowLevelKeyRecord& record) {
  const bool extended = (record.flags & kKeyRecordExtended) != 0;
  for (const KeyTranslation& key : kKeys)
    if (key.scan == record.scanCode && key.extended == extended) return key.name;
  return {};
}

}  // namespace velmora::platform
