#pragma once

// CSelectPanelUI ("SelectPanel"): the vertical layout a device picture's key buttons sit in,
// with rubber-band selection. A press on the panel itself arms the band, moving starts it, and
// the release marks every direct "DeviceKeyButton" child whose rectangle meets the band as
// selected and every other one as not, then sends "click_select_end". A press and release
// without moving on such a child (one that leaves the pointer to the panel) selects it alone
// in the same way; elsewhere it changes nothing. The band is drawn as a thin frame while it is
// dragged. The attribute "selectprefix" limits the selection to the children whose name
// begins with it (the mouse picture's lights among its buttons); the others keep their marks.

#include <string>
#include <vector>

#include "toolkit/controls/vertical_layout.h"

namespace velmora::panels {

class CDeviceKeyButtonUI;

inline constexpr const char* kSelectPanelClass = "SelectPanel";

class CSelectPanelUI : public toolkit::CVerticalLayoutUI {
 public:
  // The labelled key caps are kept as one layer over the lights, which change at every step
  // of an effect.
  CSelectPanelUI() { KeepChildLayer(true); }

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  bool IsDragging() const { return dragging_; }
  // The band between the press and the pointer, in window pixels; empty when not dragging.
  toolkit::UiRect SelectionRect() const;
  // The indices N of the selected "DeviceKeyButton" children named prefix + N, in child order.
  std::vector<int> SelectedKeyIndices(const std::string& prefix) const;

  void DoEvent(toolkit::TEventUI& event) override;
  void SetAttribute(const std::string& name, const std::string& value) override;
  bool DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint) override;
  // The rubber band is painted over the keys.
  bool PaintsOverChildren(const toolkit::UiRect& area) const override;

 private:
  // The key buttons that take part in the selection, in child order.
  std::vector<CDeviceKeyButtonUI*> SelectableKeys() const;
  // Marks the key buttons against the band.
  void ApplySelection(const toolkit::UiRect& band);
  // The selectable key button under point; nullptr when there is none.
  CDeviceKeyButtonUI* KeyAt(toolkit::UiPoint point) const;

  std::string selectPrefix_;
  bool armed_ = false, dragging_ = false;
  toolkit::UiPoint start_, current_;
};

}  // namespace velmora::panels
