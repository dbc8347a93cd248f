/*
 * Each of the base class's placement setters is wrapped so that, after the base has applied the
 * change, ReportPlacement compares rectangle and visibility with what the handler was last given
 * and calls it only on a difference.
 */
#include "panels/controls/wnd_ui.h"

#include "toolkit/core/ui_string.h"

namespace velmora::panels {

std::string CWndUI::GetClass() const { return kWndClass; }

void* CWndUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kWndClass)) return this;
  return CControlUI::GetInterface(name);
}

void CWndUI::SetPlacementHandler(PlacementHandler handler) {
  handler_ = std::move(handler);
  // Clearing the flag makes the new handler hear the current placement at once, even if it equals
  // what the old one was told.
  reported_ = false;
  ReportPlacement();
}

void CWndUI::ReportPlacement() {
  if (!handler_) return;
  const bool shown = IsVisible();
  // Nothing changed since the last report: the handler is not called again.
  if (reported_ && reportedArea_ == m_rcItem_ && reportedShown_ == shown) return;
  reported_ = true;
  reportedArea_ = m_rcItem_;
  reportedShown_ = shown;
  handler_(reportedArea_, reportedShown_);
}

void CWndUI::SetPos(const toolkit::UiRect& rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  ReportPlacement();
}

void CWndUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  ReportPlacement();
}

void CWndUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  ReportPlacement();
}

bool CWndUI::DoPaint(cairo_t*, const toolkit::UiRect&) { return true; }

}  // namespace velmora::panels
