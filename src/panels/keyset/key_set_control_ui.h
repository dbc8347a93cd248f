#pragma once

// CKeySetControlUI ("KeySetControl"): a keyboard's or mouse's key assignment panel. It holds the
// assignment of the key being edited and the key's default, shows an assignment on the page of
// its function type (mouse button, swing, wheel, DPI key, fire key, keyboard key with
// modifiers, media key, system key, macro, gun key, shortcut) and reads the controls of the
// chosen page back into an assignment. It is a view: the main window's handlers move
// assignments between it and the device. Setters change controls without notifications.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devices/device_links.h"
#include "profiles/key_assign_entry.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class CComboUI;
class COptionUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kKeySetControlClass = "KeySetControl";

// The pages of "function_switch_tablayout"; each item of "keyset_function_combo" carries its
// page number as user data.
enum class KeyFunctionPage : int {
  Default = 0,
  MouseButton = 1,
  Swing = 2,
  Wheel = 3,
  Dpi = 4,
  Fire = 5,
  Keyboard = 6,
  Media = 7,
  System = 8,
  Macro = 9,
  GunKey = 10,
  Shortcut = 11,
};
inline constexpr int kKeyFunctionPageCount = 12;

// The pages a device kind offers in its function combo, in combo order (kind 1 keyboard,
// 2 mouse, as the device types).
std::vector<KeyFunctionPage> OfferedPages(int deviceKind);

// The number an edit holds: decimal digits from the start; anything else counts 0.
int DecimalEditValue(const std::string& text);

class CKeySetControlUI : public toolkit::CHorizontalLayoutUI, public devices::KeyAssignPanelLink {
 public:
  ~CKeySetControlUI() override = default;
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;
  void DoInit() override;

  // devices::KeyAssignPanelLink
  void ShowPanel() override;
  void LoadKey(const profiles::KeyAssignment& current,
               const profiles::KeyAssignment& factory) override;

  // Fills the function combo with the pages the kind offers (and the fixed choices of every
  // page); a page the combo has no item for hides "keyset_layout" when an assignment needs it.
  void SetDeviceKind(int kind);
  int GetDeviceKind() const { return kind_; }
  // The macro names of "keyset_macro_combo", in macro order.
  void SetMacroNames(const std::vector<std::string>& names) override;
  void ShowCaptureNotice(const std::string& textKey) override;

  void ShowAssignment(const profiles::KeyAssignment& record);
  void ShowDefault() { ShowAssignment(default_); }
  void ShowCurrent() { ShowAssignment(current_); }
  // The assignment the controls of the chosen page make, starting from the current one; it
  // becomes the current assignment.
  profiles::KeyAssignment ReadAssignment();
  void SetCapturedRecord(const profiles::KeyAssignment& record) { current_ = record; }
  const profiles::KeyAssignment& Current() const { return current_; }
  const profiles::KeyAssignment& Default() const { return default_; }

  // Modifier checks "key_ComBox_check_" 0-4: none, Ctrl, Shift, Alt, Win. SetModifierCheck
  // clears all and selects n (a number outside 0-4 leaves all clear).
  void SetModifierCheck(int n);
  int GetModifierCheck();  // -1 when none is selected
  // Shows the language text of textKey in "keyset_keyboard_text_edit" (empty clears it).
  void SetKeyText(std::string_view textKey);
  std::string GetKeyText();
  void EnableKeyButtons(bool enabled);
  void ShowPage(int page);
  // The page number of the function combo's selected item; -1 without a selection.
  int ChosenPage();
  // "keyset_macro_cycle_layout" shows with the repeat mode "a number of times".
  void ShowMacroCount(bool shown);
  int GetMacroIndex();
  void SelectMacro(int index);

 private:
  toolkit::CControlUI* Find(const std::string& name) const;
  toolkit::CComboUI* Combo(const char* name) const;
  toolkit::COptionUI* Option(const std::string& name) const;
  int Selected(const char* combo);
  void Select(const char* combo, int index);
  std::string Text(const char* name);
  void SetNumber(const char* name, int value);
  int Number(const char* name);
  void FillCombo(const char* name, const std::vector<std::string_view>& textKeys,
                 const std::vector<std::string>& userData = {});
  // Selects the combo item whose page is page; false when there is none.
  bool SelectFunctionItem(int page);
  void ShowKeyboardKey(const profiles::KeyAssignment& record);
  void ShowMacro(const profiles::KeyAssignment& record);

  mutable std::map<std::string, toolkit::CControlUI*> found_;
  profiles::KeyAssignment current_;
  profiles::KeyAssignment default_;
  int kind_ = 0;
  std::vector<std::string> macroNames_;
};

}  // namespace velmora::panels
