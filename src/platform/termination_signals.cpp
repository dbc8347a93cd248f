/*
 * Lets a blocked SIGTERM or SIGINT be read from a signalfd instead of running a handler.
 * BlockInProcess must block the signals first. Start opens the signalfd and an eventfd and runs a
 * thread that polls both, and the destructor writes the eventfd, joins the thread and closes the
 * descriptors.
 */
#include "platform/termination_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <tuple>

namespace velmora::platform {
namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void TerminationSignals::BlockInProcess() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool TerminationSignals::Start(std::function<void(int)> onSignal) {
  const sigset_t set = TerminationSet();
  signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  // If only one descriptor opened, Start returns false and the destructor still closes the one
  // that opened.
  if (signalFd_ < 0 || stopFd_ < 0) return false;
  thread_ = std::thread([this, onSignal = std::move(onSignal)] {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    while (poll(fds, 2, -1) >= 0 || errno == EINTR) {
      // The stop request is checked first, so it ends the thread even when a signal is also
      // pending.
      if ((fds[1].revents & POLLIN) != 0) return;
      signalfd_siginfo info{};
      if ((fds[0].revents & POLLIN) != 0 &&
          read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        onSignal(static_cast<int>(info.ssi_signo));
      }
    }
  });
  return true;
}

TerminationSignals::~TerminationSignals() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    // An eventfd write of 8 bytes cannot fail short of a closed descriptor.
    std::ignore = write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  if (signalFd_ >= 0) close(signalFd_);
  if (stopFd_ >= 0) close(stopFd_);
}

}  // namespace velmora::platform
