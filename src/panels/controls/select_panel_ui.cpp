/*
 * Rubber-band and click selection over the panel's key-button children. A press arms the panel and
 * records the start point, each later move marks a drag and moves the far corner, and the release
 * turns the band (or a one-pixel band at the pointer) into selected marks through ApplySelection,
 * then notifies. SelectionRect reads dragging_, so the release takes the band before it clears the
 * flags. DoPaint draws the band after the children, clipped to both the panel and the area being
 * painted.
 */
#include "panels/controls/select_panel_ui.h"

#include <algorithm>

#include "devices/indexed_name.h"
#include "panels/controls/device_key_button_ui.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

using toolkit::UiEventType;
using toolkit::UiPoint;
using toolkit::UiRect;

namespace {

constexpr toolkit::UiColor kBandFrameColor = 0xFF4D9BFF;
constexpr toolkit::UiColor kBandFillColor = 0x334D9BFF;

}  // namespace

std::string CSelectPanelUI::GetClass() const { return kSelectPanelClass; }

void* CSelectPanelUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kSelectPanelClass)) return this;
  return CVerticalLayoutUI::GetInterface(name);
}

// Right and bottom are exclusive, so the pointer's own pixel belongs to the band.
UiRect CSelectPanelUI::SelectionRect() const {
  if (!dragging_) return {};
  // Min and max make the band the same for a drag in any direction: a press at (10,20) dragged to
  // (5,30) gives {5,20,11,31}.
  return {std::min(start_.x, current_.x), std::min(start_.y, current_.y),
          std::max(start_.x, current_.x) + 1, std::max(start_.y, current_.y) + 1};
}

std::vector<CDeviceKeyButtonUI*> CSelectPanelUI::SelectableKeys() const {
  std::vector<CDeviceKeyButtonUI*> keys;
  // Only direct children are scanned; keys nested inside another layout are never found.
  for (int i = 0; i < GetCount(); ++i) {
    toolkit::CControlUI* child = GetItemAt(i);
    if (child->GetClass() != kDeviceKeyButtonClass) continue;
    // An empty prefix lets every key child take part; a set one is matched without regard to case.
    if (!selectPrefix_.empty() && !toolkit::StartsWithNoCase(child->GetName(), selectPrefix_))
      continue;
    if (auto* key = static_cast<CDeviceKeyButtonUI*>(child->GetInterface(kDeviceKeyButtonClass)))
      keys.push_back(key);
  }
  return keys;
}

void CSelectPanelUI::ApplySelection(const UiRect& band) {
  for (CDeviceKeyButtonUI* key : SelectableKeys()) {
    // Every selectable key is written, so one outside the band loses an earlier mark; keys
    // excluded by the prefix are never touched.
    key->SetKeySelected(key->GetPos().Intersects(band));
  }
}

CDeviceKeyButtonUI* CSelectPanelUI::KeyAt(toolkit::UiPoint point) const {
  for (CDeviceKeyButtonUI* key : SelectableKeys()) {
    // Invisible keys are skipped; where keys overlap, the first in child order wins.
    if (key->IsVisible() && key->GetPos().Contains(point)) return key;
  }
  return nullptr;
}

void CSelectPanelUI::SetAttribute(const std::string& name, const std::string& value) {
  // The attribute name is matched in any case; every other attribute goes to the layout.
  if (toolkit::ToLowerAscii(name) == "selectprefix") {
    selectPrefix_ = value;
  } else {
    CVerticalLayoutUI::SetAttribute(name, value);
  }
}

// Unlike SelectableKeys this ignores selectPrefix_, and a name ParseIndexedName cannot read
// (negative result) is left out.
std::vector<int> CSelectPanelUI::SelectedKeyIndices(const std::string& prefix) const {
  std::vector<int> indices;
  for (int i = 0; i < GetCount(); ++i) {
    toolkit::CControlUI* child = GetItemAt(i);
    if (child->GetClass() != kDeviceKeyButtonClass) continue;
    auto* key = static_cast<CDeviceKeyButtonUI*>(child->GetInterface(kDeviceKeyButtonClass));
    if (key == nullptr || !key->IsKeySelected()) continue;
    const int index = devices::ParseIndexedName(key->GetName(), prefix);
    if (index >= 0) indices.push_back(index);
  }
  return indices;
}

void CSelectPanelUI::DoEvent(toolkit::TEventUI& event) {
  switch (event.Type) {
    case UiEventType::ButtonDown:
      // A disabled panel never arms, so neither a drag nor a click selects on it. A press is not
      // passed on to the layout.
      if (IsEnabled()) {
        start_ = current_ = event.ptMouse;
        armed_ = true;
        dragging_ = false;
      }
      return;
    case UiEventType::MouseMove:
      // Any move after arming counts as a drag, even one pixel, which turns the release into a
      // band selection rather than a click.
      if (armed_) {
        dragging_ = true;
        current_ = event.ptMouse;
        NeedUpdate();
      }
      return;
    case UiEventType::ButtonUp: {
      // Taken before the reset below, because SelectionRect is empty once dragging_ is false.
      const bool dragged = dragging_;
      const UiRect band = SelectionRect();
      const bool armed = armed_;
      armed_ = dragging_ = false;
      if (!dragged) {
        // A click on a key button selects that key alone.
        CDeviceKeyButtonUI* key = armed ? KeyAt(event.ptMouse) : nullptr;
        if (key == nullptr) return;
        const UiPoint at = event.ptMouse;
        // The one-pixel band marks each selectable key containing the pointer's pixel and clears
        // all the others.
        ApplySelection({at.x, at.y, at.x + 1, at.y + 1});
        NeedUpdate();
        Notify(toolkit::kNotifyClickSelectEnd);
        return;
      }
      ApplySelection(band);
      NeedUpdate();
      Notify(toolkit::kNotifyClickSelectEnd);
      return;
    }
    default:
      break;
  }
  // Only events other than press, move and release reach the layout.
  CVerticalLayoutUI::DoEvent(event);
}

bool CSelectPanelUI::PaintsOverChildren(const UiRect& area) const {
  // With no drag the band is empty, so only the layout's own answer counts.
  return SelectionRect().Intersects(area) || CVerticalLayoutUI::PaintsOverChildren(area);
}

bool CSelectPanelUI::DoPaint(cairo_t* cr, const UiRect& rcPaint) {
  CVerticalLayoutUI::DoPaint(cr, rcPaint);
  const UiRect band = SelectionRect().Intersect(m_rcItem_);
  if (band.IsEmpty()) return true;
  cairo_save(cr);
  // The clip confines both fill and frame to the part of the band being repainted; save and
  // restore keep it from reaching later drawing.
  const UiRect clip = band.Intersect(rcPaint);
  cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
  cairo_clip(cr);
  toolkit::CRenderEngine::DrawColor(cr, band, kBandFillColor);
  toolkit::CRenderEngine::DrawRect(cr, band, Scale(1), kBandFrameColor);
  cairo_restore(cr);
  return true;
}

}  // namespace velmora::panels
