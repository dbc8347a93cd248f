// A private connection to the session or the system bus served by a thread of its own: the
// common ground of the message bus and the power events. GLib types show here, so only the
// platform layer's own sources include this header.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace velmora::platform {

class BusConnection {
 public:
  // Runs on the bus thread with the connection. Setup returns false to give up (it logs why);
  // teardown undoes what setup did, also after a setup that gave up half-way.
  using Setup = std::function<bool(GDBusConnection*)>;
  using Teardown = std::function<void(GDBusConnection*)>;

  BusConnection();
  ~BusConnection();  // Stop()
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // Opens a connection of its own (never the process's shared one) to the bus whose address
  // GIO reads from the environment (DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS) and
  // starts the bus thread; every callback that setup registers runs on that thread. False
  // when there is no bus (one DebugOutput line, prefixed with `who`) or setup gave up; no
  // thread is left running then.
  [[nodiscard]] bool Start(GBusType type, const std::string& who, Setup setup, Teardown teardown);

  // Runs teardown on the bus thread, closes the connection, waits until every registration
  // counted with HoldRelease was released and ends the thread. Callbacks never run after it.
  void Stop();

  GDBusConnection* Connection() const { return connection_; }

  // Bus thread only: counts a registration (object, signal subscription) whose GDestroyNotify
  // is Release<Owner, member>; Stop keeps serving the bus thread until each has run.
  void HoldRelease() { ++pendingReleases_; }
  template <class Owner, BusConnection Owner::*member>
  static void Release(gpointer owner) {
    --(static_cast<Owner*>(owner)->*member).pendingReleases_;
  }

 private:
  void Run(GBusType type, const std::string& who, const Setup& setup, std::promise<bool>& started);

  GMainContext* context_;
  GDBusConnection* connection_ = nullptr;
  Teardown teardown_;
  int pendingReleases_ = 0;  // bus thread only
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace velmora::platform
