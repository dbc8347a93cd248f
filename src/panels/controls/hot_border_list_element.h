#pragma once

// CHotBorderListElementUI: a list container element that, while the pointer is over it (hot,
// enabled only) and it has a text, frames itself with a one-pixel border in its hot border
// colour ("hotbordercolor"; the toolkit's lists keep no such colour for their items). It is
// the common base of the program's own list elements.

#include "toolkit/controls/list_element.h"

namespace velmora::panels {

class CHotBorderListElementUI : public toolkit::CListContainerElementUI {
 public:
  bool IsHot() const { return core_.hot; }
  toolkit::UiColor GetHotBorderColor() const { return hotBorderColor_; }
  void SetHotBorderColor(toolkit::UiColor color);

  void PaintBorder(cairo_t* cr) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  toolkit::UiColor hotBorderColor_ = 0;
};

}  // namespace velmora::panels
