// The text form of a hot-plug script, as the demo reads it from a file: one step a line,
// "AT_MS ACTION PRODUCT", such as "2000 plug mouse", "5000 link-lost keyboard receiver" or
// "9000 battery 15 mouse".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/hotplug_script.h"

namespace velmora::sim {

// ACTION is plug, unplug, move-to-receiver, move-to-cable, link-lost, link-regained, charge,
// discharge (the device runs on its battery) or "battery LEVEL" (a percent, 0-100, a % sign
// allowed); PRODUCT is keyboard, keyboard receiver, mouse, mouse receiver, mouse pad or headset,
// its words separated by blanks or dashes. AT_MS has at most nine digits. Blank lines and lines
// starting with # are skipped. The steps in the order given, or nullopt with the line's number
// and what is wrong with it in error.
std::optional<std::vector<HotplugStep>> ParseHotplugSteps(std::string_view text,
                                                          std::string& error);

}  // namespace velmora::sim
