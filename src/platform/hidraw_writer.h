#pragma once

// Writes of one hidraw node made on a thread of their own: the kernel's hidraw write can block
// until the USB stack gives up, whatever the file flags, so the caller waits only for its own
// time-out and returns at once on a cancel, leaving a stuck write behind.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/hid_backend.h"

namespace velmora::platform {

// The node's file and the connection's cancel event (an eventfd); closed when the last owner
// (the connection or a writer thread still stuck in the kernel) lets go.
struct HidrawHandles {
  HidrawHandles(int fd, int cancelFd) : fd(fd), cancelFd(cancelFd) {}
  ~HidrawHandles();
  HidrawHandles(const HidrawHandles&) = delete;
  HidrawHandles& operator=(const HidrawHandles&) = delete;

  const int fd;
  const int cancelFd;
};

class HidrawWriter {
 public:
  explicit HidrawWriter(std::shared_ptr<const HidrawHandles> handles);
  // Never waits for a write stuck in the kernel: the thread ends on its own once it returns.
  ~HidrawWriter();
  HidrawWriter(const HidrawWriter&) = delete;
  HidrawWriter& operator=(const HidrawWriter&) = delete;

  // Writes one report by the time-out (kInfinite waits for ever). TimedOut or Cancelled when
  // the write did not finish in time; a write the thread had not started yet is withdrawn.
  HidIoStatus Write(std::span<const uint8_t> report, size_t& transferred, uint32_t timeoutMs);
  // Ends a waiting Write with Cancelled and makes every later one return Cancelled at once.
  void Cancel();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace velmora::platform
