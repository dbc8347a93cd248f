#pragma once

// CControlUI: the base of every control of the tree. It holds the attributes every control
// shares (name, text, visibility, geometry, background, border), lays itself out inside the
// rectangle its parent gives it, paints its layers and turns input events into notifications.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/kept_look.h"
#include "toolkit/core/ui_event.h"
#include "toolkit/core/ui_notify.h"
#include "toolkit/core/ui_types.h"

namespace velmora::toolkit {

class CPaintManagerUI;

// FindControl walk flags.
inline constexpr uint32_t UIFIND_ALL = 0x0;
inline constexpr uint32_t UIFIND_VISIBLE = 0x1;
inline constexpr uint32_t UIFIND_ENABLED = 0x2;
inline constexpr uint32_t UIFIND_HITTEST = 0x4;
inline constexpr uint32_t UIFIND_TOP_FIRST = 0x8;
inline constexpr uint32_t UIFIND_ME_FIRST = 0x8000;

// Control state bits used by the stateful controls' painting.
inline constexpr uint32_t UISTATE_FOCUSED = 0x01;
inline constexpr uint32_t UISTATE_SELECTED = 0x02;
inline constexpr uint32_t UISTATE_DISABLED = 0x04;
inline constexpr uint32_t UISTATE_HOT = 0x08;
inline constexpr uint32_t UISTATE_PUSHED = 0x10;
inline constexpr uint32_t UISTATE_READONLY = 0x20;
inline constexpr uint32_t UISTATE_CAPTURED = 0x40;

// Control flags (GetControlFlags).
inline constexpr uint32_t UIFLAG_TABSTOP = 0x01;
inline constexpr uint32_t UIFLAG_SETCURSOR = 0x02;

class CControlUI {
 public:
  // Returns true when the control matches.
  using FindPredicate = std::function<bool(CControlUI*)>;
  // Sees each notification this control sends before the window does; true stops it.
  using NotifyListener = std::function<bool(TNotifyUI&)>;

  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // Identity.
  virtual std::string GetClass() const;
  // This control seen as the named interface ("Control", "Button", ...), or null.
  virtual void* GetInterface(std::string_view name);
  virtual uint32_t GetControlFlags() const { return 0; }
  const std::string& GetName() const { return m_sName_; }
  virtual void SetName(const std::string& name);

  // Tree.
  CPaintManagerUI* GetManager() const { return m_pManager_; }
  CControlUI* GetParent() const { return m_pParent_; }
  // Attaches the control (and its subtree) to a window; init runs each control's DoInit.
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  // The depth-first walk used by every lookup; returns the first match or null.
  virtual CControlUI* FindControl(const FindPredicate& match, uint32_t flags);
  // This control or the first of its descendants, in document order, with the name (ASCII
  // case-insensitive) or of the class (class name or interface name); the index-th match for
  // classes. Work on detached subtrees too. Null when none.
  CControlUI* FindSubControl(const std::string& name);
  CControlUI* FindSubControlByClass(const std::string& className, int index = 0);
  void Init();
  virtual void DoInit() {}

  // Text. A text written as "%[key]" (or any text when resourcetext is set) is a language key,
  // resolved through the resource manager each time it is read, so a language reload shows.
  virtual std::string GetText() const;
  virtual void SetText(const std::string& text);
  const std::string& GetRawText() const { return m_sText_; }
  std::string GetToolTip() const;
  void SetToolTip(const std::string& text) { m_sToolTip_ = text; }
  bool IsResourceText() const { return m_bResourceText_; }
  void SetResourceText(bool on);

  const std::string& GetUserData() const { return m_sUserData_; }
  void SetUserData(const std::string& data) { m_sUserData_ = data; }
  uintptr_t GetTag() const { return m_pTag_; }
  void SetTag(uintptr_t tag) { m_pTag_ = tag; }
  const std::string& GetVirtualWnd() const;  // own or inherited from the nearest parent
  void SetVirtualWnd(const std::string& name) { m_sVirtualWnd_ = name; }

  // State.
  virtual bool IsVisible() const { return m_bVisible_ && m_bInternVisible_; }
  virtual void SetVisible(bool visible = true);
  // Visibility imposed by the parent (a hidden tab page hides its subtree).
  virtual void SetInternVisible(bool visible = true);
  virtual bool IsEnabled() const { return m_bEnabled_; }
  virtual void SetEnabled(bool enabled = true);
  bool IsMouseEnabled() const { return m_bMouseEnabled_; }
  void SetMouseEnabled(bool enabled) { m_bMouseEnabled_ = enabled; }
  bool IsKeyboardEnabled() const { return m_bKeyboardEnabled_; }
  void SetKeyboardEnabled(bool enabled) { m_bKeyboardEnabled_ = enabled; }
  bool IsFocused() const { return m_bFocused_; }
  virtual void SetFocus();
  // Runs the control's action (button click, option toggle); false when it cannot act.
  virtual bool Activate();
  bool IsContextMenuUsed() const { return m_bMenuUsed_; }
  // Where a text caret is drawn (for the input method's candidate window); empty when none.
  virtual UiRect GetCaretRect() const { return {}; }
  // The mouse cursor shown over the control.
  virtual int GetCursor() const { return m_nCursor_; }

  // Geometry. Sizes are stored as written (96 DPI) and read scaled to the window's DPI.
  const UiRect& GetPos() const { return m_rcItem_; }
  virtual void SetPos(const UiRect& rc, bool needInvalidate = true);
  bool IsFloat() const { return m_bFloat_; }
  void SetFloat(bool isFloat = true);
  UiSize GetFixedXY() const;  // the float position (pos left, top)
  void SetFixedXY(UiSize xy);
  int GetFixedWidth() const;
  void SetFixedWidth(int cx);
  int GetFixedHeight() const;
  void SetFixedHeight(int cy);
  int GetMinWidth() const;
  void SetMinWidth(int cx);
  int GetMaxWidth() const;
  void SetMaxWidth(int cx);
  int GetMinHeight() const;
  void SetMinHeight(int cy);
  int GetMaxHeight() const;
  void SetMaxHeight(int cy);
  UiRect GetPadding() const;
  void SetPadding(const UiRect& padding);
  // The size the control wants inside the available space; 0 in a dimension means "stretch".
  virtual UiSize EstimateSize(UiSize available);
  // Places a float child relative to its parent's rectangle.
  void SetFloatPos();

  // Background and border.
  UiColor GetBkColor() const { return m_dwBackColor_; }
  void SetBkColor(UiColor color);
  const std::string& GetBkImage() const { return m_sBkImage_; }
  void SetBkImage(const std::string& image);
  const std::string& GetForeImage() const { return m_sForeImage_; }
  void SetForeImage(const std::string& image);
  UiColor GetBorderColor() const { return m_dwBorderColor_; }
  void SetBorderColor(UiColor color);
  UiColor GetFocusBorderColor() const { return m_dwFocusBorderColor_; }
  void SetFocusBorderColor(UiColor color);
  int GetBorderSize() const;
  void SetBorderSize(int size);
  UiSize GetBorderRound() const;
  void SetBorderRound(UiSize round);

  // Attributes by name, as the layout files write them. Unknown names are reported through
  // DebugOutput and ignored.
  virtual void SetAttribute(const std::string& name, const std::string& value);
  // Applies `name="value" ...`; false when the list is malformed (the valid prefix applies).
  bool ApplyAttributeList(const std::string& list);
  // Extra attributes kept verbatim for the program's own use.
  void AddCustomAttribute(const std::string& name, const std::string& value);
  const std::string* GetCustomAttribute(const std::string& name) const;

  // Repainting and relayout.
  void Invalidate();
  bool IsUpdateNeeded() const { return m_bUpdateNeeded_; }
  void NeedUpdate();
  void NeedParentUpdate();

  // Events and painting.
  virtual void DoEvent(TEventUI& event);
  // Paints the control within rcPaint; false stops the painting of later siblings.
  virtual bool DoPaint(cairo_t* cr, const UiRect& rcPaint);
  virtual void PaintBkColor(cairo_t* cr);
  virtual void PaintBkImage(cairo_t* cr);
  virtual void PaintStatusImage(cairo_t* cr);
  virtual void PaintForeImage(cairo_t* cr);
  virtual void PaintText(cairo_t* cr);
  virtual void PaintBorder(cairo_t* cr);
  // False where the control knows it draws nothing over its background colour (no image, no
  // text): DoPaint then paints the background and the border without clipping the layers to
  // the control's shape, which costs a rounded path and a clip per control. True by default.
  virtual bool PaintsOverBackground() const { return true; }
  // True where the control keeps a picture of what it paints of itself and copies it at each
  // paint while nothing about it changed (KeptLook): a control that every step of an animation
  // beneath it repaints. Whatever changes its look must then go through Invalidate (as every
  // setter does). False by default.
  virtual bool KeepsLook() const { return false; }
  // How often the control's look changed (Invalidate and NeedUpdate count): a kept picture of it
  // is out of date when this moved.
  uint64_t LookChanges() const { return lookChanges_; }
  // KeepsLook, asked again only after the look changed (what it depends on goes through
  // Invalidate too): painters ask it of every cap at every step of an effect.
  bool KeepsLookNow() const {
    if (keepsLookAt_ != lookChanges_) {
      keepsLook_ = KeepsLook();
      keepsLookAt_ = lookChanges_;
    }
    return keepsLook_;
  }
  // Strokes the control's outline (rounded under a border round) size pixels wide in color.
  void DrawBorder(cairo_t* cr, int size, UiColor color);
  // Fills the control's shape (its rectangle, with rounded corners under a border round) within
  // its paint area; what PaintBkColor and its overrides fill the background with. DoPaint
  // paints the background before it clips to the shape.
  void FillBkColor(cairo_t* cr, UiColor color);
  // True where the control knows that every layer it paints over its background lies where
  // its shape covers each pixel whole (a short text in the middle of a rounded key cap):
  // DoPaint then leaves out the clip to the rounded shape, which changes none of those pixels
  // but makes each drawing under it go through a mask. False by default.
  virtual bool LayersClearOfCorners(cairo_t* cr);
  // Off: every control's layers are clipped to its shape (to compare the pictures).
  static void SkipNeedlessShapeClips(bool skip);
  // Clips to the control's rounded shape; nothing under no border round.
  void ClipToShape(cairo_t* cr);
  // Whether area lies where the shape covers every pixel whole: anywhere in a square control,
  // away from the rounded corners (a corner's whole width and height, to be safe) otherwise.
  bool ClearOfCorners(const UiRect& area) const;
  // Draws an image string in this control's rectangle; false when the image is unavailable.
  bool DrawImage(cairo_t* cr, const std::string& image, const std::string& modify = std::string());

  void AddNotifyListener(NotifyListener listener) {
    m_notifyListeners_.push_back(std::move(listener));
  }
  // Called by the paint manager before the window sees a notification this control sent.
  bool OnNotify(TNotifyUI& msg);

  // Scales a 96-DPI value to the window's DPI.
  int Scale(int value) const;
  UiRect Scale(const UiRect& rect) const;
  UiSize Scale(UiSize size) const;

 protected:
  // Sends a notification from this control through its window.
  void Notify(const char* type, UiWParam wParam = 0, UiLParam lParam = 0, bool async = false);
  // Forwards an event this control did not use to its parent (wheel scrolling bubbles up).
  void PassToParent(TEventUI& event);
  // Keeps UISTATE_HOT in state for mouse enter and leave (enter only while enabled) and
  // repaints; true when the event was one of the two.
  bool UpdateHotState(const TEventUI& event, uint32_t& state);
  // The press of a push control: a press inside (while enabled) sets UISTATE_PUSHED and
  // UISTATE_CAPTURED, moving out and back clears and sets UISTATE_PUSHED, and a release still
  // inside calls Activate. True when the event was part of a press.
  bool TrackPress(const TEventUI& event, uint32_t& state);
  // Paints its background, images, text and border, in that order (the layers over the
  // background clipped to its shape where needed).
  void PaintLayers(cairo_t* cr);

  CPaintManagerUI* m_pManager_ = nullptr;
  CControlUI* m_pParent_ = nullptr;
  std::string m_sName_, m_sText_, m_sToolTip_, m_sUserData_, m_sVirtualWnd_;
  uintptr_t m_pTag_ = 0;
  bool m_bVisible_ = true, m_bInternVisible_ = true, m_bEnabled_ = true;
  bool m_bMouseEnabled_ = true, m_bKeyboardEnabled_ = true, m_bFocused_ = false;
  bool m_bFloat_ = false, m_bUpdateNeeded_ = true, m_bMenuUsed_ = false, m_bResourceText_ = false;
  UiRect m_rcItem_, m_rcPaint_, m_rcPadding_;
  UiSize m_cXY_, m_cxyFixed_, m_cxyMin_, m_cxyMax_{9999, 9999}, m_cxyBorderRound_;
  UiColor m_dwBackColor_ = 0, m_dwBorderColor_ = 0, m_dwFocusBorderColor_ = 0;
  int m_nBorderSize_ = 0;
  int m_nCursor_ = 0;  // a HostCursor value
  std::string m_sBkImage_, m_sForeImage_;
  std::map<std::string, std::string> m_customAttributes_;
  std::vector<NotifyListener> m_notifyListeners_;

 private:
  // Paints the layers from the kept look, drawn anew when it is out of date; false where the
  // surface cannot keep one.
  bool PaintKeptLook(cairo_t* cr);

  uint64_t lookChanges_ = 0;                   // counts Invalidate and NeedUpdate calls
  mutable uint64_t keepsLookAt_ = UINT64_MAX;  // the lookChanges_ keepsLook_ was asked at
  mutable bool keepsLook_ = false;
  std::unique_ptr<KeptLook> keptLook_;
};

// True for controls that take the mouse themselves (buttons, edits, combos, sliders, lists):
// a press on anything else in a caption drags the window, and inside a list element it
// selects the element.
bool IsInteractiveControl(CControlUI* control);

}  // namespace velmora::toolkit
