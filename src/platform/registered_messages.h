// The process-wide registry of named window messages: every part of the program that registers
// the same name holds the same number, as the messages exchanged with other programs need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::platform {

// The first number handed out; numbers below it are the fixed window messages.
inline constexpr uint32_t kFirstRegisteredMessage = 0xC000;

// The number of a named message: the same name (compared without regard to ASCII letter case)
// always gives the same number, distinct names distinct numbers, from kFirstRegisteredMessage
// on. 0 when the name is empty or longer than 255 bytes, or when the range up to 0xFFFF is used
// up. Thread-safe.
[[nodiscard]] uint32_t RegisterWindowMessage(std::string_view name);

// The name a number was registered under, as it was first spelt; empty when the number was
// never handed out.
[[nodiscard]] std::string RegisteredMessageName(uint32_t id);

}  // namespace velmora::platform
