// The message the program's windows receive after the interface language changed.
#pragma once

#include <cstdint>

namespace velmora::app {

// wParam: the new language id. The main window sends it to itself and to its open child
// windows, which then show their texts in the new language.
inline constexpr uint32_t kLanguageChangedMessage = 3089;

}  // namespace velmora::app
