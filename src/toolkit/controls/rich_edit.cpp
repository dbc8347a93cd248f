/*
 * Provides a multi-line edit by overriding CEditUI's layout hooks. Text always word-wraps at the
 * padded width, which is at least 1, and starts at the padded top-left corner. HandleKey takes
 * over Enter only when wantReturn is set, and the default character limit is 30000.
 */
#include "toolkit/controls/rich_edit.h"

#include "toolkit/core/key_codes.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

CRichEditUI::CRichEditUI() {
  textStyle_ = DT_WORDBREAK;
  maxChar_ = 30000;
}

std::string CRichEditUI::GetClass() const { return "RichEditUI"; }

void* CRichEditUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "RichEdit")) return this;
  return CEditUI::GetInterface(name);
}

uint32_t CRichEditUI::LayoutStyle() const { return DT_WORDBREAK; }

int CRichEditUI::LayoutWidth() const {
  return std::max(1, m_rcItem_.Deflate(GetTextPadding()).Width());
}

UiPoint CRichEditUI::TextOrigin() const {
  const UiRect rc = m_rcItem_.Deflate(GetTextPadding());
  return {rc.left, rc.top};
}

bool CRichEditUI::HandleKey(const TEventUI& event) {
  // With wantReturn set, Enter is consumed even when read-only; a read-only edit just inserts
  // nothing. Without it, Enter falls through to CEditUI.
  if ((event.chKey == keys::kReturn || event.chKey == keys::kKeypadEnter) && wantReturn_) {
    if (!readOnly_) ReplaceSel("\n");
    return true;
  }
  return CEditUI::HandleKey(event);
}

void CRichEditUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  // The listed attributes are accepted and ignored so that they never reach CEditUI.
  if (key == "wantreturn") {
    SetWantReturn(ParseBool(value));
  } else if (key == "multiline" || key == "rich" || key == "vscrollbar" || key == "autovscroll" ||
             key == "wantctrlreturn" || key == "transparent") {
    // A rich edit is always multi-line here; these shape the native control elsewhere.
  } else {
    CEditUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::toolkit
