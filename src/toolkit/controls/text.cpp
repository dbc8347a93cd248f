/*
 * A label variant whose constructor sets the word-break text style so its text wraps, and which
 * answers to "Text" before deferring to the label's interfaces.
 */
#include "toolkit/controls/text.h"

#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

CTextUI::CTextUI() { textStyle_ = DT_WORDBREAK; }

std::string CTextUI::GetClass() const { return "TextUI"; }

void* CTextUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Text")) return this;
  return CLabelUI::GetInterface(name);
}

}  // namespace velmora::toolkit
