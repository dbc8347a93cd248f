// Suspend and resume of the machine as logind announces them on the system bus, where the
// Windows program had WM_POWERBROADCAST. While it runs it holds a delay inhibitor, so the
// program gets to switch the device lighting off before the machine sleeps.
#pragma once

#include <functional>
#include <memory>

namespace velmora::platform {

class PowerEvents {
 public:
  // sleeping true: the machine is about to sleep; false: it woke up. Runs on the bus thread
  // and returns once the program has handled the change (the sleep waits for it).
  using Handler = std::function<void(bool sleeping)>;

  explicit PowerEvents(Handler onSleep);
  ~PowerEvents();  // Stop()
  PowerEvents(const PowerEvents&) = delete;
  PowerEvents& operator=(const PowerEvents&) = delete;

  // Connects to the system bus (DBUS_SYSTEM_BUS_ADDRESS when set), listens to logind's
  // PrepareForSleep and takes the sleep inhibitor. False, with one DebugOutput line, when
  // there is no system bus or no logind on it.
  [[nodiscard]] bool Start();
  // Stops listening and gives the inhibitor back.
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora::platform
