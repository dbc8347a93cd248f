#pragma once

// CContainerUI: a control holding child controls, with an inset, spacing between children,
// optional scrolling and painting clipped to its inner area. Children are owned unless
// auto-destroy is switched off.

#include <vector>

#include "toolkit/core/control.h"

namespace velmora::toolkit {

class CContainerUI : public CControlUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // Children.
  CControlUI* GetItemAt(int index) const;
  int GetItemIndex(const CControlUI* control) const;  // -1 when not a child
  bool SetItemIndex(CControlUI* control, int newIndex);
  int GetCount() const { return static_cast<int>(items_.size()); }
  virtual bool Add(CControlUI* control);
  virtual bool AddAt(CControlUI* control, int index);
  // Removes the child; it is deleted (after the current event) unless doNotDestroy is set
  // or auto-destroy is off, in which case the caller owns it again.
  virtual bool Remove(CControlUI* control, bool doNotDestroy = false);
  virtual bool RemoveAt(int index, bool doNotDestroy = false);
  virtual void RemoveAll();
  bool IsAutoDestroy() const { return autoDestroy_; }
  void SetAutoDestroy(bool autoDestroy) { autoDestroy_ = autoDestroy; }
  bool IsDelayedDestroy() const { return delayedDestroy_; }
  void SetDelayedDestroy(bool delayed) { delayedDestroy_ = delayed; }
  bool IsMouseChildEnabled() const { return mouseChildEnabled_; }
  void SetMouseChildEnabled(bool enabled) { mouseChildEnabled_ = enabled; }

  // Spacing.
  UiRect GetInset() const;
  void SetInset(const UiRect& inset);
  int GetChildPadding() const;
  void SetChildPadding(int padding);
  uint32_t GetChildAlign() const { return childAlign_; }
  uint32_t GetChildVAlign() const { return childVAlign_; }

  // Scrolling: content larger than the inner area scrolls when the axis is enabled.
  void EnableScrollBar(bool vertical = true, bool horizontal = false);
  bool IsVScrollEnabled() const { return vscroll_; }
  bool IsHScrollEnabled() const { return hscroll_; }
  UiSize GetScrollPos() const { return scrollPos_; }
  UiSize GetScrollRange() const { return scrollRange_; }
  void SetScrollPos(UiSize pos);
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void HomeUp();
  void EndDown();
  int GetScrollStepSize() const;
  // Scrolls so that the child is fully inside the inner area.
  void EnsureVisible(CControlUI* control);

  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  CControlUI* FindControl(const FindPredicate& match, uint32_t flags) override;
  void SetPos(const UiRect& rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  bool DoPaint(cairo_t* cr, const UiRect& rcPaint) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

  // The area children are laid out in: the rectangle minus the inset.
  UiRect GetInnerRect() const;
  // Where a repaint of area may start and show the same as one from this container: the
  // innermost container (this one or one inside it) whose background hides everything under
  // it in area and over which nothing else is painted there afterwards; null when there is
  // none. A picture that repaints at every step of an animated effect then skips the window's
  // background and whatever else its opaque panel hides.
  CControlUI* FindPaintStart(const UiRect& area);
  // Called by layouts with the size of their laid-out content, to update the scroll range.
  void SetContentSize(UiSize content);
  // On: the float children that keep their look (KeepsLook) are kept together as one picture,
  // painted over the other float children in one copy. A picture of many labelled key caps
  // over lights that change at every step of an effect then costs one copy instead of one a
  // cap. Used only while it shows the same as painting the children in order: no other float
  // child painted after a kept one overlaps it. Off by default.
  void KeepChildLayer(bool keep);

 protected:
  // Positions the children in rc (already the inner area, not yet offset by scrolling).
  // The plain container gives every child the whole area.
  virtual void ArrangeChildren(const UiRect& rc);
  void PlaceFloatChildren();
  // Lays the children out one after the other (see linear_layout.h) and updates scrolling.
  void ArrangeInLine(const UiRect& rc, bool vertical);
  void PaintScrollBars(cairo_t* cr);
  // Whether this container paints anything over area after its children (the scroll bar
  // here), or does not paint its children as children: a repaint of area may then not start
  // inside it. A subclass whose painting differs from this class's says so for it.
  virtual bool PaintsOverChildren(const UiRect& area) const;
  // Whether this container shows nothing over area: no layer of its own, no child there.
  bool PaintsNothingOver(const UiRect& area) const;
  // Whether the background colour hides everything painted under it in area.
  bool BackgroundHides(const UiRect& area) const;

  std::vector<CControlUI*> items_;
  UiRect inset_;

 private:
  // Paints the float children within paint with the kept ones as one layer over the others;
  // false, with nothing painted, where the layer does not apply.
  bool PaintFloatChildrenLayered(cairo_t* cr, const UiRect& paint);
  bool KeepsLookInLayer(const CControlUI* item) const;
  struct ChildLayerSignatures {
    uint64_t layer = 0;        // what the layer shows: the kept children's places and looks
    uint64_t arrangement = 0;  // where every float child is, and whether it is shown and kept
  };
  ChildLayerSignatures ChildLayerSignature() const;
  // Whether no float child painted after a kept one overlaps it.
  bool KeptChildrenMayShareALayer() const;

  bool keepsChildLayer_ = false;
  std::unique_ptr<KeptLook> childLayer_;
  uint64_t childArrangement_ = 0;  // the arrangement childLayerApplies_ was found for
  bool childLayerApplies_ = false;

 protected:
  int childPadding_ = 0;
  uint32_t childAlign_ = 0;   // DT_LEFT / DT_CENTER / DT_RIGHT
  uint32_t childVAlign_ = 0;  // DT_TOP / DT_VCENTER / DT_BOTTOM
  bool autoDestroy_ = true, delayedDestroy_ = true, mouseChildEnabled_ = true;
  bool vscroll_ = false, hscroll_ = false;
  int scrollStep_ = 0;  // 0: the default step
  UiSize scrollPos_, scrollRange_;
  UiColor scrollThumbColor_ = 0x80808080;
};

}  // namespace velmora::toolkit
