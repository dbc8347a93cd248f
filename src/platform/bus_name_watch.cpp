/*
 * Watches a well-known name on a private session bus connection and calls the handler with true
 * when the name gains an owner and false when it loses it, always on the bus thread. State holds
 * the name, handler, watch id and connection. Setup registers the watch, teardown removes it, and
 * its destroy notify counts down through Release so that Stop waits for it.
 */
#include "platform/bus_name_watch.h"

#include <utility>

#include "platform/bus_connection.h"
#include "platform/debug_output.h"

namespace velmora::platform {

struct BusNameWatch::State {
  std::string name;
  Handler onChange;
  guint watchId = 0;  // bus thread only
  BusConnection bus;  // last: its thread ends before the members above go

  // Stopping in the body ends the bus thread before any member is destroyed, so no callback
  // reaches a destroyed handler.
  ~State() { bus.Stop(); }

  static void OnAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
    static_cast<State*>(self)->onChange(true);
  }
  static void OnVanished(GDBusConnection*, const gchar*, gpointer self) {
    static_cast<State*>(self)->onChange(false);
  }
};

std::unique_ptr<BusNameWatch> BusNameWatch::Start(const std::string& wellKnownName,
                                                  Handler onChange) {
  // Malformed names and unique names such as ":1.42" are refused.
  if (!g_dbus_is_name(wellKnownName.c_str()) || g_dbus_is_unique_name(wellKnownName.c_str())) {
    DebugOutput("bus name watch: not a well-known bus name: " + wellKnownName);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->name = wellKnownName;
  // An empty handler becomes a no-op, so the callbacks call onChange unchecked.
  state->onChange = onChange ? std::move(onChange) : [](bool) {};
  // The lambdas keep this raw pointer; State outlives the bus thread because its destructor stops
  // it first.
  State* raw = state.get();
  const bool started = state->bus.Start(
      G_BUS_TYPE_SESSION, "bus name watch",
      [raw](GDBusConnection* connection) {
        // The watch answers in the bus thread's context, the thread default while setup runs.
        raw->watchId = g_bus_watch_name_on_connection(
            connection, raw->name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, &State::OnAppeared,
            &State::OnVanished, raw, &BusConnection::Release<State, &State::bus>);
        // Counted right after the registration whose destroy notify is Release, so Stop serves the
        // context until GIO drops the watch.
        raw->bus.HoldRelease();
        return true;
      },
      [raw](GDBusConnection*) {
        if (raw->watchId != 0) g_bus_unwatch_name(raw->watchId);
        raw->watchId = 0;
      });
  if (!started) return nullptr;
  return std::unique_ptr<BusNameWatch>(new BusNameWatch(std::move(state)));
}

BusNameWatch::BusNameWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

BusNameWatch::~BusNameWatch() = default;

}  // namespace velmora::platform
