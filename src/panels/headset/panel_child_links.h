#pragma once

// How the headset's panels reach their child controls: a link found by name the first time it
// is needed and then kept, and indexed controls looked up on every call.

#include <string>

#include "toolkit/core/container.h"
#include "toolkit/core/control.h"

namespace velmora::panels {

// The child named `name` seen through `interface` (null: the control itself); null when there
// is none or it is of another kind.
template <typename T>
T* FindChildAs(toolkit::CControlUI& panel, const std::string& name, const char* interface) {
  toolkit::CControlUI* control = panel.FindSubControl(name);
  if (control == nullptr) return nullptr;
  return interface != nullptr ? static_cast<T*>(control->GetInterface(interface))
                              : static_cast<T*>(control);
}

// The kept link, looked up while it is still empty.
template <typename T>
T* KeptChild(toolkit::CControlUI& panel, T*& link, const char* name, const char* interface) {
  if (link == nullptr) link = FindChildAs<T>(panel, name, interface);
  return link;
}

// Enables or disables a group and every control inside it, so that the whole group also looks
// the way it answers, and gives each of them the tool tip (empty for none), which the pointer
// finds on whichever control of the group it rests.
inline void SetGroupState(toolkit::CControlUI& group, bool enabled, const std::string& tip) {
  group.SetEnabled(enabled);
  group.SetToolTip(tip);
  auto* container = static_cast<toolkit::CContainerUI*>(group.GetInterface("Container"));
  if (container == nullptr) return;
  for (int i = 0; i < container->GetCount(); ++i) {
    if (toolkit::CControlUI* child = container->GetItemAt(i)) SetGroupState(*child, enabled, tip);
  }
}

}  // namespace velmora::panels
