/*
 * Lets a list owner's shared item settings be set from markup: each item-prefixed attribute,
 * matched case-insensitively, parses its value into one TListInfoUI field.
 */
#include "toolkit/controls/list_owner.h"

#include <string>

#include "toolkit/controls/label.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

// Returns false for names it does not know so the owner can pass them on; true means a field was
// set, and CListUI then repaints.
bool TListInfoUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  if (key == "itemfont")
    font = ParseInt(value);
  else if (key == "itemalign") {
    uint32_t mask = 0;
    const uint32_t bits = ParseTextAlign(value, mask);
    // Uses the same parser as a label's align, so only the named alignment bits change.
    textStyle = (textStyle & ~mask) | bits;
  } else if (key == "itemendellipsis")
    textStyle = ParseBool(value) ? (textStyle | 0x8000) : (textStyle & ~0x8000u);
  else if (key == "itemtextpadding")
    textPadding = ParseRect(value);
  else if (key == "itemtextcolor")
    textColor = ParseColor(value);
  else if (key == "itembkcolor")
    bkColor = ParseColor(value);
  else if (key == "itemselectedtextcolor")
    selectedTextColor = ParseColor(value);
  else if (key == "itemselectedbkcolor")
    selectedBkColor = ParseColor(value);
  else if (key == "itemhottextcolor")
    hotTextColor = ParseColor(value);
  else if (key == "itemhotbkcolor")
    hotBkColor = ParseColor(value);
  else if (key == "itemdisabledtextcolor")
    disabledTextColor = ParseColor(value);
  else if (key == "itemlinecolor")
    lineColor = ParseColor(value);
  else if (key == "itemshowhtml")
    showHtml = ParseBool(value);
  else
    return false;
  return true;
}

}  // namespace velmora::toolkit
