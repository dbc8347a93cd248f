/*
 * Holds the program's key tables as constexpr arrays and answers lookups over them. kRows gives
 * each key its text key, virtual key and device code (type, code1, code2). kCapture adds a scan
 * code and extended flag for the first kCaptureRowCount keys, in the same order as kRows.
 * kFunctionNames gives function-name text keys by index. Each lookup is a linear scan that returns
 * a row index, and that index serves both KeyCodeRows() and, below kCaptureRowCount,
 * CaptureRows(). None of the data ever changes.
 */
#include "devices/keys/key_code_table.h"

#include <algorithm>

namespace velmora::devices {
namespace {

// Row order carries meaning. Rows 0-7 are the modifiers, with code1 a single bit (1 to 128) and
// code2 0. Rows 8-113 are keyboard keys, with code1 0 and code2 the value FindKeyboardRowByUsage
// matches. Then come media rows 114-131 (type 0x30), system rows 132-134 (0x40), M1-M5 at 135-139
// (0xD0, code2 1-5) and FN and GM at 140-141 (0xA0). Inserting a row shifts kLastKeyboardRow,
// kCapture's pairing and FunctionNameKey's indices. virtualKey is 16 bits, so Num_Enter and the
// system rows hold values above 0xFF.
constexpr std::array<KeyCodeRow, kKeyCodeRowCount> kRows = {{
    {"keyboard_key_LCtrl", 0xA2, 0x20, 1, 0},
    {"keyboard_key_LShift", 0xA0, 0x20, 2, 0},
    {"keyboard_key_LAlt", 0xA4, 0x20, 4, 0},
    {"keyboard_key_LWin", 0x5B, 0x20, 8, 0},
    {"keyboard_key_RCtrl", 0xA3, 0x20, 16, 0},
    {"keyboard_key_RShift", 0xA1, 0x20, 32, 0},
    {"keyboard_key_RAlt", 0xA5, 0x20, 64, 0},
    {"keyboard_key_RWin", 0x5C, 0x20, 128, 0},
    {"keyboard_key_A", 0x41, 0x20, 0, 4},
    {"keyboard_key_B", 0x42, 0x20, 0, 5},
    {"keyboard_key_C", 0x43, 0x20, 0, 6},
    {"keyboard_key_D", 0x44, 0x20, 0, 7},
    {"keyboard_key_E", 0x45, 0x20, 0, 8},
    {"keyboard_key_F", 0x46, 0x20, 0, 9},
    {"keyboard_key_G", 0x47, 0x20, 0, 10},
    {"keyboard_key_H", 0x48, 0x20, 0, 11},
    {"keyboard_key_I", 0x49, 0x20, 0, 12},
    {"keyboard_key_J", 0x4A, 0x20, 0, 13},
    {"keyboard_key_K", 0x4B, 0x20, 0, 14},
    {"keyboard_key_L", 0x4C, 0x20, 0, 15},
    {"keyboard_key_M", 0x4D, 0x20, 0, 16},
    {"keyboard_key_N", 0x4E, 0x20, 0, 17},
    {"keyboard_key_O", 0x4F, 0x20, 0, 18},
    {"keyboard_key_P", 0x50, 0x20, 0, 19},
    {"keyboard_key_Q", 0x51, 0x20, 0, 20},
    {"keyboard_key_R", 0x52, 0x20, 0, 21},
    {"keyboard_key_S", 0x53, 0x20, 0, 22},
    {"keyboard_key_T", 0x54, 0x20, 0, 23},
    {"keyboard_key_U", 0x55, 0x20, 0, 24},
    {"keyboard_key_V", 0x56, 0x20, 0, 25},
    {"keyboard_key_W", 0x57, 0x20, 0, 26},
    {"keyboard_key_X", 0x58, 0x20, 0, 27},
    {"keyboard_key_Y", 0x59, 0x20, 0, 28},
    {"keyboard_key_Z", 0x5A, 0x20, 0, 29},
    {"keyboard_key_1", 0x31, 0x20, 0, 30},
    {"keyboard_key_2", 0x32, 0x20, 0, 31},
    {"keyboard_key_3", 0x33, 0x20, 0, 32},
    {"keyboard_key_4", 0x34, 0x20, 0, 33},
    {"keyboard_key_5", 0x35, 0x20, 0, 34},
    {"keyboard_key_6", 0x36, 0x20, 0, 35},
    {"keyboard_key_7", 0x37, 0x20, 0, 36},
    {"keyboard_key_8", 0x38, 0x20, 0, 37},
    {"keyboard_key_9", 0x39, 0x20, 0, 38},
    {"keyboard_key_0", 0x30, 0x20, 0, 39},
    {"keyboard_key_Enter", 0x0D, 0x20, 0, 40},
    {"keyboard_key_Esc", 0x1B, 0x20, 0, 41},
    {"keyboard_key_Backspace", 0x08, 0x20, 0, 42},
    {"keyboard_key_Tab", 0x09, 0x20, 0, 43},
    {"keyboard_key_Space", 0x20, 0x20, 0, 44},
    {"keyboard_key_Minus", 0xBD, 0x20, 0, 45},
    {"keyboard_key_Equal", 0xBB, 0x20, 0, 46},
    {"keyboard_key_LBracket", 0xDB, 0x20, 0, 47},
    {"keyboard_key_RBracket", 0xDD, 0x20, 0, 48},
    {"keyboard_key_Backslash", 0xDC, 0x20, 0, 49},
    {"keyboard_key_Semicolon", 0xBA, 0x20, 0, 51},
    {"keyboard_key_Quote", 0xDE, 0x20, 0, 52},
    {"keyboard_key_Grave", 0xC0, 0x20, 0, 53},
    {"keyboard_key_Comma", 0xBC, 0x20, 0, 54},
    {"keyboard_key_Period", 0xBE, 0x20, 0, 55},
    {"keyboard_key_Slash", 0xBF, 0x20, 0, 56},
    {"keyboard_key_CapsLock", 0x14, 0x20, 0, 57},
    {"keyboard_key_F1", 0x70, 0x20, 0, 58},
    {"keyboard_key_F2", 0x71, 0x20, 0, 59},
    {"keyboard_key_F3", 0x72, 0x20, 0, 60},
    {"keyboard_key_F4", 0x73, 0x20, 0, 61},
    {"keyboard_key_F5", 0x74, 0x20, 0, 62},
    {"keyboard_key_F6", 0x75, 0x20, 0, 63},
    {"keyboard_key_F7", 0x76, 0x20, 0, 64},
    {"keyboard_key_F8", 0x77, 0x20, 0, 65},
    {"keyboard_key_F9", 0x78, 0x20, 0, 66},
    {"keyboard_key_F10", 0x79, 0x20, 0, 67},
    {"keyboard_key_F11", 0x7A, 0x20, 0, 68},
    {"keyboard_key_F12", 0x7B, 0x20, 0, 69},
    {"keyboard_key_PrintScreen", 0x2C, 0x20, 0, 70},
    {"keyboard_key_ScrollLock", 0x91, 0x20, 0, 71},
    {"keyboard_key_Pause", 0x13, 0x20, 0, 72},
    {"keyboard_key_Insert", 0x2D, 0x20, 0, 73},
    {"keyboard_key_Home", 0x24, 0x20, 0, 74},
    {"keyboard_key_PageUp", 0x21, 0x20, 0, 75},
    {"keyboard_key_Delete", 0x2E, 0x20, 0, 76},
    {"keyboard_key_End", 0x23, 0x20, 0, 77},
    {"keyboard_key_PageDown", 0x22, 0x20, 0, 78},
    {"keyboard_key_Right", 0x27, 0x20, 0, 79},
    {"keyboard_key_Left", 0x25, 0x20, 0, 80},
    {"keyboard_key_Down", 0x28, 0x20, 0, 81},
    {"keyboard_key_Up", 0x26, 0x20, 0, 82},
    {"keyboard_key_NumLock", 0x90, 0x20, 0, 83},
    {"keyboard_key_Num_Divide", 0x6F, 0x20, 0, 84},
    {"keyboard_key_Num_Multiply", 0x6A, 0x20, 0, 85},
    {"keyboard_key_Num_Minus", 0x6D, 0x20, 0, 86},
    {"keyboard_key_Num_Plus", 0x6B, 0x20, 0, 87},
    {"keyboard_key_Num_Enter", 0x101, 0x20, 0, 88},
    {"keyboard_key_Num_1", 0x61, 0x20, 0, 89},
    {"keyboard_key_Num_2", 0x62, 0x20, 0, 90},
    {"keyboard_key_Num_3", 0x63, 0x20, 0, 91},
    {"keyboard_key_Num_4", 0x64, 0x20, 0, 92},
    {"keyboard_key_Num_5", 0x65, 0x20, 0, 93},
    {"keyboard_key_Num_6", 0x66, 0x20, 0, 94},
    {"keyboard_key_Num_7", 0x67, 0x20, 0, 95},
    {"keyboard_key_Num_8", 0x68, 0x20, 0, 96},
    {"keyboard_key_Num_9", 0x69, 0x20, 0, 97},
    {"keyboard_key_Num_0", 0x60, 0x20, 0, 98},
    {"keyboard_key_Num_Dot", 0x6E, 0x20, 0, 99},
    {"keyboard_key_App", 0x5D, 0x20, 0, 101},
    {"keyboard_key_K45", 0xE2, 0x20, 0, 100},
    {"keyboard_key_K56", 0xC1, 0x20, 0, 135},
    {"keyboard_key_K14", 0xFF, 0x20, 0, 137},
    {"keyboard_key_K107", 0xC2, 0x20, 0, 133},
    {"keyboard_key_K131", 0xEB, 0x20, 0, 139},
    {"keyboard_key_K132", 0xFF, 0x20, 0, 138},
    {"keyboard_key_K133", 0xFF, 0x20, 0, 136},
    {"keyboard_key_K150", 0xE9, 0x20, 0, 145},
    {"keyboard_key_K151", 0xFF, 0x20, 0, 144},
    {"keyboard_key_K42", 0xBF, 0x20, 0, 50},
    {"keyboard_key_Calc", 0xB7, 0x30, 146, 1},
    {"keyboard_key_WebHome", 0xAC, 0x30, 35, 2},
    {"keyboard_key_PlayPause", 0xB3, 0x30, 205, 0},
    {"keyboard_key_WebSearch", 0xAA, 0x30, 33, 2},
    {"keyboard_key_Mail", 0xB4, 0x30, 138, 1},
    {"keyboard_key_VolumeUp", 0xAF, 0x30, 233, 0},
    {"keyboard_key_Mute", 0xAD, 0x30, 226, 0},
    {"keyboard_key_Stop", 0xB2, 0x30, 183, 0},
    {"keyboard_key_VolumeDown", 0xAE, 0x30, 234, 0},
    {"keyboard_key_WebFavorites", 0xAB, 0x30, 42, 2},
    {"keyboard_key_WebForward", 0xA7, 0x30, 37, 2},
    {"keyboard_key_WebBack", 0xA6, 0x30, 36, 2},
    {"keyboard_key_PrevTrack", 0xB1, 0x30, 182, 0},
    {"keyboard_key_NextTrack", 0xB0, 0x30, 181, 0},
    {"keyboard_key_MyComputer", 0xB6, 0x30, 148, 1},
    {"keyboard_key_WebRefresh", 0xA8, 0x30, 39, 2},
    {"keyboard_key_WebStop", 0xA9, 0x30, 38, 2},
    {"keyboard_key_MediaSelect", 0xB5, 0x30, 131, 1},
    {"keyboard_key_Power", 0x103, 0x40, 1, 0},
    {"keyboard_key_Sleep", 0x104, 0x40, 2, 0},
    {"keyboard_key_WakeUp", 0x105, 0x40, 4, 0},
    {"keyboard_key_M1", 0x00, 0xD0, 162, 1},
    {"keyboard_key_M2", 0x00, 0xD0, 162, 2},
    {"keyboard_key_M3", 0x00, 0xD0, 162, 3},
    {"keyboard_key_M4", 0x00, 0xD0, 162, 4},
    {"keyboard_key_M5", 0x00, 0xD0, 162, 5},
    {"keyboard_key_FN", 0x00, 0xA0, 1, 0},
    {"keyboard_key_GM", 0x00, 0xA0, 27, 0},
}};

// Entry i pairs with kRows[i] and repeats its virtual key, so a capture index is also a key row
// index. K42 (row 113) is the one keyboard row with no capture entry. Some keys share a scan code
// and differ only in the extended flag: LCtrl and RCtrl (0x1D), Enter and Num_Enter (0x1C), Pause
// and NumLock (0x45), Slash and Num_Divide (0x35), End and Num_1 (0x4F). Several K rows share
// virtual key 0xFF, so only the scan code can tell those rows apart.
constexpr std::array<CaptureRow, kCaptureRowCount> kCapture = {{
    {0xA2, 0x1D, false},  // LCtrl
    {0xA0, 0x2A, false},  // LShift
    {0xA4, 0x38, false},  // LAlt
    {0x5B, 0x5B, true},   // LWin
    {0xA3, 0x1D, true},   // RCtrl
    {0xA1, 0x36, true},   // RShift
    {0xA5, 0x38, true},   // RAlt
    {0x5C, 0x5C, true},   // RWin
    {0x41, 0x1E, false},  // A
    {0x42, 0x30, false},  // B
    {0x43, 0x2E, false},  // C
    {0x44, 0x20, false},  // D
    {0x45, 0x12, false},  // E
    {0x46, 0x21, false},  // F
    {0x47, 0x22, false},  // G
    {0x48, 0x23, false},  // H
    {0x49, 0x17, false},  // I
    {0x4A, 0x24, false},  // J
    {0x4B, 0x25, false},  // K
    {0x4C, 0x26, false},  // L
    {0x4D, 0x32, false},  // M
    {0x4E, 0x31, false},  // N
    {0x4F, 0x18, false},  // O
    {0x50, 0x19, false},  // P
    {0x51, 0x10, false},  // Q
    {0x52, 0x13, false},  // R
    {0x53, 0x1F, false},  // S
    {0x54, 0x14, false},  // T
    {0x55, 0x16, false},  // U
    {0x56, 0x2F, false},  // V
    {0x57, 0x11, false},  // W
    {0x58, 0x2D, false},  // X
    {0x59, 0x15, false},  // Y
    {0x5A, 0x2C, false},  // Z
    {0x31, 0x02, false},  // 1
    {0x32, 0x03, false},  // 2
    {0x33, 0x04, false},  // 3
    {0x34, 0x05, false},  // 4
    {0x35, 0x06, false},  // 5
    {0x36, 0x07, false},  // 6
    {0x37, 0x08, false},  // 7
    {0x38, 0x09, false},  // 8
    {0x39, 0x0A, false},  // 9
    {0x30, 0x0B, false},  // 0
    {0x0D, 0x1C, false},  // Enter
    {0x1B, 0x01, false},  // Esc
    {0x08, 0x0E, false},  // Backspace
    {0x09, 0x0F, false},  // Tab
    {0x20, 0x39, false},  // Space
    {0xBD, 0x0C, false},  // Minus
    {0xBB, 0x0D, false},  // Equal
    {0xDB, 0x1A, false},  // LBracket
    {0xDD, 0x1B, false},  // RBracket
    {0xDC, 0x2B, false},  // Backslash
    {0xBA, 0x27, false},  // Semicolon
    {0xDE, 0x28, false},  // Quote
    {0xC0, 0x29, false},  // Grave
    {0xBC, 0x33, false},  // Comma
    {0xBE, 0x34, false},  // Period
    {0xBF, 0x35, false},  // Slash
    {0x14, 0x3A, false},  // CapsLock
    {0x70, 0x3B, false},  // F1
    {0x71, 0x3C, false},  // F2
    {0x72, 0x3D, false},  // F3
    {0x73, 0x3E, false},  // F4
    {0x74, 0x3F, false},  // F5
    {0x75, 0x40, false},  // F6
    {0x76, 0x41, false},  // F7
    {0x77, 0x42, false},  // F8
    {0x78, 0x43, false},  // F9
    {0x79, 0x44, false},  // F10
    {0x7A, 0x57, false},  // F11
    {0x7B, 0x58, false},  // F12
    {0x2C, 0x37, true},   // PrintScreen
    {0x91, 0x46, false},  // ScrollLock
    {0x13, 0x45, false},  // Pause
    {0x2D, 0x52, true},   // Insert
    {0x24, 0x47, true},   // Home
    {0x21, 0x49, true},   // PageUp
    {0x2E, 0x53, true},   // Delete
    {0x23, 0x4F, true},   // End
    {0x22, 0x51, true},   // PageDown
    {0x27, 0x4D, true},   // Right
    {0x25, 0x4B, true},   // Left
    {0x28, 0x50, true},   // Down
    {0x26, 0x48, true},   // Up
    {0x90, 0x45, true},   // NumLock
    {0x6F, 0x35, true},   // Num_Divide
    {0x6A, 0x37, false},  // Num_Multiply
    {0x6D, 0x4A, false},  // Num_Minus
    {0x6B, 0x4E, false},  // Num_Plus
    {0x101, 0x1C, true},  // Num_Enter
    {0x61, 0x4F, false},  // Num_1
    {0x62, 0x50, false},  // Num_2
    {0x63, 0x51, false},  // Num_3
    {0x64, 0x4B, false},  // Num_4
    {0x65, 0x4C, false},  // Num_5
    {0x66, 0x4D, false},  // Num_6
    {0x67, 0x47, false},  // Num_7
    {0x68, 0x48, false},  // Num_8
    {0x69, 0x49, false},  // Num_9
    {0x60, 0x52, false},  // Num_0
    {0x6E, 0x53, false},  // Num_Dot
    {0x5D, 0x5D, true},   // App
    {0xE2, 0x56, false},  // K45
    {0xC1, 0x73, false},  // K56
    {0xFF, 0x7D, false},  // K14
    {0xC2, 0x7E, false},  // K107
    {0xEB, 0x7B, false},  // K131
    {0xFF, 0x79, false},  // K132
    {0xFF, 0x70, false},  // K133
    {0xE9, 0xF1, false},  // K150
    {0xFF, 0xF2, false},  // K151
}};
// Function names by index: 0-10 the shortcuts, 11-15 the mouse buttons, then the names the
// assignment vocabulary shows for device functions, 30-47 the media keys in the order of the
// media choice, 48-59 DPI, swing and the mouse buttons again.
constexpr std::array<std::string_view, kFunctionNameCount> kFunctionNames = {
    "custem_open",
    "custem_new",
    "custem_undo",
    "custem_save",
    "custem_copy",
    "custem_cut",
    "custem_paste",
    "custem_find",
    "custem_select_all",
    "custem_narrow",
    "custem_magnify",
    "mouse_key_left",
    "mouse_key_middle",
    "mouse_key_right",
    "mouse_key_forward",
    "mouse_key_back",
    "mouse_key_fire_key",
    "mouse_key_shortcut_key",
    "win_key_text",
    "mouse_key_smart_key",
    "close_text",
    "mouse_key_DPI_loop",
    "mouse_key_DPI_add",
    "mouse_key_DPI_sub",
    "mouse_key_DPI_shift",
    "show_window",
    "system_power",
    "system_sleep",
    "system_wake_up",
    "mouse_key_fire_key",
    "media_text",
    "media_play",
    "media_stop",
    "media_prev",
    "media_next",
    "media_vol_sub",
    "media_vol_add",
    "media_mute",
    "web_text",
    "web_refresh",
    "wed_stop",
    "wed_back",
    "wed_forward",
    "wed_favorite",
    "web_search",
    "media_mypc",
    "media_calc",
    "media_mail",
    "mouse_key_DPI_add",
    "mouse_key_DPI_sub",
    "mouse_key_DPI_loop",
    "mouse_key_up_Swing",
    "mouse_key_down_Swing",
    "mouse_key_left_Swing",
    "mouse_key_right_Swing",
    "mouse_key_left",
    "mouse_key_middle",
    "mouse_key_right",
    "mouse_key_forward",
    "mouse_key_back",
};

}  // namespace

// Fixed-extent views of namespace-scope constexpr arrays. These have static storage, so the views
// stay valid for the whole run and their size is known at compile time.
std::span<const KeyCodeRow, kKeyCodeRowCount> KeyCodeRows() { return kRows; }
std::span<const CaptureRow, kCaptureRowCount> CaptureRows() { return kCapture; }

// The extended flag must match as well, because it alone separates keys that share a scan code.
// (0x1D, false) gives 0 (LCtrl) and (0x1D, true) gives 4 (RCtrl). scanCode is wider than the
// stored byte, so any value above 0xFF never matches.
std::optional<size_t> FindCaptureRow(uint32_t scanCode, bool extended) {
  const auto found = std::find_if(kCapture.begin(), kCapture.end(), [&](const CaptureRow& row) {
    return row.scanCode == scanCode && row.extended == extended;
  });
  if (found == kCapture.end()) return std::nullopt;
  // The offset from the start of kCapture is the row index shared with KeyCodeRows().
  return static_cast<size_t>(found - kCapture.begin());
}

// Usage 0 returns none without a scan. Only rows 8-113 are compared, so the modifiers' code2 of 0
// and the media rows' small code2 values (0-2) are never matched. Usage 4 gives row 8 (A). Usage
// 50 gives row 113 (K42), which falls between Backslash at 49 and Semicolon at 51 in code2 order.
std::optional<size_t> FindKeyboardRowByUsage(uint8_t usage) {
  if (usage == 0) return std::nullopt;
  for (size_t i = kModifierRowCount; i <= kLastKeyboardRow; ++i) {
    if (kRows[i].code2 == usage) return i;
  }
  return std::nullopt;
}

// All kKeyCodeRowCount rows are scanned, and the first exact match wins. (0x30, 205, 0) gives
// PlayPause and (0x20, 0, 4) gives A. A modifier is found as (0x20, its bit, 0), so (0x20, 2, 0)
// gives LShift. A keyboard key with modifiers, such as (0x20, 3, 4) from "key a ctrl shift",
// matches no row.
std::optional<size_t> FindRowByCode(uint8_t type, uint8_t code1, uint8_t code2) {
  for (size_t i = 0; i < kRows.size(); ++i) {
    const KeyCodeRow& row = kRows[i];
    if (row.type == type && row.code1 == code1 && row.code2 == code2) return i;
  }
  return std::nullopt;
}

// Indices 0-59 read kFunctionNames, and kFunctionNameCount plus a row number reads that key row.
// 68 gives kRows[8], "keyboard_key_A"; 201 gives "keyboard_key_GM"; 202 and above give an empty
// view. The subtraction runs only when index is at least kFunctionNameCount, so it cannot wrap.
// Some names repeat under different indices, such as "mouse_key_left" at 11 and 55.
std::string_view FunctionNameKey(size_t index) {
  if (index < kFunctionNameCount) return kFunctionNames[index];
  if (index - kFunctionNameCount < kRows.size()) return kRows[index - kFunctionNameCount].textKey;
  return {};
}

}  // namespace velmora::devices
