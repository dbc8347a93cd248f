/*
 * Passes Caps Lock, Num Lock and Scroll Lock on through a uinput virtual keyboard that can send
 * only those three keys. Open makes the device on the node given at construction, Forward writes
 * one key change at a time, and the destructor removes it; after a failed Open the descriptor
 * stays -1, so Forward and the destructor do nothing.
 */
#include "platform/input_capture/lock_key_forwarder.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <tuple>

namespace velmora::platform {
namespace {

// The only key bits Open enables, so the virtual keyboard can send no other key.
constexpr uint16_t kLockKeys[] = {KEY_CAPSLOCK, KEY_NUMLOCK, KEY_SCROLLLOCK};

}  // namespace

bool IsLockKey(uint32_t code) {
  return code == KEY_CAPSLOCK || code == KEY_NUMLOCK || code == KEY_SCROLLLOCK;
}

UinputLockKeys::~UinputLockKeys() {
  if (fd_ < 0) return;
  std::ignore = ioctl(fd_, UI_DEV_DESTROY);  // closing removes it as well
  close(fd_);
}

bool UinputLockKeys::Open(std::string& why) {
  // Non-blocking, so a full uinput queue makes Forward's write fail instead of stalling the
  // caller.
  fd_ = open(node_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    why = node_ + ": " + std::strerror(errno);
    return false;
  }
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  std::strncpy(setup.name, "VELMORA Q7 PRO lock keys", UINPUT_MAX_NAME_SIZE - 1);
  // Each step runs only if every earlier one succeeded, so errno below belongs to the first call
  // that failed.
  bool made = ioctl(fd_, UI_SET_EVBIT, EV_KEY) == 0;
  for (uint16_t key : kLockKeys) made = made && ioctl(fd_, UI_SET_KEYBIT, key) == 0;
  made = made && ioctl(fd_, UI_DEV_SETUP, &setup) == 0 && ioctl(fd_, UI_DEV_CREATE) == 0;
  if (!made) {
    why = node_ + ": " + std::strerror(errno);
    close(fd_);
    fd_ = -1;
  }
  return made;
}

void UinputLockKeys::Forward(uint16_t code, bool down) {
  if (fd_ < 0) return;
  // A key event followed by SYN_REPORT, so readers take the change as one complete report; value 1
  // is a press, 0 a release.
  input_event events[2] = {};
  events[0].type = EV_KEY;
  events[0].code = code;
  events[0].value = down ? 1 : 0;
  events[1].type = EV_SYN;
  events[1].code = SYN_REPORT;
  // A lost lock key is no worse than a withheld one; there is nothing to tell anyone.
  std::ignore = write(fd_, events, sizeof events);
}

}  // namespace velmora::platform
