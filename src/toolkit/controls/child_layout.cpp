/*
 * Container that fills itself from the layout file named by its "xmlfile" attribute. DoInit runs
 * CDialogBuilder once, building that file's controls into this container with this control's paint
 * manager, and logs when the build produces nothing. The file name must therefore be set before
 * DoInit runs.
 */
#include "toolkit/controls/child_layout.h"

#include "platform/debug_output.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

std::string CChildLayoutUI::GetClass() const { return "ChildLayoutUI"; }

void* CChildLayoutUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ChildLayout")) return this;
  return CContainerUI::GetInterface(name);
}

void CChildLayoutUI::DoInit() {
  if (built_ || xmlFile_.empty()) return;
  // built_ is set before the build, so a later DoInit never builds again, even after a failed
  // build or a change of file.
  built_ = true;
  CDialogBuilder builder;
  builder.KeepInsideSkin();
  if (builder.Create(xmlFile_, std::string(), nullptr, m_pManager_, this) == nullptr) {
    platform::DebugOutputF("toolkit: child layout '%s' produced nothing", xmlFile_.c_str());
  }
}

void CChildLayoutUI::SetAttribute(const std::string& name, const std::string& value) {
  if (EqualsNoCase(name, "xmlfile")) {
    SetChildLayoutXML(value);
    return;
  }
  CContainerUI::SetAttribute(name, value);
}

}  // namespace velmora::toolkit
