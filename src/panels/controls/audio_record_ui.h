#pragma once

// CAudioRecordUI ("AudioRecord"): a bar chart of 500 values. Value i starts as i for the first
// 256 values and 0 for the rest. Over its background it draws one thin black bar per value,
// left to right at a fixed step, as far as the control reaches; a value of 8192 fills the
// height. The toolkit has no colour adjustment, so the bars are plain black.

#include <array>
#include <cstdint>

#include "toolkit/core/control.h"

namespace velmora::panels {

inline constexpr const char* kAudioRecordClass = "AudioRecord";

class CAudioRecordUI : public toolkit::CControlUI {
 public:
  static constexpr int kValueCount = 500;
  static constexpr int kFullScale = 8192;
  // Bar width and the distance from one bar to the next (96-DPI pixels).
  static constexpr int kBarWidth = 1;
  static constexpr int kBarStep = 2;
  static constexpr toolkit::UiColor kBarColor = 0xFF000000;

  CAudioRecordUI();
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  const std::array<int32_t, kValueCount>& GetValues() const { return values_; }
  // The bar of value index in window pixels; empty when it lies past the right edge or its
  // value draws nothing.
  toolkit::UiRect BarRect(int index) const;

  void PaintStatusImage(cairo_t* cr) override;

 private:
  std::array<int32_t, kValueCount> values_{};
};

}  // namespace velmora::panels
