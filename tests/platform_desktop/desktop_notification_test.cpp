// Desktop notifications reach a notification server of the test's own on the private bus.
#include "platform/desktop_notification.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform_bus/signal_recorder.h"

namespace velmora::platform::testing {
namespace {

// Introspection data for the one method the fake server answers: Notify with its eight inputs
// (application name, id to replace, icon, summary, body, actions, hints, timeout) and the id it
// returns.
constexpr char kNotificationsXml[] =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "</interface></node>";

// A notification server on a thread of its own: it owns the well-known name and records the
// parameters of each Notify call as text.
class FakeNotificationServer {
 public:
  // Blocks until the server thread has registered its object and asked for the name. A test that
  // checks Owned() or sends a notice right after construction therefore never runs ahead of the
  // setup.
  FakeNotificationServer() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
  }
  // Quitting the loop lets Run unregister and close its connection on its own thread. The loop and
  // context are released only after join, because that thread uses them until it ends.
  ~FakeNotificationServer() {
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  // owned_ is written before ready_ is set under the mutex, and the constructor waited for ready_,
  // so reading it here without the lock sees its final value.
  bool Owned() const { return owned_; }

  // Waits up to 5 s for count calls.
  std::vector<std::string> WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    // When the 5 s run out, this returns whatever calls have arrived so far, so the caller must
    // check the size itself.
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return calls_.size() >= count; });
    return calls_;
  }

 private:
  void Run() {
    // The private context becomes the thread default before the connection opens, so calls to the
    // registered object are dispatched on this context, which only this thread's loop runs.
    g_main_context_push_thread_default(context_);
    GDBusConnection* connection = OpenSessionConnection();
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kNotificationsXml, nullptr);
    static const GDBusInterfaceVTable vtable = {
        &FakeNotificationServer::OnCall, nullptr, nullptr, {}};
    guint registration = 0;
    if (connection != nullptr) {
      registration =
          g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                            node->interfaces[0], &vtable, this, nullptr, nullptr);
      // RequestName is sent with flags 0. A reply of 1 means primary owner. Any other answer, or
      // no reply within 5 s, leaves owned_ false and fails the test's first assertion.
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (reply != nullptr) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        owned_ = result == 1;  // primary owner
        g_variant_unref(reply);
      }
    }
    {
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    changed_.notify_all();
    // Serves Notify calls here until the destructor quits the loop.
    g_main_loop_run(loop_);
    if (connection != nullptr) {
      g_dbus_connection_unregister_object(connection, registration);
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    // The node info is freed only after the object is unregistered. Events still pending on the
    // context are then run out before it stops being this thread's default.
    g_dbus_node_info_unref(node);
    while (g_main_context_pending(context_)) g_main_context_iteration(context_, FALSE);
    g_main_context_pop_thread_default(context_);
  }

  // Runs on the server thread. It stores the parameters in GLib's text form under the mutex, wakes
  // WaitFor, and replies with id 7 so the sender's call completes.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* server = static_cast<FakeNotificationServer*>(self);
    gchar* text = g_variant_print(parameters, FALSE);
    {
      std::lock_guard lock(server->mutex_);
      server->calls_.emplace_back(text);
    }
    g_free(text);
    server->changed_.notify_all();
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
  }

  GMainContext* context_ = g_main_context_new();
  GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false;
  bool owned_ = false;
  std::vector<std::string> calls_;
};

TEST(DesktopNotice, ReachesTheNotificationServerWithItsTextsAndUrgency) {
  FakeNotificationServer server;
  ASSERT_TRUE(server.Owned());
  ASSERT_TRUE(SendDesktopNotice(
      {.summary = "Mouse battery low", .body = "18 % left", .iconName = "battery-low"},
      "VELMORA Q7 PRO"));
  ASSERT_TRUE(SendDesktopNotice(
      {.summary = "Mouse battery \"critical\"", .body = "4 % left", .iconName = "", .urgent = true},
      "VELMORA Q7 PRO"));
  // Waits for both notices. If fewer than two arrived within 5 s, the size assertion stops the
  // test before any index is read.
  const std::vector<std::string> calls = server.WaitFor(2);
  ASSERT_EQ(calls.size(), 2u);
  // The first notice is checked whole. The application name comes from the second argument, and 0
  // replaces no earlier notice. Urgency 1 is the standard's normal level, the desktop entry is the
  // name lower-cased with spaces turned into hyphens, and -1 leaves the timeout to the server.
  EXPECT_EQ(calls[0],
            "('VELMORA Q7 PRO', 0, 'battery-low', 'Mouse battery low', '18 % left', [], "
            "{'urgency': <byte 0x01>, 'desktop-entry': <'velmora-q7-pro'>}, -1)");
  // The second notice is checked in parts: the double quotes in its summary pass through
  // unchanged, and urgent sets urgency 2, the critical level.
  EXPECT_NE(calls[1].find("'Mouse battery \"critical\"', '4 % left'"), std::string::npos)
      << calls[1];
  EXPECT_NE(calls[1].find("'urgency': <byte 0x02>"), std::string::npos) << calls[1];
}

}  // namespace
}  // namespace velmora::platform::testing
