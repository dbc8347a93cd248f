// Passes the lock keys (Caps Lock, Num Lock, Scroll Lock) on while the evdev backend withholds a
// keyboard: a grabbed keyboard reaches no one, so its lock keys are sent again from a virtual
// keyboard of their own (uinput), and the desktop keeps toggling them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::platform {

class LockKeyForwarder {
 public:
  virtual ~LockKeyForwarder() = default;
  // Makes the virtual keyboard; false with why when it cannot be made.
  [[nodiscard]] virtual bool Open(std::string& why) = 0;
  // One lock key going down (true) or up.
  virtual void Forward(uint16_t code, bool down) = 0;
};

// Whether a kernel key code is one of the three lock keys.
bool IsLockKey(uint32_t code);

// The uinput virtual keyboard (/dev/uinput, or the node given); removed when destroyed.
class UinputLockKeys : public LockKeyForwarder {
 public:
  explicit UinputLockKeys(std::string node = "/dev/uinput") : node_(std::move(node)) {}
  ~UinputLockKeys() override;
  [[nodiscard]] bool Open(std::string& why) override;
  void Forward(uint16_t code, bool down) override;

 private:
  std::string node_;
  int fd_ = -1;
};

}  // namespace velmora::platform
