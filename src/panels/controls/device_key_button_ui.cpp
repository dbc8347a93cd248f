/*
 * Draws a device key that can show its light colour in two ways: as the plain background, or, in
 * lighting view with a light image, masked through that image's shape at a DPI-scaled offset, with
 * the key-set image on top. PaintBkColor, PaintStatusImage and PaintBorder split that work, and
 * the three predicates tell the base painter how much of the face the colour alone covers, so they
 * test the same image conditions as the painting. Setters that compare first repaint only on a
 * real change.
 */
#include "panels/controls/device_key_button_ui.h"

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

using toolkit::UiEventType;

namespace {

// The selection frame's width, in 96-DPI pixels.
constexpr int kSelectedBorderSize = 2;

}  // namespace

std::string CDeviceKeyButtonUI::GetClass() const { return kDeviceKeyButtonClass; }

void* CDeviceKeyButtonUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kDeviceKeyButtonClass)) return this;
  return CButtonUI::GetInterface(name);
}

void CDeviceKeyButtonUI::SetKeySelected(bool selected) {
  // An unchanged value returns before Invalidate, so callers may set the flag on every pass
  // without causing repaints.
  if (keySelected_ == selected) return;
  keySelected_ = selected;
  Invalidate();
}

void CDeviceKeyButtonUI::SetLightingView(bool on) {
  if (lightingView_ == on) return;
  lightingView_ = on;
  Invalidate();
}

void CDeviceKeyButtonUI::SetLightOffset(toolkit::UiPoint offset) {
  lightOffset_ = offset;
  Invalidate();
}

void CDeviceKeyButtonUI::HideKeySetImage(bool hide) {
  if (hideKeySetImage_ == hide) return;
  hideKeySetImage_ = hide;
  Invalidate();
}

void CDeviceKeyButtonUI::SetLightImage(const std::string& image) {
  lightImage_ = image;
  Invalidate();
}

void CDeviceKeyButtonUI::SetKeySetImage(const std::string& image) {
  keySetImage_ = image;
  Invalidate();
}

void CDeviceKeyButtonUI::DoEvent(toolkit::TEventUI& event) {
  if (event.Type == UiEventType::DblClick) {
    // Only an enabled button under the pointer reacts; otherwise the double click stops here and
    // never reaches CButtonUI.
    if (!IsEnabled() || !m_rcItem_.Contains(event.ptMouse)) return;
    buttonState_ |= toolkit::UISTATE_PUSHED | toolkit::UISTATE_CAPTURED;
    SetFocus();
    // The release that follows the double click comes back here and ends the press.
    if (m_pManager_ != nullptr) m_pManager_->SetCapture(this);
    Invalidate();
    Notify(toolkit::kNotifyDbClick);
    return;
  }
  CButtonUI::DoEvent(event);
}

void CDeviceKeyButtonUI::PaintBkColor(cairo_t* cr) {
  // While the light image shows, the background fill is skipped so that the colour appears only
  // inside the image's shape.
  if (!ShowsLightImage()) CButtonUI::PaintBkColor(cr);
}

void CDeviceKeyButtonUI::PaintStatusImage(cairo_t* cr) {
  CButtonUI::PaintStatusImage(cr);
  // A light colour of 0 skips the masked light entirely.
  if (ShowsLightImage() && GetLightColor() != 0) {
    // The image's shape, filled with the light colour.
    const toolkit::UiRect at = m_rcItem_.Offset(Scale(lightOffset_.x), Scale(lightOffset_.y));
    // The image is drawn into an offscreen group and popped as a pattern; cairo_mask then paints
    // the light colour wherever that pattern has alpha, so the image supplies the shape and none
    // of its own colours.
    cairo_push_group(cr);
    const bool drawn =
        toolkit::CRenderEngine::DrawImageString(cr, m_pManager_, at, m_rcPaint_, lightImage_);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    if (drawn) {
      toolkit::CRenderEngine::SetSourceColor(cr, GetLightColor());
      cairo_mask(cr, shape);
    }
    // The popped pattern is released whether or not the draw succeeded; a failed draw leaves the
    // face without light.
    cairo_pattern_destroy(shape);
  }
  // Drawn after the light so that it sits on top of it.
  if (!hideKeySetImage_ && !keySetImage_.empty()) DrawImage(cr, keySetImage_);
}

bool CDeviceKeyButtonUI::PaintsOverBackground() const {
  // Each clause matches something that PaintStatusImage or the base draws; the key-set clause uses
  // the same hidden-or-empty test as the painting, and the two must stay in step.
  return !GetText().empty() || HasImages() || ShowsLightImage() ||
         (!hideKeySetImage_ && !keySetImage_.empty());
}

bool CDeviceKeyButtonUI::LayersClearOfCorners(cairo_t* cr) {
  if (HasImages() || ShowsLightImage() || (!hideKeySetImage_ && !keySetImage_.empty())) {
    return false;
  }
  // With no images, only the text's ink matters; no text gives an empty ink rect and counts as
  // clear.
  const toolkit::UiRect inked = LabelTextInkRect(cr, GetText());
  return inked.IsEmpty() || ClearOfCorners(inked);
}

bool CDeviceKeyButtonUI::KeepsLook() const {
  return !GetText().empty() && !HasImages() && !ShowsLightImage() &&
         (hideKeySetImage_ || keySetImage_.empty());
}

void CDeviceKeyButtonUI::PaintBorder(cairo_t* cr) {
  // A selected key whose selection colour is 0 looks like an unselected one and gets the base
  // border.
  if (keySelected_ && selectedBorderColor_ != 0) {
    DrawBorder(cr, Scale(kSelectedBorderSize), selectedBorderColor_);
  } else {
    CButtonUI::PaintBorder(cr);
  }
}

void CDeviceKeyButtonUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = toolkit::ToLowerAscii(name);
  if (key == "lightimage") {
    SetLightImage(value);
  } else if (key == "keysetimage") {
    SetKeySetImage(value);
  } else if (key == "selectedbordercolor") {
    // The colour is stored without an equality check, so a repaint is always requested.
    selectedBorderColor_ = toolkit::ParseColor(value);
    Invalidate();
  } else if (key == "gmnametextcolor") {
    // Accepted so that skins may carry it; the key names are drawn in the text colour.
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::panels
