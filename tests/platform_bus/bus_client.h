// Another program's plain connection to the private session bus, for the tests of the objects
// the program exports: calls, property reads and the signals of the program's name.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "platform/message_bus.h"
#include "signal_recorder.h"

namespace velmora::platform::testing {

// Another program's connection, which records the signals of the program's name.
class Client {
 public:
  // The answer as text, or the D-Bus error's name.
  std::string Call(const std::string& path, const char* interface, const char* method,
                   GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        signals_.Connection(), kProgramBusName, path.c_str(), interface, method, parameters,
        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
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
  std::vector<std::string> Signals(size_t count) { return signals_.WaitForCount(count); }

 private:
  SignalRecorder signals_{SignalFilter{.sender = kProgramBusName}};
};

}  // namespace velmora::platform::testing
