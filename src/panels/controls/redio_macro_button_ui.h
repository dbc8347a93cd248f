#pragma once

// CRedioMacroButtonUI ("RedioMacroButton"): the macro recording button. While it blinks, a
// control timer fades its "redioimage" down to a low opacity and back up again, setting the
// button's image to "res='…' fade='…'" on every step; stopping puts back the image it had.

#include "toolkit/controls/button.h"

namespace velmora::panels {

inline constexpr const char* kRedioMacroButtonClass = "RedioMacroButton";

class CRedioMacroButtonUI : public toolkit::CButtonUI {
 public:
  static constexpr toolkit::UiWParam kBlinkTimer = 100;
  static constexpr uint32_t kBlinkIntervalMs = 50;
  static constexpr int kFadeStep = 20;
  static constexpr int kFadeHigh = 255;
  static constexpr int kFadeLow = 80;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  const std::string& GetRedioImage() const { return redioImage_; }
  void SetRedioImage(const std::string& image);
  // Starts blinking from full opacity, fading down first; false when the button is not in a
  // window (no timer can run) or already blinks.
  [[nodiscard]] bool StartBlink();
  void StopBlink();
  bool IsBlinking() const { return blinking_; }
  int GetFade() const { return fade_; }

  void DoEvent(toolkit::TEventUI& event) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  // One timer tick: the next fade value and the image showing it.
  void StepFade();

  std::string redioImage_, savedImage_;
  bool blinking_ = false, fadingDown_ = true;
  int fade_ = kFadeHigh;
};

}  // namespace velmora::panels
