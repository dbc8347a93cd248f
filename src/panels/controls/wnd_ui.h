#pragma once

// CWndUI ("Wnd"): an area of a layout reserved for a native child window. The toolkit draws
// windows of its own only, so this control paints nothing and holds no window: it keeps the
// rectangle and visibility the layout gives it and reports every change of either to a
// placement handler, through which a host can keep a child window of its own over the area.

#include <functional>

#include "toolkit/core/control.h"

namespace velmora::panels {

inline constexpr const char* kWndClass = "Wnd";

class CWndUI : public toolkit::CControlUI {
 public:
  // Called with the area in window pixels and whether it is shown.
  using PlacementHandler = std::function<void(const toolkit::UiRect& area, bool shown)>;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // The handler is called at once with the current placement, then on every change.
  void SetPlacementHandler(PlacementHandler handler);
  bool IsShown() const { return IsVisible(); }

  void SetPos(const toolkit::UiRect& rc, bool needInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  bool DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint) override;

 private:
  // Tells the handler when the area or its visibility differ from what it was last told.
  void ReportPlacement();

  PlacementHandler handler_;
  toolkit::UiRect reportedArea_;
  bool reportedShown_ = false, reported_ = false;
};

}  // namespace velmora::panels
