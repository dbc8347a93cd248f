/*
 * Defines the choice tables declared in the header: rows that pair code 1 and code 2 of an
 * assignment with a text key, and plain text-key lists whose index is itself the code or item.
 * KeyVocabulary scans the rows for the first one whose codes match an assignment, and the panel
 * uses the same arrays for its combos. Because of this, a list's order is its item order. Code
 * pairs must be distinct within one table, or only the first row of a pair can ever be found.
 */
#include "devices/keys/key_function_rows.h"

namespace velmora::devices {

// The codes are single bits, but not in listing order: middle is 4 and right is 2, so a row's
// place is not its code. TextKeys matches a button on code 1 alone and passes 0 for code 2.
const std::array<FunctionChoice, 5> kMouseButtonChoices = {{
    {1, 0, "mouse_key_left"},
    {4, 0, "mouse_key_middle"},
    {2, 0, "mouse_key_right"},
    {16, 0, "mouse_key_forward"},
    {8, 0, "mouse_key_back"},
}};

// Codes 1 to 3 are matched on code 1 with code 2 as 0. Code 4 has no row here; TextKeys names it
// "mouse_key_DPI_shift" directly.
const std::array<FunctionChoice, 3> kDpiChoices = {{
    {1, 0, "mouse_key_DPI_add"},
    {2, 0, "mouse_key_DPI_sub"},
    {3, 0, "mouse_key_DPI_loop"},
}};

// Both bytes are compared, so {0xCD, 0x00} stands for usage 0x00CD and {0x83, 0x01} for usage
// 0x0183. A pair not listed here gets no name at all.
const std::array<FunctionChoice, 18> kMediaChoices = {{
    {0x83, 0x01, "media_text"},
    {0xCD, 0x00, "media_play"},
    {0xB7, 0x00, "media_stop"},
    {0xB6, 0x00, "media_prev"},
    {0xB5, 0x00, "media_next"},
    {0xEA, 0x00, "media_vol_sub"},
    {0xE9, 0x00, "media_vol_add"},
    {0xE2, 0x00, "media_mute"},
    {0x23, 0x02, "web_text"},
    {0x27, 0x02, "web_refresh"},
    {0x26, 0x02, "wed_stop"},
    {0x24, 0x02, "wed_back"},
    {0x25, 0x02, "wed_forward"},
    {0x2A, 0x02, "wed_favorite"},
    {0x21, 0x02, "web_search"},
    {0x94, 0x01, "media_mypc"},
    {0x92, 0x01, "media_calc"},
    {0x8A, 0x01, "media_mail"},
}};

// Codes are the bits 1, 2 and 4, matched on code 1 only.
const std::array<FunctionChoice, 3> kSystemChoices = {{
    {1, 0, "system_power"},
    {2, 0, "system_sleep"},
    {4, 0, "system_wake_up"},
}};

// Every row has code 1 equal to kShortcutModifier (16) and code 2 equal to the key's usage.
// TextKeys tries these rows only when code 1 is 16. When code 2 is not listed, it spells the
// combination out from the key code table instead.
const std::array<FunctionChoice, 11> kShortcutChoices = {{
    {kShortcutModifier, 18, "custem_open"},
    {kShortcutModifier, 17, "custem_new"},
    {kShortcutModifier, 29, "custem_undo"},
    {kShortcutModifier, 22, "custem_save"},
    {kShortcutModifier, 6, "custem_copy"},
    {kShortcutModifier, 27, "custem_cut"},
    {kShortcutModifier, 25, "custem_paste"},
    {kShortcutModifier, 9, "custem_find"},
    {kShortcutModifier, 4, "custem_select_all"},
    {kShortcutModifier, 45, "custem_narrow"},
    {kShortcutModifier, 46, "custem_magnify"},
}};

// Index 0 is the direction with bit 7 of code 2 clear, and index 1 the one with
// kSecondDirectionBit set; the wheel list below works the same way.
const std::array<std::string_view, 2> kSwingDirectionKeys = {"mouse_key_left_Swing",
                                                             "mouse_key_right_Swing"};
const std::array<std::string_view, 2> kWheelDirectionKeys = {"mouse_key_up_Swing",
                                                             "mouse_key_down_Swing"};

// The index is the function page number, in the page order given in the header.
const std::array<std::string_view, 12> kFunctionPageKeys = {
    "keyset_function_default_text",  "keyset_function_mouse_text",  "keyset_function_swing_text",
    "keyset_function_wheel_text",    "keyset_function_dpi_text",    "keyset_function_fire_text",
    "keyset_function_keyboard_text", "keyset_function_media_text",  "keyset_function_system_text",
    "keyset_function_macro_text",    "keyset_function_gunkey_text", "keyset_function_shortcut_text",
};

// Item kMacroRepeatCountItem (4), the count mode, is stored as type 0x71 rather than as a code 2
// value of type 0x70.
const std::array<std::string_view, 5> kMacroRepeatKeys = {
    "keyset_macro_once_text", "keyset_macro_held_text", "keyset_macro_toggle_text",
    "keyset_macro_until_key_text", "keyset_macro_count_text"};

// The index is code 1 of a gun-key assignment; TextKeys gives no name when code 1 is 4 or more.
const std::array<std::string_view, 4> kGunKeyKeys = {
    "keyset_gunkey_1_text", "keyset_gunkey_2_text", "keyset_gunkey_3_text", "keyset_gunkey_4_text"};

}  // namespace velmora::devices
