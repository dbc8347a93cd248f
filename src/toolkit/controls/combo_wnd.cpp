/*
 * Creates and runs the combo's drop-down pop-up. Open sizes the pop-up and places it against the
 * combo, InitWindow moves the combo's items into its vertical list, and ReturnItems hands them
 * back to the combo's manager. ReturnItems acts only once, whichever of Dismiss, DestroyNow or
 * OnDestroy calls it first, and OnDestroy then tells the combo its pop-up is gone.
 */
#include "toolkit/controls/combo_wnd.h"

#include <algorithm>

#include "toolkit/controls/combo.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/key_codes.h"

namespace velmora::toolkit {
namespace {

// The drop-down's content height: the items' heights plus the list's inset.
int ContentHeight(CComboUI* owner, int width, int inset) {
  // The sum starts at the inset and adds each visible item's estimated height at the pop-up width.
  int height = inset;
  for (int i = 0; i < owner->GetCount(); ++i) {
    CControlUI* item = owner->GetItemAt(i);
    if (item->IsVisible()) height += item->EstimateSize({width, 0}).cy;
  }
  return height;
}

}  // namespace

CComboWnd* CComboWnd::Open(CComboUI* owner) {
  CPaintManagerUI* manager = owner->GetManager();
  if (manager == nullptr || manager->GetHost() == nullptr || manager->GetOwnerWindow() == nullptr)
    return nullptr;
  CWindowWnd* ownerWindow = manager->GetOwnerWindow();
  Host* host = manager->GetHost();
  const UiRect window = ownerWindow->GetWindowRect();
  const UiRect combo = owner->GetPos();
  const UiSize box = owner->GetDropBoxSize();
  // The width comes from dropboxsize, or from the combo's own width when unset. The height is the
  // smaller of the configured height and the content, but at least 1. When no height is set, the
  // cap is 150 scaled by DPI/96, so 300 at 192 DPI.
  const int width = box.cx > 0 ? box.cx : combo.Width();
  const int height = std::max(1, std::min(box.cy > 0 ? box.cy : 150 * manager->GetDPI() / 96,
                                          ContentHeight(owner, width, manager->ScaleValue(2))));
  int top = window.top + combo.bottom;
  const HostRect work = host->ScreenWorkArea();
  // The pop-up opens below the combo unless it would pass the work area's bottom and there is room
  // above. Otherwise it stays below even if clipped.
  if (top + height > work.bottom && window.top + combo.top - height >= work.top)
    top = window.top + combo.top - height;
  auto* popup = new CComboWnd(owner);
  if (!popup->Create(*host, ownerWindow, "ComboWnd", kWindowToolWindow, window.left + combo.left,
                     top, width, height)) {
    // When creation fails, the caller gets null and the combo keeps no pop-up.
    delete popup;
    return nullptr;
  }
  popup->ShowWindow(true);
  return popup;
}

std::string CComboWnd::GetSkinFile() {
  return "<Window><VerticalLayout name=\"combo_drop_list\" vscrollbar=\"true\" "
         "bkcolor=\"#FFFFFFFF\" "
         "bordersize=\"1\" bordercolor=\"#FF999999\" inset=\"1,1,1,1\"/></Window>";
}

void CComboWnd::InitWindow() {
  CPaintManagerUI* ownerManager = owner_->GetManager();
  m_pm_.SetDPI(ownerManager->GetDPI());
  m_pm_.SetDefaultFontColor(ownerManager->GetDefaultFontColor());
  // The skin's root is the list. Auto-destroy is off so that removing items or closing never
  // deletes the combo's items.
  layout_ = static_cast<CVerticalLayoutUI*>(m_pm_.GetRoot());
  layout_->SetAutoDestroy(false);
  if (!owner_->GetDropBoxAttributeList().empty())
    layout_->ApplyAttributeList(owner_->GetDropBoxAttributeList());
  // Adding re-parents each item into this window's manager. The selected item is scrolled into
  // view only after layout has given it a position.
  for (int i = 0; i < owner_->GetCount(); ++i) layout_->Add(owner_->GetItemAt(i));
  m_pm_.UpdateLayout();
  if (CControlUI* selected = owner_->GetItemAt(owner_->GetCurSel()))
    layout_->EnsureVisible(selected);
}

void CComboWnd::ReturnItems() {
  // Later calls, and calls made before InitWindow has set the layout, do nothing.
  if (itemsReturned_ || layout_ == nullptr) return;
  itemsReturned_ = true;
  while (layout_->GetCount() > 0) layout_->RemoveAt(layout_->GetCount() - 1, true);
  for (int i = 0; i < owner_->GetCount(); ++i)
    owner_->GetItemAt(i)->SetManager(owner_->GetManager(), owner_, false);
}

void CComboWnd::Dismiss() {
  ReturnItems();
  Close(IDCANCEL);
}

void CComboWnd::DestroyNow() {
  ReturnItems();
  DestroyWindow();  // deletes this
}

UiLResult CComboWnd::OnDestroy(UiWParam, UiLParam, bool& handled) {
  ReturnItems();
  owner_->OnDropWindowGone();
  owner_->Invalidate();
  // handled stays false so the base window carries on with its own destroy handling.
  handled = false;
  return 0;
}

void CComboWnd::OnHostInput(const HostInputEvent& event) {
  // Losing focus or pressing Escape dismisses the pop-up. All other input goes to the base window.
  if (event.type == HostInputType::FocusOut ||
      (event.type == HostInputType::KeyDown && event.keySym == keys::kEscape)) {
    Dismiss();
    return;
  }
  WindowImplBase::OnHostInput(event);
}

}  // namespace velmora::toolkit
