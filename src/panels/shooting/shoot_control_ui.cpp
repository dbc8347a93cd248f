/*
 * Implements the shooting pattern panel. A pattern option chooses one pattern file in the user
 * folder, a bullet option chooses one bullet in that file, and two checks and three edits show and
 * change that bullet. Nothing is cached: each view refresh and each bullet load reads the file
 * again through ReadUserShootPattern. SaveBullet writes the edits back, and PatternFileChanged
 * redraws after an import or reset. InitShootPanel must run after the layout is built and the
 * folders are set, because it finds every control, repairs unreadable pattern files from the
 * defaults and fills each pattern view.
 */
#include "panels/shooting/shoot_control_ui.h"

#include <algorithm>
#include <vector>

#include "panels/shooting/shoot_pattern_view_ui.h"
#include "platform/document_file.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

using profiles::kShootBulletCount;
using profiles::kShootPatternCount;
using profiles::ShootBullet;
using profiles::ShootFileProblem;

// The prefixes are completed with a number, for example "bullet_op_3".
constexpr const char* kPatternOption = "shoot_gun_op_";
constexpr const char* kBulletOption = "bullet_op_";
constexpr const char* kPatternView = "shoot_pattern_view_";
// This order is the order of buttons_.
constexpr const char* kButtonNames[4] = {"shootdate_import_btn", "shootdate_export_btn",
                                         "shootdate_save_btn", "shootdate_reset_btn"};

// The number an edit holds: its leading digits (empty or none: 0), held within 0-highest.
int EditValue(const std::string& text, int highest) {
  // Each step is held at highest, and value never exceeds highest before the multiplication, so 64
  // bits cannot overflow. For example, "99999" with highest 300 goes 9, 99, 300, 300, 300, and
  // "12a5" gives 12. Text starting with '-' gives 0.
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<int64_t>(value * 10 + (c - '0'), highest);
  }
  return static_cast<int>(value);
}

// X and Y share the distance limit; only Delay has its own.
int HighestOf(ShootEdit edit) {
  return edit == ShootEdit::Delay ? profiles::kShootMaxDelay : profiles::kShootMaxDistance;
}

// Always kShootBulletCount bullets, in index order, whatever the document holds.
std::vector<ShootBullet> BulletsOf(const Json::Value& document) {
  std::vector<ShootBullet> bullets;
  for (int b = 0; b < kShootBulletCount; ++b) bullets.push_back(profiles::BulletOf(document, b));
  return bullets;
}

}  // namespace

std::string CShootControlUI::GetClass() const { return kShootControlClass; }

void* CShootControlUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kShootControlClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

// Returns null when no control has the name or, with an interface name, when the control's
// GetInterface gives null. With no interface name the control itself is cast.
template <typename T>
T* CShootControlUI::Find(const std::string& name, const char* interface) {
  toolkit::CControlUI* control = FindSubControl(name);
  if (control == nullptr) return nullptr;
  return interface != nullptr ? static_cast<T*>(control->GetInterface(interface))
                              : static_cast<T*>(control);
}

toolkit::COptionUI* CShootControlUI::IndexedOption(const char* prefix, int n) {
  return Find<toolkit::COptionUI>(prefix + std::to_string(n), "Option");
}

// A value outside the three enumerators gives null, which CorrectEdit treats as nothing to
// correct.
toolkit::CControlUI* CShootControlUI::EditControl(ShootEdit edit) const {
  switch (edit) {
    case ShootEdit::X:
      return xEdit_;
    case ShootEdit::Y:
      return yEdit_;
    case ShootEdit::Delay:
      return delayEdit_;
  }
  return nullptr;
}

// Only option 0 of each option group is checked for ready_. The repair below does not wait for
// ready_, and it is skipped entirely without a user folder.
void CShootControlUI::InitShootPanel() {
  firstPatternOption_ = IndexedOption(kPatternOption, 0);
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i] = Find<toolkit::CControlUI>(kButtonNames[i], nullptr);
  pictures_ = Find<toolkit::CTabLayoutUI>("shoot_image_display_switch", "TabLayout");
  editLayout_ = Find<toolkit::CControlUI>("bullet_edit_layout", nullptr);
  bulletIndex_ = Find<toolkit::CControlUI>("bullet_select_index", nullptr);
  previous_ = Find<toolkit::CControlUI>("bullet_selected_prev", nullptr);
  next_ = Find<toolkit::CControlUI>("bullet_selected_next", nullptr);
  firstBulletOption_ = IndexedOption(kBulletOption, 0);
  xCheck_ = Find<toolkit::COptionUI>("bullet_x_check", "Option");
  yCheck_ = Find<toolkit::COptionUI>("bullet_y_check", "Option");
  xEdit_ = Find<toolkit::CControlUI>("bullet_x_eidt", nullptr);
  yEdit_ = Find<toolkit::CControlUI>("bullet_y_eidt", nullptr);
  delayEdit_ = Find<toolkit::CControlUI>("bullet_delay_eidt", nullptr);
  ready_ = firstPatternOption_ != nullptr && pictures_ != nullptr && editLayout_ != nullptr &&
           bulletIndex_ != nullptr && previous_ != nullptr && next_ != nullptr &&
           firstBulletOption_ != nullptr && xCheck_ != nullptr && yCheck_ != nullptr &&
           xEdit_ != nullptr && yEdit_ != nullptr && delayEdit_ != nullptr &&
           std::all_of(buttons_.begin(), buttons_.end(), [](auto* b) { return b != nullptr; });
  if (userFolder_.empty()) return;
  for (int n = 0; n < kShootPatternCount; ++n) {
    const std::string path = profiles::ShootPatternPath(userFolder_, n);
    Json::Value document;
    if (profiles::ReadShootPatternFile(path, document) == ShootFileProblem::None) continue;
    // A file edited by hand into something else is kept for its author.
    platform::KeepBrokenDocument(path);
    // ResetPattern also calls PatternFileChanged, which redraws that pattern's view and reloads
    // the edits when it is the shown pattern with a bullet chosen.
    std::ignore = ResetPattern(n);
  }
  // Runs after the repair loop, so each view shows the file as it now stands, reset or not.
  for (int n = 0; n < kShootPatternCount; ++n) {
    if (auto* view =
            Find<CShootPatternViewUI>(kPatternView + std::to_string(n), kShootPatternViewClass))
      view->SetBullets(BulletsOf(profiles::ReadUserShootPattern(userFolder_, n)));
  }
}

// The pattern is clamped to a valid index. Only the option, the picture tab and the view change
// here; the bullet edits keep their text until SelectBullet or LoadBullet runs.
void CShootControlUI::SelectPattern(int pattern) {
  for (int n = 0; n < kShootPatternCount; ++n) {
    if (toolkit::COptionUI* option = IndexedOption(kPatternOption, n))
      option->Selected(false, false);
  }
  pattern_ = std::clamp(pattern, 0, kShootPatternCount - 1);
  if (toolkit::COptionUI* option = IndexedOption(kPatternOption, pattern_))
    option->Selected(true, false);
  if (pictures_ != nullptr) std::ignore = pictures_->SelectItem(pattern_, false);
  ShowPicture();
}

// The bullet is clamped to a valid index, and the index label shows it counting from 1, so bullet
// 0 shows "1".
void CShootControlUI::SelectBullet(int bullet) {
  for (int n = 0; n < kShootBulletCount; ++n) {
    if (toolkit::COptionUI* option = IndexedOption(kBulletOption, n))
      option->Selected(false, false);
  }
  bullet_ = std::clamp(bullet, 0, kShootBulletCount - 1);
  if (toolkit::COptionUI* option = IndexedOption(kBulletOption, bullet_))
    option->Selected(true, false);
  if (bulletIndex_ != nullptr) bulletIndex_->SetText(std::to_string(bullet_ + 1));
  LoadBullet();
}

void CShootControlUI::ShowPicture() {
  auto* view =
      Find<CShootPatternViewUI>(kPatternView + std::to_string(pattern_), kShootPatternViewClass);
  if (view == nullptr) return;
  view->SetBullets(BulletsOf(profiles::ReadUserShootPattern(userFolder_, pattern_)));
  view->SetSelectedBullet(bullet_);
}

// With no bullet chosen (bullet_ below 0), bullet 0 is shown. The direction texts are set after
// the checks, because they follow the checks' state.
void CShootControlUI::LoadBullet() {
  const Json::Value document = profiles::ReadUserShootPattern(userFolder_, pattern_);
  const ShootBullet bullet = profiles::BulletOf(document, std::max(bullet_, 0));
  if (xCheck_ != nullptr) xCheck_->Selected(bullet.left, false);
  if (yCheck_ != nullptr) yCheck_->Selected(bullet.up, false);
  UpdateDirectionTexts();
  if (xEdit_ != nullptr) xEdit_->SetText(std::to_string(bullet.x));
  if (yEdit_ != nullptr) yEdit_->SetText(std::to_string(bullet.y));
  if (delayEdit_ != nullptr) delayEdit_->SetText(std::to_string(bullet.delay));
  ShowPicture();
}

// Rewrites the edit only when it differs from the clamped value, for example "007" becomes "7".
void CShootControlUI::CorrectEdit(ShootEdit edit) {
  toolkit::CControlUI* control = EditControl(edit);
  if (control == nullptr) return;
  const std::string shown = std::to_string(EditValue(control->GetText(), HighestOf(edit)));
  if (control->GetText() != shown) control->SetText(shown);
}

// The edits are corrected first, so the text left on screen is the value that gets saved. The
// values are read back from the edits, each clamped to its limit. The view is redrawn whether or
// not the write succeeded.
bool CShootControlUI::SaveBullet() {
  if (bullet_ < 0) return true;  // nothing chosen yet
  for (const ShootEdit edit : {ShootEdit::X, ShootEdit::Y, ShootEdit::Delay}) CorrectEdit(edit);
  const std::string path = profiles::ShootPatternPath(userFolder_, pattern_);
  Json::Value document;
  // A file that stopped being a pattern since the panel started is kept aside, and the bullet
  // goes into a pattern that does not move, so the file is one the mouse can take again.
  if (profiles::ReadShootPatternFile(path, document) != ShootFileProblem::None) {
    platform::KeepBrokenDocument(path);
    document = profiles::NeutralShootPattern();
  }
  ShootBullet bullet;
  bullet.left = xCheck_ != nullptr && xCheck_->IsSelected();
  bullet.up = yCheck_ != nullptr && yCheck_->IsSelected();
  bullet.x = xEdit_ != nullptr ? EditValue(xEdit_->GetText(), profiles::kShootMaxDistance) : 0;
  bullet.y = yEdit_ != nullptr ? EditValue(yEdit_->GetText(), profiles::kShootMaxDistance) : 0;
  bullet.delay =
      delayEdit_ != nullptr ? EditValue(delayEdit_->GetText(), profiles::kShootMaxDelay) : 0;
  profiles::SetBullet(document, bullet_, bullet);
  const bool written = profiles::WriteUserShootPattern(userFolder_, pattern_, document);
  ShowPicture();
  return written;
}

// A checked X means left and a checked Y means up, the same sense as ShootBullet's left and up
// that LoadBullet and SaveBullet use.
void CShootControlUI::UpdateDirectionTexts() {
  if (xCheck_ != nullptr)
    xCheck_->SetText(xCheck_->IsSelected() ? "%[mouse_move_to_left_text]"
                                           : "%[mouse_move_to_right_text]");
  if (yCheck_ != nullptr)
    yCheck_->SetText(yCheck_->IsSelected() ? "%[mouse_move_to_up_text]"
                                           : "%[mouse_move_to_down_text]");
}

// The view is redrawn even when the reset write fails.
bool CShootControlUI::ResetPattern(int pattern) {
  if (pattern < 0 || pattern >= kShootPatternCount) return false;
  const bool written = profiles::ResetShootPattern(userFolder_, defaultFolder_, pattern);
  PatternFileChanged(pattern);
  return written;
}

// Imports into the shown pattern. An empty path reads nothing and reports None.
ShootFileProblem CShootControlUI::ImportPattern(const std::string& path) {
  if (path.empty()) return ShootFileProblem::None;
  const ShootFileProblem problem = profiles::ImportShootPattern(userFolder_, pattern_, path);
  if (problem == ShootFileProblem::None) PatternFileChanged(pattern_);
  return problem;
}

// An empty path writes nothing and counts as success.
bool CShootControlUI::ExportPattern(const std::string& path) {
  return path.empty() || profiles::ExportShootPattern(userFolder_, pattern_, path);
}

// The edits are reloaded only when the changed pattern is the one on screen and a bullet is
// chosen; otherwise only that pattern's view is redrawn.
void CShootControlUI::PatternFileChanged(int pattern) {
  if (auto* view =
          Find<CShootPatternViewUI>(kPatternView + std::to_string(pattern), kShootPatternViewClass))
    view->SetBullets(BulletsOf(profiles::ReadUserShootPattern(userFolder_, pattern)));
  if (pattern == pattern_ && bullet_ >= 0) LoadBullet();
}

}  // namespace velmora::panels
