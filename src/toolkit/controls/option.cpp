/*
 * Implements options and check boxes whose group membership lives in the paint manager. A grouped
 * option registers under its group name with its manager and unregisters on a group change, a
 * manager change or destruction. Selected is the single path for state changes: selecting a
 * grouped option clears every other selected member, then the option repaints and notifies only if
 * its own state changed. Activate turns a click into Selected, and the paint overrides swap in the
 * selected images and colours. ScopeOptionGroups renames groups within a subtree so that copies of
 * a layout stop sharing one group.
 */
#include "toolkit/controls/option.h"

#include <tuple>

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

// Leaves the group so the manager's list no longer holds this option once it is gone.
COptionUI::~COptionUI() {
  if (!group_.empty() && m_pManager_ != nullptr) m_pManager_->RemoveOptionGroup(group_, this);
}

std::string COptionUI::GetClass() const { return "OptionUI"; }

void* COptionUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Option")) return this;
  return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  // Leaves the old manager's group before the base switches managers, then joins the same group in
  // the new manager.
  if (m_pManager_ != nullptr && m_pManager_ != manager && !group_.empty())
    m_pManager_->RemoveOptionGroup(group_, this);
  CButtonUI::SetManager(manager, parent, init);
  if (manager != nullptr && !group_.empty()) manager->AddOptionGroup(group_, this);
  // An option built as selected clears the group's earlier selection, quietly.
  if (manager != nullptr && init && selected_) Selected(true, false);
}

void COptionUI::SetGroup(const std::string& group) {
  // An unchanged name returns early. Re-running Selected quietly clears the new group's other
  // selection when this option is already selected.
  if (group == group_) return;
  if (m_pManager_ != nullptr && !group_.empty()) m_pManager_->RemoveOptionGroup(group_, this);
  group_ = group;
  if (m_pManager_ != nullptr && !group_.empty()) m_pManager_->AddOptionGroup(group_, this);
  Selected(selected_, false);
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
  // changed is computed before the assignment. The group sweep below runs even when nothing
  // changed, so re-selecting a selected option still clears the others.
  const bool changed = selected_ != selected;
  selected_ = selected;
  if (selected && m_pManager_ != nullptr && !group_.empty()) {
    // Copy: a handler of the notifications below may change the group.
    const auto* members = m_pManager_->GetOptionGroup(group_);
    const std::vector<CControlUI*> others =
        members != nullptr ? *members : std::vector<CControlUI*>();
    // GetInterface filters out non-options. Each other member is cleared with the same
    // triggerEvent, so it sends its own notification.
    for (CControlUI* other : others) {
      auto* option = static_cast<COptionUI*>(other->GetInterface("Option"));
      if (option != nullptr && option != this && option->IsSelected())
        option->Selected(false, triggerEvent);
    }
  }
  // Repaint and notification happen only for a real change of this option.
  if (!changed) return;
  Invalidate();
  if (triggerEvent) Notify(kNotifySelectChanged);
}

// The lambda returns false, so FindControl never stops and walks the whole subtree. Example: group
// "mode" with scope "dev1" becomes "mode@dev1", and SetGroup re-registers it. Running it twice
// gives "mode@dev1@dev1".
void ScopeOptionGroups(CControlUI& root, const std::string& scope) {
  std::ignore = root.FindControl(  // visits every control; nothing is looked for
      [&scope](CControlUI* control) {
        auto* option = static_cast<COptionUI*>(control->GetInterface("Option"));
        if (option != nullptr && !option->GetGroup().empty())
          option->SetGroup(option->GetGroup() + "@" + scope);
        return false;
      },
      UIFIND_ALL);
}

bool COptionUI::Activate() {
  // When the base refuses activation nothing changes. A grouped option is only ever selected by a
  // click; an ungrouped one toggles. Both notify.
  if (!CButtonUI::Activate()) return false;
  if (!group_.empty()) {
    Selected(true);
  } else {
    Selected(!selected_);
  }
  return true;
}

void COptionUI::SetSelectedImage(const std::string& image) {
  selectedImage_ = image;
  Invalidate();
}
void COptionUI::SetSelectedHotImage(const std::string& image) {
  selectedHotImage_ = image;
  Invalidate();
}
void COptionUI::SetSelectedBkColor(UiColor color) {
  selectedBkColor_ = color;
  Invalidate();
}
void COptionUI::SetSelectedTextColor(UiColor color) {
  selectedTextColor_ = color;
  Invalidate();
}

void COptionUI::PaintBkColor(cairo_t* cr) {
  // A zero colour counts as unset and falls back to the button background.
  if (selected_ && selectedBkColor_ != 0) {
    FillBkColor(cr, selectedBkColor_);
    return;
  }
  CButtonUI::PaintBkColor(cr);
}

void COptionUI::PaintStatusImage(cairo_t* cr) {
  // Pushed beats hot beats the plain selected image, and the disabled image overrides all three
  // when disabled. If no image is set or drawing fails, the button's normal images are painted
  // instead. The fore image is drawn only after a successful draw.
  if (selected_) {
    std::string image = selectedImage_;
    if ((buttonState_ & UISTATE_PUSHED) != 0 && !selectedPushedImage_.empty())
      image = selectedPushedImage_;
    else if ((buttonState_ & UISTATE_HOT) != 0 && !selectedHotImage_.empty())
      image = selectedHotImage_;
    if (!IsEnabled() && !disabledImage_.empty()) image = disabledImage_;
    if (!image.empty() && DrawImage(cr, image)) {
      if (!selectedForeImage_.empty()) DrawImage(cr, selectedForeImage_);
      return;
    }
  }
  CButtonUI::PaintStatusImage(cr);
}

UiColor COptionUI::CurrentTextColor() const {
  // The selected text colour applies only when enabled and non-zero.
  if (selected_ && IsEnabled() && selectedTextColor_ != 0) return selectedTextColor_;
  return CButtonUI::CurrentTextColor();
}

void COptionUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  // "selected" is applied quietly. The pushed and fore images are stored without a repaint.
  if (key == "group")
    SetGroup(value);
  else if (key == "selected")
    Selected(ParseBool(value), false);
  else if (key == "selectedimage")
    SetSelectedImage(value);
  else if (key == "selectedhotimage")
    SetSelectedHotImage(value);
  else if (key == "selectedpushedimage")
    selectedPushedImage_ = value;
  else if (key == "selectedforeimage")
    selectedForeImage_ = value;
  else if (key == "selectedbkcolor")
    SetSelectedBkColor(ParseColor(value));
  else if (key == "selectedtextcolor")
    SetSelectedTextColor(ParseColor(value));
  else
    CButtonUI::SetAttribute(name, value);
}

std::string CCheckBoxUI::GetClass() const { return "CheckBoxUI"; }

void* CCheckBoxUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "CheckBox")) return this;
  return COptionUI::GetInterface(name);
}

}  // namespace velmora::toolkit
