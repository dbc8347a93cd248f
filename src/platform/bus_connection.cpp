/*
 * Runs a bus connection on a thread of its own. Start launches Run, which connects inside a
 * GMainContext made that thread's default, runs setup and reports through a promise whether the
 * thread goes on serving. The thread then iterates the context until Stop sets stopping_ and wakes
 * it. Teardown, closing and draining the counted releases all happen on that thread before it
 * ends.
 */
#include "platform/bus_connection.h"

#include <tuple>
#include <utility>

#include "platform/debug_output.h"

namespace velmora::platform {
namespace {

const char* BusTypeName(GBusType type) { return type == G_BUS_TYPE_SYSTEM ? "system" : "session"; }

}  // namespace

BusConnection::BusConnection() : context_(g_main_context_new()) {}

BusConnection::~BusConnection() {
  Stop();
  g_main_context_unref(context_);
}

bool BusConnection::Start(GBusType type, const std::string& who, Setup setup, Teardown teardown) {
  // A second Start while the thread runs is refused.
  if (thread_.joinable()) return false;
  teardown_ = std::move(teardown);
  // Cleared so that a connection stopped earlier can serve again.
  stopping_ = false;
  std::promise<bool> started;
  std::future<bool> result = started.get_future();
  // The thread owns the promise and its own copies, so nothing of this frame is used after the
  // result is set.
  thread_ =
      std::thread([this, type, who, setup = std::move(setup),
                   started = std::move(started)]() mutable { Run(type, who, setup, started); });
  // Blocks until Run has set the promise.
  if (result.get()) return true;
  thread_.join();  // the thread has torn down what setup left and ended
  return false;
}

void BusConnection::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  // The wakeup makes a blocked iteration return so the loop sees stopping_.
  g_main_context_wakeup(context_);
  thread_.join();
}

void BusConnection::Run(GBusType type, const std::string& who, const Setup& setup,
                        std::promise<bool>& started) {
  // As thread default, the context receives the sources that GIO calls made during setup attach.
  g_main_context_push_thread_default(context_);
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(type, nullptr, &error);
  if (address != nullptr) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
  }
  if (connection_ == nullptr) {
    DebugOutput(who + ": no " + BusTypeName(type) + " bus, running without it (" +
                (error != nullptr ? error->message : "no address") + ")");
    g_clear_error(&error);
    started.set_value(false);
    g_main_context_pop_thread_default(context_);
    return;
  }
  // Without this, the bus closing would end the whole process.
  g_dbus_connection_set_exit_on_close(connection_, FALSE);

  const bool ready = setup(connection_);
  started.set_value(ready);
  // After a failed setup the loop is skipped, but teardown still runs.
  if (ready) {
    while (!stopping_) g_main_context_iteration(context_, TRUE);
  }

  if (teardown_) teardown_(connection_);
  // Fails only when the bus already went away; either way nothing arrives any more.
  std::ignore = g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  while (pendingReleases_ > 0) g_main_context_iteration(context_, TRUE);
  g_clear_object(&connection_);
  g_main_context_pop_thread_default(context_);
}

}  // namespace velmora::platform
