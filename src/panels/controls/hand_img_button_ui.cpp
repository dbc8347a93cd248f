/*
 * Implements a picture button with a delete mark, taking over CButtonUI's press and release
 * handling so that a release ends either in a delete notification or in a normal activation. Hover
 * enter and leave go through HandleHandImageHover, which the select button shares. Moves track
 * whether the pointer is over the mark, and DeleteZone supplies the mark's rectangle to both the
 * hit tests and the painting; overDeleteZone_ only changes which image is picked for the mark.
 */
#include "panels/controls/hand_img_button_ui.h"

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

using toolkit::UiEventType;
using toolkit::UISTATE_CAPTURED;
using toolkit::UISTATE_HOT;
using toolkit::UISTATE_PUSHED;

bool HandleHandImageHover(toolkit::CControlUI& control, const toolkit::TEventUI& event,
                          uint32_t& state) {
  const char* type = nullptr;
  // Enter marks the control hot only while it is enabled, but both notifications are sent either
  // way; leave always clears hot. Without a manager the state still changes and repaints, and only
  // the notification is skipped.
  if (event.Type == UiEventType::MouseEnter) {
    if (control.IsEnabled()) state |= UISTATE_HOT;
    type = toolkit::kNotifyMouseEnter;
  } else if (event.Type == UiEventType::MouseLeave) {
    state &= ~UISTATE_HOT;
    type = toolkit::kNotifyMouseLeave;
  } else {
    return false;
  }
  control.Invalidate();
  if (toolkit::CPaintManagerUI* manager = control.GetManager()) manager->SendNotify(&control, type);
  return true;
}

std::string CHandImgButtonUI::GetClass() const { return kHandImgButtonClass; }

void* CHandImgButtonUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kHandImgButtonClass)) return this;
  return CButtonUI::GetInterface(name);
}

void CHandImgButtonUI::SetDeleteAllowed(bool allowed) {
  if (deleteAllowed_ == allowed) return;
  deleteAllowed_ = allowed;
  Invalidate();
}

void CHandImgButtonUI::SetHandImage(const std::string& image) {
  handImage_ = image;
  Invalidate();
}

const std::string& CHandImgButtonUI::GetCurrentDeleteImage() const {
  return overDeleteZone_ ? deleteHotImage_ : deleteNormalImage_;
}

toolkit::UiRect CHandImgButtonUI::DeleteZone() const {
  // Counts back from the bottom right corner: for a control at (0,0,100,80) at 96 DPI the zone is
  // (70,51,90,71), which lies inside the control.
  const int left = m_rcItem_.right - Scale(kDeleteRight);
  const int top = m_rcItem_.bottom - Scale(kDeleteBottom);
  const int size = Scale(kDeleteSize);
  return {left, top, left + size, top + size};
}

void CHandImgButtonUI::SetOverDeleteZone(bool over) {
  if (overDeleteZone_ == over) return;
  overDeleteZone_ = over;
  Invalidate();
}

void CHandImgButtonUI::DoEvent(toolkit::TEventUI& event) {
  if (HandleHandImageHover(*this, event, buttonState_)) {
    // Leaving the button also returns the mark to its normal image.
    if (event.Type == UiEventType::MouseLeave) SetOverDeleteZone(false);
    return;
  }
  switch (event.Type) {
    case UiEventType::ButtonDown:
    case UiEventType::DblClick:
      // A press outside the control or on a disabled one is swallowed here without reaching
      // CButtonUI.
      if (IsEnabled() && m_rcItem_.Contains(event.ptMouse)) {
        buttonState_ |= UISTATE_PUSHED | UISTATE_CAPTURED;
        // The release after a double click comes back here too and ends that press.
        if (event.Type == UiEventType::DblClick && m_pManager_ != nullptr)
          m_pManager_->SetCapture(this);
        Invalidate();
      }
      return;
    case UiEventType::MouseMove:
      // Mark tracking runs on every move, pressed or not, so the mark's hot image follows the
      // pointer even without a press.
      SetOverDeleteZone(DeleteZone().Contains(event.ptMouse));
      // While pressed, the hot flag follows whether the pointer is inside the control, so dragging
      // out and back in switches the look accordingly.
      if ((buttonState_ & UISTATE_CAPTURED) != 0) {
        const bool inside = m_rcItem_.Contains(event.ptMouse);
        buttonState_ = inside ? (buttonState_ | UISTATE_HOT) : (buttonState_ & ~UISTATE_HOT);
        Invalidate();
      }
      return;
    case UiEventType::ButtonUp:
      // A release without a preceding press on this control does nothing.
      if ((buttonState_ & UISTATE_CAPTURED) != 0) {
        buttonState_ &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        // Last: the handlers may remove this control.
        if (deleteAllowed_ && DeleteZone().Contains(event.ptMouse)) {
          Notify(kNotifyHandDelete);
        } else if (m_rcItem_.Contains(event.ptMouse)) {
          Activate();
        }
      }
      return;
    default:
      break;
  }
  CButtonUI::DoEvent(event);
}

void CHandImgButtonUI::PaintStatusImage(cairo_t* cr) {
  CButtonUI::PaintStatusImage(cr);
  if (!handImage_.empty()) DrawImage(cr, handImage_);
  const std::string& deleteImage = GetCurrentDeleteImage();
  // With no hot image set, the mark is not drawn while the pointer is over it.
  if (!deleteAllowed_ || deleteImage.empty()) return;
  const toolkit::UiRect zone = DeleteZone();
  // Clipping to the paint rect intersected with the zone keeps the mark within the area being
  // repainted.
  toolkit::CRenderEngine::DrawImageString(cr, m_pManager_, zone, m_rcPaint_.Intersect(zone),
                                          deleteImage);
}

void CHandImgButtonUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = toolkit::ToLowerAscii(name);
  if (key == "handimage") {
    SetHandImage(value);
  } else if (key == "deletenormalimage") {
    deleteNormalImage_ = value;
    Invalidate();
  } else if (key == "deletehotimage") {
    deleteHotImage_ = value;
    Invalidate();
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::panels
