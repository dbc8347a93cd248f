/*
 * A container that answers to "VerticalLayout" and lays its children out with the shared linear
 * arrangement along the vertical axis, scrolling included.
 */
#include "toolkit/controls/vertical_layout.h"

#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

std::string CVerticalLayoutUI::GetClass() const { return "VerticalLayoutUI"; }

void* CVerticalLayoutUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "VerticalLayout")) return this;
  return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::ArrangeChildren(const UiRect& rc) { ArrangeInLine(rc, true); }

}  // namespace velmora::toolkit
