// The window messages of device discovery. Their numbers are the system's own (its private
// message range), kept so that every part of the program agrees on them.
#pragma once

#include <cstdint>

namespace velmora::devices {

// Grab thread -> main window, sent (the thread waits until it is handled): wParam slot index.
inline constexpr uint32_t kInterfaceAppearedMessage = 3090;
inline constexpr uint32_t kInterfaceVanishedMessage = 3091;
// Device code -> main window: a device went back to its cable; wParam selector entry index,
// lParam 1.
inline constexpr uint32_t kWirelessStateMessage = 3331;

}  // namespace velmora::devices
