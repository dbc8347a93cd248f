/*
 * Translates a key assignment record (a type byte plus two code bytes) to and from the controls of
 * one function page of the panel. LoadKey stores the key's current and factory records and calls
 * ShowAssignment, which chooses the page from the record type, fills that page's combos, edits or
 * checks, switches the tab layout and selects the function-combo item carrying that page number.
 * ReadAssignment goes the other way: it reads the page chosen in the function combo, builds a
 * record from that page's controls and stores it as the current one. Sub-controls are looked up by
 * name and cached in found_. DoInit fills the fixed combos and then reapplies the stored device
 * kind and macro names.
 */
#include "panels/keyset/key_set_control_ui.h"

#include <algorithm>
#include <tuple>

#include "devices/keys/key_code_table.h"
#include "devices/keys/key_function_rows.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

using devices::FunctionChoice;
using profiles::KeyAssignment;

// Names of sub-controls, resolved through Find. "keyset_layout" is hidden when the page an
// assignment needs has no item in the function combo.
constexpr const char* kLayout = "keyset_layout";
constexpr const char* kFunctionCombo = "keyset_function_combo";
constexpr const char* kPages = "function_switch_tablayout";
constexpr const char* kMouseKeyCombo = "keyset_mousekey_combo";
constexpr const char* kSwingCombo = "keyset_mouseswing_combo";
constexpr const char* kSwingCount = "keyset_mouseswing_num_edit";
constexpr const char* kSwingDelay = "keyset_mouseswing_delay_edit";
constexpr const char* kSwingSpeed = "keyset_mouseswing_speed_edit";
constexpr const char* kWheelCombo = "keyset_mousewheel_combo";
constexpr const char* kWheelCount = "keyset_mousewheel_num_edit";
constexpr const char* kWheelDelay = "keyset_mousewheel_delay_edit";
constexpr const char* kWheelSpeed = "keyset_mousewheel_speed_edit";
constexpr const char* kDpiCombo = "keyset_mousedpi_combo";
constexpr const char* kFireInterval = "keyset_mousefire_interval_edit";
constexpr const char* kFireCount = "keyset_mousefire_num_edit";
constexpr const char* kKeyText = "keyset_keyboard_text_edit";
// Says where keys are captured when that is not the whole desktop (hidden otherwise).
constexpr const char* kCaptureNotice = "keyset_capture_notice";
constexpr const char* kMediaCombo = "keyset_media_combo";
constexpr const char* kSystemCombo = "keyset_system_combo";
constexpr const char* kMacroCombo = "keyset_macro_combo";
constexpr const char* kMacroModeCombo = "keyset_macro_over_combo";
constexpr const char* kMacroCountLayout = "keyset_macro_cycle_layout";
constexpr const char* kMacroCount = "keyset_macro_cycle_edit";
constexpr const char* kGunKeyCombo = "keyset_gunkey_combo";
constexpr const char* kShortcutCombo = "keyset_combokey_combo";
// Modifier checks are named by this prefix plus 0 to kModifierCheckCount - 1, e.g.
// "key_ComBox_check_3".
constexpr const char* kModifierPrefix = "key_ComBox_check_";
constexpr int kModifierCheckCount = 5;
constexpr const char* kKeyButtons[] = {"key_butt_keysave", "key_butt_keycancel",
                                       "key_butt_prosave"};
// Fixed height of every combo row this panel creates, macro names included.
constexpr int kItemHeight = 28;

// Keeps table order, so combo row i always stands for choices[i]; ChoiceRow and TakeChoice rely on
// that match.
template <size_t N>
std::vector<std::string_view> ChoiceTexts(const std::array<FunctionChoice, N>& choices) {
  std::vector<std::string_view> texts;
  for (const FunctionChoice& choice : choices) texts.push_back(choice.textKey);
  return texts;
}

template <size_t N>
std::vector<std::string_view> Texts(const std::array<std::string_view, N>& keys) {
  return {keys.begin(), keys.end()};
}

// The row whose codes are (code1, code2); -1 when none.
template <size_t N>
int ChoiceRow(const std::array<FunctionChoice, N>& choices, uint8_t code1, uint8_t code2) {
  // Linear scan where the first matching row wins; both codes must match.
  for (size_t i = 0; i < N; ++i) {
    if (choices[i].code1 == code1 && choices[i].code2 == code2) return static_cast<int>(i);
  }
  return -1;
}

// Takes the selected row's codes into record; nothing without a selection.
template <size_t N>
void TakeChoice(const std::array<FunctionChoice, N>& choices, int row, uint8_t type,
                KeyAssignment& record) {
  // Selected returns -1 when there is no selection or no combo, so record keeps its previous type
  // and codes.
  if (row < 0 || static_cast<size_t>(row) >= N) return;
  record.type = type;
  record.first = choices[row].code1;
  record.second = choices[row].code2;
}

}  // namespace

// Returns page lists in combo order. Kind 2 gets all twelve pages; any other value gets seven,
// without Swing, Wheel, Dpi, Fire or GunKey.
std::vector<KeyFunctionPage> OfferedPages(int deviceKind) {
  using P = KeyFunctionPage;
  constexpr int kMouseKind = 2;
  if (deviceKind == kMouseKind) {
    return {P::Default,  P::MouseButton, P::Swing,  P::Wheel, P::Dpi,    P::Fire,
            P::Keyboard, P::Media,       P::System, P::Macro, P::GunKey, P::Shortcut};
  }
  return {P::Default, P::MouseButton, P::Keyboard, P::Media, P::System, P::Macro, P::Shortcut};
}

// Any non-digit, even a trailing space, makes the whole value 0, and an empty string gives 0.
// Examples: "123" gives 123, "12a" gives 0.
int DecimalEditValue(const std::string& text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    // Clamping at every step keeps value from overflowing on long input. For "70000" the steps are
    // 7, 70, 700, 7000, then min(70000, 65535) = 65535.
    value = std::min(value * 10 + (c - '0'), 0xFFFF);
  }
  return value;
}

std::string CKeySetControlUI::GetClass() const { return kKeySetControlClass; }

// Answers its own class name without regard to case and leaves every other interface to the layout
// base.
void* CKeySetControlUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kKeySetControlClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

// The combos are filled from the device tables in table order, so a combo row index equals a table
// index.
void CKeySetControlUI::DoInit() {
  FillCombo(kMouseKeyCombo, ChoiceTexts(devices::kMouseButtonChoices));
  FillCombo(kDpiCombo, ChoiceTexts(devices::kDpiChoices));
  FillCombo(kMediaCombo, ChoiceTexts(devices::kMediaChoices));
  FillCombo(kSystemCombo, ChoiceTexts(devices::kSystemChoices));
  FillCombo(kShortcutCombo, ChoiceTexts(devices::kShortcutChoices));
  FillCombo(kSwingCombo, Texts(devices::kSwingDirectionKeys));
  FillCombo(kWheelCombo, Texts(devices::kWheelDirectionKeys));
  FillCombo(kMacroModeCombo, Texts(devices::kMacroRepeatKeys));
  FillCombo(kGunKeyCombo, Texts(devices::kGunKeyKeys));
  // Rebuilds the function combo and the macro combo from the stored kind_ and macroNames_ now that
  // sub-controls can be found.
  SetDeviceKind(kind_);
  SetMacroNames(macroNames_);
}

// ----- Sub-controls -----

toolkit::CControlUI* CKeySetControlUI::Find(const std::string& name) const {
  // Only hits are cached, so a control that is not found is searched for again on the next call.
  const auto held = found_.find(name);
  if (held != found_.end()) return held->second;
  // The const_cast is there because FindSubControl is non-const while Find is callable from const
  // accessors.
  toolkit::CControlUI* control = const_cast<CKeySetControlUI*>(this)->FindSubControl(name);
  if (control != nullptr) found_.emplace(name, control);
  return control;
}

toolkit::CComboUI* CKeySetControlUI::Combo(const char* name) const {
  toolkit::CControlUI* control = Find(name);
  // Null also when the control does not expose the "Combo" interface.
  return control != nullptr ? static_cast<toolkit::CComboUI*>(control->GetInterface("Combo"))
                            : nullptr;
}

toolkit::COptionUI* CKeySetControlUI::Option(const std::string& name) const {
  toolkit::CControlUI* control = Find(name);
  return control != nullptr ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                            : nullptr;
}

int CKeySetControlUI::Selected(const char* combo) {
  toolkit::CComboUI* control = Combo(combo);
  return control != nullptr ? control->GetCurSel() : -1;
}

void CKeySetControlUI::Select(const char* combo, int index) {
  // An index of no row (-1 included) leaves the combo without a selection.
  if (toolkit::CComboUI* control = Combo(combo)) {
    if (index < 0 || index >= control->GetCount()) index = -1;
    std::ignore = control->SelectItem(index, false, false);
  }
}

std::string CKeySetControlUI::Text(const char* name) {
  toolkit::CControlUI* control = Find(name);
  return control != nullptr ? control->GetText() : std::string();
}

void CKeySetControlUI::SetNumber(const char* name, int value) {
  if (toolkit::CControlUI* control = Find(name)) control->SetText(std::to_string(value));
}

int CKeySetControlUI::Number(const char* name) { return DecimalEditValue(Text(name)); }

// Each item shows its text key wrapped as "%[key]". userData is optional: rows past its end get no
// user data. Items are created with new and handed to the combo through Add.
void CKeySetControlUI::FillCombo(const char* name, const std::vector<std::string_view>& textKeys,
                                 const std::vector<std::string>& userData) {
  toolkit::CComboUI* combo = Combo(name);
  if (combo == nullptr) return;
  combo->RemoveAll();
  for (size_t i = 0; i < textKeys.size(); ++i) {
    auto* item = new toolkit::CListLabelElementUI();
    item->SetFixedHeight(kItemHeight);
    item->SetText("%[" + std::string(textKeys[i]) + "]");
    if (i < userData.size()) item->SetUserData(userData[i]);
    combo->Add(item);
  }
}

// ----- Device hand-over -----

void CKeySetControlUI::ShowPanel() { SetVisible(true); }

// Both records are kept so ShowDefault, ShowCurrent and ReadAssignment's Default page can use them
// later.
void CKeySetControlUI::LoadKey(const KeyAssignment& current, const KeyAssignment& factory) {
  current_ = current;
  default_ = factory;
  ShowAssignment(current_);
}

// Each item's user data is its page number as a decimal string. This is how ChosenPage and
// SelectFunctionItem map rows to pages, whatever the row position. For a keyboard, row 2 is
// Keyboard with user data "6".
void CKeySetControlUI::SetDeviceKind(int kind) {
  kind_ = kind;
  std::vector<std::string_view> texts;
  std::vector<std::string> pages;
  for (const KeyFunctionPage page : OfferedPages(kind)) {
    texts.push_back(devices::kFunctionPageKeys[static_cast<size_t>(page)]);
    pages.push_back(std::to_string(static_cast<int>(page)));
  }
  FillCombo(kFunctionCombo, texts, pages);
}

void CKeySetControlUI::SetMacroNames(const std::vector<std::string>& names) {
  // Names are stored before the combo lookup, so ShowMacro's range check works even when the combo
  // is absent. Items show the names as they are, without "%[ ]" wrapping.
  macroNames_ = names;
  toolkit::CComboUI* combo = Combo(kMacroCombo);
  if (combo == nullptr) return;
  combo->RemoveAll();
  for (const std::string& name : names) {
    auto* item = new toolkit::CListLabelElementUI();
    item->SetFixedHeight(kItemHeight);
    item->SetText(name);
    combo->Add(item);
  }
}

// ----- Showing an assignment -----

bool CKeySetControlUI::SelectFunctionItem(int page) {
  // Compares user data with the page number as a string. With no match the selection is cleared
  // and false is returned.
  toolkit::CComboUI* combo = Combo(kFunctionCombo);
  if (combo == nullptr) return false;
  for (int i = 0; i < combo->GetCount(); ++i) {
    toolkit::CControlUI* item = combo->GetItemAt(i);
    if (item != nullptr && item->GetUserData() == std::to_string(page)) {
      std::ignore = combo->SelectItem(i, false, false);
      return true;
    }
  }
  std::ignore = combo->SelectItem(-1, false, false);
  return false;
}

void CKeySetControlUI::ShowAssignment(const KeyAssignment& record) {
  using P = KeyFunctionPage;
  P page = P::Default;
  // An unknown type falls to the Default page with no controls changed.
  switch (record.type) {
    case devices::kTypeMouseButton:
      page = P::MouseButton;
      Select(kMouseKeyCombo, ChoiceRow(devices::kMouseButtonChoices, record.first, record.second));
      break;
    case devices::kTypeSwing:
    case devices::kTypeWheel: {
      const bool swing = record.type == devices::kTypeSwing;
      page = swing ? P::Swing : P::Wheel;
      // first packs delay in its high nibble and speed in its low nibble. For first 0x35, delay is
      // 3 and speed is 5. second carries the count in its low 7 bits and kSecondDirectionBit,
      // which selects combo row 1.
      SetNumber(swing ? kSwingDelay : kWheelDelay, record.first >> 4);
      SetNumber(swing ? kSwingSpeed : kWheelSpeed, record.first & 0x0F);
      SetNumber(swing ? kSwingCount : kWheelCount, record.second & 0x7F);
      Select(swing ? kSwingCombo : kWheelCombo,
             (record.second & devices::kSecondDirectionBit) != 0 ? 1 : 0);
      break;
    }
    case devices::kTypeDpiKey:
      page = P::Dpi;
      Select(kDpiCombo, ChoiceRow(devices::kDpiChoices, record.first, record.second));
      break;
    case devices::kTypeFireKey:
      page = P::Fire;
      SetNumber(kFireInterval, record.first);
      SetNumber(kFireCount, record.second);
      break;
    case devices::kTypeKeyboardKey:
      // Shortcuts share the keyboard type and are recognised only by first equalling
      // kShortcutModifier.
      if (record.first == devices::kShortcutModifier) {
        page = P::Shortcut;
        Select(kShortcutCombo, ChoiceRow(devices::kShortcutChoices, record.first, record.second));
      } else {
        page = P::Keyboard;
        ShowKeyboardKey(record);
      }
      break;
    case devices::kTypeMediaKey:
      page = P::Media;
      Select(kMediaCombo, ChoiceRow(devices::kMediaChoices, record.first, record.second));
      break;
    case devices::kTypeSystemKey:
      page = P::System;
      Select(kSystemCombo, ChoiceRow(devices::kSystemChoices, record.first, record.second));
      break;
    case devices::kTypeMacro:
    case devices::kTypeMacroCount:
      page = P::Macro;
      ShowMacro(record);
      break;
    case devices::kTypeGunKey:
      page = P::GunKey;
      // For gun keys, first is used directly as the combo row; an out-of-range value clears the
      // selection.
      Select(kGunKeyCombo, record.first);
      break;
    default:
      break;
  }
  // The tab page is switched even when the device kind does not offer it; hiding "keyset_layout"
  // then keeps that page from being edited.
  ShowPage(static_cast<int>(page));
  const bool offered = SelectFunctionItem(static_cast<int>(page));
  if (toolkit::CControlUI* layout = Find(kLayout)) layout->SetVisible(offered);
}

void CKeySetControlUI::ShowKeyboardKey(const KeyAssignment& record) {
  // Ctrl, Shift, Alt and Win of either side tick checks 1 to 4; no modifier ticks check 0.
  int check = 0;
  // The lowest set bit wins. bit % 4 maps bits 0-3 and 4-7 alike to checks 1-4, so first 0x20 (bit
  // 5) gives 5 % 4 + 1 = 2.
  for (int bit = 0; bit < 8; ++bit) {
    if ((record.first >> bit) & 1) {
      check = bit % 4 + 1;
      break;
    }
  }
  const auto row = devices::FindKeyboardRowByUsage(record.second);
  // With no modifier and an unknown usage, everything is cleared. With a modifier but an unknown
  // usage, the check is still set and the key text is cleared.
  if (record.first == 0 && !row) {
    SetModifierCheck(-1);
    SetKeyText({});
    return;
  }
  SetModifierCheck(check);
  SetKeyText(row ? devices::KeyCodeRows()[*row].textKey : std::string_view());
}

void CKeySetControlUI::ShowMacro(const KeyAssignment& record) {
  // For a counted macro, first is the macro index and second is the repeat count. The mode combo
  // is forced to the "number of times" row and the count edit is shown.
  if (record.type == devices::kTypeMacroCount) {
    SelectMacro(record.first);
    SetNumber(kMacroCount, record.second);
    Select(kMacroModeCombo, devices::kMacroRepeatCountItem);
    ShowMacroCount(true);
    return;
  }
  ShowMacroCount(false);
  // An index past the known macro names clears both the macro and mode selections.
  if (record.first >= macroNames_.size()) {
    SelectMacro(-1);
    Select(kMacroModeCombo, -1);
    return;
  }
  SelectMacro(record.first);
  // For a plain macro, second is the mode combo row.
  Select(kMacroModeCombo, record.second);
}

// ----- Reading the controls -----

KeyAssignment CKeySetControlUI::ReadAssignment() {
  using P = KeyFunctionPage;
  // Starting from current_ keeps the fields a page does not write, such as the keyboard key code
  // when the key text is not empty.
  KeyAssignment record = current_;
  // Keeps only 4 bits, so an edit holding 20 gives 20 & 15 = 4.
  const auto nibble = [this](const char* name) { return static_cast<uint8_t>(Number(name) & 15); };
  // ChosenPage gives -1 without a selection, which falls to default and restores the factory
  // record.
  switch (static_cast<P>(ChosenPage())) {
    case P::MouseButton:
      TakeChoice(devices::kMouseButtonChoices, Selected(kMouseKeyCombo), devices::kTypeMouseButton,
                 record);
      break;
    case P::Dpi:
      TakeChoice(devices::kDpiChoices, Selected(kDpiCombo), devices::kTypeDpiKey, record);
      break;
    case P::Media:
      TakeChoice(devices::kMediaChoices, Selected(kMediaCombo), devices::kTypeMediaKey, record);
      break;
    case P::System:
      TakeChoice(devices::kSystemChoices, Selected(kSystemCombo), devices::kTypeSystemKey, record);
      break;
    case P::Shortcut:
      TakeChoice(devices::kShortcutChoices, Selected(kShortcutCombo), devices::kTypeKeyboardKey,
                 record);
      break;
    case P::Swing:
    case P::Wheel: {
      const bool swing = ChosenPage() == static_cast<int>(P::Swing);
      record.type = swing ? devices::kTypeSwing : devices::kTypeWheel;
      // Mirrors ShowAssignment: delay 3 and speed 5 give 3 << 4 | 5 = 0x35.
      record.first = static_cast<uint8_t>(nibble(swing ? kSwingDelay : kWheelDelay) << 4 |
                                          nibble(swing ? kSwingSpeed : kWheelSpeed));
      const bool second = Selected(swing ? kSwingCombo : kWheelCombo) == 1;
      // The count keeps only 7 bits, so 200 becomes 200 & 0x7F = 72.
      record.second = static_cast<uint8_t>((Number(swing ? kSwingCount : kWheelCount) & 0x7F) |
                                           (second ? devices::kSecondDirectionBit : 0));
      break;
    }
    case P::Fire:
      record.type = devices::kTypeFireKey;
      // The casts keep the low byte, so an edit holding 300 is stored as 44.
      record.first = static_cast<uint8_t>(Number(kFireInterval));
      record.second = static_cast<uint8_t>(Number(kFireCount));
      break;
    case P::Keyboard: {
      record.type = devices::kTypeKeyboardKey;
      const int check = GetModifierCheck();
      // Check n sets bit n - 1 (check 2 gives 0x02). Check 0, or no check, gives 0.
      record.first = check <= 0 ? 0 : static_cast<uint8_t>(1 << (check - 1));
      // The key code itself comes from current_, for example as set by SetCapturedRecord; it is
      // cleared only when the key text is empty.
      if (GetKeyText().empty()) record.second = 0;
      break;
    }
    case P::Macro: {
      const bool counted = Selected(kMacroModeCombo) == devices::kMacroRepeatCountItem;
      record.type = counted ? devices::kTypeMacroCount : devices::kTypeMacro;
      // With no macro selected, index 0 is stored.
      record.first = static_cast<uint8_t>(std::max(GetMacroIndex(), 0));
      // A counted macro stores the count edit truncated to a byte. Otherwise second stores the
      // mode row, with no selection counting as 0.
      record.second = static_cast<uint8_t>(counted ? Number(kMacroCount)
                                                   : std::max(Selected(kMacroModeCombo), 0));
      break;
    }
    case P::GunKey:
      record.type = devices::kTypeGunKey;
      record.first = static_cast<uint8_t>(std::max(Selected(kGunKeyCombo), 0));
      record.second = 0;
      break;
    case P::Default:
    default:
      record = default_;
      break;
  }
  // Every read, the Default page included, replaces the current assignment.
  current_ = record;
  return record;
}

// ----- Single controls -----

void CKeySetControlUI::SetModifierCheck(int n) {
  // Exactly one check ends up selected when n is 0 to 4; any other n clears all of them.
  for (int i = 0; i < kModifierCheckCount; ++i) {
    if (toolkit::COptionUI* check = Option(kModifierPrefix + std::to_string(i)))
      check->Selected(i == n, false);
  }
}

int CKeySetControlUI::GetModifierCheck() {
  // Returns the first selected check in index order.
  for (int i = 0; i < kModifierCheckCount; ++i) {
    toolkit::COptionUI* check = Option(kModifierPrefix + std::to_string(i));
    if (check != nullptr && check->IsSelected()) return i;
  }
  return -1;
}

void CKeySetControlUI::SetKeyText(std::string_view textKey) {
  toolkit::CControlUI* edit = Find(kKeyText);
  if (edit == nullptr) return;
  if (textKey.empty()) {
    edit->SetText({});
    return;
  }
  // Falls back to the raw key when the resource manager has no text for it.
  const std::string text = toolkit::CResourceManager::GetInstance().GetText(std::string(textKey));
  edit->SetText(text.empty() ? std::string(textKey) : text);
}

std::string CKeySetControlUI::GetKeyText() { return Text(kKeyText); }

void CKeySetControlUI::ShowCaptureNotice(const std::string& textKey) {
  toolkit::CControlUI* notice = Find(kCaptureNotice);
  if (notice == nullptr) return;
  // An empty key clears and hides the notice. Otherwise it shows the language text, or the raw key
  // when there is none.
  const std::string text =
      textKey.empty() ? std::string() : toolkit::CResourceManager::GetInstance().GetText(textKey);
  notice->SetText(text.empty() ? textKey : text);
  notice->SetVisible(!textKey.empty());
}

void CKeySetControlUI::EnableKeyButtons(bool enabled) {
  for (const char* name : kKeyButtons) {
    if (toolkit::CControlUI* button = Find(name)) button->SetEnabled(enabled);
  }
}

void CKeySetControlUI::ShowPage(int page) {
  toolkit::CControlUI* control = Find(kPages);
  auto* tabs = control != nullptr
                   ? static_cast<toolkit::CTabLayoutUI*>(control->GetInterface("TabLayout"))
                   : nullptr;
  if (tabs != nullptr) std::ignore = tabs->SelectItem(page, false);  // no page: shown one stays
}

int CKeySetControlUI::ChosenPage() {
  toolkit::CComboUI* combo = Combo(kFunctionCombo);
  if (combo == nullptr) return -1;
  // The selected item's user data holds the page number. An item without user data counts as no
  // page.
  toolkit::CControlUI* item = combo->GetItemAt(combo->GetCurSel());
  if (item == nullptr) return -1;
  const std::string& page = item->GetUserData();
  return page.empty() ? -1 : DecimalEditValue(page);
}

// Shown for counted macros by ShowMacro.
void CKeySetControlUI::ShowMacroCount(bool shown) {
  if (toolkit::CControlUI* layout = Find(kMacroCountLayout)) layout->SetVisible(shown);
}

// Macro index is the macro combo row, -1 without a selection.
int CKeySetControlUI::GetMacroIndex() { return Selected(kMacroCombo); }

void CKeySetControlUI::SelectMacro(int index) { Select(kMacroCombo, index); }

}  // namespace velmora::panels
