// The kernel's announcements of hidraw nodes coming and going, turned into an event a thread
// can wait on instead of listing the nodes on a timer.
#pragma once

#include <memory>
#include <span>
#include <thread>

#include "platform/hid_backend.h"

namespace velmora::platform {

class Event;

// True when a uevent datagram is about the hidraw subsystem: the kernel's form
// ("add@/devices/...", then KEY=VALUE fields, each ended by a zero byte) or udev's (a binary
// header, then the same fields).
bool IsHidrawUevent(std::span<const char> message);

// Listens on the kernel's uevent socket, to the kernel's own announcements and to udev's,
// which come once its rules have run (the node's permissions are set by then), and signals
// changed for each hidraw one. A thread of its own (vq-hotplug) sleeps in the socket's wait.
class HidrawHotplugMonitor : public HidChangeWatch {
 public:
  // Null when the socket cannot be opened or bound.
  static std::unique_ptr<HidrawHotplugMonitor> Start(Event& changed);
  ~HidrawHotplugMonitor() override;
  HidrawHotplugMonitor(const HidrawHotplugMonitor&) = delete;
  HidrawHotplugMonitor& operator=(const HidrawHotplugMonitor&) = delete;

 private:
  HidrawHotplugMonitor(int socket, int stop, Event& changed);
  void Run();
  // Reads every datagram waiting; true when one was about hidraw or some were lost.
  bool DrainSocket();

  const int socket_;
  const int stop_;  // an eventfd: written once to end the thread
  Event& changed_;
  std::thread thread_;
};

}  // namespace velmora::platform
