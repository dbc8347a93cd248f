// The window messages of device discovery. Their numbers are the system's own (its private
// message range), kept so that every part of the program agrees on them.
#pragma once

#include <cstdint>

namespace velmora::devices {

// Grab thread -> main window, sent (the thread waits until it is handled): wParam slot index.
inline constexpr uint32_t kInterfaceAppearedMessage = 3090;
inline constexpr uint32_t kInterfaceVanishedMessage = 3091;
// -> main window: the device of selector entry wParam went out of reach (lParam 0) or came
// back (lParam 1), also when it went back to its cable.
inline constexpr uint32_t kWirelessStateMessage = 3331;

}  // namespace velmora::devices
