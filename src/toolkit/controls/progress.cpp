/*
 * Draws a bar whose filled part is proportional to the value between min and max. The bound
 * setters keep min no greater than max and re-run SetValue so the value stays inside the range.
 * ForeRect turns the value into the filled rectangle, which PaintStatusImage fills with the fore
 * colour, the fore image, or both.
 */
#include "toolkit/controls/progress.h"

#include <algorithm>

#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

CProgressUI::CProgressUI() { textStyle_ = DT_SINGLELINE | DT_CENTER | DT_VCENTER; }

std::string CProgressUI::GetClass() const { return "ProgressUI"; }

void* CProgressUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Progress")) return this;
  return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal) {
  horizontal_ = horizontal;
  Invalidate();
}

// Raising min above max drags max up with it, and the value is then clamped again. Example: range
// 0..100 with value 50, then SetMinValue(120), gives max 120 and value 120.
void CProgressUI::SetMinValue(int value) {
  min_ = value;
  if (max_ < min_) max_ = min_;
  SetValue(value_);
  Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
  max_ = value;
  if (min_ > max_) min_ = max_;
  SetValue(value_);
  Invalidate();
}

void CProgressUI::SetValue(int value) {
  // The value is clamped before the comparison, so a request outside the range that clamps to the
  // current value causes no repaint.
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  Invalidate();
}

UiRect CProgressUI::ForeRect() const {
  UiRect rc = m_rcItem_;
  // An empty range gives an empty rectangle. A horizontal bar grows from the left and a vertical
  // one from the bottom, rounded to the nearest pixel. Example: width 200, range 0..100, value 33
  // gives 66.5, which truncates to 66.
  if (max_ <= min_) return {rc.left, rc.top, rc.left, rc.top};
  const double fraction = static_cast<double>(value_ - min_) / (max_ - min_);
  if (horizontal_) {
    rc.right = rc.left + static_cast<int>(rc.Width() * fraction + 0.5);
  } else {
    rc.top = rc.bottom - static_cast<int>(rc.Height() * fraction + 0.5);
  }
  return rc;
}

void CProgressUI::PaintStatusImage(cairo_t* cr) {
  const UiRect fore = ForeRect();
  // At the minimum value the fill is empty and nothing is drawn.
  if (fore.IsEmpty()) return;
  if (foreColor_ != 0) CRenderEngine::DrawColor(cr, fore.Intersect(m_rcPaint_), foreColor_);
  if (m_sForeImage_.empty()) return;
  if (stretchFore_) {  // the whole image squeezed into the filled part
    CRenderEngine::DrawImageString(cr, m_pManager_, fore, m_rcPaint_.Intersect(fore),
                                   m_sForeImage_);
    return;
  }
  // Unstretched: the image spans the whole bar and is cut off at the value.
  CRenderEngine::DrawImageString(cr, m_pManager_, m_rcItem_, m_rcPaint_.Intersect(fore),
                                 m_sForeImage_);
}

void CProgressUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  // "hor" is accepted as a short form of "horizontal".
  if (key == "hor" || key == "horizontal")
    SetHorizontal(ParseBool(value));
  else if (key == "min")
    SetMinValue(ParseInt(value));
  else if (key == "max")
    SetMaxValue(ParseInt(value));
  else if (key == "value")
    SetValue(ParseInt(value));
  else if (key == "isstretchfore")
    stretchFore_ = ParseBool(value);
  else if (key == "forecolor")
    foreColor_ = ParseColor(value);
  else
    CLabelUI::SetAttribute(name, value);
}

}  // namespace velmora::toolkit
