#pragma once

// CCloudShareListItemUI ("CloudShareListItemUI"): an entry of a shared-item list. It is hot
// while the pointer is over it (framed when it has a text), sends "itemactivate" when
// activated (double click, Return through its list) and "menu" on a context click when the
// layout enables context menus ("menu").

#include "panels/controls/hot_border_list_element.h"

namespace velmora::panels {

inline constexpr const char* kCloudShareListItemClass = "CloudShareListItemUI";

class CCloudShareListItemUI : public CHotBorderListElementUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;
};

}  // namespace velmora::panels
