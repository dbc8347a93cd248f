// Buses of the tests' own: a dbus-daemon per bus, started once for the test program and
// named in DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS before any test runs, so no
// test reaches the user's session bus or the machine's system bus.
#pragma once

#include <sys/types.h>

#include <string>

namespace velmora::platform::testing {

// One dbus-daemon with the session configuration on a socket in a private folder under /tmp;
// it ends with the object or with the test program, and the folder with the object. Made while the
// program has one thread (it forks).
class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // The daemon's address; empty when it did not start.
  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string folder_;
  std::string address_;
};

// Sets an environment variable for the life of the object and puts the old value back after.
// Only while no bus thread of the test is running.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool hadValue_;
  std::string oldValue_;
};

// An address where no bus listens.
inline constexpr char kNoBusAddress[] = "unix:path=/nonexistent/velmora-no-bus";

}  // namespace velmora::platform::testing
