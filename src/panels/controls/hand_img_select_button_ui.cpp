/*
 * Maps skin cursor names to cursors through a constant table, and draws a state-dependent slice of
 * a horizontal strip image on a button. CurrentFrame picks the slice from the enabled flag and the
 * button state, HandImageString turns that slice into an image string with a source rectangle, and
 * PaintStatusImage draws the result over the base status image. Hover goes through the shared hand
 * image handler before CButtonUI sees any event.
 */
#include "panels/controls/hand_img_select_button_ui.h"

#include <array>
#include <cstdio>

#include "panels/controls/hand_img_button_ui.h"
#include "platform/debug_output.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

using toolkit::HostCursor;

namespace {

// Names whose shape the host lacks map to the arrow; only arrow, ibeam, wait, sizewe, sizens and
// hand keep a shape of their own.
constexpr std::array<ButtonCursorEntry, 14> kCursors{{
    {.name = "arrow", .cursor = ButtonCursor::Arrow, .shown = HostCursor::Arrow},
    {.name = "ibeam", .cursor = ButtonCursor::IBeam, .shown = HostCursor::IBeam},
    {.name = "wait", .cursor = ButtonCursor::Wait, .shown = HostCursor::Wait},
    {.name = "cross", .cursor = ButtonCursor::Cross, .shown = HostCursor::Arrow},
    {.name = "uparrow", .cursor = ButtonCursor::UpArrow, .shown = HostCursor::Arrow},
    {.name = "size", .cursor = ButtonCursor::Size, .shown = HostCursor::Arrow},
    {.name = "icon", .cursor = ButtonCursor::Icon, .shown = HostCursor::Arrow},
    {.name = "sizenwse", .cursor = ButtonCursor::SizeNWSE, .shown = HostCursor::Arrow},
    {.name = "sizenesw", .cursor = ButtonCursor::SizeNESW, .shown = HostCursor::Arrow},
    {.name = "sizewe", .cursor = ButtonCursor::SizeWE, .shown = HostCursor::SizeWE},
    {.name = "sizens", .cursor = ButtonCursor::SizeNS, .shown = HostCursor::SizeNS},
    {.name = "sizeall", .cursor = ButtonCursor::SizeAll, .shown = HostCursor::Arrow},
    {.name = "no", .cursor = ButtonCursor::No, .shown = HostCursor::Arrow},
    {.name = "hand", .cursor = ButtonCursor::Hand, .shown = HostCursor::Hand},
}};

}  // namespace

std::span<const ButtonCursorEntry> ButtonCursorTable() { return kCursors; }

std::optional<ButtonCursorEntry> FindButtonCursor(std::string_view name) {
  // Linear, case-insensitive scan that returns a copy of the first matching entry.
  for (const ButtonCursorEntry& entry : kCursors) {
    if (toolkit::EqualsNoCase(entry.name, name)) return entry;
  }
  return std::nullopt;
}

std::string CHandImgSelectButtonUI::GetClass() const { return kHandImgSelectButtonClass; }

void* CHandImgSelectButtonUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kHandImgSelectButtonClass)) return this;
  return CButtonUI::GetInterface(name);
}

void CHandImgSelectButtonUI::SetHandImage(const std::string& image) {
  handImage_ = image;
  Invalidate();
}

CHandImgSelectButtonUI::Frame CHandImgSelectButtonUI::CurrentFrame() const {
  // The order sets priority: a disabled button shows the disabled slice even while pushed, and
  // pushed beats hot.
  if (!IsEnabled()) return kDisabledFrame;
  if ((buttonState_ & toolkit::UISTATE_PUSHED) != 0) return kPushedFrame;
  if ((buttonState_ & toolkit::UISTATE_HOT) != 0) return kHotFrame;
  return kNormalFrame;
}

std::string CHandImgSelectButtonUI::HandImageString() const {
  if (handImage_.empty()) return {};
  // A picture is as large as the button at 96 DPI: the layout's size, or the laid-out size
  // brought back from the window's DPI.
  const int dpi = m_pManager_ != nullptr ? m_pManager_->GetDPI() : 96;
  // Integer division truncates: a button laid out 60 wide at 144 DPI with no fixed width gives 60
  // * 96 / 144 = 40.
  const int width = m_cxyFixed_.cx > 0 ? m_cxyFixed_.cx : m_rcItem_.Width() * 96 / dpi;
  const int height = m_cxyFixed_.cy > 0 ? m_cxyFixed_.cy : m_rcItem_.Height() * 96 / dpi;
  // Slices sit left to right in Frame order, so with 40 by 30 slices the pushed frame yields
  // source='80,0,120,30'.
  const int left = static_cast<int>(CurrentFrame()) * width;
  char source[96];
  std::snprintf(source, sizeof source, "source='%d,%d,%d,%d'", left, 0, left + width, height);
  return "file='" + handImage_ + "' " + source;
}

void CHandImgSelectButtonUI::DoEvent(toolkit::TEventUI& event) {
  // Mouse enter and leave stop here, so CButtonUI never handles them; every other event goes to
  // the base.
  if (HandleHandImageHover(*this, event, buttonState_)) return;
  CButtonUI::DoEvent(event);
}

void CHandImgSelectButtonUI::PaintStatusImage(cairo_t* cr) {
  CButtonUI::PaintStatusImage(cr);
  const std::string image = HandImageString();
  if (!image.empty()) DrawImage(cr, image);
}

void CHandImgSelectButtonUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = toolkit::ToLowerAscii(name);
  if (key == "handimage") {
    SetHandImage(value);
  } else if (key == "cursor") {
    // An unknown name keeps the cursor set before (the arrow by default) and only logs.
    if (std::optional<ButtonCursorEntry> entry = FindButtonCursor(value)) {
      cursor_ = *entry;
    } else {
      platform::DebugOutputF("toolkit: unknown cursor '%s' on %s '%s'", value.c_str(),
                             GetClass().c_str(), m_sName_.c_str());
    }
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::panels
