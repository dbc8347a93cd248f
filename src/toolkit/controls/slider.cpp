/*
 * Adds a draggable thumb to the progress bar. GetThumbRect maps the value to a thumb position and
 * ValueAtPoint maps a mouse point back to a value, both over the track length, which is the
 * control size minus the thumb size. DoEvent tracks dragging in buttonState_: a press sets
 * captured and pushed, moves while captured report each new value, and a release clears the flags
 * and reports the final one. The wheel and arrow keys change the value by step_.
 */
#include "toolkit/controls/slider.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/host.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

CSliderUI::CSliderUI() { m_nCursor_ = static_cast<int>(HostCursor::Hand); }

std::string CSliderUI::GetClass() const { return "SliderUI"; }

void* CSliderUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Slider")) return this;
  return CProgressUI::GetInterface(name);
}

UiSize CSliderUI::GetThumbSize() const { return Scale(thumbSize_); }
void CSliderUI::SetThumbSize(UiSize size) {
  thumbSize_ = size;
  Invalidate();
}

UiRect CSliderUI::GetThumbRect() const {
  const UiSize thumb = GetThumbSize();
  // The thumb slides over the width minus the thumb width and sits at the left or bottom at the
  // minimum, centred on the other axis. Example: width 110, thumb 10, value 50 of 0..100 gives
  // left plus lround(100 × 0.5) = 50.
  const double fraction = max_ > min_ ? static_cast<double>(value_ - min_) / (max_ - min_) : 0.0;
  if (horizontal_) {
    const int left =
        m_rcItem_.left + static_cast<int>(std::lround((m_rcItem_.Width() - thumb.cx) * fraction));
    const int top = (m_rcItem_.top + m_rcItem_.bottom - thumb.cy) / 2;
    return {left, top, left + thumb.cx, top + thumb.cy};
  }
  const int top = m_rcItem_.bottom - thumb.cy -
                  static_cast<int>(std::lround((m_rcItem_.Height() - thumb.cy) * fraction));
  const int left = (m_rcItem_.left + m_rcItem_.right - thumb.cx) / 2;
  return {left, top, left + thumb.cx, top + thumb.cy};
}

int CSliderUI::ValueAtPoint(UiPoint point) const {
  const UiSize thumb = GetThumbSize();
  double fraction;
  // Half the thumb is subtracted so the thumb's centre follows the cursor. A track of at least 1
  // avoids division by zero, and the fraction is clamped to 0..1. Example: left 0, width 110,
  // thumb 10, x 55 gives (55 − 5) / 100 = 0.5, so the value is 50.
  if (horizontal_) {
    const int track = std::max(1, m_rcItem_.Width() - thumb.cx);
    fraction = static_cast<double>(point.x - m_rcItem_.left - thumb.cx / 2) / track;
  } else {
    const int track = std::max(1, m_rcItem_.Height() - thumb.cy);
    fraction = static_cast<double>(m_rcItem_.bottom - point.y - thumb.cy / 2) / track;
  }
  fraction = std::clamp(fraction, 0.0, 1.0);
  return min_ + static_cast<int>(std::lround(fraction * (max_ - min_)));
}

void CSliderUI::DoEvent(TEventUI& event) {
  // When UpdateHotState reports true, the event goes no further here.
  if (UpdateHotState(event, buttonState_)) return;
  switch (event.Type) {
    case UiEventType::ButtonDown:
    case UiEventType::DblClick:
      // A press sends no notification. The release that follows sends "valuechanged".
      if (IsEnabled() && m_rcItem_.Contains(event.ptMouse)) {
        buttonState_ |= UISTATE_CAPTURED | UISTATE_PUSHED;
        // A press on the track jumps there; a press on the thumb only grabs it.
        if (!GetThumbRect().Contains(event.ptMouse)) SetValue(ValueAtPoint(event.ptMouse));
        Invalidate();
      }
      return;
    case UiEventType::MouseMove:
      if (IsDragging()) {
        const int value = ValueAtPoint(event.ptMouse);
        // A move notifies only when the value actually changes.
        if (value != value_) {
          SetValue(value);
          Notify(kNotifyMoveValueChanged);
        }
      }
      return;
    case UiEventType::ButtonUp:
      if (IsDragging()) {
        buttonState_ &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
        // The release always sends "valuechanged", even when the value did not move.
        SetValue(ValueAtPoint(event.ptMouse));
        Invalidate();
        Notify(kNotifyValueChanged);
      }
      return;
    case UiEventType::ScrollWheel:
      if (IsEnabled()) {
        // The sign of wParam picks the direction. Nothing is sent when the value is already at a
        // bound.
        const int direction = static_cast<intptr_t>(event.wParam) > 0 ? 1 : -1;
        const int before = value_;
        SetValue(value_ + direction * step_);
        if (value_ != before) Notify(kNotifyValueChanged);
      }
      return;
    case UiEventType::KeyDown: {
      int delta = 0;
      // Right and Up raise the value; Left and Down lower it. Other keys change nothing, and
      // KeyDown never reaches the base.
      if (event.chKey == keys::kRight || event.chKey == keys::kUp)
        delta = step_;
      else if (event.chKey == keys::kLeft || event.chKey == keys::kDown)
        delta = -step_;
      const int before = value_;
      if (delta != 0 && IsEnabled()) SetValue(value_ + delta);
      if (value_ != before) Notify(kNotifyValueChanged);
      return;
    }
    default:
      CProgressUI::DoEvent(event);
  }
}

void CSliderUI::PaintStatusImage(cairo_t* cr) {
  CProgressUI::PaintStatusImage(cr);
  // The thumb is drawn over the bar. Pushed beats hot beats plain, and with no image set no thumb
  // is drawn.
  std::string image = thumbImage_;
  if ((buttonState_ & UISTATE_PUSHED) != 0 && !thumbPushedImage_.empty())
    image = thumbPushedImage_;
  else if ((buttonState_ & UISTATE_HOT) != 0 && !thumbHotImage_.empty())
    image = thumbHotImage_;
  if (image.empty()) return;
  const UiRect thumb = GetThumbRect();
  CRenderEngine::DrawImageString(cr, m_pManager_, thumb, m_rcPaint_.Intersect(thumb), image);
}

void CSliderUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  if (key == "step")
    SetChangeStep(ParseInt(value));
  else if (key == "thumbsize")
    SetThumbSize(ParseSize(value));
  else if (key == "thumbimage")
    thumbImage_ = value;
  else if (key == "thumbhotimage")
    thumbHotImage_ = value;
  else if (key == "thumbpushedimage")
    thumbPushedImage_ = value;
  else if (key == "sendmove" || key == "imm") {
    // Moves are always reported while dragging.
  } else {
    CProgressUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::toolkit
