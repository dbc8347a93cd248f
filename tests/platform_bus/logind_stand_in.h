// A stand-in for logind on the tests' private "system" bus, shared by the tests of the power
// events and of the program that listens to them.
#pragma once

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "bus_inbox.h"
#include "platform/bus_connection.h"

namespace velmora::platform::testing {

inline constexpr char kLogindXml[] = R"xml(
<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="Inhibit">
      <arg name="what" type="s" direction="in"/>
      <arg name="who" type="s" direction="in"/>
      <arg name="why" type="s" direction="in"/>
      <arg name="mode" type="s" direction="in"/>
      <arg name="fd" type="h" direction="out"/>
    </method>
    <signal name="PrepareForSleep">
      <arg name="start" type="b"/>
    </signal>
  </interface>
</node>)xml";

// logind as far as the program uses it: org.freedesktop.login1 on the "system" bus, Inhibit
// answering with the writing end of a fresh pipe (the stand-in keeps the reading end and sees
// the inhibitor go when that end reports hang-up), and PrepareForSleep on demand.
class LogindStandIn {
 public:
  LogindStandIn() : introspection_(g_dbus_node_info_new_for_xml(kLogindXml, nullptr)) {}
  ~LogindStandIn() {
    bus_.Stop();
    g_dbus_node_info_unref(introspection_);
    for (int fd : readEnds_) close(fd);
  }

  bool Start() {
    return bus_.Start(
        G_BUS_TYPE_SYSTEM, "logind stand-in",
        [this](GDBusConnection* connection) { return Setup(connection); },
        [this](GDBusConnection* connection) {
          if (objectId_ != 0) g_dbus_connection_unregister_object(connection, objectId_);
        });
  }

  void EmitPrepareForSleep(bool sleeping) {
    ASSERT_TRUE(g_dbus_connection_emit_signal(bus_.Connection(), nullptr, "/org/freedesktop/login1",
                                              "org.freedesktop.login1.Manager", "PrepareForSleep",
                                              g_variant_new("(b)", sleeping), nullptr));
  }

  // The arguments of every Inhibit call so far.
  std::vector<std::array<std::string, 4>> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The reading end of the pipe handed out by Inhibit call `index`, once it was made.
  int ReadEnd(size_t index) {
    std::unique_lock lock(mutex_);
    inhibited_.wait_for(lock, kEventually, [&] { return readEnds_.size() > index; });
    return readEnds_.size() > index ? readEnds_[index] : -1;
  }

 private:
  bool Setup(GDBusConnection* connection) {
    static const GDBusInterfaceVTable vtable = {.method_call = &LogindStandIn::OnMethodCall,
                                                .get_property = nullptr,
                                                .set_property = nullptr,
                                                .padding = {}};
    objectId_ = g_dbus_connection_register_object(
        connection, "/org/freedesktop/login1", introspection_->interfaces[0], &vtable, this,
        &BusConnection::Release<LogindStandIn, &LogindStandIn::bus_>, nullptr);
    if (objectId_ == 0) return false;
    bus_.HoldRelease();
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.login1", 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply == nullptr) return false;
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    return answer == 1;
  }

  static void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* standIn = static_cast<LogindStandIn*>(self);
    const gchar *what, *who, *why, *mode;
    g_variant_get(parameters, "(&s&s&s&s)", &what, &who, &why, &mode);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                 "no pipe");
      return;
    }
    GUnixFDList* fds = g_unix_fd_list_new();
    const gint index = g_unix_fd_list_append(fds, pipeFds[1], nullptr);  // the list keeps a copy
    close(pipeFds[1]);
    {
      std::lock_guard lock(standIn->mutex_);
      standIn->requests_.push_back({what, who, why, mode});
      standIn->readEnds_.push_back(pipeFds[0]);
      standIn->inhibited_.notify_all();
    }
    g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", index),
                                                            fds);
    g_object_unref(fds);
  }

  GDBusNodeInfo* introspection_;
  guint objectId_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable inhibited_;
  std::vector<std::array<std::string, 4>> requests_;
  std::vector<int> readEnds_;
  BusConnection bus_;
};

}  // namespace velmora::platform::testing
