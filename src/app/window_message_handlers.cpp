#include "app/window_message_handlers.h"

namespace velmora::app {

void WindowMessageHandlers::OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) {
  inputHook_.OnHookMessage(name, wParam, lParam);
}

void WindowMessageHandlers::SetInputHook(bool installed) { inputHook_.SetInputHook(installed); }

void WindowMessageHandlers::OnWindowActivated(bool active) { inputHook_.OnWindowActivated(active); }

bool WindowMessageHandlers::OnWindowInput(const toolkit::HostInputEvent& event) {
  return inputHook_.OnWindowInput(event);
}

}  // namespace velmora::app
