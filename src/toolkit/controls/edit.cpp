/*
 * Implements a single-line text edit that the toolkit draws itself. The text is UTF-8 in m_sText_,
 * and caret_ and anchor_ are byte offsets into it that the Utf8 helpers keep on character
 * boundaries; the selection lies between them in either order. Typing, paste and delete go through
 * InsertText or DeleteSelection and then TextEdited, which repaints and sends the text-changed
 * notification. Password mode shows one bullet per character, so offsets are mapped between real
 * and displayed text before any measuring or hit testing. Number-only edits drop non-digits on
 * input and clamp the value when focus is lost.
 */
#include "toolkit/controls/edit.h"

#include <algorithm>
#include <charconv>

#include "toolkit/core/host.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

constexpr const char* kPasswordBullet = "\xE2\x97\x8F";  // U+25CF
constexpr size_t kBulletBytes = 3;

// Only ASCII digits are kept, so a minus sign or a decimal point is dropped as well.
std::string DigitsOnly(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

}  // namespace

CEditUI::CEditUI() {
  textStyle_ = DT_VCENTER | DT_SINGLELINE;
  m_nCursor_ = static_cast<int>(HostCursor::IBeam);
}

std::string CEditUI::GetClass() const { return "EditUI"; }

void* CEditUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Edit")) return this;
  return CLabelUI::GetInterface(name);
}

uint32_t CEditUI::GetControlFlags() const {
  // A disabled edit is skipped by tab navigation and does not set the cursor.
  return IsEnabled() ? (UIFLAG_TABSTOP | UIFLAG_SETCURSOR) : 0;
}

void CEditUI::SetText(const std::string& text) {
  CLabelUI::SetText(text);
  // Caret and anchor move to the end of the new text, so no old offset points past it. This path
  // applies no maxChar, digit or newline filtering.
  caret_ = anchor_ = m_sText_.size();
  scrollX_ = 0;
}

// Negative limits become 0, and a limit of 0 leaves no room for inserted text.
void CEditUI::SetMaxChar(int maxChar) { maxChar_ = std::max(0, maxChar); }
void CEditUI::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  Invalidate();
}
void CEditUI::SetPasswordMode(bool password) {
  password_ = password;
  Invalidate();
}
void CEditUI::SetNumberOnly(bool numberOnly) { numberOnly_ = numberOnly; }
void CEditUI::SetMinValue(int value) { minValue_ = value; }
void CEditUI::SetMaxValue(int value) { maxValue_ = value; }
void CEditUI::SetTipValue(const std::string& tip) {
  tipValue_ = tip;
  Invalidate();
}

std::string CEditUI::GetTipValue() const {
  // A tip of the form %[key] is looked up as a resource text; for example, %[hint] asks for
  // "hint". Any other tip is shown as it is.
  if (tipValue_.size() > 3 && tipValue_.compare(0, 2, "%[") == 0 && tipValue_.back() == ']') {
    return CResourceManager::GetInstance().GetText(tipValue_.substr(2, tipValue_.size() - 3));
  }
  return tipValue_;
}

// Takes character indices and turns them into byte offsets. A negative index, or one past the end,
// means the end. For example, SetSel(1, -1) on a three-character text puts the anchor after
// character 1 and the caret at the end.
void CEditUI::SetSel(int start, int end) {
  const size_t length = Utf8Length(m_sText_);
  const size_t from = start < 0 ? length : std::min<size_t>(static_cast<size_t>(start), length);
  const size_t to = end < 0 ? length : std::min<size_t>(static_cast<size_t>(end), length);
  anchor_ = Utf8OffsetOfChar(m_sText_, from);
  caret_ = Utf8OffsetOfChar(m_sText_, to);
  Invalidate();
}

void CEditUI::SetSelAll() { SetSel(0, -1); }

// Converts the byte offsets back into character counts, with the lower one first.
void CEditUI::GetSel(int& start, int& end) const {
  const size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
  start = static_cast<int>(Utf8Length(std::string_view(m_sText_).substr(0, lo)));
  end = static_cast<int>(Utf8Length(std::string_view(m_sText_).substr(0, hi)));
}

std::string CEditUI::GetSelText() const {
  const size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
  return m_sText_.substr(lo, hi - lo);
}

void CEditUI::ReplaceSel(const std::string& text) {
  // Notifies only when text was inserted. Input that filters down to nothing leaves both the text
  // and the selection as they were.
  if (InsertText(text)) TextEdited();
}

void CEditUI::DeleteSelection() {
  const size_t lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
  m_sText_.erase(lo, hi - lo);
  caret_ = anchor_ = lo;
}

bool CEditUI::InsertText(const std::string& raw) {
  std::string text = numberOnly_ ? DigitsOnly(raw) : raw;
  if ((textStyle_ & DT_SINGLELINE) != 0) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
  }
  // Input with nothing this edit accepts (letters pasted into a number field) leaves the
  // selection as it was rather than deleting it.
  if (text.empty() && !raw.empty()) return false;
  // The selection is removed before measuring, so the characters it replaces count as free room.
  DeleteSelection();
  const size_t length = Utf8Length(m_sText_), limit = static_cast<size_t>(maxChar_);
  const size_t room = limit > length ? limit - length : 0;
  // The insert is cut to the room left, in whole characters. With maxChar_ 5 and text "abc",
  // typing "xyz" with no selection leaves room for 2, so "xy" goes in.
  text.resize(Utf8OffsetOfChar(text, room));
  m_sText_.insert(caret_, text);
  caret_ = anchor_ = caret_ + text.size();
  return true;
}

void CEditUI::TextEdited() {
  Invalidate();
  Notify(kNotifyTextChanged);
}

void CEditUI::MoveCaret(size_t offset, bool extend) {
  // extend keeps the anchor where it is, so the selection grows or shrinks, as Shift does.
  caret_ = std::min(offset, m_sText_.size());
  if (!extend) anchor_ = caret_;
  Invalidate();
}

void CEditUI::ApplyRange() {
  // This runs only for number-only edits with max above min and non-empty text.
  if (!numberOnly_ || maxValue_ <= minValue_ || m_sText_.empty()) return;
  long long value = 0;
  const char* end = m_sText_.data() + std::min<size_t>(m_sText_.size(), 18);
  // At most 18 characters are parsed, and text that does not parse is left alone.
  if (std::from_chars(m_sText_.data(), end, value).ec != std::errc()) return;
  const long long clamped = std::clamp<long long>(value, minValue_, maxValue_);
  const std::string text = std::to_string(clamped);
  // Clamped text that differs is rewritten. For example, with range 1..100, "250" becomes "100"
  // and "007" becomes "7", with the caret at the end and a text-changed notification.
  if (text == m_sText_) return;
  m_sText_ = text;
  caret_ = anchor_ = m_sText_.size();
  TextEdited();
}

std::string CEditUI::DisplayText() const {
  if (!password_) return m_sText_;
  std::string out;
  // The display string's byte length is kBulletBytes times the character count, which the offset
  // mappings below rely on.
  for (size_t i = 0, n = Utf8Length(m_sText_); i < n; ++i) out += kPasswordBullet;
  return out;
}

size_t CEditUI::ToDisplayOffset(size_t offset) const {
  if (!password_) return offset;
  // For example, in password text "héllo", real offset 3 (after the two-byte é) covers 2
  // characters, so the display offset is 6.
  return Utf8Length(std::string_view(m_sText_).substr(0, offset)) * kBulletBytes;
}

size_t CEditUI::FromDisplayOffset(size_t displayOffset) const {
  if (!password_) return displayOffset;
  // The reverse mapping divides by kBulletBytes to get a character index, then turns that back
  // into a real byte offset.
  return Utf8OffsetOfChar(m_sText_, displayOffset / kBulletBytes);
}

uint32_t CEditUI::LayoutStyle() const { return DT_SINGLELINE; }
// A width of 0 means no wrapping, which is also the condition under which PaintText scrolls to
// follow the caret.
int CEditUI::LayoutWidth() const { return 0; }

UiPoint CEditUI::TextOrigin() const {
  const UiRect rc = m_rcItem_.Deflate(GetTextPadding());
  // The line height is measured from a sample string, so the text is centred even when empty.
  // scrollX_ shifts the origin left as the text scrolls.
  const int lineHeight = CRenderEngine::MeasureText(m_pManager_, "Ag", font_, DT_SINGLELINE, 0).cy;
  return {rc.left - scrollX_, rc.top + (rc.Height() - lineHeight) / 2};
}

size_t CEditUI::OffsetAtPoint(UiPoint point) const {
  const UiPoint origin = TextOrigin();
  // The hit test runs on the displayed text, relative to the text origin, and the result is then
  // mapped back to a real offset.
  const size_t display =
      CRenderEngine::HitTestText(m_pManager_, DisplayText(), font_, LayoutStyle(), LayoutWidth(),
                                 {point.x - origin.x, point.y - origin.y});
  return FromDisplayOffset(display);
}

UiRect CEditUI::GetCaretRect() const {
  const UiPoint origin = TextOrigin();
  const UiRect caret = CRenderEngine::CaretRectAt(m_pManager_, DisplayText(), font_, LayoutStyle(),
                                                  LayoutWidth(), ToDisplayOffset(caret_));
  return caret.Offset(origin.x, origin.y);
}

bool CEditUI::HandleKey(const TEventUI& event) {
  const bool shift = (event.wKeyState & kModShift) != 0;
  const bool control = (event.wKeyState & kModControl) != 0;
  switch (event.chKey) {
    case keys::kLeft:
      // Left and Right step one whole UTF-8 character. Home and End jump to the ends. Shift
      // extends the selection in each case.
      MoveCaret(Utf8PrevBoundary(m_sText_, caret_), shift);
      return true;
    case keys::kRight:
      MoveCaret(Utf8NextBoundary(m_sText_, caret_), shift);
      return true;
    case keys::kHome:
      MoveCaret(0, shift);
      return true;
    case keys::kEnd:
      MoveCaret(m_sText_.size(), shift);
      return true;
    case keys::kReturn:
    case keys::kKeypadEnter:
      // Return notifies without changing the text.
      Notify(kNotifyReturn);
      return true;
    case keys::kBackSpace:
    case keys::kDelete:
      if (readOnly_) return true;
      // With no selection, Backspace or Delete first selects the character before or after the
      // caret and then shares the selection-delete path. At the start or end, that selection stays
      // empty and nothing changes.
      if (!HasSelection()) {
        if (event.chKey == keys::kBackSpace)
          anchor_ = Utf8PrevBoundary(m_sText_, caret_);
        else
          anchor_ = Utf8NextBoundary(m_sText_, caret_);
      }
      if (!HasSelection()) return true;
      DeleteSelection();
      TextEdited();
      return true;
    default:
      break;
  }
  // The shortcuts below need Control. Any other key is reported as not handled.
  if (!control) return false;
  switch (event.chKey) {
    case 'a':
    case 'A':
      SetSelAll();
      return true;
    case 'c':
    case 'C':
      // In password mode, copy and cut put nothing on the clipboard, yet the keys still count as
      // handled.
      if (!password_ && HasSelection() && m_pManager_ != nullptr)
        m_pManager_->SetClipboardText(GetSelText());
      return true;
    case 'x':
    case 'X':
      if (password_ || readOnly_ || !HasSelection()) return true;
      if (m_pManager_ != nullptr) m_pManager_->SetClipboardText(GetSelText());
      DeleteSelection();
      TextEdited();
      return true;
    case 'v':
    case 'V':
      // Paste goes through ReplaceSel, so the digit, newline and length filters apply to it as
      // well.
      if (!readOnly_ && m_pManager_ != nullptr) ReplaceSel(m_pManager_->GetClipboardText());
      return true;
    default:
      return false;
  }
}

void CEditUI::DoEvent(TEventUI& event) {
  if (UpdateHotState(event, buttonState_)) return;
  switch (event.Type) {
    case UiEventType::ButtonDown:
      if (IsEnabled()) {
        // A press places the caret (Shift extends the selection) and captures the mouse, so later
        // moves drag the selection until release.
        MoveCaret(OffsetAtPoint(event.ptMouse), (event.wKeyState & kModShift) != 0);
        buttonState_ |= UISTATE_CAPTURED;
      }
      return;
    case UiEventType::MouseMove:
      if ((buttonState_ & UISTATE_CAPTURED) != 0) MoveCaret(OffsetAtPoint(event.ptMouse), true);
      return;
    case UiEventType::ButtonUp:
      buttonState_ &= ~UISTATE_CAPTURED;
      return;
    case UiEventType::DblClick:
      SetSelAll();
      return;
    case UiEventType::KeyDown:
      if (IsEnabled()) HandleKey(event);
      return;
    case UiEventType::Char:
      if (IsEnabled() && !readOnly_) {
        // Typed characters are swallowed without effect while the edit is disabled or read-only.
        if (InsertText(event.text)) TextEdited();
      }
      return;
    case UiEventType::KillFocus:
      // Losing focus clamps a number-only value and collapses the selection to the caret. The
      // label then handles the event too.
      ApplyRange();
      anchor_ = caret_;
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CEditUI::PaintStatusImage(cairo_t* cr) {
  std::string image = normalImage_;
  // The order is disabled, focused, hot, then normal, so focus outranks hover here.
  if (!IsEnabled() && !disabledImage_.empty())
    image = disabledImage_;
  else if (IsFocused() && !focusedImage_.empty())
    image = focusedImage_;
  else if ((buttonState_ & UISTATE_HOT) != 0 && !hotImage_.empty())
    image = hotImage_;
  if (!image.empty()) DrawImage(cr, image);
}

void CEditUI::PaintText(cairo_t* cr) {
  const UiRect area = m_rcItem_.Deflate(GetTextPadding());
  // Keep the caret inside the visible area.
  if (IsFocused() && LayoutWidth() == 0) {
    const UiRect caret = GetCaretRect();
    if (caret.right > area.right)
      scrollX_ += caret.right - area.right;
    else if (caret.left < area.left)
      scrollX_ = std::max(0, scrollX_ - (area.left - caret.left));
  }
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(cr);
  const std::string display = DisplayText();
  const UiPoint origin = TextOrigin();
  // The tip shows only when the edit is empty and unfocused, drawn in the tip colour with the
  // label's text style.
  if (display.empty() && !IsFocused()) {
    UiRect rc = area;
    CRenderEngine::DrawText(cr, m_pManager_, rc, GetTipValue(), tipValueColor_, font_, textStyle_);
  }
  if (HasSelection() && IsFocused()) {
    const size_t lo = ToDisplayOffset(std::min(caret_, anchor_)),
                 hi = ToDisplayOffset(std::max(caret_, anchor_));
    const UiRect a =
        CRenderEngine::CaretRectAt(m_pManager_, display, font_, LayoutStyle(), LayoutWidth(), lo);
    const UiRect b =
        CRenderEngine::CaretRectAt(m_pManager_, display, font_, LayoutStyle(), LayoutWidth(), hi);
    // The highlight is drawn only when both ends lie on the same line.
    if (a.top == b.top) {
      CRenderEngine::DrawColor(
          cr, UiRect{a.left, a.top, b.left, a.bottom}.Offset(origin.x, origin.y), 0xFF99C9EF);
    }
  }
  if (!display.empty()) {
    // The right edge is pushed far out so the draw box does not narrow the line. The clip set
    // above limits what is seen.
    UiRect rc{origin.x, origin.y, std::max(area.right, origin.x + 100000), area.bottom};
    if (LayoutWidth() > 0) rc.right = origin.x + LayoutWidth();
    CRenderEngine::DrawText(cr, m_pManager_, rc, display, CurrentTextColor(), font_, LayoutStyle());
  }
  // The caret is a filled rectangle in the text colour. It is not drawn for read-only edits.
  if (IsFocused() && !readOnly_) CRenderEngine::DrawColor(cr, GetCaretRect(), CurrentTextColor());
  cairo_restore(cr);
}

void CEditUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  // Range and number settings only store values. Nothing is re-clamped until focus is next lost.
  if (key == "maxchar")
    SetMaxChar(ParseInt(value));
  else if (key == "readonly")
    SetReadOnly(ParseBool(value));
  else if (key == "password")
    SetPasswordMode(ParseBool(value));
  else if (key == "numberonly")
    SetNumberOnly(ParseBool(value));
  else if (key == "minvalue")
    SetMinValue(ParseInt(value));
  else if (key == "maxvalue")
    SetMaxValue(ParseInt(value));
  else if (key == "tipvalue")
    SetTipValue(value);
  else if (key == "tipvaluecolor")
    tipValueColor_ = ParseColor(value);
  else if (key == "normalimage")
    normalImage_ = value;
  else if (key == "hotimage")
    hotImage_ = value;
  else if (key == "focusedimage")
    focusedImage_ = value;
  else if (key == "disabledimage")
    disabledImage_ = value;
  else if (key == "nativebkcolor")
    SetBkColor(ParseColor(value));
  else
    CLabelUI::SetAttribute(name, value);
}

}  // namespace velmora::toolkit
