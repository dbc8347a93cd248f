// Another program's plain connection to the private session bus, for the tests of the objects
// the program exports: calls, property reads and the signals of the program's name.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/message_bus.h"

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

// Another program's connection with a context of its own, in which its signals arrive.
class Client {
 public:
  Client() {
    g_main_context_push_thread_default(context_);
    connection_ = OpenSessionConnection();
    subscription_ = g_dbus_connection_signal_subscribe(
        connection_, kProgramBusName, nullptr, nullptr, nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &Client::OnSignal, this, nullptr);
    // The subscription's match rule and GDBus's look-up of the name's owner go to the bus
    // asynchronously; a signal emitted before the bus has them never reaches this client. The
    // bus answers one connection's messages in order, so one round trip makes sure both are in.
    GVariant* owner = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", kProgramBusName), nullptr, G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    if (owner != nullptr) g_variant_unref(owner);
  }
  ~Client() {
    g_dbus_connection_signal_unsubscribe(connection_, subscription_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
    while (g_main_context_pending(context_)) g_main_context_iteration(context_, FALSE);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  // The answer as text, or the D-Bus error's name.
  std::string Call(const std::string& path, const char* interface, const char* method,
                   GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_, kProgramBusName, path.c_str(),
                                                  interface, method, parameters, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (reply == nullptr) {
      gchar* remote = g_dbus_error_get_remote_error(error);
      std::string name = remote != nullptr ? remote : error->message;
      g_free(remote);
      g_error_free(error);
      return name;
    }
    gchar* text = g_variant_print(reply, FALSE);
    std::string answer = text;
    g_free(text);
    g_variant_unref(reply);
    return answer;
  }

  // The signals received ("member path args"), once at least count have arrived.
  std::vector<std::string> Signals(size_t count) {
    GSource* timeout = g_timeout_source_new_seconds(10);
    std::atomic<bool> late{false};
    g_source_set_callback(
        timeout,
        [](gpointer flag) {
          static_cast<std::atomic<bool>*>(flag)->store(true);
          return G_SOURCE_REMOVE;
        },
        &late, nullptr);
    g_source_attach(timeout, context_);
    while (signals_.size() < count && !late) g_main_context_iteration(context_, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
    return signals_;
  }

 private:
  static void OnSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                       const gchar* member, GVariant* parameters, gpointer self) {
    gchar* text = g_variant_print(parameters, FALSE);
    static_cast<Client*>(self)->signals_.push_back(std::string(member) + " " + path + " " + text);
    g_free(text);
  }

  GMainContext* context_ = g_main_context_new();
  GDBusConnection* connection_ = nullptr;
  guint subscription_ = 0;
  std::vector<std::string> signals_;
};

}  // namespace velmora::platform::testing
