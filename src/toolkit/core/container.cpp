/*
 * Holds an ordered list of child controls. Adding hands each child the manager and parent;
 * removing either deletes the child, at once or through the manager's delayed cleanup, or hands it
 * back. SetPos stores the rectangle, calls the virtual ArrangeChildren with the inner area and
 * then places the float children; layouts report their content size through SetContentSize, which
 * sets the scroll range and clamps scrollPos_. DoPaint paints its own layers, then the laid-out
 * children clipped to the inner area, then the float children over the whole rectangle (optionally
 * through one kept layer), then the scroll thumb. FindControl and FindPaintStart walk the children
 * in reverse painting order.
 */
#include "toolkit/core/container.h"

#include <algorithm>

#include "toolkit/core/linear_layout.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// Unscaled thumb width, used both to draw the thumb and to find the strip that PaintsOverChildren
// reports.
constexpr int kScrollBarWidth = 6;
// Unscaled step used while scrollStep_ is 0.
constexpr int kDefaultScrollStep = 30;

// Whether inner lies wholly inside outer (an empty inner never does).
bool Covers(const UiRect& outer, const UiRect& inner) {
  // The intersection equals inner only when no part of inner lies outside outer.
  return !inner.IsEmpty() && outer.Intersect(inner) == inner;
}

uint32_t ParseHorizontalAlign(const std::string& value) {
  if (EqualsNoCase(value, "center")) return DT_CENTER;
  if (EqualsNoCase(value, "right")) return DT_RIGHT;
  // Any other value, the empty string included, falls back to left.
  return DT_LEFT;
}

uint32_t ParseVerticalAlign(const std::string& value) {
  // "center" is accepted here as well, so the same word works for both alignment attributes.
  if (EqualsNoCase(value, "vcenter") || EqualsNoCase(value, "center")) return DT_VCENTER;
  if (EqualsNoCase(value, "bottom")) return DT_BOTTOM;
  return DT_TOP;
}

}  // namespace

CContainerUI::CContainerUI() = default;

// The list is swapped out first, so the member is already empty while the children are deleted.
// With autoDestroy_ off, the children are left alive.
CContainerUI::~CContainerUI() {
  std::vector<CControlUI*> items;
  items.swap(items_);
  if (!autoDestroy_) return;
  for (CControlUI* item : items) delete item;
}

std::string CContainerUI::GetClass() const { return "ContainerUI"; }

void* CContainerUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Container") || EqualsNoCase(name, "IContainer")) return this;
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
  auto it = std::find(items_.begin(), items_.end(), control);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// newIndex counts positions after the control is taken out; the size does not change, so checking
// against GetCount still holds. Example: A,B,C with A moved to 2 gives B,C,A.
bool CContainerUI::SetItemIndex(CControlUI* control, int newIndex) {
  const int old = GetItemIndex(control);
  if (old < 0 || newIndex < 0 || newIndex >= GetCount()) return false;
  items_.erase(items_.begin() + old);
  items_.insert(items_.begin() + newIndex, control);
  NeedUpdate();
  return true;
}

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (control == nullptr || index < 0 || index > GetCount()) return false;
  // Only a control with this parent can already be held: the search runs for those alone, so
  // adding n children stays linear.
  if (control->GetParent() == this && GetItemIndex(control) >= 0) return false;
  // The manager is passed down, and Init runs only when a manager exists. A hidden container hides
  // the newcomer through its internal visibility and leaves the child's own visible flag alone.
  control->SetManager(m_pManager_, this, m_pManager_ != nullptr);
  if (!IsVisible()) control->SetInternVisible(false);
  items_.insert(items_.begin() + index, control);
  NeedUpdate();
  return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  return RemoveAt(index, doNotDestroy);
}

// The item is erased before it is detached or deleted, so the list never holds a dangling pointer.
// A kept child has its references dropped by the manager and is detached, leaving the caller with
// a parentless control. Otherwise the child goes to the manager's delayed cleanup when that is on
// and a manager exists, or is deleted at once.
bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
  CControlUI* control = GetItemAt(index);
  if (control == nullptr) return false;
  items_.erase(items_.begin() + index);
  NeedUpdate();
  if (doNotDestroy || !autoDestroy_) {
    if (m_pManager_ != nullptr) m_pManager_->ReapObjects(control);
    control->SetManager(nullptr, nullptr, false);
    return true;
  }
  if (delayedDestroy_ && m_pManager_ != nullptr) {
    m_pManager_->AddDelayedCleanup(control);
  } else {
    delete control;
  }
  return true;
}

// Removes from the back so no erase shifts the other elements. Each child follows the destroy
// rules of RemoveAt with doNotDestroy false.
void CContainerUI::RemoveAll() {
  while (!items_.empty()) RemoveAt(GetCount() - 1);
  // With no content left, the offset returns to the origin.
  scrollPos_ = {};
  NeedUpdate();
}

// The inset is stored unscaled and scaled on each read, so it follows the manager's scale factor.
UiRect CContainerUI::GetInset() const { return Scale(inset_); }
void CContainerUI::SetInset(const UiRect& inset) {
  inset_ = inset;
  NeedUpdate();
}
int CContainerUI::GetChildPadding() const { return Scale(childPadding_); }
void CContainerUI::SetChildPadding(int padding) {
  // A negative padding becomes 0.
  childPadding_ = std::max(0, padding);
  NeedUpdate();
}

// Switching an axis off zeroes its offset, so content does not stay scrolled on an axis that can
// no longer move.
void CContainerUI::EnableScrollBar(bool vertical, bool horizontal) {
  vscroll_ = vertical;
  hscroll_ = horizontal;
  if (!vscroll_) scrollPos_.cy = 0;
  if (!hscroll_) scrollPos_.cx = 0;
  NeedUpdate();
}

int CContainerUI::GetScrollStepSize() const {
  return Scale(scrollStep_ > 0 ? scrollStep_ : kDefaultScrollStep);
}

// Each axis is clamped to [0, range], and an unchanged position does nothing. Otherwise SetPos
// with the same rectangle lays the children out again at the new offset, then the container
// repaints and sends a scroll notification. Example: a range cy of 200 and a request of -30 give
// 0.
void CContainerUI::SetScrollPos(UiSize pos) {
  pos.cx = std::clamp(pos.cx, 0, scrollRange_.cx);
  pos.cy = std::clamp(pos.cy, 0, scrollRange_.cy);
  if (pos == scrollPos_) return;
  scrollPos_ = pos;
  SetPos(m_rcItem_);
  Invalidate();
  Notify(kNotifyScroll);
}

void CContainerUI::LineUp() { SetScrollPos({scrollPos_.cx, scrollPos_.cy - GetScrollStepSize()}); }
void CContainerUI::LineDown() {
  SetScrollPos({scrollPos_.cx, scrollPos_.cy + GetScrollStepSize()});
}
void CContainerUI::PageUp() {
  // A page moves by one inner-area height; SetScrollPos clamps the result at either end.
  SetScrollPos({scrollPos_.cx, scrollPos_.cy - GetInnerRect().Height()});
}
void CContainerUI::PageDown() {
  SetScrollPos({scrollPos_.cx, scrollPos_.cy + GetInnerRect().Height()});
}
void CContainerUI::HomeUp() { SetScrollPos({scrollPos_.cx, 0}); }
// The largest offset equals the range.
void CContainerUI::EndDown() { SetScrollPos({scrollPos_.cx, scrollRange_.cy}); }

// Only children are handled. A child's position already includes the scroll offset, so its
// overflow past an inner edge is added to the offset. Example: inner top 100 and bottom 300, child
// 280..340, offset 0 gives offset 40. When the child is larger than the area, the top and left
// edges win.
void CContainerUI::EnsureVisible(CControlUI* control) {
  if (GetItemIndex(control) < 0) return;
  const UiRect inner = GetInnerRect();
  const UiRect item = control->GetPos();
  UiSize pos = scrollPos_;
  if (item.top < inner.top)
    pos.cy -= inner.top - item.top;
  else if (item.bottom > inner.bottom)
    pos.cy += item.bottom - inner.bottom;
  if (item.left < inner.left)
    pos.cx -= inner.left - item.left;
  else if (item.right > inner.right)
    pos.cx += item.right - inner.right;
  SetScrollPos(pos);
}

// Children take the container's IsVisible() rather than the raw flag, so a container that is
// itself hidden from above keeps them hidden.
void CContainerUI::SetVisible(bool visible) {
  if (m_bVisible_ == visible) return;
  CControlUI::SetVisible(visible);
  for (CControlUI* item : items_) item->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  for (CControlUI* item : items_) item->SetInternVisible(IsVisible());
}

// Children are moved first, with this container as their parent, and the container itself last.
void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (CControlUI* item : items_) item->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

// For a hit test, match is first asked about this container, because children outside it are
// clipped. With UIFIND_ME_FIRST the container is tested before its children; otherwise it is
// tested after them as a fallback.
CControlUI* CContainerUI::FindControl(const FindPredicate& match, uint32_t flags) {
  if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled()) return nullptr;
  const bool hitTest = (flags & UIFIND_HITTEST) != 0;
  if (hitTest && !match(this)) return nullptr;  // children are clipped to the container
  if ((flags & UIFIND_ME_FIRST) != 0) {
    if (CControlUI* me = CControlUI::FindControl(match, flags)) return me;
  }
  // mouseChildEnabled_ off hides the children from hit tests only; other searches still reach
  // them.
  if (!hitTest || mouseChildEnabled_) {
    if ((flags & UIFIND_TOP_FIRST) != 0) {
      // Painting order reversed: floating children are drawn after the laid-out ones.
      for (const bool floating : {true, false}) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
          if ((*it)->IsFloat() != floating) continue;
          if (CControlUI* found = (*it)->FindControl(match, flags)) return found;
        }
      }
    } else {
      for (CControlUI* item : items_) {
        if (CControlUI* found = item->FindControl(match, flags)) return found;
      }
    }
  }
  // With ME_FIRST the container was already tested above, so it is not tested twice.
  if ((flags & UIFIND_ME_FIRST) != 0) return nullptr;
  return CControlUI::FindControl(match, flags);
}

// Scroll bars overlay the content, so the inner area does not depend on the scroll range.
UiRect CContainerUI::GetInnerRect() const { return m_rcItem_.Deflate(GetInset()); }

// The range is how far the content exceeds the inner area on an enabled axis, and 0 otherwise; the
// current offset is clamped into it. Example: content 500 high with an inner height of 300 gives a
// range of 200.
void CContainerUI::SetContentSize(UiSize content) {
  const UiRect inner = GetInnerRect();
  UiSize range{hscroll_ ? std::max(0, content.cx - inner.Width()) : 0,
               vscroll_ ? std::max(0, content.cy - inner.Height()) : 0};
  scrollRange_ = range;
  scrollPos_.cx = std::clamp(scrollPos_.cx, 0, range.cx);
  scrollPos_.cy = std::clamp(scrollPos_.cy, 0, range.cy);
}

// The base stores the rectangle first because GetInnerRect is derived from it. Float children come
// after layout because SetFloatPos reads the parent's position.
void CContainerUI::SetPos(const UiRect& rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  ArrangeChildren(GetInnerRect());
  PlaceFloatChildren();
}

// Each visible non-float child takes the whole area less its own padding. No scroll offset is
// applied, and the scroll range becomes zero.
void CContainerUI::ArrangeChildren(const UiRect& rc) {
  for (CControlUI* item : items_) {
    if (!item->IsVisible() || item->IsFloat()) continue;
    const UiRect padding = item->GetPadding();
    item->SetPos(rc.Deflate(padding), false);
  }
  SetContentSize({0, 0});
}

// A vertical line puts the horizontal alignment in the third slot and the vertical one in the
// fourth; a horizontal line swaps them, so the slots follow the line's axes.
void CContainerUI::ArrangeInLine(const UiRect& rc, bool vertical) {
  LinearLayoutParams params{vertical, GetChildPadding(), vertical ? childAlign_ : childVAlign_,
                            vertical ? childVAlign_ : childAlign_, scrollPos_};
  SetContentSize(ArrangeLinear(items_, rc, params));
  if (params.scrollPos != scrollPos_) {  // the range shrank: lay out again at the clamped offset
    params.scrollPos = scrollPos_;
    ArrangeLinear(items_, rc, params);
  }
}

void CContainerUI::PlaceFloatChildren() {
  for (CControlUI* item : items_) {
    if (item->IsVisible() && item->IsFloat()) item->SetFloatPos();
  }
}

void CContainerUI::DoEvent(TEventUI& event) {
  // The wheel is handled only with a vertical bar that has range; otherwise the base passes the
  // event up to the parent. wParam is divided into notches of 120, and a partial notch still moves
  // one step in its sign. Example: 240 gives 2 notches and moves the offset up by two steps; 40
  // moves one step up.
  if (event.Type == UiEventType::ScrollWheel && vscroll_ && scrollRange_.cy > 0) {
    const int notches = static_cast<int>(static_cast<intptr_t>(event.wParam)) / 120;
    const int delta = notches == 0 ? (static_cast<intptr_t>(event.wParam) > 0 ? 1 : -1) : notches;
    SetScrollPos({scrollPos_.cx, scrollPos_.cy - delta * GetScrollStepSize()});
    return;
  }
  CControlUI::DoEvent(event);
}

// Nothing is painted outside the container's rectangle. Laid-out children that miss the inner clip
// are skipped, and a child returning false stops the rest of the laid-out children. Both paths
// return true, so the caller keeps painting.
bool CContainerUI::DoPaint(cairo_t* cr, const UiRect& rcPaint) {
  UiRect paint = m_rcItem_.Intersect(rcPaint);
  if (paint.IsEmpty()) return true;
  CControlUI::DoPaint(cr, rcPaint);
  const UiRect inner = GetInnerRect();
  const UiRect clip = paint.Intersect(inner);
  cairo_save(cr);
  cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
  cairo_clip(cr);
  for (CControlUI* item : items_) {
    if (!item->IsVisible() || item->IsFloat()) continue;
    if (!item->GetPos().Intersects(clip)) continue;
    if (!item->DoPaint(cr, clip)) break;
  }
  cairo_restore(cr);
  // Float children may sit anywhere over the container, inset included.
  cairo_save(cr);
  cairo_rectangle(cr, paint.left, paint.top, paint.Width(), paint.Height());
  cairo_clip(cr);
  if (!PaintFloatChildrenLayered(cr, paint)) {
    for (CControlUI* item : items_) {
      if (item->IsVisible() && item->IsFloat() && item->GetPos().Intersects(paint))
        item->DoPaint(cr, paint);
    }
  }
  cairo_restore(cr);
  // The thumb is painted last, over the children.
  PaintScrollBars(cr);
  return true;
}

// Resetting childArrangement_ to 0 forces the next paint to check again whether the layer applies;
// switching off also drops the stored picture.
void CContainerUI::KeepChildLayer(bool keep) {
  keepsChildLayer_ = keep;
  if (!keep) childLayer_.reset();
  childArrangement_ = 0;
  childLayerApplies_ = false;
  Invalidate();
}

// A child is kept in the layer only while it is visible, floating and KeepsLookNow.
bool CContainerUI::KeepsLookInLayer(const CControlUI* item) const {
  return item->IsVisible() && item->IsFloat() && item->KeepsLookNow();
}

CContainerUI::ChildLayerSignatures CContainerUI::ChildLayerSignature() const {
  // 64-bit mixes, in child order: of each kept child's index, place and count of changes (what
  // the layer shows), and of every float child's index, place and whether it is shown and kept
  // (what decides whether the layer may be used).
  const auto mix = [](uint64_t hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    return hash * 0xBF58476D1CE4E5B9ULL;
  };
  const auto place = [&](uint64_t hash, const UiRect& pos) {
    // A rectangle is mixed as two 64-bit words, left/top and then right/bottom, each packing two
    // 32-bit coordinates.
    hash = mix(hash, static_cast<uint64_t>(static_cast<uint32_t>(pos.left)) << 32 |
                         static_cast<uint32_t>(pos.top));
    return mix(hash, static_cast<uint64_t>(static_cast<uint32_t>(pos.right)) << 32 |
                         static_cast<uint32_t>(pos.bottom));
  };
  ChildLayerSignatures signatures;
  for (size_t i = 0; i < items_.size(); ++i) {
    const CControlUI* item = items_[i];
    if (!item->IsFloat()) continue;
    const bool kept = KeepsLookInLayer(item);
    // i * 4 leaves the two low bits for shown and kept, so each index and state give a distinct
    // value. Example: child 3, shown and not kept, gives 14.
    signatures.arrangement =
        place(mix(signatures.arrangement, i * 4 + (item->IsVisible() ? 2 : 0) + (kept ? 1 : 0)),
              item->GetPos());
    if (!kept) continue;
    signatures.layer = place(mix(mix(signatures.layer, i), item->LookChanges()), item->GetPos());
  }
  return signatures;
}

// A later visible float child that is not kept and overlaps a kept one is painted over it in child
// order, but would be under it once the layer is drawn last; one such pair refuses the layer. The
// result is also false when no child is kept.
bool CContainerUI::KeptChildrenMayShareALayer() const {
  bool anyKept = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!KeepsLookInLayer(items_[i])) continue;
    anyKept = true;
    for (size_t later = i + 1; later < items_.size(); ++later) {
      const CControlUI* over = items_[later];
      if (over->IsVisible() && over->IsFloat() && !over->KeepsLookNow() &&
          over->GetPos().Intersects(items_[i]->GetPos())) {
        return false;
      }
    }
  }
  return anyKept;
}

// Whether the layer applies is checked again only when the arrangement signature changes, since
// the check runs over pairs of children. The version ties the picture to the kept children, the
// manager's look count and the container's size. Float children that are not kept are painted
// first, and the layer over them.
bool CContainerUI::PaintFloatChildrenLayered(cairo_t* cr, const UiRect& paint) {
  if (!keepsChildLayer_ || !KeptLook::LooksKept() || m_pManager_ == nullptr) return false;
  const ChildLayerSignatures signatures = ChildLayerSignature();
  if (signatures.arrangement != childArrangement_) {
    childArrangement_ = signatures.arrangement;
    childLayerApplies_ = KeptChildrenMayShareALayer();
  }
  if (!childLayerApplies_) return false;
  if (!childLayer_) childLayer_ = std::make_unique<KeptLook>();
  const KeptLook::Version version{signatures.layer, CPaintManagerUI::LookChanges(),
                                  m_rcItem_.Width(), m_rcItem_.Height()};
  const auto paintsItem = [&](const CControlUI* item) {
    return item->IsVisible() && item->IsFloat() && item->GetPos().Intersects(paint);
  };
  for (CControlUI* item : items_) {
    if (paintsItem(item) && !item->KeepsLookNow()) item->DoPaint(cr, paint);
  }
  // The picture is drawn with the whole rectangle as its paint area, so it holds every kept child
  // whatever part this paint covers.
  const bool layered = childLayer_->Paint(cr, m_rcItem_, paint, version, [this](cairo_t* layerCr) {
    for (CControlUI* item : items_) {
      if (KeepsLookInLayer(item)) item->DoPaint(layerCr, m_rcItem_);
    }
  });
  if (!layered) {
    // No picture here (a context that scales): the kept children follow the others, which is
    // the order the layer keeps.
    for (CControlUI* item : items_) {
      if (paintsItem(item) && item->KeepsLookNow()) item->DoPaint(cr, paint);
    }
  }
  return true;
}

// Returns null when the container is hidden or does not fully contain area; self is this container
// only when its opaque background hides area. The child painted last over area is searched for,
// float children first and from the back, skipping containers that paint nothing there. The search
// goes deeper only when that child covers area, and for a laid-out child only when area also lies
// inside the inner clip.
CControlUI* CContainerUI::FindPaintStart(const UiRect& area) {
  if (!IsVisible() || !Covers(m_rcItem_, area)) return nullptr;
  CControlUI* self = BackgroundHides(area) ? this : nullptr;
  if (PaintsOverChildren(area)) return self;
  // The child painted last over area (float children are painted after the others); a start
  // inside it must have it cover the whole area, within the clip this container sets. Empty
  // layers (an overlay that shows something only now and then) paint nothing there.
  CControlUI* last = nullptr;
  for (bool floating : {true, false}) {
    for (auto it = items_.rbegin(); it != items_.rend() && last == nullptr; ++it) {
      CControlUI* item = *it;
      if (!item->IsVisible() || item->IsFloat() != floating || !item->GetPos().Intersects(area))
        continue;
      // A child is recognised as a container by answering to "Container"; other controls yield
      // null and end the search here.
      auto* layer = static_cast<CContainerUI*>(item->GetInterface("Container"));
      if (layer == nullptr || !layer->PaintsNothingOver(area)) last = item;
    }
  }
  if (last == nullptr || !Covers(last->GetPos(), area)) return self;
  if (!last->IsFloat() && !Covers(GetInnerRect(), area)) return self;
  auto* inner = static_cast<CContainerUI*>(last->GetInterface("Container"));
  CControlUI* deeper = inner != nullptr ? inner->FindPaintStart(area) : nullptr;
  return deeper != nullptr ? deeper : self;
}

// Any fill, image, text, visible border or overlay of its own counts as painting; otherwise only a
// visible child intersecting area decides.
bool CContainerUI::PaintsNothingOver(const UiRect& area) const {
  if (m_dwBackColor_ != 0 || !m_sBkImage_.empty() || !m_sForeImage_.empty() || !GetText().empty() ||
      (GetBorderSize() > 0 && m_dwBorderColor_ != 0) || PaintsOverChildren(area))
    return false;
  return std::none_of(items_.begin(), items_.end(), [&](const CControlUI* item) {
    return item->IsVisible() && item->GetPos().Intersects(area);
  });
}

// The strip is the thumb's column over the full inner height, and exists only while there is a
// vertical range.
bool CContainerUI::PaintsOverChildren(const UiRect& area) const {
  if (!vscroll_ || scrollRange_.cy <= 0) return false;
  const UiRect inner = GetInnerRect();
  return UiRect{inner.right - Scale(kScrollBarWidth), inner.top, inner.right, inner.bottom}
      .Intersects(area);
}

// Only a colour whose top byte is 0xFF counts, and only where area fully inside the rectangle
// avoids the rounded corners.
bool CContainerUI::BackgroundHides(const UiRect& area) const {
  return (m_dwBackColor_ >> 24) == 0xFF && Covers(m_rcItem_, area) && ClearOfCorners(area);
}

// The thumb length is track squared over the content length, at least 16 scaled; its top moves
// over the free track in proportion to offset over range. Example: track 300 and range 200 give
// content 500 and thumb 180; at offset 100 the top is inner.top + 60.
void CContainerUI::PaintScrollBars(cairo_t* cr) {
  if (!vscroll_ || scrollRange_.cy <= 0) return;
  const UiRect inner = GetInnerRect();
  const int track = inner.Height();
  const int content = track + scrollRange_.cy;
  const int thumb = std::max(Scale(16), track * track / std::max(1, content));
  const int top = inner.top + (track - thumb) * scrollPos_.cy / std::max(1, scrollRange_.cy);
  const int width = Scale(kScrollBarWidth);
  CRenderEngine::FillRoundRect(cr, {inner.right - width, top, inner.right, top + thumb}, width,
                               width, scrollThumbColor_);
}

// The key is lowered once so matching ignores case; unknown keys go to the control's handler with
// the name unchanged.
void CContainerUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  if (key == "inset") {
    SetInset(ParseRect(value));
  } else if (key == "childpadding") {
    SetChildPadding(ParseCoordinate(value));
  } else if (key == "childalign") {
    childAlign_ = ParseHorizontalAlign(value);
    NeedUpdate();
  } else if (key == "childvalign") {
    childVAlign_ = ParseVerticalAlign(value);
    NeedUpdate();
  } else if (key == "mousechild") {
    SetMouseChildEnabled(ParseBool(value));
  } else if (key == "vscrollbar") {
    EnableScrollBar(ParseBool(value), hscroll_);
  } else if (key == "hscrollbar") {
    EnableScrollBar(vscroll_, ParseBool(value));
  } else if (key == "scrollstepsize") {
    // A negative size becomes 0, which selects the default step.
    scrollStep_ = std::max(0, ParseCoordinate(value));
  } else if (key == "scrollthumbcolor") {
    scrollThumbColor_ = ParseColor(value);
  } else if (key == "autodestroy") {
    SetAutoDestroy(ParseBool(value));
  } else if (key == "delayeddestroy") {
    SetDelayedDestroy(ParseBool(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::toolkit
