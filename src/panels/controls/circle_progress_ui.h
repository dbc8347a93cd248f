#pragma once

// CCircleProgressUI ("CircleProgress"): a progress control drawn as a ring. The background
// colour fills a circle inscribed in the control, the fore colour a pie that starts at the
// bottom and sweeps clockwise by the value's share of the range, and a white circle inset on
// every side leaves only the ring of the pie showing.

#include "toolkit/controls/progress.h"

namespace velmora::panels {

inline constexpr const char* kCircleProgressClass = "CircleProgress";

class CCircleProgressUI : public toolkit::CProgressUI {
 public:
  // The white centre is this far inside the control on every side (96-DPI pixels).
  static constexpr int kRingWidth = 10;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  toolkit::UiColor GetForeColor() const { return foreColor_; }
  void SetForeColor(toolkit::UiColor color);
  // The swept angle in degrees for the current value: 0 at the minimum, 360 at the maximum.
  double SweepDegrees() const;

  void PaintBkColor(cairo_t* cr) override;
  void PaintStatusImage(cairo_t* cr) override;
};

}  // namespace velmora::panels
