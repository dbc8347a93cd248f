// A connection of the test's own to the private session bus that records the signals another
// program on the desktop would see, each as "member path arguments" (the arguments as GLib
// prints them), and waits for the ones a test expects.
#pragma once

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velmora::platform::testing {

// A plain connection of the test's own to the session bus in the environment; null when
// there is none.
inline GDBusConnection* OpenSessionConnection() {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  return connection;
}

// Which signals to record; a null field matches every sender or interface.
struct SignalFilter {
  const char* sender = nullptr;
  const char* interface = nullptr;
};

class SignalRecorder {
 public:
  explicit SignalRecorder(SignalFilter filter = {}) {
    g_main_context_push_thread_default(context_);
    connection_ = OpenSessionConnection();
    if (connection_ != nullptr) {
      subscription_ = g_dbus_connection_signal_subscribe(
          connection_, filter.sender, filter.interface, nullptr, nullptr, nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE, &SignalRecorder::OnSignal, this, nullptr);
      // The match rule (and, for a named sender, GDBus's look-up of the name's owner) reach the
      // bus asynchronously; a signal emitted before the bus has them is never seen. The bus
      // answers one connection's messages in order, so one round trip makes sure both are in.
      GVariant* answer =
          filter.sender != nullptr
              ? g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus",
                                            "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "GetNameOwner", g_variant_new("(s)", filter.sender),
                                            nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr)
              : g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus",
                                            "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                                            nullptr, nullptr);
      if (answer != nullptr) g_variant_unref(answer);
    }
    // The signals are dispatched in the context that was the thread's default when subscribing;
    // the waits below run it, on whichever thread the test waits.
    g_main_context_pop_thread_default(context_);
  }
  ~SignalRecorder() {
    if (connection_ != nullptr) {
      g_dbus_connection_signal_unsubscribe(connection_, subscription_);
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    while (g_main_context_pending(context_)) g_main_context_iteration(context_, FALSE);
    g_main_context_unref(context_);
  }
  SignalRecorder(const SignalRecorder&) = delete;
  SignalRecorder& operator=(const SignalRecorder&) = delete;

  bool Connected() const { return connection_ != nullptr; }
  GDBusConnection* Connection() const { return connection_; }

  // The signals recorded so far, once at least count have arrived or the time is up.
  const std::vector<std::string>& WaitForCount(
      size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    Wait([&] { return signals_.size() >= count; }, limit);
    return signals_;
  }

  // Whether a recorded signal matches, waiting for one at most for the time given.
  bool WaitForMatch(const std::function<bool(const std::string&)>& matches,
                    std::chrono::milliseconds limit) {
    const auto arrived = [&] { return std::any_of(signals_.begin(), signals_.end(), matches); };
    Wait(arrived, limit);
    return arrived();
  }

 private:
  void Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    bool late = false;
    GSource* timeout = g_timeout_source_new(static_cast<guint>(limit.count()));
    g_source_set_callback(
        timeout,
        [](gpointer flag) {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &late, nullptr);
    g_source_attach(timeout, context_);
    while (!done() && !late) g_main_context_iteration(context_, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
  }

  static void OnSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                       const gchar* member, GVariant* parameters, gpointer self) {
    gchar* text = g_variant_print(parameters, FALSE);
    static_cast<SignalRecorder*>(self)->signals_.push_back(std::string(member) + " " + path + " " +
                                                           text);
    g_free(text);
  }

  GMainContext* context_ = g_main_context_new();
  GDBusConnection* connection_ = nullptr;
  guint subscription_ = 0;
  std::vector<std::string> signals_;
};

}  // namespace velmora::platform::testing
