#include "panels/controls/chart_view_ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "platform/debug_output.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

using toolkit::CRenderEngine;
using toolkit::UiColor;
using toolkit::UiRect;

namespace {

constexpr std::array<UiColor, 8> kPalette{0xFF4D9BFF, 0xFFFF6B6B, 0xFF5AD18A, 0xFFFFC145,
                                          0xFFB57CFF, 0xFF3FD0D4, 0xFFFF8FCB, 0xFFA3ADBD};
constexpr UiColor kSliceTextColor = 0xFFFFFFFF;
constexpr uint32_t kTextStyle = toolkit::DT_SINGLELINE | toolkit::DT_CENTER | toolkit::DT_VCENTER;

double Total(const std::vector<ChartItem>& items) {
  double total = 0;
  for (const ChartItem& item : items) total += item.value;
  return total;
}

}  // namespace

std::string CChartViewUI::GetClass() const { return kChartViewClass; }

void* CChartViewUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kChartViewClass)) return this;
  return CControlUI::GetInterface(name);
}

void CChartViewUI::Add(const std::string& name, double value) {
  items_.push_back({.name = name, .value = std::isfinite(value) ? std::max(value, 0.0) : 0.0});
  Invalidate();
}

void CChartViewUI::RemoveAll() {
  items_.clear();
  Invalidate();
}

void CChartViewUI::SetViewKind(ChartViewKind kind) {
  kind_ = kind;
  Invalidate();
}

UiColor CChartViewUI::ItemColor(size_t index) { return kPalette[index % kPalette.size()]; }

std::span<const UiColor> CChartViewUI::Palette() { return kPalette; }

int CChartViewUI::TextRowHeight() const {
  if (!showText_) return 0;
  return toolkit::CRenderEngine::MeasureText(m_pManager_, "Ag", font_, kTextStyle, 0, false).cy;
}

UiRect CChartViewUI::BarRect(size_t index) const {
  if (index >= items_.size()) return {};
  double largest = 0;
  for (const ChartItem& item : items_) largest = std::max(largest, item.value);
  if (largest <= 0 || items_[index].value <= 0) return {};
  const int count = static_cast<int>(items_.size());
  const int slot = m_rcItem_.Width() / count;
  const int width = pillarImageWidth_ > 0 ? std::min(Scale(pillarImageWidth_), slot) : slot / 2;
  const int base = m_rcItem_.bottom - TextRowHeight() - Scale(shadowImageHeight_);
  const int room = std::max(base - m_rcItem_.top, 0);
  const int height = static_cast<int>(std::lround(room * items_[index].value / largest));
  const int left = m_rcItem_.left + static_cast<int>(index) * slot + (slot - width) / 2;
  const UiRect bar{left, base - height, left + width, base};
  return bar.IsEmpty() ? UiRect{} : bar;
}

void CChartViewUI::PaintPie(cairo_t* cr) {
  const double total = Total(items_);
  const int side = std::min(m_rcItem_.Width(), m_rcItem_.Height());
  if (total <= 0 || side <= 0) return;
  const double cx = m_rcItem_.left + m_rcItem_.Width() / 2.0;
  const double cy = m_rcItem_.top + m_rcItem_.Height() / 2.0;
  const double radius = side / 2.0;
  double angle = -std::numbers::pi / 2;  // the top; angles grow clockwise on screen
  cairo_save(cr);
  for (size_t i = 0; i < items_.size(); ++i) {
    const double sweep = 2 * std::numbers::pi * items_[i].value / total;
    if (sweep <= 0) continue;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, radius, angle, angle + sweep);
    cairo_close_path(cr);
    CRenderEngine::SetSourceColor(cr, ItemColor(i));
    cairo_fill(cr);
    if (showText_ && !items_[i].name.empty()) {
      const double middle = angle + sweep / 2;
      const int tx = static_cast<int>(cx + std::cos(middle) * radius * 0.6);
      const int ty = static_cast<int>(cy + std::sin(middle) * radius * 0.6);
      UiRect at{tx - side / 2, ty - side / 4, tx + side / 2, ty + side / 4};
      CRenderEngine::DrawText(cr, m_pManager_, at, items_[i].name, kSliceTextColor, font_,
                              kTextStyle, showHtml_);
    }
    angle += sweep;
  }
  cairo_restore(cr);
}

void CChartViewUI::PaintHistogram(cairo_t* cr) {
  const int count = static_cast<int>(items_.size());
  if (count == 0) return;
  const int slot = m_rcItem_.Width() / count;
  const int textRow = TextRowHeight();
  const int shadowHeight = Scale(shadowImageHeight_);
  const int base = m_rcItem_.bottom - textRow - shadowHeight;
  for (int i = 0; i < count; ++i) {
    const UiRect bar = BarRect(static_cast<size_t>(i));
    if (!bar.IsEmpty()) {
      if (pillarImage_.empty() ||
          !CRenderEngine::DrawImageString(cr, m_pManager_, bar, m_rcPaint_.Intersect(bar),
                                          pillarImage_)) {
        CRenderEngine::DrawColor(cr, bar.Intersect(m_rcPaint_), ItemColor(static_cast<size_t>(i)));
      }
    }
    const int slotLeft = m_rcItem_.left + i * slot;
    if (!shadowImage_.empty() && shadowHeight > 0) {
      const UiRect shadow{slotLeft, base, slotLeft + slot, base + shadowHeight};
      std::ignore = CRenderEngine::DrawImageString(cr, m_pManager_, shadow,
                                                   m_rcPaint_.Intersect(shadow), shadowImage_);
    }
    if (textRow > 0) {
      UiRect text{slotLeft, m_rcItem_.bottom - textRow, slotLeft + slot, m_rcItem_.bottom};
      const UiColor color =
          m_pManager_ != nullptr ? m_pManager_->GetDefaultFontColor() : 0xFF000000;
      CRenderEngine::DrawText(cr, m_pManager_, text, items_[static_cast<size_t>(i)].name, color,
                              font_, kTextStyle, showHtml_);
    }
  }
}

void CChartViewUI::PaintStatusImage(cairo_t* cr) {
  if (kind_ == ChartViewKind::Pie) {
    PaintPie(cr);
  } else {
    PaintHistogram(cr);
  }
}

void CChartViewUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = toolkit::ToLowerAscii(name);
  if (key == "view") {
    if (toolkit::EqualsNoCase(value, "pie")) {
      SetViewKind(ChartViewKind::Pie);
    } else if (toolkit::EqualsNoCase(value, "histpgram")) {
      SetViewKind(ChartViewKind::Histogram);
    } else {
      platform::DebugOutputF("toolkit: unknown chart view '%s' on '%s'", value.c_str(),
                             m_sName_.c_str());
    }
  } else if (key == "shadowimage") {
    shadowImage_ = value;
  } else if (key == "shadowimageheight") {
    shadowImageHeight_ = std::max(toolkit::ParseCoordinate(value), 0);
  } else if (key == "pillarimage") {
    pillarImage_ = value;
  } else if (key == "pillarimagewidth") {
    pillarImageWidth_ = std::max(toolkit::ParseCoordinate(value), 0);
  } else if (key == "showhtml") {
    showHtml_ = toolkit::ParseBool(value);
  } else if (key == "showtext") {
    showText_ = toolkit::ParseBool(value);
  } else if (key == "font") {
    font_ = toolkit::ParseInt(value);
  } else {
    CControlUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

}  // namespace velmora::panels
