/*
 * Builds, fills and reads the rows of the macro action list. BuildMacroActionRow creates a list
 * element holding two labels and a digits-only delay edit, then SetRowEvent stores the event's
 * styled JSON text as the row's user data and refreshes the labels. LookOf turns the event's Type,
 * Button and Action into text keys and style names that ShowLook applies. RowEvent parses the user
 * data back, and RowDelayEdit finds the edit by position. Both depend on the child order name,
 * action, delay that BuildMacroActionRow sets up.
 */
#include "panels/macro/macro_action_row.h"

#include <algorithm>

#include "devices/keys/key_code_table.h"
#include "panels/macro/mouse_action_table.h"
#include "platform/json_text.h"
#include "profiles/json_access.h"
#include "profiles/json_file.h"
#include "profiles/macro_file.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_element.h"

namespace velmora::panels {
namespace {

using namespace profiles;

// Size, character limit and background colour of each row's delay edit.
constexpr int kDelayEditHeight = 25;
constexpr int kDelayEditWidth = 116;
constexpr int kDelayEditChars = 6;
constexpr uint32_t kDelayEditBackground = 0xFF444444;

// What the name and action labels of an event show.
struct RowLook {
  std::string nameKey;    // text id, empty for none
  const char* nameStyle;  // nullptr for none
  std::string actionText;
  const char* actionStyle;
};

// Wraps a text id in the same %[...] form the action texts use; an empty key gives empty text
// rather than "%[]".
std::string TextOfKey(std::string_view key) {
  return key.empty() ? std::string() : "%[" + std::string(key) + "]";
}

// The code table's first kModifierRowCount rows are modifiers, matched by code1 with code2 zero.
// The rows after them are plain keys, matched by code2 with code1 zero. A plain key searches only
// the later rows and any other type only the first rows; no match gives an empty key and so an
// empty name label.
std::string KeyTextOf(int type, int button) {
  const auto rows = devices::KeyCodeRows();
  if (type == kMacroTypeKey) {
    for (size_t i = devices::kModifierRowCount; i < rows.size(); ++i) {
      const devices::KeyCodeRow& row = rows[i];
      if (row.type == devices::kTypeKeyboardKey && row.code1 == 0 && row.code2 == button)
        return std::string(row.textKey);
    }
    return {};
  }
  for (size_t i = 0; i < devices::kModifierRowCount; ++i) {
    const devices::KeyCodeRow& row = rows[i];
    if (row.type == devices::kTypeKeyboardKey && row.code2 == 0 && row.code1 == button)
      return std::string(row.textKey);
  }
  return {};
}

// Starts from the down/up action text and its style, then overrides it per type. Example: a move
// event with Action down and Button 40 takes its name from the move row found by Type |
// kActionDownBit, and its action label shows "40" in the text style.
RowLook LookOf(const Json::Value& event) {
  const int type = static_cast<int>(IntMember(event, "Type"));
  const int button = static_cast<int>(IntMember(event, "Button"));
  const bool down = StringMember(event, "Action") == kMacroActionDown;
  RowLook look{{},
               nullptr,
               down ? "%[macro_action_down_text]" : "%[macro_action_up_text]",
               down ? kDownStyle : kUpStyle};
  switch (type) {
    case kMacroTypeKey:
    case kMacroTypeModifier:
      look.nameKey = KeyTextOf(type, button);
      look.nameStyle = kKeyboardStyle;
      break;
    case kMacroTypeMouseButton:
      if (const auto row = FindMouseRowByButton(button))
        look.nameKey = std::string(MouseActionRows()[*row].textKey);
      look.nameStyle = kMouseStyle;
      break;
    case kMacroTypeMoveX:
    case kMacroTypeMoveY:
      if (const auto row = FindMoveRowByAction(type | (down ? kActionDownBit : 0)))
        look.nameKey = std::string(MouseActionRows()[*row].textKey);
      look.nameStyle = kMouseStyle;
      look.actionText = std::to_string(button);
      look.actionStyle = kTextStyle;
      break;
    // These types get the mouse name style but no name and no action text.
    case kMacroTypeUnnamed2:
    case kMacroTypeUnnamed3:
      look.nameStyle = kMouseStyle;
      look.actionText.clear();
      look.actionStyle = kTextStyle;
      break;
    // With both styles null, ApplyStyle changes nothing, so unknown types only clear the texts.
    default:
      look.actionText.clear();
      look.actionStyle = nullptr;
      break;
  }
  return look;
}

void ApplyStyle(toolkit::CControlUI& control, const char* style, const MacroRowStyles& styles) {
  // A null style or a style the skin lacks leaves the control as it is.
  if (style == nullptr) return;
  if (const auto found = styles.find(style); found != styles.end())
    control.ApplyAttributeList(found->second);
}

void ShowLook(toolkit::CControlUI& row, const Json::Value& event, const MacroRowStyles& styles) {
  auto* container = static_cast<toolkit::CContainerUI*>(row.GetInterface("Container"));
  // A row needs at least the name and action labels; anything with fewer children is left
  // untouched.
  if (container == nullptr || container->GetCount() < 2) return;
  const RowLook look = LookOf(event);
  toolkit::CControlUI* name = container->GetItemAt(0);
  toolkit::CControlUI* action = container->GetItemAt(1);
  ApplyStyle(*name, look.nameStyle, styles);
  name->SetText(TextOfKey(look.nameKey));
  ApplyStyle(*action, look.actionStyle, styles);
  action->SetText(look.actionText);
}

}  // namespace

// Example: a stored 70000 shows "65535" and -5 shows "0".
std::string DelayText(const Json::Value& delay) {
  const int64_t value = std::clamp<int64_t>(MacroDelayValue(delay), 0, kMaxMacroDelay);
  return std::to_string(value);
}

toolkit::CListContainerElementUI* BuildMacroActionRow(const Json::Value& event,
                                                      const MacroRowStyles& styles) {
  // The row is returned unowned; it belongs to whichever list the caller adds it to.
  auto* row = new toolkit::CListContainerElementUI();
  row->SetName(kMacroActionRowName);
  row->SetFixedHeight(kMacroActionRowHeight);
  row->SetAttribute("childvalign", "vcenter");
  // Room for the list's scroll bar right of the delay edit.
  row->SetAttribute("inset", "0,0,12,0");
  // Child 0 is the name label and child 1 the action label; ShowLook and RowDelayEdit find
  // children by these positions.
  row->Add(new toolkit::CLabelUI());
  row->Add(new toolkit::CLabelUI());
  auto* delay = new toolkit::CEditUI();
  delay->SetName(kMacroDelayEditName);
  ApplyStyle(*delay, kTextStyle, styles);
  delay->SetBkColor(kDelayEditBackground);
  delay->SetFixedHeight(kDelayEditHeight);
  delay->SetFixedWidth(kDelayEditWidth);
  delay->SetAttribute("textpadding", "8,2,8,2");
  delay->SetMaxChar(kDelayEditChars);
  // Digits only, between 0 and kMaxMacroDelay, so a typed delay already fits the clamp that
  // DelayText and the save apply.
  delay->SetNumberOnly(true);
  delay->SetMinValue(0);
  delay->SetMaxValue(kMaxMacroDelay);
  // An event without "Delay" passes a null value to DelayText.
  delay->SetText(DelayText(FindMember(event, "Delay") != nullptr ? event["Delay"] : Json::Value()));
  row->Add(delay);
  // Runs last, after all three children exist, because ShowLook needs the two labels.
  SetRowEvent(*row, event, styles);
  return row;
}

Json::Value RowEvent(const toolkit::CControlUI& row) {
  Json::Value event;
  // Callers test the result with isObject or isNull to skip rows whose user data is missing or
  // broken.
  if (row.GetUserData().empty() || !platform::ParseJsonText(row.GetUserData(), event))
    return Json::Value();
  return event;
}

void SetRowEvent(toolkit::CControlUI& row, const Json::Value& event, const MacroRowStyles& styles) {
  row.SetUserData(StyledJsonText(event));
  ShowLook(row, event, styles);
}

toolkit::CControlUI* RowDelayEdit(const toolkit::CControlUI& row) {
  // GetInterface is not const; the row is only looked at, never changed.
  auto* container = static_cast<toolkit::CContainerUI*>(
      const_cast<toolkit::CControlUI&>(row).GetInterface("Container"));
  // Child 2 is the delay edit added by BuildMacroActionRow.
  if (container == nullptr || container->GetCount() < 3) return nullptr;
  return container->GetItemAt(2);
}

}  // namespace velmora::panels
