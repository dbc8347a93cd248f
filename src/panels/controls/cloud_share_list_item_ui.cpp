#include "panels/controls/cloud_share_list_item_ui.h"

#include "toolkit/core/ui_string.h"

namespace velmora::panels {

std::string CCloudShareListItemUI::GetClass() const { return kCloudShareListItemClass; }

void* CCloudShareListItemUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kCloudShareListItemClass)) return this;
  return CHotBorderListElementUI::GetInterface(name);
}

}  // namespace velmora::panels
