#include "panels/controls/combo_edit_container_element_ui.h"

#include <tuple>

#include "platform/debug_output.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

using toolkit::UiEventType;

namespace {

// The named control under root seen as interfaceName, or null.
template <typename T>
T* SubControl(toolkit::CControlUI& root, const char* name, const char* interfaceName) {
  toolkit::CControlUI* control = root.FindSubControl(name);
  return control != nullptr ? static_cast<T*>(control->GetInterface(interfaceName)) : nullptr;
}

}  // namespace

std::string CComboEditContainerElementUI::GetClass() const {
  return kComboEditContainerElementClass;
}

void* CComboEditContainerElementUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kComboEditContainerElementClass)) return this;
  return CHotBorderListElementUI::GetInterface(name);
}

void CComboEditContainerElementUI::DoInit() {
  if (built_) return;
  built_ = true;
  toolkit::CDialogBuilder builder;
  builder.KeepInsideSkin();
  if (builder.Create(kComboEditElementLayout, "", nullptr, m_pManager_, this) == nullptr) {
    platform::DebugOutputF("toolkit: cannot build '%s': %s", kComboEditElementLayout,
                           builder.GetLastError().c_str());
    return;
  }
  text1_ = SubControl<toolkit::CLabelUI>(*this, kComboEditText1, "Label");
  text2_ = SubControl<toolkit::CLabelUI>(*this, kComboEditText2, "Label");
  delayEdit_ = SubControl<toolkit::CEditUI>(*this, kComboEditDelayEdit, "Edit");
}

void CComboEditContainerElementUI::SelectByPress(bool toggle) {
  if (core_.owner == nullptr) {
    SetSelectedState(toggle ? !IsSelected() : true);
    return;
  }
  const int index = toggle && IsSelected() ? -1 : core_.index;
  std::ignore = core_.owner->SelectItem(index, true);  // a refused row keeps the old selection
}

void CComboEditContainerElementUI::DoEvent(toolkit::TEventUI& event) {
  switch (event.Type) {
    case UiEventType::KeyDown:
      if ((event.chKey == toolkit::keys::kReturn || event.chKey == toolkit::keys::kKeypadEnter) &&
          IsEnabled()) {
        Notify(toolkit::kNotifyReturn);
        return;
      }
      break;
    case UiEventType::ButtonDown:
      if (IsEnabled()) {
        SelectByPress((event.wKeyState & toolkit::kModControl) != 0);
        Invalidate();
      }
      return;
    case UiEventType::ButtonUp:
      if (IsEnabled()) {
        Notify(toolkit::kNotifyItemClick);
        if (core_.owner != nullptr && m_rcItem_.Contains(event.ptMouse))
          core_.owner->OnItemClicked(core_.index);
      }
      return;
    default:
      break;
  }
  CHotBorderListElementUI::DoEvent(event);
}

void CComboEditContainerElementUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = toolkit::ToLowerAscii(name);
  if (key == "normalimage" || key == "hotimage" || key == "selectedimage") return;
  CHotBorderListElementUI::SetAttribute(name, value);
}

}  // namespace velmora::panels
