// Follows whether some connection owns a well-known name on the session bus, so that a helper
// program can end together with the program it serves.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora::platform {

class BusNameWatch {
 public:
  // Called on the watch's bus thread: once at the start with the name's state, then at every
  // change (true: an owner appeared, false: the name has no owner any more).
  using Handler = std::function<void(bool owned)>;

  // Watches wellKnownName on a session bus connection of its own. Null when there is no
  // session bus (logged once through DebugOutput) or the name is not a well-known name.
  static std::unique_ptr<BusNameWatch> Start(const std::string& wellKnownName, Handler onChange);

  // Stops the watch; the handler never runs after it.
  ~BusNameWatch();
  BusNameWatch(const BusNameWatch&) = delete;
  BusNameWatch& operator=(const BusNameWatch&) = delete;

 private:
  struct State;
  explicit BusNameWatch(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace velmora::platform
