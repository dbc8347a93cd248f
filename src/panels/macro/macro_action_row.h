// MacroActionRow: one row of "macro_action_list": a list container element "macro_action"
// (height 30) holding the name label (key, button or move), the action label (down / up, or a
// move's distance) and the delay edit "macro_delay" (0-65535, digits only). The row's user
// data is the styled JSON text of its event, the truth for "Action", "Button" and "Type"; the
// delay edit is the truth for "Delay".
#pragma once

#include <json/json.h>

#include <functional>
#include <map>
#include <string>

namespace velmora::toolkit {
class CControlUI;
class CListContainerElementUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kMacroActionRowName = "macro_action";
inline constexpr const char* kMacroDelayEditName = "macro_delay";
inline constexpr int kMacroActionRowHeight = 30;
inline constexpr const char* kKeyboardStyle = "macro_label_keyboard_style";
inline constexpr const char* kMouseStyle = "macro_label_mouse_style";
inline constexpr const char* kDownStyle = "macro_label_down_style";
inline constexpr const char* kUpStyle = "macro_label_up_style";
inline constexpr const char* kTextStyle = "macro_label_text_style";

// The skin's row styles: attribute lists by style name (a style the skin lacks applies
// nothing).
using MacroRowStyles = std::map<std::string, std::string, std::less<>>;

// A row for event (as a macro file holds it): labels and styles after its "Type", "Button"
// and "Action", the delay edit showing "Delay" (held at 65535). The caller owns the row until
// it adds it to a list.
toolkit::CListContainerElementUI* BuildMacroActionRow(const Json::Value& event,
                                                      const MacroRowStyles& styles);

// The row's event (its user data parsed); null when the user data is empty or not JSON.
Json::Value RowEvent(const toolkit::CControlUI& row);
// Stores event as the row's user data and shows its name and action again.
void SetRowEvent(toolkit::CControlUI& row, const Json::Value& event, const MacroRowStyles& styles);
// The delay edit of a row (nullptr when the row has none).
toolkit::CControlUI* RowDelayEdit(const toolkit::CControlUI& row);
// The text a delay edit shows for a "Delay" value (held within 0-65535).
std::string DelayText(const Json::Value& delay);

}  // namespace velmora::panels
