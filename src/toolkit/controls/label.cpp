/*
 * Provides the label control and the align parser that list items share. Each setter stores a
 * property and asks for a repaint, or for a parent relayout in the case of auto width. Painting
 * and measuring both go through the render engine with the scaled padding, the font, the style and
 * the HTML flag. A colour of zero counts as unset and falls back to the paint manager's defaults,
 * or to fixed values when there is no manager. SetAttribute maps markup names onto these setters
 * and passes unknown names to the base control.
 */
#include "toolkit/controls/label.h"

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

// Splits value at every ',' or ' ', so "center, vcenter" yields "center", an empty token and
// "vcenter"; empty and unknown tokens change nothing. That example returns DT_CENTER|DT_VCENTER
// with mask DT_RIGHT|DT_BOTTOM. Callers clear mask before OR-ing in bits, so a bit set by any
// token survives a later token's clear: "center left" still centres.
uint32_t ParseTextAlign(const std::string& value, uint32_t& mask) {
  uint32_t bits = 0;
  mask = 0;
  size_t start = 0;
  // start can equal size after a trailing separator; that pass reads an empty token and then stops
  // on npos.
  while (start <= value.size()) {
    size_t end = value.find_first_of(", ", start);
    const std::string token =
        value.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (EqualsNoCase(token, "left")) {
      // Left and top set no bit: they are simply the absence of the centre and far-side bits.
      mask |= DT_CENTER | DT_RIGHT;
    } else if (EqualsNoCase(token, "center")) {
      mask |= DT_RIGHT;
      bits |= DT_CENTER;
    } else if (EqualsNoCase(token, "right")) {
      mask |= DT_CENTER;
      bits |= DT_RIGHT;
    } else if (EqualsNoCase(token, "top")) {
      mask |= DT_VCENTER | DT_BOTTOM;
    } else if (EqualsNoCase(token, "vcenter")) {
      mask |= DT_BOTTOM;
      bits |= DT_VCENTER;
    } else if (EqualsNoCase(token, "bottom")) {
      mask |= DT_VCENTER;
      bits |= DT_BOTTOM;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return bits;
}

// Without attributes, a label is one vertically centred line.
CLabelUI::CLabelUI() : textStyle_(DT_VCENTER | DT_SINGLELINE) {}

std::string CLabelUI::GetClass() const { return "LabelUI"; }

void* CLabelUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Label")) return this;
  return CControlUI::GetInterface(name);
}

void CLabelUI::SetTextStyle(uint32_t style) {
  textStyle_ = style;
  Invalidate();
}
void CLabelUI::SetTextColor(UiColor color) {
  textColor_ = color;
  Invalidate();
}
void CLabelUI::SetDisabledTextColor(UiColor color) {
  disabledTextColor_ = color;
  Invalidate();
}
void CLabelUI::SetFont(int font) {
  font_ = font;
  Invalidate();
}
UiRect CLabelUI::GetTextPadding() const { return Scale(textPadding_); }
void CLabelUI::SetTextPadding(const UiRect& padding) {
  textPadding_ = padding;
  Invalidate();
}
void CLabelUI::SetShowHtml(bool showHtml) {
  showHtml_ = showHtml;
  Invalidate();
}
void CLabelUI::SetAutoCalcWidth(bool on) {
  autoCalcWidth_ = on;
  // Auto width changes the size the parent lays out, so the parent must rearrange rather than only
  // repaint.
  NeedParentUpdate();
}

UiSize CLabelUI::EstimateSize(UiSize available) {
  UiSize size = CControlUI::EstimateSize(available);
  if (autoCalcWidth_) {
    const UiRect padding = GetTextPadding();
    // Word breaking is dropped so the width is that of the text on one line; only cx is replaced,
    // and the height stays the base estimate.
    const UiSize text = CRenderEngine::MeasureText(m_pManager_, GetText(), font_,
                                                   textStyle_ & ~DT_WORDBREAK, 0, showHtml_);
    size.cx = text.cx + padding.left + padding.right;
  }
  return size;
}

UiColor CLabelUI::CurrentTextColor() const {
  if (!IsEnabled()) {
    // Zero marks an unset colour, which falls through to the manager's default, or to a fixed
    // colour when there is no manager.
    if (disabledTextColor_ != 0) return disabledTextColor_;
    return m_pManager_ != nullptr ? m_pManager_->GetDefaultDisabledColor() : 0xFFA7A6AA;
  }
  if (textColor_ != 0) return textColor_;
  return m_pManager_ != nullptr ? m_pManager_->GetDefaultFontColor() : 0xFF000000;
}

void CLabelUI::DrawLabelText(cairo_t* cr, const std::string& text, UiColor color) {
  if (text.empty()) return;
  UiRect rc = m_rcItem_.Deflate(GetTextPadding());
  CRenderEngine::DrawText(cr, m_pManager_, rc, text, color, font_, textStyle_, showHtml_);
}

// Uses the same rectangle, font, style and HTML flag as DrawLabelText, so the reported ink matches
// what is painted.
UiRect CLabelUI::LabelTextInkRect(cairo_t* cr, const std::string& text) {
  return CRenderEngine::TextInkRect(cr, m_pManager_, m_rcItem_.Deflate(GetTextPadding()), text,
                                    font_, textStyle_, showHtml_);
}

void CLabelUI::PaintText(cairo_t* cr) { DrawLabelText(cr, GetText(), CurrentTextColor()); }

void CLabelUI::SetAttribute(const std::string& name, const std::string& value) {
  // Keys compare in lower case, but the base receives the name as given.
  const std::string key = ToLowerAscii(name);
  if (key == "align" || key == "valign") {
    uint32_t mask = 0;
    const uint32_t bits = ParseTextAlign(value, mask);
    // Only the alignment bits the tokens name are replaced; every other style bit stays.
    SetTextStyle((textStyle_ & ~mask) | bits);
  } else if (key == "endellipsis") {
    SetTextStyle(ParseBool(value) ? (textStyle_ | DT_END_ELLIPSIS)
                                  : (textStyle_ & ~DT_END_ELLIPSIS));
  } else if (key == "wordbreak" || key == "multiline") {
    // Word breaking and single line are kept opposite, so turning one on turns the other off.
    SetTextStyle(ParseBool(value) ? ((textStyle_ | DT_WORDBREAK) & ~DT_SINGLELINE)
                                  : ((textStyle_ & ~DT_WORDBREAK) | DT_SINGLELINE));
  } else if (key == "font") {
    SetFont(ParseInt(value));
  } else if (key == "textcolor") {
    SetTextColor(ParseColor(value));
  } else if (key == "disabledtextcolor") {
    SetDisabledTextColor(ParseColor(value));
  } else if (key == "textpadding") {
    SetTextPadding(ParseRect(value));
  } else if (key == "showhtml") {
    SetShowHtml(ParseBool(value));
  } else if (key == "autocalcwidth") {
    SetAutoCalcWidth(ParseBool(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::toolkit
