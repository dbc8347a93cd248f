/*
 * Blinks a button by fading its normal image. StartBlink saves the current normal image and starts
 * a timer; each tick moves a fade level between kFadeLow and kFadeHigh and rebuilds the normal
 * image from the redio image; StopBlink kills the timer and restores the saved image.
 */
#include "panels/controls/redio_macro_button_ui.h"

#include <algorithm>
#include <tuple>

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

std::string CRedioMacroButtonUI::GetClass() const { return kRedioMacroButtonClass; }

void* CRedioMacroButtonUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kRedioMacroButtonClass)) return this;
  return CButtonUI::GetInterface(name);
}

void CRedioMacroButtonUI::SetRedioImage(const std::string& image) { redioImage_ = image; }

bool CRedioMacroButtonUI::StartBlink() {
  // Fails while already blinking, outside a window, or when the timer cannot be set; the first
  // fade step comes with the first tick.
  if (blinking_ || m_pManager_ == nullptr) return false;
  if (!m_pManager_->SetTimer(this, kBlinkTimer, kBlinkIntervalMs)) return false;
  blinking_ = true;
  fadingDown_ = true;
  fade_ = kFadeHigh;
  savedImage_ = normalImage_;
  return true;
}

void CRedioMacroButtonUI::StopBlink() {
  if (!blinking_) return;
  blinking_ = false;
  // The timer is gone already when the button left its window.
  if (m_pManager_ != nullptr) std::ignore = m_pManager_->KillTimer(this, kBlinkTimer);
  SetNormalImage(savedImage_);
}

void CRedioMacroButtonUI::StepFade() {
  // The level bounces: it is clamped at each end, and the direction flips when an end is reached.
  if (fadingDown_) {
    fade_ = std::max(fade_ - kFadeStep, kFadeLow);
    if (fade_ == kFadeLow) fadingDown_ = false;
  } else {
    fade_ = std::min(fade_ + kFadeStep, kFadeHigh);
    if (fade_ == kFadeHigh) fadingDown_ = true;
  }
  SetNormalImage("res='" + redioImage_ + "' fade='" + std::to_string(fade_) + "'");
}

void CRedioMacroButtonUI::DoEvent(toolkit::TEventUI& event) {
  // Ticks that arrive after StopBlink are swallowed without effect; other timers go to the base.
  if (event.Type == toolkit::UiEventType::Timer && event.wParam == kBlinkTimer) {
    if (blinking_) StepFade();
    return;
  }
  CButtonUI::DoEvent(event);
}

void CRedioMacroButtonUI::SetAttribute(const std::string& name, const std::string& value) {
  if (toolkit::EqualsNoCase(name, "redioimage")) {
    SetRedioImage(value);
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

}  // namespace velmora::panels
