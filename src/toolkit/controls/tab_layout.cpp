/*
 * Keeps a stack of pages in which only the page at curSel_ is visible, and adjusts curSel_ as
 * pages are inserted and removed so it keeps pointing at the same page. Every change ends in
 * ShowOnly, which sets each page's visibility. ArrangeChildren then lays out only the selected
 * page over the inner area, with no scroll range. A selectedid attribute that names a page not yet
 * added is parked in wantedSel_ and applied by the first AddAt after which that index is in range.
 */
#include "toolkit/controls/tab_layout.h"

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

std::string CTabLayoutUI::GetClass() const { return "TabLayoutUI"; }

void* CTabLayoutUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "TabLayout")) return this;
  return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  // A pending selectedid wins once enough pages exist. Otherwise the first page added becomes the
  // selection, and an insert at or before the selection shifts it so the same page stays shown.
  // Example: curSel_ 1 and an insert at 0 give curSel_ 2.
  if (wantedSel_ >= 0 && wantedSel_ < GetCount()) {
    curSel_ = wantedSel_;
    wantedSel_ = -1;
  } else if (curSel_ < 0) {
    curSel_ = index;
  } else if (index <= curSel_) {
    ++curSel_;
  }
  ShowOnly(curSel_);
  return true;
}

// The index is read before the base removes the control, because afterwards the control is no
// longer found. Removing the selected page falls back to page 0, or to -1 when no page is left.
bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  if (!CContainerUI::Remove(control, doNotDestroy)) return false;
  if (index == curSel_) {
    curSel_ = GetCount() > 0 ? 0 : -1;
  } else if (index < curSel_) {
    --curSel_;
  }
  ShowOnly(curSel_);
  return true;
}

// Both selections are cleared first because the base empties the list through RemoveAt, which this
// class does not override, so curSel_ is not adjusted page by page.
void CTabLayoutUI::RemoveAll() {
  curSel_ = -1;
  wantedSel_ = -1;
  CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index, bool triggerEvent) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == curSel_) return true;
  const int old = curSel_;
  curSel_ = index;
  ShowOnly(index);
  NeedUpdate();
  if (m_pManager_ != nullptr) {
    // Focus must not stay on a control of a page that was just hidden.
    CControlUI* focus = m_pManager_->GetFocus();
    if (focus != nullptr && !focus->IsVisible()) m_pManager_->SetFocus(nullptr);
  }
  // wParam carries the new index and lParam the index that was selected before.
  if (triggerEvent) Notify(kNotifyTabSelect, static_cast<UiWParam>(curSel_), old);
  return true;
}

// A control that is not a page gives index -1, so the call returns false.
bool CTabLayoutUI::SelectItem(CControlUI* page, bool triggerEvent) {
  return SelectItem(GetItemIndex(page), triggerEvent);
}

void CTabLayoutUI::ShowOnly(int index) {
  for (int i = 0; i < GetCount(); ++i) items_[static_cast<size_t>(i)]->SetVisible(i == index);
}

// Only the selected page is positioned; hidden pages keep their old rectangles. A content size of
// zero leaves no scroll range.
void CTabLayoutUI::ArrangeChildren(const UiRect& rc) {
  CControlUI* page = GetItemAt(curSel_);
  if (page != nullptr && page->IsVisible()) page->SetPos(rc.Deflate(page->GetPadding()), false);
  SetContentSize({0, 0});
}

void CTabLayoutUI::SetAttribute(const std::string& name, const std::string& value) {
  if (EqualsNoCase(name, "selectedid")) {
    const int index = ParseInt(value);
    if (index >= 0 && index < GetCount()) {
      SelectItem(index, false);
    } else {
      wantedSel_ = index;  // pages are added after the attribute while a layout is built
    }
    return;
  }
  CContainerUI::SetAttribute(name, value);
}

}  // namespace velmora::toolkit
