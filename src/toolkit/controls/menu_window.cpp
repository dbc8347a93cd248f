/*
 * Builds pop-up menus from a layout and reports the chosen element to the owner window. CreateMenu
 * allocates a CMenuWnd, creates its tool window and adds it to a process-wide set of open menus.
 * OnFinalMessage removes it from that set and deletes it, so IsOpen tells whether a pointer still
 * names a live menu. InitWindow finds the Menu root, copies check states in from the check map,
 * installs the click handler and sizes the window. A click runs from CMenuUI::OnItemClicked
 * through that handler to Choose, which flips a checkable element, updates the map, posts a
 * MenuCmd and closes the menu.
 */
#include "toolkit/controls/menu_window.h"

#include <algorithm>
#include <set>

#include "platform/debug_output.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

constexpr int kDefaultMenuWidth = 160;
constexpr int kCheckMarkWidth = 18;

}  // namespace

// Right or Bottom puts the menu's right or bottom edge at the point. Each axis is then clamped
// into the work area, and the left or top edge wins when the menu is larger than the area.
// Example: x 1900, width 160, no Right flag, work area right edge 1920: min(1900, 1760) gives
// 1760, so the menu spans 1760..1920.
UiRect PlaceMenu(UiPoint point, UiSize size, uint32_t alignment, const UiRect& workArea) {
  int left = (alignment & eMenuAlignment_Right) != 0 ? point.x - size.cx : point.x;
  int top = (alignment & eMenuAlignment_Bottom) != 0 ? point.y - size.cy : point.y;
  left = std::max(workArea.left, std::min(left, workArea.right - size.cx));
  top = std::max(workArea.top, std::min(top, workArea.bottom - size.cy));
  return {left, top, left + size.cx, top + size.cy};
}

std::string CMenuUI::GetClass() const { return "MenuUI"; }

void* CMenuUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Menu")) return this;
  return CListUI::GetInterface(name);
}

// Forwards to the handler CMenuWnd installs. With no handler set, before InitWindow or after
// OnDestroy, a click does nothing here.
void CMenuUI::OnItemClicked(int index) {
  if (onItemClicked_) onItemClicked_(index);
}

std::string CMenuElementUI::GetClass() const { return "MenuElementUI"; }

void* CMenuElementUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "MenuElement")) return this;
  return CListLabelElementUI::GetInterface(name);
}

void CMenuElementUI::SetChecked(bool checked) {
  checked_ = checked;
  Invalidate();
}

// Only a checked, checkable element gets the mark. It sits in a scaled strip at the left edge, and
// the base then draws the label as usual.
void CMenuElementUI::PaintText(cairo_t* cr) {
  if (checkable_ && checked_) {
    UiRect mark{m_rcItem_.left, m_rcItem_.top, m_rcItem_.left + Scale(kCheckMarkWidth),
                m_rcItem_.bottom};
    CRenderEngine::DrawText(cr, m_pManager_, mark, "\xE2\x9C\x93", 0xFF000000, -1,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  CListLabelElementUI::PaintText(cr);
}

// The lowered key makes the attribute names match in any case. "checked" goes through SetChecked
// so it also repaints, and the base still receives the original name.
void CMenuElementUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  if (key == "checkable")
    checkable_ = ParseBool(value);
  else if (key == "checked")
    SetChecked(ParseBool(value));
  else
    CListLabelElementUI::SetAttribute(name, value);
}

namespace {

// A function-local static created on first use. It holds pointers only and owns none of the menus.
std::set<const CMenuWnd*>& OpenMenus() {
  static std::set<const CMenuWnd*> menus;
  return menus;
}

}  // namespace

bool CMenuWnd::IsOpen(const CMenuWnd* menu) {
  return menu != nullptr && OpenMenus().count(menu) != 0;
}

// The entry is erased before the delete so IsOpen never reports a freed menu. No member may be
// touched after delete this.
void CMenuWnd::OnFinalMessage() {
  OpenMenus().erase(this);
  delete this;
}

CMenuWnd* CMenuWnd::CreateMenu(const std::string& xml, UiPoint point, CPaintManagerUI* owner,
                               MenuCheckMap* checks, uint32_t alignment) {
  // Returns null before allocating anything when the owner lacks a host or an owner window.
  if (owner == nullptr || owner->GetHost() == nullptr || owner->GetOwnerWindow() == nullptr)
    return nullptr;
  auto* menu = new CMenuWnd(xml, owner, checks, point, alignment);
  // The weak reference lets Choose check later that the owner still exists before it uses owner_.
  menu->ownerAlive_ = owner->WeakSelf();
  // The window starts 1x1 at the point and Place gives it its real size. On failure the menu was
  // never registered, so deleting it directly is enough.
  if (!menu->Create(*owner->GetHost(), owner->GetOwnerWindow(), "MenuWnd", kWindowToolWindow,
                    point.x, point.y, 1, 1)) {
    delete menu;
    return nullptr;
  }
  OpenMenus().insert(menu);
  menu->ShowWindow(true);
  return menu;
}

void CMenuWnd::InitWindow() {
  // DPI and default font colour come from the owner so the menu matches the window that opened it.
  m_pm_.SetDPI(owner_->GetDPI());
  m_pm_.SetDefaultFontColor(owner_->GetDefaultFontColor());
  menu_ = static_cast<CMenuUI*>(m_pm_.GetRoot()->GetInterface("Menu"));
  // Any other root type makes GetInterface return null, and the menu then closes as cancelled.
  if (menu_ == nullptr) {
    platform::DebugOutput("toolkit: a menu layout's root is not a Menu");
    Dismiss();
    return;
  }
  // Only checkable elements whose name is in the map take the stored state. Others keep whatever
  // their "checked" attribute set.
  for (int i = 0; i < menu_->GetCount(); ++i) {
    auto* element = static_cast<CMenuElementUI*>(menu_->GetItemAt(i)->GetInterface("MenuElement"));
    if (element == nullptr || !element->IsCheckable() || checks_ == nullptr) continue;
    auto state = checks_->find(element->GetName());
    if (state != checks_->end()) element->SetChecked(state->second);
  }
  // The lambda captures this, and OnDestroy clears it so the root cannot call back into a
  // destroyed window.
  menu_->SetItemClickHandler([this](int index) {
    // An index with no item, or an item that is not a MenuElement, is ignored.
    auto* element = static_cast<CMenuElementUI*>(
        menu_->GetItemAt(index) != nullptr ? menu_->GetItemAt(index)->GetInterface("MenuElement")
                                           : nullptr);
    if (element != nullptr) Choose(element);
  });
  Place();
}

void CMenuWnd::Place() {
  // Width is the fixed width, or 160 scaled by DPI. Height is the inset plus each visible item's
  // estimated height at that width; a fixed height overrides it, and it is at least 1. Example:
  // inset 2+2 and three visible items of 24 give 76.
  int width =
      menu_->GetFixedWidth() > 0 ? menu_->GetFixedWidth() : m_pm_.ScaleValue(kDefaultMenuWidth);
  const UiRect inset = menu_->GetInset();
  int height = inset.top + inset.bottom;
  for (int i = 0; i < menu_->GetCount(); ++i) {
    CControlUI* item = menu_->GetItemAt(i);
    if (item->IsVisible()) height += item->EstimateSize({width, 0}).cy;
  }
  if (menu_->GetFixedHeight() > 0) height = menu_->GetFixedHeight();
  const HostRect work = GetHost()->ScreenWorkArea();
  MoveWindow(PlaceMenu(point_, {width, std::max(1, height)}, alignment_,
                       {work.left, work.top, work.right, work.bottom}));
}

void CMenuWnd::Choose(CMenuElementUI* element) {
  // Only the first choice acts, so a second click before the close lands posts nothing.
  if (chosen_) return;
  chosen_ = true;
  // The map stores the toggled state under the element's name, so the next menu opened with this
  // map shows it.
  if (element->IsCheckable()) {
    element->SetChecked(!element->IsChecked());
    if (checks_ != nullptr) (*checks_)[element->GetName()] = element->IsChecked();
  }
  // The command is posted only while the weak reference locks to a non-null owner that still has a
  // window. Otherwise the menu just closes. The MenuCmd pointer travels in wParam.
  auto alive = ownerAlive_.lock();
  if (alive && *alive != nullptr && owner_->GetOwnerWindow() != nullptr) {
    MenuCmd* cmd = owner_->CreateMenuCmd();
    cmd->szName = element->GetName();
    cmd->szUserData = element->GetUserData();
    cmd->szText = element->GetText();
    cmd->bChecked = element->IsChecked();
    owner_->GetOwnerWindow()->PostMessage(WM_MENUCLICK, reinterpret_cast<UiWParam>(cmd), 0);
  }
  // The menu closes with IDOK even when no command was posted.
  Close(IDOK);
}

void CMenuWnd::OnHostInput(const HostInputEvent& event) {
  // Focus loss and Escape both dismiss the menu. The early return keeps the base from handling
  // that event.
  if (event.type == HostInputType::FocusOut ||
      (event.type == HostInputType::KeyDown && event.keySym == keys::kEscape)) {
    Dismiss();
    return;
  }
  WindowImplBase::OnHostInput(event);
}

UiLResult CMenuWnd::OnDestroy(UiWParam, UiLParam, bool& handled) {
  // Drops the handler that captures this. handled stays false so the base's destroy handling still
  // runs.
  if (menu_ != nullptr) menu_->SetItemClickHandler(nullptr);
  handled = false;
  return 0;
}

}  // namespace velmora::toolkit
