/*
 * Watches the kernel's uevent netlink socket on a thread of its own and sets the Event when a
 * hidraw announcement arrives or announcements were lost. Start opens a nonblocking socket bound
 * to both multicast groups, plus an eventfd for stopping; the constructor then starts Run, which
 * polls both and drains the socket whenever it is readable. The destructor writes the eventfd,
 * joins the thread, and only then closes both descriptors, so Run never polls a closed one.
 */
#include "platform/hidraw_hotplug.h"

#include <errno.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/event.h"
#include "platform/thread_name.h"

namespace velmora::platform {

namespace {

// The uevent socket's multicast groups: the kernel's announcements and udev's.
constexpr uint32_t kKernelGroup = 1;
constexpr uint32_t kUdevGroup = 2;

}  // namespace

bool IsHidrawUevent(std::span<const char> message) {
  constexpr std::string_view kHidraw = "SUBSYSTEM=hidraw";
  // Fields are split at zero bytes and compared whole, so "SUBSYSTEM=hidrawx" or a path merely
  // containing the text does not match; in "add@/devices/x\0SUBSYSTEM=hidraw\0" the second field
  // matches.
  auto field = message.begin();
  while (field != message.end()) {
    const auto end = std::find(field, message.end(), '\0');
    if (std::string_view(field, end) == kHidraw) return true;
    // A last field without a closing zero byte is still compared, then the loop ends.
    field = end == message.end() ? end : end + 1;
  }
  return false;
}

std::unique_ptr<HidrawHotplugMonitor> HidrawHotplugMonitor::Start(Event& changed) {
  const int fd =
      socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
  if (fd < 0) return nullptr;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = kKernelGroup | kUdevGroup;
  const int stop = eventfd(0, EFD_CLOEXEC);
  // On failure of either step, whatever was opened is closed before returning null.
  if (stop < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (stop >= 0) close(stop);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<HidrawHotplugMonitor>(new HidrawHotplugMonitor(fd, stop, changed));
}

HidrawHotplugMonitor::HidrawHotplugMonitor(int socket, int stop, Event& changed)
    : socket_(socket), stop_(stop), changed_(changed), thread_([this] { Run(); }) {}

HidrawHotplugMonitor::~HidrawHotplugMonitor() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
  thread_.join();
  close(socket_);
  close(stop_);
}

void HidrawHotplugMonitor::Run() {
  NameCurrentThread("vq-hotplug");
  std::array<pollfd, 2> watched{pollfd{.fd = socket_, .events = POLLIN, .revents = 0},
                                pollfd{.fd = stop_, .events = POLLIN, .revents = 0}};
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      // The socket cannot be waited on any more: its user's slow pass still sees changes.
      return;
    }
    // Stop wins over pending announcements: once the destructor signals, nothing more is drained.
    if (watched[1].revents != 0) return;
    if (watched[0].revents != 0 && DrainSocket()) changed_.Set();
  }
}

bool HidrawHotplugMonitor::DrainSocket() {
  bool hidraw = false;
  std::array<char, 8192> message;
  for (;;) {
    // The socket is nonblocking, so the loop ends on EAGAIN once the queue is empty.
    const ssize_t length = recv(socket_, message.data(), message.size(), 0);
    if (length < 0) {
      if (errno == EINTR) continue;
      // ENOBUFS: announcements were dropped while the queue was full, hidraw ones among them
      // perhaps.
      return hidraw || errno == ENOBUFS;
    }
    hidraw = hidraw || IsHidrawUevent(std::span(message.data(), static_cast<size_t>(length)));
  }
}

}  // namespace velmora::platform
