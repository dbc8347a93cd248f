#pragma once

// CHandImgSelectButtonUI ("HandImgSelectButton"): a button whose "handimage" holds one picture
// per state side by side, each the size of the button (at 96 DPI): normal, hot, pushed,
// disabled. It draws the picture of its current state as "file='…' source='l,t,r,b'", shows
// the cursor its "cursor" attribute names while the pointer is over it, and sends "msenter"
// and "msleave" as the hand image button does.

#include <optional>
#include <span>
#include <string_view>

#include "toolkit/controls/button.h"
#include "toolkit/core/host.h"

namespace velmora::panels {

inline constexpr const char* kHandImgSelectButtonClass = "HandImgSelectButton";

// The cursors a skin may name.
enum class ButtonCursor {
  Arrow,
  IBeam,
  Wait,
  Cross,
  UpArrow,
  Size,
  Icon,
  SizeNWSE,
  SizeNESW,
  SizeWE,
  SizeNS,
  SizeAll,
  No,
  Hand,
};

// One "cursor" value: its name, the cursor it names and the shape the window shows for it.
// The window hosts know fewer shapes than the names; the others show the arrow.
struct ButtonCursorEntry {
  std::string_view name;
  ButtonCursor cursor;
  toolkit::HostCursor shown;
};

std::span<const ButtonCursorEntry> ButtonCursorTable();
// The entry for a name (any letter case); none for a name not in the table.
std::optional<ButtonCursorEntry> FindButtonCursor(std::string_view name);

class CHandImgSelectButtonUI : public toolkit::CButtonUI {
 public:
  // Picture order inside the hand image.
  enum Frame { kNormalFrame = 0, kHotFrame = 1, kPushedFrame = 2, kDisabledFrame = 3 };

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  const std::string& GetHandImage() const { return handImage_; }
  void SetHandImage(const std::string& image);
  ButtonCursor GetButtonCursor() const { return cursor_.cursor; }
  int GetCursor() const override { return static_cast<int>(cursor_.shown); }
  // The picture of the current state.
  Frame CurrentFrame() const;
  // The image string the hand image is drawn with now; empty without a hand image.
  std::string HandImageString() const;

  void DoEvent(toolkit::TEventUI& event) override;
  void PaintStatusImage(cairo_t* cr) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  std::string handImage_;
  ButtonCursorEntry cursor_{"arrow", ButtonCursor::Arrow, toolkit::HostCursor::Arrow};
};

}  // namespace velmora::panels
