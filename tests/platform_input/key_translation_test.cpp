// The key table against every key of a 105-key board: each kernel key code gives the Windows
// virtual-key code, set-1 scan code and extended flag the desktop's low-level hook reports, and
// the program's capture table looks keys up by.
#include "platform/input_capture/key_translation.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <set>
#include <utility>

namespace velmora::platform {
namespace {

struct Row {
  uint32_t evdev;
  uint32_t vk;
  uint32_t scan;
  bool extended;
  const char* name;
};

constexpr bool E = true, N = false;

// Every key of a 105-key (ISO) board, and the Japanese, Brazilian and Korean extra keys.
const Row kBoard[] = {
    // modifiers, both sides: right Ctrl, right Alt, both Win keys and right Shift are extended
    {KEY_LEFTCTRL, 0xA2, 29, N, "Left Ctrl"},
    {KEY_LEFTSHIFT, 0xA0, 42, N, "Left Shift"},
    {KEY_LEFTALT, 0xA4, 56, N, "Left Alt"},
    {KEY_LEFTMETA, 0x5B, 91, E, "Left Win"},
    {KEY_RIGHTCTRL, 0xA3, 29, E, "Right Ctrl"},
    {KEY_RIGHTSHIFT, 0xA1, 54, E, "Right Shift"},
    {KEY_RIGHTALT, 0xA5, 56, E, "Right Alt"},
    {KEY_RIGHTMETA, 0x5C, 92, E, "Right Win"},
    // letters in scan-code order of the rows
    {KEY_Q, 'Q', 0x10, N, "Q"},
    {KEY_W, 'W', 0x11, N, "W"},
    {KEY_E, 'E', 0x12, N, "E"},
    {KEY_R, 'R', 0x13, N, "R"},
    {KEY_T, 'T', 0x14, N, "T"},
    {KEY_Y, 'Y', 0x15, N, "Y"},
    {KEY_U, 'U', 0x16, N, "U"},
    {KEY_I, 'I', 0x17, N, "I"},
    {KEY_O, 'O', 0x18, N, "O"},
    {KEY_P, 'P', 0x19, N, "P"},
    {KEY_A, 'A', 30, N, "A"},
    {KEY_S, 'S', 0x1F, N, "S"},
    {KEY_D, 'D', 32, N, "D"},
    {KEY_F, 'F', 0x21, N, "F"},
    {KEY_G, 'G', 0x22, N, "G"},
    {KEY_H, 'H', 0x23, N, "H"},
    {KEY_J, 'J', 0x24, N, "J"},
    {KEY_K, 'K', 0x25, N, "K"},
    {KEY_L, 'L', 0x26, N, "L"},
    {KEY_Z, 'Z', 0x2C, N, "Z"},
    {KEY_X, 'X', 0x2D, N, "X"},
    {KEY_C, 'C', 46, N, "C"},
    {KEY_V, 'V', 0x2F, N, "V"},
    {KEY_B, 'B', 48, N, "B"},
    {KEY_N, 'N', 0x31, N, "N"},
    {KEY_M, 'M', 0x32, N, "M"},
    // digits
    {KEY_1, '1', 2, N, "1"},
    {KEY_2, '2', 3, N, "2"},
    {KEY_3, '3', 4, N, "3"},
    {KEY_4, '4', 5, N, "4"},
    {KEY_5, '5', 6, N, "5"},
    {KEY_6, '6', 7, N, "6"},
    {KEY_7, '7', 8, N, "7"},
    {KEY_8, '8', 9, N, "8"},
    {KEY_9, '9', 10, N, "9"},
    {KEY_0, '0', 11, N, "0"},
    // the main block's other keys
    {KEY_ESC, 0x1B, 1, N, "Esc"},
    {KEY_ENTER, 0x0D, 0x1C, N, "Enter"},
    {KEY_BACKSPACE, 0x08, 0x0E, N, "Backspace"},
    {KEY_TAB, 0x09, 0x0F, N, "Tab"},
    {KEY_SPACE, 0x20, 0x39, N, "Space"},
    {KEY_MINUS, 0xBD, 0x0C, N, "-"},
    {KEY_EQUAL, 0xBB, 0x0D, N, "="},
    {KEY_LEFTBRACE, 0xDB, 0x1A, N, "["},
    {KEY_RIGHTBRACE, 0xDD, 0x1B, N, "]"},
    {KEY_BACKSLASH, 0xDC, 0x2B, N, "\\"},
    {KEY_SEMICOLON, 0xBA, 0x27, N, ";"},
    {KEY_APOSTROPHE, 0xDE, 0x28, N, "'"},
    {KEY_GRAVE, 0xC0, 0x29, N, "`"},
    {KEY_COMMA, 0xBC, 0x33, N, ","},
    {KEY_DOT, 0xBE, 0x34, N, "."},
    {KEY_SLASH, 0xBF, 0x35, N, "/"},
    {KEY_102ND, 0xE2, 0x56, N, "K45"},
    {KEY_COMPOSE, 0x5D, 0x5D, E, "Menu"},
    // lock keys: Num Lock is extended, Pause shares its scan code without the flag
    {KEY_CAPSLOCK, 0x14, 0x3A, N, "Caps Lock"},
    {KEY_NUMLOCK, 0x90, 0x45, E, "Num Lock"},
    {KEY_SCROLLLOCK, 0x91, 0x46, N, "Scroll Lock"},
    {KEY_PAUSE, 0x13, 0x45, N, "Pause"},
    {KEY_SYSRQ, 0x2C, 0x37, E, "Print Screen"},
    // function keys
    {KEY_F1, 0x70, 0x3B, N, "F1"},
    {KEY_F2, 0x71, 0x3C, N, "F2"},
    {KEY_F3, 0x72, 0x3D, N, "F3"},
    {KEY_F4, 0x73, 0x3E, N, "F4"},
    {KEY_F5, 0x74, 0x3F, N, "F5"},
    {KEY_F6, 0x75, 0x40, N, "F6"},
    {KEY_F7, 0x76, 0x41, N, "F7"},
    {KEY_F8, 0x77, 0x42, N, "F8"},
    {KEY_F9, 0x78, 0x43, N, "F9"},
    {KEY_F10, 0x79, 0x44, N, "F10"},
    {KEY_F11, 0x7A, 0x57, N, "F11"},
    {KEY_F12, 0x7B, 0x58, N, "F12"},
    // arrows and the navigation block: all extended
    {KEY_INSERT, 0x2D, 0x52, E, "Insert"},
    {KEY_DELETE, 0x2E, 0x53, E, "Delete"},
    {KEY_HOME, 0x24, 0x47, E, "Home"},
    {KEY_END, 0x23, 0x4F, E, "End"},
    {KEY_PAGEUP, 0x21, 0x49, E, "Page Up"},
    {KEY_PAGEDOWN, 0x22, 0x51, E, "Page Down"},
    {KEY_UP, 0x26, 0x48, E, "Up"},
    {KEY_DOWN, 0x28, 0x50, E, "Down"},
    {KEY_LEFT, 0x25, 0x4B, E, "Left"},
    {KEY_RIGHT, 0x27, 0x4D, E, "Right"},
    // the keypad: its Enter and / are extended, its other keys are not
    {KEY_KPSLASH, 0x6F, 0x35, E, "Num /"},
    {KEY_KPASTERISK, 0x6A, 0x37, N, "Num *"},
    {KEY_KPMINUS, 0x6D, 0x4A, N, "Num -"},
    {KEY_KPPLUS, 0x6B, 0x4E, N, "Num +"},
    {KEY_KPENTER, 0x0D, 0x1C, E, "Num Enter"},
    {KEY_KPDOT, 0x6E, 0x53, N, "Num ."},
    {KEY_KP0, 0x60, 0x52, N, "Num 0"},
    {KEY_KP1, 0x61, 0x4F, N, "Num 1"},
    {KEY_KP2, 0x62, 0x50, N, "Num 2"},
    {KEY_KP3, 0x63, 0x51, N, "Num 3"},
    {KEY_KP4, 0x64, 0x4B, N, "Num 4"},
    {KEY_KP5, 0x65, 0x4C, N, "Num 5"},
    {KEY_KP6, 0x66, 0x4D, N, "Num 6"},
    {KEY_KP7, 0x67, 0x47, N, "Num 7"},
    {KEY_KP8, 0x68, 0x48, N, "Num 8"},
    {KEY_KP9, 0x69, 0x49, N, "Num 9"},
    // international keys
    {KEY_RO, 0xC1, 0x73, N, "K56"},
    {KEY_YEN, 0xFF, 0x7D, N, "K14"},
    {KEY_KPCOMMA, 0xC2, 0x7E, N, "K107"},
    {KEY_MUHENKAN, 0xEB, 0x7B, N, "K131"},
    {KEY_HENKAN, 0xFF, 0x79, N, "K132"},
    {KEY_KATAKANAHIRAGANA, 0xFF, 0x70, N, "K133"},
    {KEY_HANJA, 0xE9, 0xF1, N, "K150"},
    {KEY_HANGEUL, 0xFF, 0xF2, N, "K151"},
};

TEST(KeyTranslation, EveryKeyOfTheBoardHasItsCodes) {
  for (const Row& row : kBoard) {
    SCOPED_TRACE(row.name);
    const std::optional<KeyTranslation> key = TranslateEvdevKey(row.evdev);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->vk, row.vk);
    EXPECT_EQ(key->scan, row.scan);
    EXPECT_EQ(key->extended, row.extended);
    EXPECT_STREQ(key->name, row.name);
    // An X11 key code is the kernel's plus 8, on X11 and under XWayland alike.
    const std::optional<KeyTranslation> x11 = TranslateX11Keycode(row.evdev + 8);
    ASSERT_TRUE(x11.has_value());
    EXPECT_EQ(x11->scan, row.scan);
    // The name is found again from the record a backend makes.
    LowLevelKeyRecord record;
    record.scanCode = row.scan;
    record.flags = row.extended ? kKeyRecordExtended : 0;
    EXPECT_EQ(KeyName(record), row.name);
  }
}

// Scan code and extended flag name one key: the capture table finds keys by them.
TEST(KeyTranslation, ScanCodeAndExtendedFlagNameOneKeyAndCodesAreSorted) {
  std::set<std::pair<uint16_t, bool>> seen;
  uint16_t previous = 0;
  for (const KeyTranslation& key : KeyTranslations()) {
    EXPECT_TRUE(seen.insert({key.scan, key.extended}).second) << key.name;
    EXPECT_GT(key.evdevCode, previous) << key.name;  // the look-up searches a sorted table
    previous = key.evdevCode;
  }
}

TEST(KeyTranslation, UnknownCodesTranslateToNothing) {
  for (uint32_t code : {0u, 84u, 0x110u /* a mouse button */, 0x2FFu, 0xFFFFFFFFu})
    EXPECT_FALSE(TranslateEvdevKey(code).has_value()) << code;
  for (uint32_t keycode : {0u, 7u, 8u})
    EXPECT_FALSE(TranslateX11Keycode(keycode).has_value()) << keycode;
  LowLevelKeyRecord unknown;
  unknown.scanCode = 0x7F;
  EXPECT_EQ(KeyName(unknown), "");
}

}  // namespace
}  // namespace velmora::platform
