/*
 * Implements the combo box, which holds its items as container children but does not lay them out
 * or paint them itself. Activate opens a CComboWnd that borrows the items, and the shared list
 * helpers (OnListItemAdded, OnListItemRemoved, MoveListSelection) keep curSel_ in step with
 * inserts, removals and moves. The pop-up clears dropWindow_ from its OnDestroy through
 * OnDropWindowGone, so IsDropped reports true until that happens. Item removal closes the
 * drop-down first. self_ lets a close that is posted for later find out whether the combo still
 * exists.
 */
#include "toolkit/controls/combo.h"

#include "toolkit/controls/combo_wnd.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

// self_ holds the combo's own address. Posted tasks keep only a weak pointer to it, so they can
// tell the combo is gone once the destructor nulls it.
CComboUI::CComboUI() : self_(std::make_shared<CComboUI*>(this)) {}

// Nulling *self_ first turns any close task still in the queue into a no-op. DestroyNow returns
// the items while the combo still exists, because the container base is destroyed only after this
// body runs.
CComboUI::~CComboUI() {
  *self_ = nullptr;
  if (dropWindow_ != nullptr) dropWindow_->DestroyNow();
}

std::string CComboUI::GetClass() const { return "ComboUI"; }

void* CComboUI::GetInterface(std::string_view name) {
  // IListOwner answers with the list-owner base pointer, which under multiple inheritance is a
  // different address from this.
  if (EqualsNoCase(name, "Combo")) return this;
  if (EqualsNoCase(name, "IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(name);
}

// Appending goes through AddAt so the list bookkeeping runs on every insert path.
bool CComboUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CComboUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  // The list bookkeeping hears of the item only after the container has accepted it, and it gets
  // the index and the current selection.
  OnListItemAdded(*this, this, control, index, curSel_);
  return true;
}

bool CComboUI::Remove(CControlUI* control, bool doNotDestroy) {
  // An item the combo does not hold gives -1, and the call then fails without touching the
  // drop-down.
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
  // Dismiss first takes the items back out of the pop-up's list, so the container removes an item
  // that no other layout still holds.
  CloseDropDown();
  if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
  OnListItemRemoved(*this, index, curSel_);
  Invalidate();
  return true;
}

void CComboUI::RemoveAll() {
  CloseDropDown();
  // The selection is reset before the children go, so GetText cannot look up a removed item.
  curSel_ = -1;
  CContainerUI::RemoveAll();
  Invalidate();
}

bool CComboUI::SelectItem(int index, bool, bool triggerEvent) {
  // The take-focus argument is ignored. Reselecting the current index succeeds and sends nothing.
  if (index == curSel_) return true;
  const int old = curSel_;
  // When the list helper refuses the move, nothing is repainted or notified.
  if (!MoveListSelection(*this, curSel_, index)) return false;
  CControlUI* control = GetItemAt(index);
  if (dropWindow_ != nullptr && control != nullptr && dropWindow_->GetLayout() != nullptr) {
    dropWindow_->GetLayout()->EnsureVisible(control);
  }
  Invalidate();
  // Moving to -1 sends nothing. Otherwise wParam carries the new index and lParam the old one,
  // which may be -1.
  if (triggerEvent && index >= 0) Notify(kNotifyItemSelect, static_cast<UiWParam>(index), old);
  return true;
}

void CComboUI::OnItemClicked(int) {
  // The click is still being dispatched in the pop-up: close it once that returns.
  MessageLoop* loop = m_pManager_ != nullptr ? m_pManager_->GetLoop() : nullptr;
  // With no message loop to post to, the pop-up is closed at once.
  if (loop == nullptr) {
    CloseDropDown();
    return;
  }
  // The task captures only the weak pointer. It skips the close if the shared pointer is gone or
  // if the destructor has already nulled it.
  std::weak_ptr<CComboUI*> weak = self_;
  loop->Post([weak] {
    auto self = weak.lock();
    if (self && *self != nullptr) (*self)->CloseDropDown();
  });
}

void CComboUI::DoOwnerEvent(TEventUI& event) {
  if (event.Type == UiEventType::KeyDown) {
    int step = 0;
    // Up and Down set the search direction. Return and Escape close the drop-down and leave step
    // at 0, so the loop below does not run.
    if (event.chKey == keys::kUp)
      step = -1;
    else if (event.chKey == keys::kDown)
      step = 1;
    else if (event.chKey == keys::kReturn || event.chKey == keys::kEscape)
      CloseDropDown();
    // The loop walks toward the nearest enabled list item and stops at either end without changing
    // anything. From curSel_ -1, Down starts at item 0.
    for (int i = curSel_ + step; step != 0 && i >= 0 && i < GetCount(); i += step) {
      if (GetItemAt(i)->IsEnabled() && AsListItem(GetItemAt(i)) != nullptr) {
        SelectItem(i);
        break;
      }
    }
    return;
  }
  // Wheel events forwarded from the items scroll the pop-up's list, but only while it is open.
  if (event.Type == UiEventType::ScrollWheel && dropWindow_ != nullptr &&
      dropWindow_->GetLayout() != nullptr) {
    dropWindow_->GetLayout()->DoEvent(event);
  }
}

std::string CComboUI::GetText() const {
  CControlUI* selected = GetItemAt(curSel_);
  return selected != nullptr ? selected->GetText() : CContainerUI::GetText();
}

bool CComboUI::Activate() {
  if (!CControlUI::Activate()) return false;
  // At most one pop-up is opened. A repeated activation succeeds without change, and a pop-up that
  // fails to open still counts as success but sends no drop-down notification.
  if (dropWindow_ != nullptr) return true;
  dropWindow_ = CComboWnd::Open(this);
  if (dropWindow_ != nullptr) Notify(kNotifyDropDown);
  return true;
}

void CComboUI::CloseDropDown() {
  // The items come back at once, but the window closes later. dropWindow_ is cleared only when the
  // pop-up's OnDestroy runs.
  if (dropWindow_ != nullptr) dropWindow_->Dismiss();
}

UiSize CComboUI::GetDropBoxSize() const { return Scale(dropBoxSize_); }
UiRect CComboUI::GetTextPadding() const { return Scale(textPadding_); }

void CComboUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  // A pop-up belonging to the old manager's window is destroyed immediately when the combo moves
  // to a different manager.
  if (dropWindow_ != nullptr && manager != m_pManager_) dropWindow_->DestroyNow();
  CContainerUI::SetManager(manager, parent, init);
}

void CComboUI::SetPos(const UiRect& rc, bool needInvalidate) {
  // The items are laid out only inside the drop-down.
  CControlUI::SetPos(rc, needInvalidate);
}

CControlUI* CComboUI::FindControl(const FindPredicate& match, uint32_t flags) {
  // Hit tests treat the combo as a single control, so clicks never reach its hidden items. Other
  // searches still walk the children.
  if ((flags & UIFIND_HITTEST) != 0) return CControlUI::FindControl(match, flags);
  return CContainerUI::FindControl(match, flags);
}

void CComboUI::DoEvent(TEventUI& event) {
  // Hot and pressed tracking runs first and consumes the events it handles.
  if (UpdateHotState(event, buttonState_) || TrackPress(event, buttonState_)) return;
  switch (event.Type) {
    case UiEventType::KeyDown:
      if (event.chKey == keys::kReturn || event.chKey == ' ') {
        Activate();
      } else {
        DoOwnerEvent(event);
      }
      return;
    case UiEventType::ScrollWheel: {
      // A positive wheel value moves to an earlier item and anything else to a later one, skipping
      // disabled and non-list items. For example, from item 2 with item 1 disabled, a positive
      // value selects item 0.
      const int step = static_cast<intptr_t>(event.wParam) > 0 ? -1 : 1;
      for (int i = curSel_ + step; i >= 0 && i < GetCount(); i += step) {
        if (GetItemAt(i)->IsEnabled() && AsListItem(GetItemAt(i)) != nullptr) {
          SelectItem(i);
          break;
        }
      }
      return;
    }
    default:
      CControlUI::DoEvent(event);
  }
}

bool CComboUI::DoPaint(cairo_t* cr, const UiRect& rcPaint) {
  // Calling the control's paint directly skips the container's child painting.
  return CControlUI::DoPaint(cr, rcPaint);
}

void CComboUI::PaintStatusImage(cairo_t* cr) {
  std::string image = normalImage_;
  // The first state that has an image wins, in the order disabled, pushed, hot, focused. Otherwise
  // the normal image is used, and nothing is drawn if that is empty too.
  if (!IsEnabled() && !disabledImage_.empty())
    image = disabledImage_;
  else if ((buttonState_ & UISTATE_PUSHED) != 0 && !pushedImage_.empty())
    image = pushedImage_;
  else if ((buttonState_ & UISTATE_HOT) != 0 && !hotImage_.empty())
    image = hotImage_;
  else if (IsFocused() && !focusedImage_.empty())
    image = focusedImage_;
  if (!image.empty()) DrawImage(cr, image);
}

void CComboUI::PaintText(cairo_t* cr) {
  UiRect rc = m_rcItem_.Deflate(GetTextPadding());
  UiColor color = IsEnabled() ? textColor_ : disabledTextColor_;
  // A colour of 0 counts as unset and falls back to the manager's default for the current enabled
  // state.
  if (color == 0 && m_pManager_ != nullptr) {
    color =
        IsEnabled() ? m_pManager_->GetDefaultFontColor() : m_pManager_->GetDefaultDisabledColor();
  }
  CRenderEngine::DrawText(cr, m_pManager_, rc, GetText(), color, font_,
                          DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CComboUI::SetAttribute(const std::string& name, const std::string& value) {
  // Attributes that listInfo_ recognises are consumed there and skip the repaint below.
  if (listInfo_.SetAttribute(name, value)) return;
  const std::string key = ToLowerAscii(name);
  if (key == "normalimage")
    normalImage_ = value;
  else if (key == "hotimage")
    hotImage_ = value;
  else if (key == "pushedimage")
    pushedImage_ = value;
  else if (key == "focusedimage")
    focusedImage_ = value;
  else if (key == "disabledimage")
    disabledImage_ = value;
  else if (key == "textpadding")
    textPadding_ = ParseRect(value);
  else if (key == "font")
    font_ = ParseInt(value);
  else if (key == "textcolor")
    textColor_ = ParseColor(value);
  else if (key == "disabledtextcolor")
    disabledTextColor_ = ParseColor(value);
  else if (key == "dropboxsize")
    dropBoxSize_ = ParseSize(value);
  else if (key == "dropbox")
    dropBoxAttributes_ = value;
  else {
    // Unknown keys return after the container has handled them, so the repaint below is skipped
    // for them.
    CContainerUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

}  // namespace velmora::toolkit
