/*
 * Adds an optional hot frame to list container elements by overriding border painting and
 * accepting one extra layout attribute.
 */
#include "panels/controls/hot_border_list_element.h"

#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

void CHotBorderListElementUI::SetHotBorderColor(toolkit::UiColor color) {
  hotBorderColor_ = color;
  Invalidate();
}

void CHotBorderListElementUI::PaintBorder(cairo_t* cr) {
  // All four conditions must hold; otherwise, including with colour 0 or no text, the base border
  // is drawn.
  if (core_.hot && IsEnabled() && hotBorderColor_ != 0 && !GetText().empty()) {
    toolkit::CRenderEngine::DrawRect(cr, m_rcItem_, Scale(1), hotBorderColor_);
    return;
  }
  CListContainerElementUI::PaintBorder(cr);
}

void CHotBorderListElementUI::SetAttribute(const std::string& name, const std::string& value) {
  if (toolkit::EqualsNoCase(name, "hotbordercolor")) {
    SetHotBorderColor(toolkit::ParseColor(value));
  } else {
    CListContainerElementUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::panels
