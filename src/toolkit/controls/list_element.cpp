/*
 * Supplies the behaviour common to list items, plus the bookkeeping that owners run on them.
 * ListItemCore holds an item's index, owner, selected flag and hot flag. The item templates route
 * events and background painting through it, and it reaches the owner for selection, forwarded
 * keys and the shared TListInfoUI colours and fonts. An owner calls OnListItemAdded,
 * OnListItemRemoved and MoveListSelection around its own child changes, so that each item's index
 * matches its position and curSel stays on the same item.
 */
#include "toolkit/controls/list_element.h"

#include <algorithm>

#include "toolkit/core/container.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

IListItemUI* AsListItem(CControlUI* control) {
  // A null control, or one that does not answer "ListItem", gives null.
  return control != nullptr ? static_cast<IListItemUI*>(control->GetInterface("ListItem"))
                            : nullptr;
}

bool ListItemCore::HandleEvent(CControlUI& self, TEventUI& event) {
  switch (event.Type) {
    case UiEventType::ButtonDown:
    // Left and right presses both notify itemclick and select through the owner with focus; a
    // disabled item still consumes the press.
    case UiEventType::RButtonDown:
      if (self.IsEnabled()) {
        if (self.GetManager() != nullptr) self.GetManager()->SendNotify(&self, kNotifyItemClick);
        if (owner != nullptr) owner->SelectItem(index, true);
        self.Invalidate();
      }
      return true;
    case UiEventType::ButtonUp:
      // Only a release inside the item's bounds counts as a click, so dragging off the item drops
      // it.
      if (self.IsEnabled() && owner != nullptr && self.GetPos().Contains(event.ptMouse))
        owner->OnItemClicked(index);
      return true;
    case UiEventType::DblClick:
      // Activate on a list item control also sends itemactivate.
      if (self.IsEnabled()) self.Activate();
      return true;
    case UiEventType::MouseEnter:
      // A disabled item never becomes hot, so it never shows hot colours.
      hot = self.IsEnabled();
      self.Invalidate();
      return true;
    case UiEventType::MouseLeave:
      hot = false;
      self.Invalidate();
      return true;
    case UiEventType::KeyDown:
    case UiEventType::ScrollWheel:
      // Keys and the wheel go to the owner so that the list moves the selection or scrolls; with
      // no owner, they fall back to the control.
      if (owner != nullptr) {
        owner->DoOwnerEvent(event);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void ListItemCore::PaintBackground(CControlUI& self, cairo_t* cr) const {
  if (owner == nullptr) return;
  const TListInfoUI* info = owner->GetListInfo();
  UiColor color = info->bkColor;
  // Selected beats hot and hot beats the plain colour, but the selected and hot colours apply only
  // when they are non-zero.
  if (selected && info->selectedBkColor != 0)
    color = info->selectedBkColor;
  else if (hot && self.IsEnabled() && info->hotBkColor != 0)
    color = info->hotBkColor;
  self.FillBkColor(cr, color);
  if (info->lineColor != 0) {
    // The background is painted before the control clips to its shape; the line keeps to it.
    const UiRect& rc = self.GetPos();
    // The save and restore keep the shape clip from outlasting the line.
    cairo_save(cr);
    self.ClipToShape(cr);
    // The line runs along the item's last pixel row.
    CRenderEngine::DrawLine(cr, {rc.left, rc.bottom - 1}, {rc.right, rc.bottom - 1}, 1,
                            info->lineColor);
    cairo_restore(cr);
  }
}

UiColor ListItemCore::TextColor(const CControlUI& self) const {
  // With no owner, the manager default is used; otherwise the disabled, selected, hot and plain
  // colours are tried in that order, each only when it is non-zero.
  const TListInfoUI* info = owner != nullptr ? owner->GetListInfo() : nullptr;
  const CPaintManagerUI* manager = self.GetManager();
  const UiColor fallback = manager != nullptr ? manager->GetDefaultFontColor() : 0xFF000000;
  if (info == nullptr) return fallback;
  if (!self.IsEnabled()) return info->disabledTextColor != 0 ? info->disabledTextColor : 0xFFA7A6AA;
  if (selected && info->selectedTextColor != 0) return info->selectedTextColor;
  if (hot && info->hotTextColor != 0) return info->hotTextColor;
  return info->textColor != 0 ? info->textColor : fallback;
}

std::string CListLabelElementUI::GetClass() const { return "ListLabelElementUI"; }

void* CListLabelElementUI::GetInterface(std::string_view name) {
  // Answers to both names, so a caller asking for either one finds it.
  if (EqualsNoCase(name, "ListLabelElement") || EqualsNoCase(name, "ListElement")) return this;
  return ListItemControl<CControlUI>::GetInterface(name);
}

UiSize CListLabelElementUI::EstimateSize(UiSize available) {
  UiSize size = CControlUI::EstimateSize(available);
  // An explicit height is kept, and without an owner there is no font info, so the base height
  // stays.
  if (size.cy == 0 && core_.owner != nullptr) {
    // An element without a height takes the height of its text plus padding.
    const TListInfoUI* info = core_.owner->GetListInfo();
    const UiSize text =
        CRenderEngine::MeasureText(m_pManager_, GetText().empty() ? "Ag" : GetText(), info->font,
                                   info->textStyle, 0, info->showHtml);
    size.cy = text.cy + Scale(info->textPadding.top + info->textPadding.bottom) + Scale(8);
  }
  return size;
}

void CListLabelElementUI::PaintText(cairo_t* cr) {
  // Text uses the owner's item font, style and padding rather than the control's own; with no
  // owner, nothing is drawn.
  if (core_.owner == nullptr) return;
  const TListInfoUI* info = core_.owner->GetListInfo();
  UiRect rc = m_rcItem_.Deflate(Scale(info->textPadding));
  CRenderEngine::DrawText(cr, m_pManager_, rc, GetText(), core_.TextColor(*this), info->font,
                          info->textStyle, info->showHtml);
}

std::string CListContainerElementUI::GetClass() const { return "ListContainerElementUI"; }

void* CListContainerElementUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ListContainerElement")) return this;
  return ListItemControl<CHorizontalLayoutUI>::GetInterface(name);
}

CControlUI* CListContainerElementUI::FindControl(const FindPredicate& match, uint32_t flags) {
  CControlUI* found = CHorizontalLayoutUI::FindControl(match, flags);
  // Outside hit testing, on a miss, or when the element itself was hit, the base result stands.
  if ((flags & UIFIND_HITTEST) == 0 || found == nullptr || found == this) return found;
  // Walk up from the hit child: an interactive control keeps the press, else the element takes it.
  for (CControlUI* c = found; c != nullptr && c != this; c = c->GetParent()) {
    // Any interactive control on the path up keeps the press, even when the hit child itself is
    // passive.
    if (IsInteractiveControl(c)) return found;
  }
  return this;
}

namespace {

void Reindex(CContainerUI& container, int from) {
  // from is clamped at 0; items before it keep their indices, since only later ones can have
  // shifted.
  for (int i = std::max(0, from); i < container.GetCount(); ++i) {
    if (IListItemUI* item = AsListItem(container.GetItemAt(i))) item->SetIndex(i);
  }
}

}  // namespace

void OnListItemAdded(CContainerUI& container, IListOwnerUI* owner, CControlUI* control, int index,
                     int& curSel) {
  // A non-item child gets no owner but still counts in the numbering.
  if (IListItemUI* item = AsListItem(control)) item->SetOwner(owner);
  // An insert at or before the selection shifts it: curSel 2 becomes 3 for an insert at 2 and
  // stays 2 for one at 5, and -1 never moves.
  if (curSel >= index) ++curSel;
  Reindex(container, index);
}

void OnListItemRemoved(CContainerUI& container, int index, int& curSel) {
  // Removing the selected item clears the selection, and removing an earlier one shifts it down,
  // so curSel 4 becomes 3 after index 1 goes.
  if (index == curSel)
    curSel = -1;
  else if (index < curSel)
    --curSel;
  Reindex(container, index);
}

bool MoveListSelection(CContainerUI& container, int& curSel, int index) {
  // The same index is a success with no change of state.
  if (index == curSel) return true;
  CControlUI* control = container.GetItemAt(index);
  IListItemUI* item = AsListItem(control);
  // The checks come before any change, so a refusal leaves both items and curSel as they were.
  if (index != -1 && (item == nullptr || !control->IsEnabled())) return false;
  // A curSel of -1 gives no item, so nothing is deselected.
  if (IListItemUI* previous = AsListItem(container.GetItemAt(curSel)))
    previous->SetSelectedState(false);
  curSel = index;
  if (item != nullptr) item->SetSelectedState(true);
  return true;
}

}  // namespace velmora::toolkit
