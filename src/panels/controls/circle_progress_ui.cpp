#include "panels/controls/circle_progress_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

using toolkit::UiColor;
using toolkit::UiRect;

constexpr UiColor kCentreColor = 0xFFFFFFFF;

// Adds the ellipse inscribed in rc to the path, or nothing when rc is empty.
void EllipsePath(cairo_t* cr, const UiRect& rc) {
  if (rc.IsEmpty()) return;
  cairo_save(cr);
  cairo_translate(cr, rc.left + rc.Width() / 2.0, rc.top + rc.Height() / 2.0);
  cairo_scale(cr, rc.Width() / 2.0, rc.Height() / 2.0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

void FillEllipse(cairo_t* cr, const UiRect& rc, UiColor color) {
  if (rc.IsEmpty()) return;
  cairo_new_path(cr);
  EllipsePath(cr, rc);
  toolkit::CRenderEngine::SetSourceColor(cr, color);
  cairo_fill(cr);
}

}  // namespace

std::string CCircleProgressUI::GetClass() const { return kCircleProgressClass; }

void* CCircleProgressUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kCircleProgressClass)) return this;
  return CProgressUI::GetInterface(name);
}

void CCircleProgressUI::SetForeColor(UiColor color) {
  foreColor_ = color;
  Invalidate();
}

// The share of the range from the minimum, so that a progress whose range does not start at 0
// shows an empty ring at its minimum and a full one at its maximum.
double CCircleProgressUI::SweepDegrees() const {
  if (max_ <= min_) return 0;
  const double share = static_cast<double>(value_ - min_) / (max_ - min_);
  return std::clamp(share, 0.0, 1.0) * 360.0;
}

void CCircleProgressUI::PaintBkColor(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  if (m_dwBackColor_ != 0) FillEllipse(cr, m_rcItem_, m_dwBackColor_);
  cairo_restore(cr);
}

void CCircleProgressUI::PaintStatusImage(cairo_t* cr) {
  if (m_rcItem_.IsEmpty()) return;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  const double sweep = SweepDegrees();
  if (sweep > 0 && foreColor_ != 0) {
    // Angles grow clockwise on screen; 90 degrees is straight down.
    const double start = std::numbers::pi / 2;
    const double end = start + sweep * std::numbers::pi / 180.0;
    cairo_new_path(cr);
    cairo_save(cr);  // the path keeps its shape after the transform is restored
    cairo_translate(cr, m_rcItem_.left + m_rcItem_.Width() / 2.0,
                    m_rcItem_.top + m_rcItem_.Height() / 2.0);
    cairo_scale(cr, m_rcItem_.Width() / 2.0, m_rcItem_.Height() / 2.0);
    if (sweep < 360.0) cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 1, start, end);
    cairo_close_path(cr);
    cairo_restore(cr);
    toolkit::CRenderEngine::SetSourceColor(cr, foreColor_);
    cairo_fill(cr);
  }
  const int inset = Scale(kRingWidth);
  FillEllipse(cr, m_rcItem_.Deflate({inset, inset, inset, inset}), kCentreColor);
  cairo_restore(cr);
}

}  // namespace velmora::panels
