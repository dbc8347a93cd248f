#pragma once

// CSelectPanelUI ("SelectPanel"): the vertical layout a device picture's key buttons sit in,
// with rubber-band selection. A press on the panel itself arms the band, moving starts it, and
// the release marks every direct "DeviceKeyButton" child whose rectangle meets the band as
// selected and every other one as not, then sends "click_select_end". The band is drawn as a
// thin frame while it is dragged.

#include <string>
#include <vector>

#include "toolkit/controls/vertical_layout.h"

namespace velmora::panels {

inline constexpr const char* kSelectPanelClass = "SelectPanel";

class CSelectPanelUI : public toolkit::CVerticalLayoutUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  bool IsDragging() const { return dragging_; }
  // The band between the press and the pointer, in window pixels; empty when not dragging.
  toolkit::UiRect SelectionRect() const;
  // The indices N of the selected "DeviceKeyButton" children named prefix + N, in child order.
  std::vector<int> SelectedKeyIndices(const std::string& prefix) const;

  void DoEvent(toolkit::TEventUI& event) override;
  bool DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint) override;
  // The rubber band is painted over the keys.
  bool PaintsOverChildren(const toolkit::UiRect& area) const override;

 private:
  // Marks the key buttons against the band.
  void ApplySelection(const toolkit::UiRect& band);

  bool armed_ = false, dragging_ = false;
  toolkit::UiPoint start_, current_;
};

}  // namespace velmora::panels
