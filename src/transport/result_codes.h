// The typed results of the command channel and of one HID interface.
#pragma once

namespace velmora::transport {

// Result of a channel command or exchange; the values are the protocol's own numbers (kept
// for logs and tests through ResultNumber). Only Ok means success.
// (kept by hand: the formatter misreads an attribute on an enum)
// clang-format off
enum class [[nodiscard]] CommandResult : int {
  Ok = 1,
  // Channel not open or suspended (nothing sent), or the last read failed or timed out.
  NotDone = 0,
  // The write of a packet failed or timed out.
  WriteFailed = -1,
  // Through a receiver, the reply carried command byte 0xAA: the device behind it is not
  // reachable.
  ReceiverUnreachable = -101,
  // The reply's status byte was 0xFF.
  ReplyStatusFF = -102,
  // The reply's status byte was 0xFE.
  ReplyStatusFE = -103,
  // WriteKeyMap was called with a bank other than 0; nothing was sent.
  BadKeyMapBank = -201,
};

// Result of one HID interface operation (listing, open, one report transfer).
enum class [[nodiscard]] HidResult : int { Failed = 0, Done = 1 };
// clang-format on

constexpr bool Succeeded(CommandResult result) { return result == CommandResult::Ok; }
constexpr bool Succeeded(HidResult result) { return result == HidResult::Done; }

// The protocol number of a result, for logs and tests.
constexpr int ResultNumber(CommandResult result) { return static_cast<int>(result); }
constexpr int ResultNumber(HidResult result) { return static_cast<int>(result); }

}  // namespace velmora::transport
