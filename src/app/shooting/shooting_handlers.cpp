/*
 * Carries out the shooting pattern routes of a mouse's page. Each handler first finds the panel
 * through ShootPanelOf and does nothing when that yields null. File paths come from the injected
 * FileChooser, and problems are reported by language key through the injected Notice. Either may
 * be unset: ChooseFile then returns an empty path and Tell stays silent. Edits are saved through
 * the panel as they happen, while SavePattern uploads the patterns to the mouse itself.
 */
#include "app/shooting/shooting_handlers.h"

#include <tuple>

#include "app/language_keys.h"
#include "devices/mouse/mouse_device.h"
#include "panels/shooting/shoot_control_ui.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

using profiles::ShootFileProblem;

// The dialog title is the text of a language key, looked up through the resource manager. The
// import dialog passes an empty initial name.
toolkit::FileDialogOptions PatternDialog(std::string_view titleKey, const std::string& name) {
  toolkit::FileDialogOptions options;
  options.title = toolkit::CResourceManager::GetInstance().GetText(std::string(titleKey));
  options.filter = kShootDialogFilter;
  options.initialName = name;
  return options;
}

}  // namespace

// Two casts must both succeed: the device must be a mouse, and its shoot panel must be a
// CShootControlUI.
panels::CShootControlUI* ShootPanelOf(devices::COrvaneUSBDevice& device) {
  auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
  return mouse != nullptr ? dynamic_cast<panels::CShootControlUI*>(mouse->GetShootPanel())
                          : nullptr;
}

std::string ShootingHandlers::ChooseFile(bool save,
                                         const toolkit::FileDialogOptions& options) const {
  // Without a chooser the result is an empty path, the same as a cancelled dialog.
  return chooseFile_ ? chooseFile_(save, options) : std::string();
}

void ShootingHandlers::Tell(std::string_view textKey) const {
  // An empty key is dropped, so callers can pass a key that may be empty without checking it
  // first.
  if (notice_ && !textKey.empty()) notice_(textKey);
}

void ShootingHandlers::SavePattern(devices::COrvaneUSBDevice& device) {
  auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
  if (mouse == nullptr) return;
  // A mouse out of reach is not told about: it gets the patterns with the next write.
  const devices::ShootUploadResult upload = mouse->UploadShootPatterns();
  // Only a refusal is reported, with the text of its problem. A negative refusedPattern means no
  // pattern was refused.
  if (upload.refusedPattern >= 0) Tell(profiles::ShootProblemTextKey(upload.problem));
}

void ShootingHandlers::ResetPattern(devices::COrvaneUSBDevice& device) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  // Resets the selected pattern and tells the user when the panel reports that it could not write
  // it.
  if (panel != nullptr && !panel->ResetPattern(panel->SelectedPattern()))
    Tell(kShootFileNotWritten);
}

void ShootingHandlers::ImportPattern(devices::COrvaneUSBDevice& device) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  if (panel == nullptr) return;
  const std::string path = ChooseFile(false, PatternDialog("shoot_import_text", ""));
  // The import outcome is always passed on. Whether anything is shown depends on whether its text
  // key is empty, so a cancelled dialog's empty path also reaches ImportPattern.
  Tell(profiles::ShootProblemTextKey(panel->ImportPattern(path)));
}

void ShootingHandlers::ExportPattern(devices::COrvaneUSBDevice& device) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  if (panel == nullptr) return;
  const std::string path = ChooseFile(
      true,
      PatternDialog("shoot_export_text", profiles::ShootPatternFileName(panel->SelectedPattern())));
  if (!panel->ExportPattern(path)) Tell(kShootExportFailed);
}

void ShootingHandlers::PreviousBullet(devices::COrvaneUSBDevice& device) {
  // Steps one bullet back with no range check here. What happens before the first bullet is left
  // to the panel's SelectBullet.
  if (panels::CShootControlUI* panel = ShootPanelOf(device))
    panel->SelectBullet(panel->SelectedBullet() - 1);
}

void ShootingHandlers::NextBullet(devices::COrvaneUSBDevice& device) {
  if (panels::CShootControlUI* panel = ShootPanelOf(device))
    panel->SelectBullet(panel->SelectedBullet() + 1);
}

void ShootingHandlers::WeaponChanged(devices::COrvaneUSBDevice& device, int weapon, bool selected) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  // Deselect notifications and weapons outside 0 to kShootPatternCount - 1 are ignored. After the
  // pattern is selected, its bullet is loaded into the panel.
  if (panel == nullptr || !selected || weapon < 0 || weapon >= profiles::kShootPatternCount) return;
  panel->SelectPattern(weapon);
  panel->LoadBullet();
}

void ShootingHandlers::BulletChanged(devices::COrvaneUSBDevice& device, int bullet, bool selected) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  // The same filter as WeaponChanged, bounded by kShootBulletCount instead.
  if (panel == nullptr || !selected || bullet < 0 || bullet >= profiles::kShootBulletCount) return;
  panel->SelectBullet(bullet);
}

// The axis and its state are unused. The direction texts are refreshed from the panel, and the
// current bullet is saved.
void ShootingHandlers::AxisOptionChanged(devices::COrvaneUSBDevice& device, ShootingAxis, bool) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  if (panel == nullptr) return;
  panel->UpdateDirectionTexts();
  if (!panel->SaveBullet()) Tell(kShootFileNotWritten);
}

void ShootingHandlers::ValueEdited(devices::COrvaneUSBDevice& device, ShootingValue,
                                   toolkit::CControlUI&) {
  panels::CShootControlUI* panel = ShootPanelOf(device);
  // Any edit saves the current bullet at once; which value or edit control changed is not looked
  // at.
  if (panel != nullptr && !panel->SaveBullet()) Tell(kShootFileNotWritten);
}

}  // namespace velmora::app
