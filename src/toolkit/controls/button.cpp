/*
 * Button control built on CLabelUI. buttonState_ holds the hot and pushed bits, which
 * UpdateHotState and TrackPress update in DoEvent. Painting reads those bits to pick the
 * background colour, state image, fore image and text colour. When nothing is set for the current
 * state, it falls back to the label's own choice. Each setter stores its value and calls
 * Invalidate, and Activate sends the click notification.
 */
#include "toolkit/controls/button.h"

#include "toolkit/core/key_codes.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

CButtonUI::CButtonUI() { textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

std::string CButtonUI::GetClass() const { return "ButtonUI"; }

void* CButtonUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Button")) return this;
  return CLabelUI::GetInterface(name);
}

uint32_t CButtonUI::GetControlFlags() const {
  // The button is a tab stop only while keyboard input is enabled; it always asks to set the
  // cursor.
  return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | UIFLAG_SETCURSOR;
}

bool CButtonUI::Activate() {
  // When the base control refuses activation, no click notification is sent.
  if (!CControlUI::Activate()) return false;
  Notify(kNotifyClick);
  return true;
}

void CButtonUI::SetEnabled(bool enabled) {
  CControlUI::SetEnabled(enabled);
  // Clearing the state drops the hot and pushed bits, so a re-enabled button does not come back
  // painted as pushed.
  if (!enabled) buttonState_ = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  // Hot tracking and press tracking see the event first. When either one handles it, neither the
  // keyboard test nor the label sees the event.
  if (UpdateHotState(event, buttonState_) || TrackPress(event, buttonState_)) return;
  if (event.Type == UiEventType::KeyDown && IsKeyboardEnabled() &&
      (event.chKey == keys::kReturn || event.chKey == ' ')) {
    Activate();
    return;
  }
  CLabelUI::DoEvent(event);
}

// Priority order is disabled, pushed, hot, focused, then normal. A state whose image is empty
// falls through to the next one. The result is empty only when the normal image is empty as well.
std::string CButtonUI::CurrentStateImage() const {
  if (!IsEnabled() && !disabledImage_.empty()) return disabledImage_;
  if ((buttonState_ & UISTATE_PUSHED) != 0 && !pushedImage_.empty()) return pushedImage_;
  if ((buttonState_ & UISTATE_HOT) != 0 && !hotImage_.empty()) return hotImage_;
  if (IsFocused() && !focusedImage_.empty()) return focusedImage_;
  return normalImage_;
}

void CButtonUI::PaintBkColor(cairo_t* cr) {
  // A colour of 0 means "not set". So a pushed button with no pushed colour uses the hot colour
  // while hot, and otherwise the label's background.
  if ((buttonState_ & UISTATE_PUSHED) != 0 && pushedBkColor_ != 0) {
    FillBkColor(cr, pushedBkColor_);
  } else if ((buttonState_ & UISTATE_HOT) != 0 && hotBkColor_ != 0) {
    FillBkColor(cr, hotBkColor_);
  } else {
    CLabelUI::PaintBkColor(cr);
  }
}

void CButtonUI::SetStateForeImage(std::string& image, const std::string& value) {
  image = value;
  Invalidate();  // whatever changes a look goes through Invalidate: kept pictures are redrawn
}

bool CButtonUI::HasImages() const {
  for (const std::string* image :
       {&GetBkImage(), &GetForeImage(), &normalImage_, &hotImage_, &pushedImage_, &focusedImage_,
        &disabledImage_, &hotForeImage_, &pushedForeImage_}) {
    if (!image->empty()) return true;
  }
  return false;
}

void CButtonUI::PaintStatusImage(cairo_t* cr) {
  const std::string image = CurrentStateImage();
  // When the chosen image fails to draw, the normal image is drawn in its place. The normal image
  // is not retried when it was itself the one that failed.
  if (!image.empty() && !DrawImage(cr, image) && image != normalImage_ && !normalImage_.empty()) {
    DrawImage(cr, normalImage_);
  }
  // Fore images draw over the state image, and pushed takes precedence over hot. In the other
  // states no fore image is drawn.
  if ((buttonState_ & UISTATE_PUSHED) != 0 && !pushedForeImage_.empty()) {
    DrawImage(cr, pushedForeImage_);
  } else if ((buttonState_ & UISTATE_HOT) != 0 && !hotForeImage_.empty()) {
    DrawImage(cr, hotForeImage_);
  }
}

UiColor CButtonUI::CurrentTextColor() const {
  // A disabled button always takes the label's text colour, whatever state colours are set.
  if (IsEnabled()) {
    if ((buttonState_ & UISTATE_PUSHED) != 0 && pushedTextColor_ != 0) return pushedTextColor_;
    if ((buttonState_ & UISTATE_HOT) != 0 && hotTextColor_ != 0) return hotTextColor_;
    if (IsFocused() && focusedTextColor_ != 0) return focusedTextColor_;
  }
  return CLabelUI::CurrentTextColor();
}

void CButtonUI::SetNormalImage(const std::string& image) {
  normalImage_ = image;
  Invalidate();
}
void CButtonUI::SetHotImage(const std::string& image) {
  hotImage_ = image;
  Invalidate();
}
void CButtonUI::SetPushedImage(const std::string& image) {
  pushedImage_ = image;
  Invalidate();
}
void CButtonUI::SetFocusedImage(const std::string& image) {
  focusedImage_ = image;
  Invalidate();
}
void CButtonUI::SetDisabledImage(const std::string& image) {
  disabledImage_ = image;
  Invalidate();
}
void CButtonUI::SetHotBkColor(UiColor color) {
  hotBkColor_ = color;
  Invalidate();
}
void CButtonUI::SetHotTextColor(UiColor color) {
  hotTextColor_ = color;
  Invalidate();
}
void CButtonUI::SetPushedTextColor(UiColor color) {
  pushedTextColor_ = color;
  Invalidate();
}
void CButtonUI::SetFocusedTextColor(UiColor color) {
  focusedTextColor_ = color;
  Invalidate();
}

void CButtonUI::SetAttribute(const std::string& name, const std::string& value) {
  // The name is matched in lowercase, but an unknown name is passed on to CLabelUI in its original
  // spelling.
  const std::string key = ToLowerAscii(name);
  if (key == "normalimage")
    SetNormalImage(value);
  else if (key == "hotimage")
    SetHotImage(value);
  else if (key == "pushedimage")
    SetPushedImage(value);
  else if (key == "focusedimage")
    SetFocusedImage(value);
  else if (key == "disabledimage")
    SetDisabledImage(value);
  else if (key == "hotforeimage")
    SetStateForeImage(hotForeImage_, value);
  else if (key == "pushedforeimage")
    SetStateForeImage(pushedForeImage_, value);
  else if (key == "hotbkcolor")
    SetHotBkColor(ParseColor(value));
  else if (key == "pushedbkcolor")
    pushedBkColor_ = ParseColor(value);
  else if (key == "hottextcolor")
    SetHotTextColor(ParseColor(value));
  else if (key == "pushedtextcolor")
    SetPushedTextColor(ParseColor(value));
  else if (key == "focusedtextcolor")
    SetFocusedTextColor(ParseColor(value));
  else
    CLabelUI::SetAttribute(name, value);
}

}  // namespace velmora::toolkit
