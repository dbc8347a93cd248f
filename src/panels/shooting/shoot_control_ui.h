#pragma once

// CShootControlUI ("ShootControl"): the mouse page's shooting pattern panel. It edits the
// four pattern files of the mouse's user data folder bullet by bullet: the pattern options
// choose the file, the bullet options (and the previous / next buttons) the bullet, and the
// two direction checks and three edits show the bullet's moves and delay; an edit that loses
// focus writes the bullet back to the file. Missing or broken files are replaced by the
// shipped defaults when the panel starts. It is a view: the upload to the mouse is the
// device's.

#include <array>
#include <string>

#include "devices/device_links.h"
#include "profiles/shoot_pattern_file.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class COptionUI;
class CTabLayoutUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

class CShootPatternViewUI;

inline constexpr const char* kShootControlClass = "ShootControl";

// Which value edit of the bullet editor.
enum class ShootEdit { X, Y, Delay };

class CShootControlUI : public toolkit::CHorizontalLayoutUI, public devices::ShootPanelLink {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // Folders end in a separator.
  void SetShootUserFolder(const std::string& folder) { userFolder_ = folder; }
  void SetShootDefaultFolder(const std::string& folder) { defaultFolder_ = folder; }
  const std::string& ShootUserFolder() const { return userFolder_; }

  // Finds the controls (ready when all sixteen are there) and gives every pattern whose file
  // is missing or not a pattern its default (a broken file is kept beside it as ".broken").
  void InitShootPanel();
  bool IsReady() const { return ready_; }

  // Chooses pattern n (held within 0-3) and shows its picture.
  void SelectPattern(int pattern);
  // Chooses bullet n (held within 0-29) and shows it.
  void SelectBullet(int bullet);
  int SelectedPattern() const { return pattern_; }
  int SelectedBullet() const { return bullet_; }
  // Shows the selected bullet of the selected pattern's file in the editor.
  void LoadBullet();
  // Writes the editor into the selected bullet of the file. The edits are held within what the
  // mouse takes (distances 0-255, delay 0-65535) and show the value written. False when the
  // file could not be written.
  [[nodiscard]] bool SaveBullet();
  // The direction checks' texts after their states.
  void UpdateDirectionTexts();
  // Edit's text held within its range (digits only, empty reads 0), written back when it
  // changed.
  void CorrectEdit(ShootEdit edit);

  // The default of pattern n over the user's file, then the selected bullet shown again.
  [[nodiscard]] bool ResetPattern(int pattern);
  // The file at path over the selected pattern's file once it passed the checks; on a problem
  // nothing changes. An empty path does nothing (None).
  [[nodiscard]] profiles::ShootFileProblem ImportPattern(const std::string& path);
  // The selected pattern's file copied to path; false when it could not be.
  [[nodiscard]] bool ExportPattern(const std::string& path);

  // devices::ShootPanelLink
  void PatternFileChanged(int pattern) override;

 private:
  template <typename T>
  T* Find(const std::string& name, const char* interface);
  toolkit::COptionUI* IndexedOption(const char* prefix, int n);
  toolkit::CControlUI* EditControl(ShootEdit edit) const;
  void ShowPicture();

  std::string userFolder_;
  std::string defaultFolder_;
  int pattern_ = 0;
  int bullet_ = -1;
  bool ready_ = false;

  toolkit::COptionUI* firstPatternOption_ = nullptr;
  std::array<toolkit::CControlUI*, 4> buttons_{};
  toolkit::CTabLayoutUI* pictures_ = nullptr;
  toolkit::CControlUI* editLayout_ = nullptr;
  toolkit::CControlUI* bulletIndex_ = nullptr;
  toolkit::CControlUI* previous_ = nullptr;
  toolkit::CControlUI* next_ = nullptr;
  toolkit::COptionUI* firstBulletOption_ = nullptr;
  toolkit::COptionUI* xCheck_ = nullptr;
  toolkit::COptionUI* yCheck_ = nullptr;
  toolkit::CControlUI* xEdit_ = nullptr;
  toolkit::CControlUI* yEdit_ = nullptr;
  toolkit::CControlUI* delayEdit_ = nullptr;
};

}  // namespace velmora::panels
