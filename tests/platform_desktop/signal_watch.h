// A connection of the test's own to the private session bus that collects the signals of one
// interface, as another program on the desktop would see them.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace velmora::platform::testing {

// Delivers signals only while WaitFor or the destructor iterates context_. The constructor pushes
// that context as the thread default and the destructor pops it, so create and destroy the watch
// on the thread that waits.
class SignalWatch {
 public:
  explicit SignalWatch(const char* interface) {
    // The context is pushed before subscribing, so the signal callbacks are dispatched in context_
    // and not in the global default context.
    g_main_context_push_thread_default(context_);
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // This is a fresh connection instead of the shared session bus object, so closing it in the
    // destructor affects no other user. The flags make it authenticate and register with the bus
    // as a client.
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    // On failure the watch stays unconnected. Connected() reports this, and the destructor skips
    // the bus calls.
    if (connection_ == nullptr) return;
    // A null sender, path, member and arg0 match every signal of the interface from any sender.
    subscription_ = g_dbus_connection_signal_subscribe(connection_, nullptr, interface, nullptr,
                                                       nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       &SignalWatch::OnSignal, this, nullptr);
    // One round trip, so the bus has the match rule before anything is emitted.
    GVariant* id = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (id != nullptr) g_variant_unref(id);
  }
  // Unsubscribes and closes first, then drains pending sources so queued callbacks that use this
  // object run while it still exists. Only then is the context pushed in the constructor popped.
  ~SignalWatch() {
    if (connection_ != nullptr) {
      g_dbus_connection_signal_unsubscribe(connection_, subscription_);
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    while (g_main_context_pending(context_)) g_main_context_iteration(context_, FALSE);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  bool Connected() const { return connection_ != nullptr; }

  // Waits until count signals have arrived or 5 s have passed; each as
  // "path member parameters".
  const std::vector<std::string>& WaitFor(size_t count) {
    // late and the timeout source exist only for this call, so the source is destroyed before the
    // flag goes out of scope.
    bool late = false;
    GSource* deadline = g_timeout_source_new(5000);
    g_source_set_callback(
        deadline,
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &late, nullptr);
    g_source_attach(deadline, context_);
    while (signals_.size() < count && !late) g_main_context_iteration(context_, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
    return signals_;
  }

 private:
  // A signal with path "/a", member "Changed" and a one-string tuple 'x' is stored as "/a Changed
  // ('x',)".
  static void OnSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                       const gchar* member, GVariant* parameters, gpointer self) {
    gchar* text = g_variant_print(parameters, FALSE);
    static_cast<SignalWatch*>(self)->signals_.push_back(std::string(path) + " " + member + " " +
                                                        text);
    g_free(text);
  }

  // Owned by the watch and unreferenced in the destructor after it has been popped.
  GMainContext* context_ = g_main_context_new();
  GDBusConnection* connection_ = nullptr;
  guint subscription_ = 0;
  std::vector<std::string> signals_;
};

}  // namespace velmora::platform::testing
