// Prints the channel's and the HID interface's results as their protocol numbers in test
// failures.
#pragma once

#include <ostream>

#include "transport/result_codes.h"

namespace velmora::transport {

inline void PrintTo(CommandResult result, std::ostream* out) { *out << ResultNumber(result); }
inline void PrintTo(HidResult result, std::ostream* out) { *out << ResultNumber(result); }

}  // namespace velmora::transport
