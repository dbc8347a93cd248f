/*
 * Implements one update-list row whose parts are looked up by name inside the row's own layout the
 * first time they are needed, then cached. Each setter stores its value and then passes it to the
 * matching part, if that part exists. The row state chooses a look through update::LookOfRowState,
 * and ShowLook applies it to the status text, the progress bar and its text, the done mark, and
 * the check box's enabled state and colours. FindParts records success only when the
 * "check_name_select" option is found, so a row without one keeps retrying the lookup.
 */
#include "app/windows/update_info_list_item_ui.h"

#include <algorithm>

#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {

std::string CUpdateInfoListItemUI::GetClass() const { return kUpdateInfoListItemClass; }

void* CUpdateInfoListItemUI::GetInterface(std::string_view name) {
  // Answers its own class name, in any letter case, with itself; any other name goes to the base
  // element.
  if (toolkit::EqualsNoCase(name, kUpdateInfoListItemClass)) return this;
  return CListContainerElementUI::GetInterface(name);
}

void CUpdateInfoListItemUI::DoEvent(toolkit::TEventUI& event) {
  // A context-menu event becomes a menu notification to the window and never reaches the base
  // element, even when the menu is not in use.
  if (event.Type == toolkit::UiEventType::ContextMenu) {
    if (IsContextMenuUsed() && GetManager() != nullptr)
      GetManager()->SendNotify(this, toolkit::kNotifyMenu, event.wParam, event.lParam);
    return;
  }
  CListContainerElementUI::DoEvent(event);
}

void CUpdateInfoListItemUI::PaintBorder(cairo_t* cr) {
  CListContainerElementUI::PaintBorder(cr);
  // A checked row keeps only the base border; the hot frame is drawn only on unchecked rows.
  if (core_.hot && !IsChecked())
    toolkit::CRenderEngine::DrawRect(cr, GetPos(), 1, kUpdateRowHotFrame);
}

bool CUpdateInfoListItemUI::FindParts() {
  if (!partsFound_) {
    if (toolkit::CControlUI* check = FindSubControl("check_name_select"))
      check_ = static_cast<toolkit::COptionUI*>(check->GetInterface("Option"));
    oldRev_ = FindSubControl("OldRev");
    newRev_ = FindSubControl("updateRev");
    statusText_ = FindSubControl("update_status_text");
    if (toolkit::CControlUI* bar = FindSubControl("update_status_ing"))
      progressBar_ = static_cast<toolkit::CProgressUI*>(bar->GetInterface("Progress"));
    progressText_ = FindSubControl("update_progress_value");
    doneMark_ = FindSubControl("update_status_ok");
    // Only the check box decides success. Every other part may stay null, which is why each setter
    // checks its own part.
    partsFound_ = check_ != nullptr;
  }
  return partsFound_;
}

void CUpdateInfoListItemUI::SetRowName(const std::string& name) {
  rowName_ = name;
  if (FindParts()) check_->SetText(name);
}

void CUpdateInfoListItemUI::SetCurrentVersionText(const std::string& text) {
  currentVersion_ = text;
  FindParts();
  if (oldRev_ != nullptr) oldRev_->SetText(text);
}

void CUpdateInfoListItemUI::SetNewVersionText(const std::string& text) {
  newVersion_ = text;
  FindParts();
  if (newRev_ == nullptr) return;
  newRev_->SetText(text);
  newRev_->SetVisible(!text.empty());
}

void CUpdateInfoListItemUI::SetState(int32_t state) {
  // The early return depends on state_ starting at -1, so the first real state always applies its
  // look.
  if (state == state_) return;
  state_ = state;
  ShowLook();
}

void CUpdateInfoListItemUI::ShowLook() {
  FindParts();
  const update::RowStateLook& look = update::LookOfRowState(state_);
  if (statusText_ != nullptr) {
    // The status text is a resource id from the look table, and the label resolves it to the shown
    // text.
    statusText_->SetResourceText(true);
    statusText_->SetText(std::string(look.textId));
  }
  if (progressBar_ != nullptr) progressBar_->SetVisible(look.progressShown);
  if (progressText_ != nullptr) progressText_->SetVisible(look.progressShown);
  if (doneMark_ != nullptr) doneMark_->SetVisible(look.doneShown);
  if (check_ == nullptr) return;
  check_->SetEnabled(look.choosable);
  check_->SetTextColor(look.textColour);
  check_->SetSelectedTextColor(look.textColour);
  check_->SetDisabledTextColor(look.disabledTextColour);
}

void CUpdateInfoListItemUI::SetProgress(int value) {
  // Clamps the value to 0..100: 130 shows as 100 and "100%", and -5 shows as 0 and "0%".
  progress_ = std::clamp(value, 0, 100);
  FindParts();
  if (progressBar_ != nullptr) progressBar_->SetValue(progress_);
  if (progressText_ != nullptr) progressText_->SetText(std::to_string(progress_) + "%");
}

// Being const, this does not run FindParts, so it reports false until a setter has done the
// lookup; IsCheckEnabled below works the same way.
bool CUpdateInfoListItemUI::IsChecked() const { return check_ != nullptr && check_->IsSelected(); }

void CUpdateInfoListItemUI::SetChecked(bool checked, bool notify) {
  if (FindParts()) check_->Selected(checked, notify);
}

void CUpdateInfoListItemUI::SetCheckEnabled(bool enabled) {
  if (FindParts()) check_->SetEnabled(enabled);
}

bool CUpdateInfoListItemUI::IsCheckEnabled() const {
  return check_ != nullptr && check_->IsEnabled();
}

void CUpdateInfoListItemUI::SetStatusTip(const std::string& tip) {
  FindParts();
  if (statusText_ != nullptr) statusText_->SetToolTip(tip);
}

}  // namespace velmora::app
