/*
 * Hook messages go first to the macro handlers, which may take one, and otherwise to the input
 * hook's routes. Menu commands go only to the macro handlers, whose answer is dropped. The input
 * hook switch, window activation and window input go straight to the input hook.
 */
#include "app/window_message_handlers.h"

#include <tuple>

namespace velmora::app {

void WindowMessageHandlers::OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) {
  // A message the macro handlers take is not seen by the input hook. Without macro handlers, every
  // hook message reaches it.
  if (macros_ != nullptr && macros_->OnHookMessage(name, wParam, lParam)) return;
  inputHook_.OnHookMessage(name, wParam, lParam);
}

void WindowMessageHandlers::OnMenuCommand(const std::string& name, const std::string&) {
  if (macros_ != nullptr) std::ignore = macros_->OnMenuCommand(name);
}

void WindowMessageHandlers::SetInputHook(bool installed) { inputHook_.SetInputHook(installed); }

void WindowMessageHandlers::OnWindowActivated(bool active) { inputHook_.OnWindowActivated(active); }

bool WindowMessageHandlers::OnWindowInput(const toolkit::HostInputEvent& event) {
  return inputHook_.OnWindowInput(event);
}

}  // namespace velmora::app
