/*
 * Implements the list. Items are the vertical layout's children, while the header is kept aside in
 * header_, owned and deleted by the list, placed above the items and painted over them. Adding and
 * removing items goes through the shared list bookkeeping, which keeps item owners, indices and
 * curSel_ aligned. Selection changes go through MoveListSelection and are then followed by
 * scrolling, focus and a notification. Key presses, whether sent to the list itself or forwarded
 * by its items, all land in DoOwnerEvent.
 */
#include "toolkit/controls/list.h"

#include "toolkit/controls/list_element.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

std::string CListHeaderUI::GetClass() const { return "ListHeaderUI"; }

void* CListHeaderUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ListHeader")) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

CListUI::CListUI() { EnableScrollBar(true, false); }

// The header is not among the layout's children, so it is deleted here.
CListUI::~CListUI() { delete header_; }

std::string CListUI::GetClass() const { return "ListUI"; }

void* CListUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "List")) return this;
  if (EqualsNoCase(name, "IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(name);
}

bool CListUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CListUI::AddAt(CControlUI* control, int index) {
  if (control == nullptr) return false;
  // A header fills the single header slot instead of becoming an item; a second header is refused
  // with false.
  if (auto* header = static_cast<CListHeaderUI*>(control->GetInterface("ListHeader"))) {
    if (header_ != nullptr) return false;
    header_ = header;
    // The header is initialised now only when the list already has a manager; otherwise the list's
    // SetManager attaches it later.
    header_->SetManager(m_pManager_, this, m_pManager_ != nullptr);
    NeedUpdate();
    return true;
  }
  if (!CVerticalLayoutUI::AddAt(control, index)) return false;
  // Sets the item's owner, shifts curSel_ when the insert was at or before it, and renumbers the
  // items from index on.
  OnListItemAdded(*this, this, control, index, curSel_);
  return true;
}

bool CListUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  // A control that is not an item gives index -1, and the call returns false.
  return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CListUI::RemoveAt(int index, bool doNotDestroy) {
  if (!CVerticalLayoutUI::RemoveAt(index, doNotDestroy)) return false;
  OnListItemRemoved(*this, index, curSel_);
  return true;
}

void CListUI::RemoveAll() {
  // Every item goes, so no selection can remain.
  curSel_ = -1;
  CVerticalLayoutUI::RemoveAll();
}

bool CListUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
  CControlUI* control = GetItemAt(index);
  // Reselecting the current item only moves focus and sends no event.
  if (index == curSel_) {
    if (takeFocus && control != nullptr) control->SetFocus();
    return true;
  }
  const int old = curSel_;
  // Refused, with nothing changed, when index is neither -1 nor an enabled list item.
  if (!MoveListSelection(*this, curSel_, index)) return false;
  if (control == nullptr) return true;  // index -1 cleared the selection
  EnsureVisible(control);
  if (takeFocus) control->SetFocus();
  // wParam carries the new index and lParam the old one, which is -1 when nothing was selected.
  if (triggerEvent) Notify(kNotifyItemSelect, static_cast<UiWParam>(index), old);
  return true;
}

// Walks by step from index with both bounds checked, so a start outside the items returns -1 at
// once. With nothing selected, Up starts at -2 and finds nothing, while Down starts at 0. Hidden,
// disabled and non-item children are skipped.
int CListUI::FindSelectable(int index, int step) const {
  for (int i = index; i >= 0 && i < GetCount(); i += step) {
    CControlUI* control = GetItemAt(i);
    if (control->IsVisible() && control->IsEnabled() && AsListItem(control) != nullptr) return i;
  }
  return -1;
}

void CListUI::DoOwnerEvent(TEventUI& event) {
  if (event.Type == UiEventType::KeyDown) {
    int target = -1;
    switch (event.chKey) {
      case keys::kUp:
        target = FindSelectable(curSel_ - 1, -1);
        break;
      case keys::kDown:
        target = FindSelectable(curSel_ + 1, 1);
        break;
      case keys::kHome:
        target = FindSelectable(0, 1);
        break;
      case keys::kEnd:
        target = FindSelectable(GetCount() - 1, -1);
        break;
      case keys::kReturn:
        // Enter activates the control at curSel_, if there is one, and the selection does not
        // move.
        if (CControlUI* item = GetItemAt(curSel_)) item->Activate();
        return;
      default:
        return;
    }
    // -1 means there is no selectable item in that direction, so the selection and focus stay as
    // they are.
    if (target >= 0) SelectItem(target, true);
    return;
  }
  // The wheel, which items also forward here, scrolls the layout; any other forwarded event is
  // dropped.
  if (event.Type == UiEventType::ScrollWheel) CVerticalLayoutUI::DoEvent(event);
}

void CListUI::DoEvent(TEventUI& event) {
  if (event.Type == UiEventType::KeyDown) {
    // Keys take the same path whether the list or one of its items has focus.
    DoOwnerEvent(event);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  // The header gets the list as its parent, because it sits outside the child list that the base
  // walks.
  if (header_ != nullptr) header_->SetManager(manager, this, init);
  CVerticalLayoutUI::SetManager(manager, parent, init);
}

CControlUI* CListUI::FindControl(const FindPredicate& match, uint32_t flags) {
  if (header_ != nullptr && IsVisible()) {
    // With hit testing, the header is searched only when the list itself matches. It is searched
    // before the rows because it is painted over them, so a header control under the point wins
    // over a row beneath it.
    if ((flags & UIFIND_HITTEST) == 0 || match(this)) {
      if (CControlUI* found = header_->FindControl(match, flags)) return found;
    }
  }
  return CVerticalLayoutUI::FindControl(match, flags);
}

void CListUI::ArrangeChildren(const UiRect& rc) {
  UiRect body = rc;
  if (header_ != nullptr && header_->IsVisible()) {
    const int height = header_->EstimateSize({rc.Width(), rc.Height()}).cy;
    header_->SetPos({rc.left, rc.top, rc.right, rc.top + height}, false);
    // Clamped so that a header taller than the list leaves an empty body instead of an inverted
    // one. With rc.top 0, rc.bottom 20 and a 30-pixel header, the header spans 0..30 and the body
    // 20..20.
    body.top = std::min(rc.bottom, rc.top + height);
  }
  CVerticalLayoutUI::ArrangeChildren(body);
}

bool CListUI::DoPaint(cairo_t* cr, const UiRect& rcPaint) {
  // Rows are painted first and the header last, so the header covers rows scrolled under it.
  CVerticalLayoutUI::DoPaint(cr, rcPaint);
  if (header_ != nullptr && header_->IsVisible()) header_->DoPaint(cr, rcPaint);
  return true;
}

void CListUI::SetAttribute(const std::string& name, const std::string& value) {
  // Item appearance attributes go to the shared info that every item reads when painting, so a
  // repaint is enough.
  if (listInfo_.SetAttribute(name, value)) {
    Invalidate();
    return;
  }
  if (EqualsNoCase(name, "header")) {
    // Any value but "hidden" shows the header; without a header, the attribute is ignored.
    if (header_ != nullptr) header_->SetVisible(!EqualsNoCase(value, "hidden"));
    return;
  }
  CVerticalLayoutUI::SetAttribute(name, value);
}

}  // namespace velmora::toolkit
