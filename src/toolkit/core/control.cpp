/*
 * Base of every control. It holds geometry, colours, images, text and flags, and links to a paint
 * manager and a parent set through SetManager. Layout changes call NeedParentUpdate so the parent
 * lays out again. Appearance changes call Invalidate, which also bumps lookChanges_ so a kept
 * picture is drawn anew. DoPaint paints the background, then the layers clipped to the rounded
 * shape (background image, status image, fore image, text) and the border, or copies a kept
 * picture of them. Focus, timer and context-menu events are handled here, scroll and context-menu
 * events pass up to the parent, and notifications go out through the manager.
 */
#include "toolkit/core/control.h"

#include "platform/debug_output.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// UI thread only; the pictures tests compare turn it off.
bool skipNeedlessShapeClips = true;

// A key has the form %[name] with at least one character between the brackets, so "%[]" stays
// literal text.
bool IsLanguageKey(const std::string& text) {
  return text.size() > 3 && text.compare(0, 2, "%[") == 0 && text.back() == ']';
}

// Language keys always go through resources; with resourceText on, any non-empty text is itself
// looked up as a key.
std::string ResolveText(const std::string& text, bool resourceText) {
  if (IsLanguageKey(text))
    return CResourceManager::GetInstance().GetText(text.substr(2, text.size() - 3));
  if (resourceText && !text.empty()) return CResourceManager::GetInstance().GetText(text);
  return text;
}

int ParseCursorName(const std::string& value) {
  if (EqualsNoCase(value, "hand")) return static_cast<int>(HostCursor::Hand);
  if (EqualsNoCase(value, "ibeam")) return static_cast<int>(HostCursor::IBeam);
  if (EqualsNoCase(value, "sizewe")) return static_cast<int>(HostCursor::SizeWE);
  if (EqualsNoCase(value, "sizens")) return static_cast<int>(HostCursor::SizeNS);
  if (EqualsNoCase(value, "wait")) return static_cast<int>(HostCursor::Wait);
  // Unknown names give the arrow cursor.
  return static_cast<int>(HostCursor::Arrow);
}

}  // namespace

// Counts as interactive when GetInterface answers to any of these names.
bool IsInteractiveControl(CControlUI* control) {
  static const char* const kInterfaces[] = {"Button", "Edit",     "Combo",       "Slider",
                                            "List",   "ListItem", "ColorPalette"};
  for (const char* name : kInterfaces) {
    if (control->GetInterface(name) != nullptr) return true;
  }
  return false;
}

CControlUI::CControlUI() = default;

// The manager drops its references to the control when the control is destroyed.
CControlUI::~CControlUI() {
  if (m_pManager_ != nullptr) m_pManager_->ReapObjects(this);
}

std::string CControlUI::GetClass() const { return "ControlUI"; }

// The manager is told the old name before it changes.
void CControlUI::SetName(const std::string& name) {
  if (m_pManager_ != nullptr) m_pManager_->OnControlRenamed(this, m_sName_);
  m_sName_ = name;
}

void* CControlUI::GetInterface(std::string_view name) {
  return EqualsNoCase(name, "Control") ? this : nullptr;
}

// A move to another manager, or to none, first clears the old manager's references. Init runs only
// when init is asked and a manager is given.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  if (m_pManager_ != nullptr && m_pManager_ != manager) m_pManager_->ReapObjects(this);
  m_pManager_ = manager;
  m_pParent_ = parent;
  if (init && manager != nullptr) Init();
}

// For a leaf, the flags filter by visibility, enabled state and, for hit tests, mouse enabling;
// then match decides.
CControlUI* CControlUI::FindControl(const FindPredicate& match, uint32_t flags) {
  if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) != 0 && !m_bMouseEnabled_) return nullptr;
  return match(this) ? this : nullptr;
}

CControlUI* CControlUI::FindSubControl(const std::string& name) {
  // Matches names case-insensitively, starting with this control; an empty name never matches.
  if (name.empty()) return nullptr;
  return FindControl([&name](CControlUI* c) { return EqualsNoCase(c->GetName(), name); },
                     UIFIND_ME_FIRST);
}

// Counts every control of that class or interface in search order and returns the index-th one,
// this control counting first. seen is captured by reference, so the count spans the whole walk.
// Example: index 1 returns the second match.
CControlUI* CControlUI::FindSubControlByClass(const std::string& className, int index) {
  int seen = 0;
  return FindControl(
      [&](CControlUI* c) {
        if (!EqualsNoCase(c->GetClass(), className) && c->GetInterface(className) == nullptr)
          return false;
        return seen++ == index;
      },
      UIFIND_ME_FIRST);
}

void CControlUI::Init() { DoInit(); }

// The text is resolved on each read, so a change of resource text shows without setting the text
// again.
std::string CControlUI::GetText() const { return ResolveText(m_sText_, m_bResourceText_); }

// Identical text does nothing; new text repaints but does not ask for a layout pass.
void CControlUI::SetText(const std::string& text) {
  if (m_sText_ == text) return;
  m_sText_ = text;
  Invalidate();
}

std::string CControlUI::GetToolTip() const { return ResolveText(m_sToolTip_, m_bResourceText_); }

void CControlUI::SetResourceText(bool on) {
  m_bResourceText_ = on;
  Invalidate();
}

// Returns the nearest non-empty name up the parent chain, or this control's own empty one when
// none is set.
const std::string& CControlUI::GetVirtualWnd() const {
  for (const CControlUI* c = this; c != nullptr; c = c->m_pParent_) {
    if (!c->m_sVirtualWnd_.empty()) return c->m_sVirtualWnd_;
  }
  return m_sVirtualWnd_;
}

// Focus is dropped from a control hidden while focused. The parent lays out again only when the
// effective visibility changed, so toggling a control hidden from above costs no layout.
void CControlUI::SetVisible(bool visible) {
  if (m_bVisible_ == visible) return;
  const bool wasVisible = IsVisible();
  m_bVisible_ = visible;
  if (m_bFocused_ && !visible && m_pManager_ != nullptr) m_pManager_->SetFocus(nullptr);
  if (IsVisible() != wasVisible) NeedParentUpdate();
}

// Containers set this to pass their own visibility down; it drops focus when hiding but does not
// ask for layout.
void CControlUI::SetInternVisible(bool visible) {
  m_bInternVisible_ = visible;
  if (!visible && m_bFocused_ && m_pManager_ != nullptr) m_pManager_->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool enabled) {
  if (m_bEnabled_ == enabled) return;
  m_bEnabled_ = enabled;
  Invalidate();
}

void CControlUI::SetFocus() {
  if (m_pManager_ != nullptr) m_pManager_->SetFocus(this);
}

// Succeeds only while the control is visible and enabled.
bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

// An inverted rectangle collapses to zero width or height at its left or top; example:
// {10,10,5,20} becomes {10,10,10,20}. The update flag is cleared because layout has just happened.
// The old and new areas are repainted only when asked and when the rectangle changed.
void CControlUI::SetPos(const UiRect& rc, bool needInvalidate) {
  UiRect fixed = rc;
  if (fixed.right < fixed.left) fixed.right = fixed.left;
  if (fixed.bottom < fixed.top) fixed.bottom = fixed.top;
  const UiRect old = m_rcItem_;
  m_rcItem_ = fixed;
  m_bUpdateNeeded_ = false;
  if (needInvalidate && m_pManager_ != nullptr && !(old == m_rcItem_)) {
    m_pManager_->Invalidate(old.Union(m_rcItem_));
  }
}

void CControlUI::SetFloat(bool isFloat) {
  if (m_bFloat_ == isFloat) return;
  m_bFloat_ = isFloat;
  NeedParentUpdate();
}

// Sizes and offsets are stored unscaled and scaled on each read.
UiSize CControlUI::GetFixedXY() const { return Scale(m_cXY_); }
void CControlUI::SetFixedXY(UiSize xy) {
  m_cXY_ = xy;
  NeedParentUpdate();
}
int CControlUI::GetFixedWidth() const { return Scale(m_cxyFixed_.cx); }
// Negative sizes here and in the setters below are ignored and keep the previous value.
void CControlUI::SetFixedWidth(int cx) {
  if (cx < 0) return;
  m_cxyFixed_.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetFixedHeight() const { return Scale(m_cxyFixed_.cy); }
void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed_.cy = cy;
  NeedParentUpdate();
}
int CControlUI::GetMinWidth() const { return Scale(m_cxyMin_.cx); }
void CControlUI::SetMinWidth(int cx) {
  if (cx < 0) return;
  m_cxyMin_.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetMaxWidth() const { return Scale(m_cxyMax_.cx); }
void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0) return;
  m_cxyMax_.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetMinHeight() const { return Scale(m_cxyMin_.cy); }
void CControlUI::SetMinHeight(int cy) {
  if (cy < 0) return;
  m_cxyMin_.cy = cy;
  NeedParentUpdate();
}
int CControlUI::GetMaxHeight() const { return Scale(m_cxyMax_.cy); }
void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0) return;
  m_cxyMax_.cy = cy;
  NeedParentUpdate();
}
UiRect CControlUI::GetPadding() const { return Scale(m_rcPadding_); }
void CControlUI::SetPadding(const UiRect& padding) {
  m_rcPadding_ = padding;
  NeedParentUpdate();
}

// The default estimate is the fixed size, 0 on an axis without one.
UiSize CControlUI::EstimateSize(UiSize) { return {GetFixedWidth(), GetFixedHeight()}; }

// The position is the fixed offset from the parent's top-left corner, with the estimated size,
// falling back to the fixed size on an axis estimated as 0. Example: parent at 100,50, offset
// 10,20 and size 40x30 give {110,70,150,100}. Does nothing without a parent.
void CControlUI::SetFloatPos() {
  if (m_pParent_ == nullptr) return;
  const UiRect parent = m_pParent_->GetPos();
  const UiSize xy = GetFixedXY();
  UiSize size = EstimateSize({parent.Width(), parent.Height()});
  if (size.cx == 0) size.cx = GetFixedWidth();
  if (size.cy == 0) size.cy = GetFixedHeight();
  const int left = parent.left + xy.cx;
  const int top = parent.top + xy.cy;
  SetPos({left, top, left + size.cx, top + size.cy}, false);
}

void CControlUI::SetBkColor(UiColor color) {
  if (m_dwBackColor_ == color) return;
  m_dwBackColor_ = color;
  Invalidate();
}
void CControlUI::SetBkImage(const std::string& image) {
  if (m_sBkImage_ == image) return;
  m_sBkImage_ = image;
  Invalidate();
}
void CControlUI::SetForeImage(const std::string& image) {
  if (m_sForeImage_ == image) return;
  m_sForeImage_ = image;
  Invalidate();
}
void CControlUI::SetBorderColor(UiColor color) {
  m_dwBorderColor_ = color;
  Invalidate();
}
void CControlUI::SetFocusBorderColor(UiColor color) {
  m_dwFocusBorderColor_ = color;
  Invalidate();
}
int CControlUI::GetBorderSize() const { return Scale(m_nBorderSize_); }
void CControlUI::SetBorderSize(int size) {
  // A negative size becomes 0, which draws no border.
  m_nBorderSize_ = size < 0 ? 0 : size;
  Invalidate();
}
UiSize CControlUI::GetBorderRound() const { return Scale(m_cxyBorderRound_); }
void CControlUI::SetBorderRound(UiSize round) {
  m_cxyBorderRound_ = round;
  Invalidate();
}

void CControlUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  // pos sets the offset and the fixed size together: left/top become the offset and the extents
  // the fixed size, with non-positive extents giving 0. Example: 10,20,110,60 gives offset 10,20
  // and size 100x40.
  if (key == "pos") {
    const UiRect rc = ParseRect(value);
    m_cXY_ = {rc.left, rc.top};
    m_cxyFixed_ = {rc.Width() > 0 ? rc.Width() : 0, rc.Height() > 0 ? rc.Height() : 0};
    NeedParentUpdate();
  } else if (key == "float") {
    SetFloat(ParseBool(value));
  } else if (key == "padding") {
    SetPadding(ParseRect(value));
  } else if (key == "bkcolor" || key == "bkcolor1") {
    SetBkColor(ParseColor(value));
  } else if (key == "bordercolor") {
    SetBorderColor(ParseColor(value));
  } else if (key == "focusbordercolor") {
    SetFocusBorderColor(ParseColor(value));
  } else if (key == "bordersize") {
    SetBorderSize(ParseCoordinate(value));
  } else if (key == "borderround") {
    SetBorderRound(ParseSize(value));
  } else if (key == "bkimage") {
    SetBkImage(value);
  } else if (key == "foreimage") {
    SetForeImage(value);
  } else if (key == "width") {
    SetFixedWidth(ParseCoordinate(value));
  } else if (key == "height") {
    SetFixedHeight(ParseCoordinate(value));
  } else if (key == "minwidth") {
    SetMinWidth(ParseCoordinate(value));
  } else if (key == "minheight") {
    SetMinHeight(ParseCoordinate(value));
  } else if (key == "maxwidth") {
    SetMaxWidth(ParseCoordinate(value));
  } else if (key == "maxheight") {
    SetMaxHeight(ParseCoordinate(value));
  } else if (key == "name") {
    SetName(value);
  } else if (key == "text") {
    SetText(value);
  } else if (key == "resourcetext") {
    SetResourceText(ParseBool(value));
  } else if (key == "tooltip") {
    SetToolTip(value);
  } else if (key == "userdata") {
    SetUserData(value);
  } else if (key == "tag") {
    SetTag(static_cast<uintptr_t>(ParseInt(value)));
  } else if (key == "enabled") {
    SetEnabled(ParseBool(value));
  } else if (key == "mouse") {
    SetMouseEnabled(ParseBool(value));
  } else if (key == "keyboard") {
    SetKeyboardEnabled(ParseBool(value));
  } else if (key == "visible") {
    SetVisible(ParseBool(value));
  } else if (key == "menu") {
    m_bMenuUsed_ = ParseBool(value);
  } else if (key == "cursor") {
    m_nCursor_ = ParseCursorName(value);
  } else if (key == "virtualwnd") {
    SetVirtualWnd(value);
  } else {
    // An unknown attribute is only logged and changes nothing.
    platform::DebugOutputF("toolkit: unknown attribute '%s' on %s '%s'", name.c_str(),
                           GetClass().c_str(), m_sName_.c_str());
  }
}

// Every pair parsed is applied even when the list is malformed; the failure is only logged and
// returned.
bool CControlUI::ApplyAttributeList(const std::string& list) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const bool ok = ParseAttributeList(list, pairs);
  for (const auto& [name, value] : pairs) SetAttribute(name, value);
  if (!ok) platform::DebugOutputF("toolkit: malformed attribute list on '%s'", m_sName_.c_str());
  return ok;
}

void CControlUI::AddCustomAttribute(const std::string& name, const std::string& value) {
  // Names are lowered both when stored and when looked up, so lookups ignore case; a later value
  // replaces an earlier one.
  m_customAttributes_[ToLowerAscii(name)] = value;
}

const std::string* CControlUI::GetCustomAttribute(const std::string& name) const {
  auto it = m_customAttributes_.find(ToLowerAscii(name));
  return it == m_customAttributes_.end() ? nullptr : &it->second;
}

void CControlUI::Invalidate() {
  // Every change to what a control paints of itself repaints it: a kept look is drawn anew.
  ++lookChanges_;
  // The repaint is requested only while the control is attached and visible, but the count rises
  // either way.
  if (m_pManager_ != nullptr && IsVisible()) m_pManager_->Invalidate(m_rcItem_);
}

// Marks the control for layout, asks the manager for a layout pass and repaints the current
// rectangle; the look count rises as well.
void CControlUI::NeedUpdate() {
  ++lookChanges_;
  m_bUpdateNeeded_ = true;
  if (m_pManager_ != nullptr) {
    m_pManager_->NeedUpdate();
    m_pManager_->Invalidate(m_rcItem_);
  }
}

// A control without a parent lays itself out again.
void CControlUI::NeedParentUpdate() {
  if (m_pParent_ != nullptr) {
    m_pParent_->NeedUpdate();
  } else {
    NeedUpdate();
  }
}

// Focus events set or clear the flag and repaint. Timers become notifications, and context menus
// become notifications only when the menu is enabled; everything else goes to PassToParent.
void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEventType::SetFocus:
      m_bFocused_ = true;
      Invalidate();
      return;
    case UiEventType::KillFocus:
      m_bFocused_ = false;
      Invalidate();
      return;
    case UiEventType::Timer:
      Notify(kNotifyTimer, event.wParam, event.lParam);
      return;
    case UiEventType::ContextMenu:
      if (IsContextMenuUsed()) {
        Notify(kNotifyMenu, event.wParam, event.lParam);
        return;
      }
      break;
    default:
      break;
  }
  PassToParent(event);
}

void CControlUI::PassToParent(TEventUI& event) {
  // Only scrolling and context menus travel up; everything else belongs to its control.
  if (m_pParent_ == nullptr) return;
  if (event.Type == UiEventType::ScrollWheel || event.Type == UiEventType::ContextMenu) {
    m_pParent_->DoEvent(event);
  }
}

// Entering sets hot only on an enabled control, while leaving always clears it. Returns whether
// the event was one of the two.
bool CControlUI::UpdateHotState(const TEventUI& event, uint32_t& state) {
  if (event.Type == UiEventType::MouseEnter) {
    if (IsEnabled()) state |= UISTATE_HOT;
  } else if (event.Type == UiEventType::MouseLeave) {
    state &= ~UISTATE_HOT;
  } else {
    return false;
  }
  Invalidate();
  return true;
}

// A press inside an enabled control captures it. While captured, moving in and out toggles pushed,
// and release clears both states and activates only if the pointer is still inside. Returns true
// for all four mouse event kinds, even when nothing changes.
bool CControlUI::TrackPress(const TEventUI& event, uint32_t& state) {
  switch (event.Type) {
    case UiEventType::ButtonDown:
    case UiEventType::DblClick:
      if (m_rcItem_.Contains(event.ptMouse) && IsEnabled()) {
        state |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
      }
      return true;
    case UiEventType::MouseMove:
      if ((state & UISTATE_CAPTURED) != 0) {
        const bool inside = m_rcItem_.Contains(event.ptMouse);
        state = inside ? (state | UISTATE_PUSHED) : (state & ~UISTATE_PUSHED);
        Invalidate();
      }
      return true;
    case UiEventType::ButtonUp:
      if ((state & UISTATE_CAPTURED) != 0) {
        state &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        if (m_rcItem_.Contains(event.ptMouse))
          Activate();  // last: the handler may remove this control
      }
      return true;
    default:
      return false;
  }
}

// m_rcPaint_ is the part being repainted and is read by the painting helpers. A control whose
// PaintsOverBackground is false paints only its colour and border. A kept look is copied when
// possible and otherwise painted directly; a control not keeping its look drops any stored
// picture.
bool CControlUI::DoPaint(cairo_t* cr, const UiRect& rcPaint) {
  m_rcPaint_ = m_rcItem_.Intersect(rcPaint);
  if (m_rcPaint_.IsEmpty()) return true;
  if (!PaintsOverBackground()) {
    PaintBkColor(cr);
    PaintBorder(cr);
    return true;
  }
  if (KeepsLookNow()) {
    if (PaintKeptLook(cr)) return true;
  } else {
    keptLook_.reset();
  }
  PaintLayers(cr);
  return true;
}

void CControlUI::PaintLayers(cairo_t* cr) {
  // The save and restore scope the shape clip to the layers, so the border is drawn outside it.
  cairo_save(cr);
  // The background colour fills the control's shape itself; only the layers over it are
  // clipped to a rounded shape, since every drawing under such a clip goes through a mask.
  PaintBkColor(cr);
  if (!skipNeedlessShapeClips || !LayersClearOfCorners(cr)) ClipToShape(cr);
  PaintBkImage(cr);
  PaintStatusImage(cr);
  PaintForeImage(cr);
  PaintText(cr);
  cairo_restore(cr);
  PaintBorder(cr);
}

// Needs a manager. The version combines this control's change count, the manager's look count and
// the size, so a change in any of them redraws the picture. m_rcPaint_ is widened while drawing
// and restored afterwards, because the helpers limit their drawing to it.
bool CControlUI::PaintKeptLook(cairo_t* cr) {
  if (m_pManager_ == nullptr) return false;
  if (!keptLook_) keptLook_ = std::make_unique<KeptLook>();
  const KeptLook::Version version{lookChanges_, CPaintManagerUI::LookChanges(), m_rcItem_.Width(),
                                  m_rcItem_.Height()};
  const UiRect paintArea = m_rcPaint_;
  const bool painted =
      keptLook_->Paint(cr, m_rcItem_, paintArea, version, [this](cairo_t* pictureCr) {
        // The picture holds the whole control, whatever part of it this paint covers.
        m_rcPaint_ = m_rcItem_;
        PaintLayers(pictureCr);
      });
  m_rcPaint_ = paintArea;
  return painted;
}

// This base returns false, so PaintLayers clips the layers to the shape whenever skipping is off
// or a rounding is set; ClipToShape itself does nothing without rounding.
bool CControlUI::LayersClearOfCorners(cairo_t*) { return false; }

void CControlUI::SkipNeedlessShapeClips(bool skip) { skipNeedlessShapeClips = skip; }

void CControlUI::PaintBkColor(cairo_t* cr) { FillBkColor(cr, m_dwBackColor_); }

// A colour of 0 paints nothing. Where the paint area avoids the corners a plain rectangle is
// filled; otherwise the rounded shape is filled within a rectangular clip of the paint area.
void CControlUI::FillBkColor(cairo_t* cr, UiColor color) {
  if (color == 0 || m_rcPaint_.IsEmpty()) return;
  const UiSize round = GetBorderRound();
  // A plain fill paints the same where the shape covers every pixel: a large rounded panel
  // under a picture that repaints at every step is filled there without going through its mask.
  if (ClearOfCorners(m_rcPaint_)) {
    CRenderEngine::DrawColor(cr, m_rcPaint_, color);
    return;
  }
  cairo_save(cr);
  if (m_rcPaint_ != m_rcItem_) {
    // A pixel-aligned rectangle is a cheap clip; the shape is filled within it.
    cairo_rectangle(cr, m_rcPaint_.left, m_rcPaint_.top, m_rcPaint_.Width(), m_rcPaint_.Height());
    cairo_clip(cr);
  }
  CRenderEngine::FillRoundRect(cr, m_rcItem_, round.cx, round.cy, color);
  cairo_restore(cr);
}

// True when area lies within the control less round.cx on the left and right, or less round.cy on
// the top and bottom, the two bands the rounded shape covers fully. Example: control {0,0,100,40}
// with round 8x8: {8,0,92,40} is clear and {0,0,10,10} is not.
bool CControlUI::ClearOfCorners(const UiRect& area) const {
  const UiSize round = GetBorderRound();
  if (round.cx <= 0 && round.cy <= 0) return true;
  const auto inside = [&area](const UiRect& clear) { return clear.Intersect(area) == area; };
  return inside(m_rcItem_.Deflate({round.cx, 0, round.cx, 0})) ||
         inside(m_rcItem_.Deflate({0, round.cy, 0, round.cy}));
}

void CControlUI::ClipToShape(cairo_t* cr) {
  const UiSize round = GetBorderRound();
  if (round.cx <= 0 && round.cy <= 0) return;
  CRenderEngine::RoundRectPath(cr, m_rcItem_, round.cx, round.cy);
  cairo_clip(cr);
}

void CControlUI::PaintBkImage(cairo_t* cr) {
  if (!m_sBkImage_.empty()) DrawImage(cr, m_sBkImage_);
}

void CControlUI::PaintStatusImage(cairo_t*) {}

void CControlUI::PaintForeImage(cairo_t* cr) {
  if (!m_sForeImage_.empty()) DrawImage(cr, m_sForeImage_);
}

void CControlUI::PaintText(cairo_t*) {}

// The focus colour replaces the normal one while focused, if it is set; a size or colour of 0
// draws nothing.
void CControlUI::PaintBorder(cairo_t* cr) {
  const int size = GetBorderSize();
  if (size <= 0) return;
  const UiColor color =
      (m_bFocused_ && m_dwFocusBorderColor_ != 0) ? m_dwFocusBorderColor_ : m_dwBorderColor_;
  if (color == 0) return;
  DrawBorder(cr, size, color);
}

void CControlUI::DrawBorder(cairo_t* cr, int size, UiColor color) {
  const UiSize round = GetBorderRound();
  if (round.cx > 0 || round.cy > 0) {
    CRenderEngine::DrawRoundRect(cr, m_rcItem_, size, round.cx, round.cy, color);
  } else {
    CRenderEngine::DrawRect(cr, m_rcItem_, size, color);
  }
}

// Images are placed against the whole control and drawn only within the current paint area.
bool CControlUI::DrawImage(cairo_t* cr, const std::string& image, const std::string& modify) {
  return CRenderEngine::DrawImageString(cr, m_pManager_, m_rcItem_, m_rcPaint_, image, modify);
}

// Listeners are asked in order; the first one returning true consumes the message and the rest are
// skipped.
bool CControlUI::OnNotify(TNotifyUI& msg) {
  for (NotifyListener& listener : m_notifyListeners_) {
    if (listener(msg)) return true;
  }
  return false;
}

// Without a manager, values pass through unscaled.
int CControlUI::Scale(int value) const {
  return m_pManager_ != nullptr ? m_pManager_->ScaleValue(value) : value;
}

UiRect CControlUI::Scale(const UiRect& rect) const {
  return {Scale(rect.left), Scale(rect.top), Scale(rect.right), Scale(rect.bottom)};
}

UiSize CControlUI::Scale(UiSize size) const { return {Scale(size.cx), Scale(size.cy)}; }

// Without a manager, the notification is dropped.
void CControlUI::Notify(const char* type, UiWParam wParam, UiLParam lParam, bool async) {
  if (m_pManager_ != nullptr) m_pManager_->SendNotify(this, type, wParam, lParam, async);
}

}  // namespace velmora::toolkit
