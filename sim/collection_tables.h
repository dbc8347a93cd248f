#pragma once

// The top-level collections of each simulated interface as its firmware defines them (usages,
// report ids, report lengths), kept apart from the descriptor bytes so that the bus routes by
// the device's own word and the host's parse of the descriptors can be checked against it.
#include <vector>

#include "platform/virtual_hid.h"

namespace velmora::sim {

// Interface 0 of the keyboards and the pad.
std::vector<platform::VirtualCollection> BootKeyboardCollections();
// Interface 0 of the mice.
std::vector<platform::VirtualCollection> BootMouseCollections();
// Interface 1 of the keyboards, mice and pad: key bitmap, system control, notifications,
// commands.
std::vector<platform::VirtualCollection> CommandInterfaceCollections();
// The headset's interface 3: one collection carrying notifications, media buttons, commands
// and the light output report.
std::vector<platform::VirtualCollection> HeadsetCollections();

}  // namespace velmora::sim
