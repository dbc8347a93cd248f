// CUpdateInfoListItemUI: one row of the settings window's update list. It shows the row's
// name in its check box, the current and the new version, and the status of its state (text,
// progress, done mark, check box and text colours from the row state table).
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/controls/list_element.h"
#include "update/update_rows.h"

namespace velmora::toolkit {
class COptionUI;
class CProgressUI;
}  // namespace velmora::toolkit

namespace velmora::app {

// The class name layouts use for a row, and the layout a row is built from.
inline constexpr const char* kUpdateInfoListItemClass = "UpdateInfoListItemUI";
inline constexpr const char* kUpdateInfoListItemLayout =
    "XML\\CustomControlXML\\device_Update_list_item.xml";
inline constexpr int kUpdateInfoListItemHeight = 50;
// The hot frame of a row whose check box is not checked.
inline constexpr toolkit::UiColor kUpdateRowHotFrame = 0xFF2DD4BF;

class CUpdateInfoListItemUI : public toolkit::CListContainerElementUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;
  void DoEvent(toolkit::TEventUI& event) override;
  void PaintBorder(cairo_t* cr) override;

  void SetRowName(const std::string& name);
  std::string GetRowName() const { return rowName_; }
  void SetCurrentVersionText(const std::string& text);
  const std::string& GetCurrentVersionText() const { return currentVersion_; }
  // Shown only while not empty.
  void SetNewVersionText(const std::string& text);
  const std::string& GetNewVersionText() const { return newVersion_; }
  // Shows the state's look; setting the state the row has already changes nothing.
  void SetState(int32_t state);
  int32_t GetState() const { return state_; }
  // The progress value (0 to 100) and its text "<value>%".
  void SetProgress(int value);
  int GetProgress() const { return progress_; }
  bool IsChecked() const;
  // Checks or unchecks the check box; with notify the window hears "selectchanged".
  void SetChecked(bool checked, bool notify = false);
  void SetCheckEnabled(bool enabled);
  bool IsCheckEnabled() const;
  // Sets the status label's tool tip (where a kept download lies).
  void SetStatusTip(const std::string& tip);
  toolkit::COptionUI* CheckBox() { return FindParts() ? check_ : nullptr; }

 private:
  // Looks the parts up on first use; false while the check box is missing.
  bool FindParts();
  void ShowLook();

  bool partsFound_ = false;
  toolkit::COptionUI* check_ = nullptr;
  toolkit::CControlUI* oldRev_ = nullptr;
  toolkit::CControlUI* newRev_ = nullptr;
  toolkit::CControlUI* statusText_ = nullptr;
  toolkit::CProgressUI* progressBar_ = nullptr;
  toolkit::CControlUI* progressText_ = nullptr;
  toolkit::CControlUI* doneMark_ = nullptr;
  std::string rowName_, currentVersion_, newVersion_;
  int32_t state_ = -1;  // no state yet: the first SetState always shows
  int progress_ = 0;
};

}  // namespace velmora::app
