#include "panels/controls/audio_record_ui.h"

#include <algorithm>

#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {

CAudioRecordUI::CAudioRecordUI() {
  for (int i = 0; i < 256; ++i) values_[i] = i;
}

std::string CAudioRecordUI::GetClass() const { return kAudioRecordClass; }

void* CAudioRecordUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kAudioRecordClass)) return this;
  return CControlUI::GetInterface(name);
}

// The bar runs from its value's height above the bottom down to the control's last row.
toolkit::UiRect CAudioRecordUI::BarRect(int index) const {
  if (index < 0 || index >= kValueCount) return {};
  const int left = m_rcItem_.left + index * Scale(kBarStep);
  if (left >= m_rcItem_.right) return {};
  const long long height = m_rcItem_.Height();
  const long long rise = static_cast<long long>(values_[index]) * height / kFullScale;
  const int top = static_cast<int>(
      std::clamp<long long>(m_rcItem_.bottom - rise, m_rcItem_.top, m_rcItem_.bottom));
  const toolkit::UiRect bar{left, top, std::min(left + Scale(kBarWidth), m_rcItem_.right),
                            m_rcItem_.bottom};
  return bar.IsEmpty() ? toolkit::UiRect{} : bar;
}

void CAudioRecordUI::PaintStatusImage(cairo_t* cr) {
  for (int i = 0; i < kValueCount; ++i) {
    const toolkit::UiRect bar = BarRect(i).Intersect(m_rcPaint_);
    if (!bar.IsEmpty()) toolkit::CRenderEngine::DrawColor(cr, bar, kBarColor);
  }
}

}  // namespace velmora::panels
