// ShootingHandlers: what the mouse page's shooting pattern controls do. The panel edits the
// pattern files; import and export go through the desktop's file dialogs (the toolkit host's,
// which use the desktop portal where one runs); "shootdate_save_btn" writes the four patterns to
// the mouse. A refused file or one that cannot be written is told in a message box.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/dispatch/shooting_routes.h"
#include "toolkit/core/host.h"

namespace velmora::panels {
class CShootControlUI;
}

namespace velmora::app {

// The shooting pattern panel of a mouse's page; null for another device or a page without one.
panels::CShootControlUI* ShootPanelOf(devices::COrvaneUSBDevice& device);

// The filter of the pattern file dialogs.
inline constexpr const char* kShootDialogFilter = "Shoot Files(*.shoot)|*.shoot;";

class ShootingHandlers : public ShootingRoutes {
 public:
  // Shows an open (save false) or save dialog; the chosen path, empty when cancelled.
  using FileChooser =
      std::function<std::string(bool save, const toolkit::FileDialogOptions& options)>;
  // Tells the user the text of a language key.
  using Notice = std::function<void(std::string_view textKey)>;

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetNotice(Notice notice) { notice_ = std::move(notice); }

  void SavePattern(devices::COrvaneUSBDevice& device) override;
  void ResetPattern(devices::COrvaneUSBDevice& device) override;
  void ImportPattern(devices::COrvaneUSBDevice& device) override;
  void ExportPattern(devices::COrvaneUSBDevice& device) override;
  void PreviousBullet(devices::COrvaneUSBDevice& device) override;
  void NextBullet(devices::COrvaneUSBDevice& device) override;
  // Only the newly selected option counts; numbers outside the panel's options do nothing.
  void WeaponChanged(devices::COrvaneUSBDevice& device, int weapon, bool selected) override;
  void BulletChanged(devices::COrvaneUSBDevice& device, int bullet, bool selected) override;
  // The check's text follows its state, and the bullet is written at once, so a direction
  // changed alone is not lost when another bullet is chosen.
  void AxisOptionChanged(devices::COrvaneUSBDevice& device, ShootingAxis axis,
                         bool selected) override;
  void ValueEdited(devices::COrvaneUSBDevice& device, ShootingValue value,
                   toolkit::CControlUI& edit) override;

 private:
  std::string ChooseFile(bool save, const toolkit::FileDialogOptions& options) const;
  void Tell(std::string_view textKey) const;

  FileChooser chooseFile_;
  Notice notice_;
};

}  // namespace velmora::app
