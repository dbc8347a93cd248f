/*
 * Dispatches notifications by event name. bindings_ holds entries of event, optional control name
 * and handler, searched in insertion order. virtualWnds_ maps lower-cased names to other pumps,
 * which take over dispatch for messages carrying that virtual-window name. Event names must match
 * exactly; control and virtual-window names match without regard to ASCII case.
 */
#include "toolkit/core/notify_pump.h"

#include "toolkit/core/control.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

void CNotifyPump::BindNotify(const std::string& eventName, Handler handler) {
  BindNotify(eventName, std::string(), std::move(handler));
}

void CNotifyPump::BindNotify(const std::string& eventName, const std::string& controlName,
                             Handler handler) {
  for (Binding& binding : bindings_) {
    // Rebinding an existing pair replaces the handler in place, so the binding keeps its position
    // in the search order.
    if (binding.eventName == eventName && EqualsNoCase(binding.controlName, controlName)) {
      binding.handler = std::move(handler);
      return;
    }
  }
  bindings_.push_back({eventName, controlName, std::move(handler)});
}

bool CNotifyPump::AddVirtualWnd(const std::string& name, CNotifyPump* pump) {
  // Names are stored lower-cased, so "Main" and "main" are the same virtual window.
  if (pump == nullptr || virtualWnds_.count(ToLowerAscii(name)) != 0) return false;
  virtualWnds_[ToLowerAscii(name)] = pump;
  return true;
}

bool CNotifyPump::RemoveVirtualWnd(const std::string& name) {
  return virtualWnds_.erase(ToLowerAscii(name)) != 0;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
  if (!msg.sVirtualWnd.empty()) {
    auto it = virtualWnds_.find(ToLowerAscii(msg.sVirtualWnd));
    // A registered virtual window gets the message alone, even when its map has no handler; an
    // unregistered name falls back to this pump's own map.
    if (it != virtualWnds_.end()) return it->second->LoopDispatch(msg);
  }
  return LoopDispatch(msg);
}

bool CNotifyPump::LoopDispatch(TNotifyUI& msg) {
  const std::string senderName = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
  // A binding for the sender's own name wins over a binding for the event alone.
  const Binding* general = nullptr;
  for (const Binding& binding : bindings_) {
    if (binding.eventName != msg.sType) continue;
    if (binding.controlName.empty()) {
      // Only the first event-only binding is remembered, and the search goes on, because a binding
      // for the sender's name wins over it.
      if (general == nullptr) general = &binding;
    } else if (EqualsNoCase(binding.controlName, senderName)) {
      // The handler is copied before it runs, so it keeps running when it rebinds and thereby
      // replaces or moves the binding it came from.
      Handler handler = binding.handler;
      handler(msg);
      return true;
    }
  }
  if (general == nullptr) return false;
  Handler handler = general->handler;
  handler(msg);
  return true;
}

}  // namespace velmora::toolkit
