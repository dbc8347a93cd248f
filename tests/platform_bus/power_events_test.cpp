// Sleep and wake from logind on a private system bus: a stand-in for logind hands out
// inhibitors as pipes and announces sleep and wake; the program's side must call back in order
// and let go of its inhibitor only after the sleep callback returned.
#include "platform/power_events.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bus_inbox.h"
#include "platform/bus_connection.h"
#include "platform/debug_output.h"
#include "private_bus.h"

namespace velmora::platform {
namespace {

using testing::kEventually;

constexpr char kLogindXml[] = R"xml(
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

// True when every writing end of the pipe is closed.
bool WriterClosed(int readFd, int timeoutMs) {
  pollfd entry{.fd = readFd, .events = POLLIN, .revents = 0};
  return poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLHUP) != 0;
}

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

// What the program saw of sleep and wake, and whether its inhibitor was still held each time.
class SleepLog {
 public:
  struct Entry {
    bool sleeping;
    bool inhibitorHeld;
    bool operator==(const Entry&) const = default;
  };

  PowerEvents::Handler Handler(LogindStandIn& logind) {
    return [this, &logind](bool sleeping) {
      // The inhibitor being looked at is the last one logind handed out.
      const int readEnd = logind.ReadEnd(logind.Requests().size() - 1);
      const bool held = readEnd >= 0 && !WriterClosed(readEnd, 0);
      std::lock_guard lock(mutex_);
      entries_.push_back({sleeping, held});
      changed_.notify_all();
    };
  }
  std::vector<Entry> WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kEventually, [&] { return entries_.size() >= count; });
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

void PrintTo(const SleepLog::Entry& e, std::ostream* os) {
  *os << "{sleeping " << e.sleeping << ", inhibitor held " << e.inhibitorHeld << "}";
}

constexpr int kEventuallyMs = 10000;

TEST(PowerEvents, SleepAndWakeArriveInOrderAndTheInhibitorGoesOnlyAfterTheSleepCallback) {
  LogindStandIn logind;
  ASSERT_TRUE(logind.Start());
  SleepLog log;
  PowerEvents power(log.Handler(logind));
  ASSERT_TRUE(power.Start());

  const std::array<std::string, 4> request = {"sleep", "VELMORA Q7 PRO",
                                              "Switch the device lighting off", "delay"};
  ASSERT_EQ(logind.Requests().size(), 1u);
  EXPECT_EQ(logind.Requests()[0], request);
  const int first = logind.ReadEnd(0);
  EXPECT_FALSE(WriterClosed(first, 0));

  logind.EmitPrepareForSleep(true);
  EXPECT_EQ(log.WaitFor(1), std::vector<SleepLog::Entry>({{true, true}}));
  EXPECT_TRUE(WriterClosed(first, kEventuallyMs)) << "the inhibitor was kept over the sleep";

  logind.EmitPrepareForSleep(false);
  EXPECT_EQ(log.WaitFor(2), std::vector<SleepLog::Entry>({{true, true}, {false, false}}));
  // Awake again: a new inhibitor, held until the program stops.
  const int second = logind.ReadEnd(1);
  ASSERT_GE(second, 0);
  EXPECT_EQ(logind.Requests()[1], request);
  EXPECT_FALSE(WriterClosed(second, 0));

  logind.EmitPrepareForSleep(true);
  EXPECT_EQ(log.WaitFor(3),
            std::vector<SleepLog::Entry>({{true, true}, {false, false}, {true, true}}));
  EXPECT_TRUE(WriterClosed(second, kEventuallyMs));
  logind.EmitPrepareForSleep(false);
  ASSERT_GE(logind.ReadEnd(2), 0);

  power.Stop();
  EXPECT_TRUE(WriterClosed(logind.ReadEnd(2), kEventuallyMs)) << "stopping keeps the inhibitor";
  EXPECT_EQ(logind.Requests().size(), 3u);
}

TEST(PowerEvents, WithoutASystemBusOrLogindStartFailsWithOneLine) {
  struct Case {
    const char* what;
    bool busThere;
  };
  for (const Case& c : {Case{"no system bus", false}, Case{"no logind on the bus", true}}) {
    std::unique_ptr<testing::ScopedEnvironment> noBus;
    if (!c.busThere) {
      noBus = std::make_unique<testing::ScopedEnvironment>("DBUS_SYSTEM_BUS_ADDRESS",
                                                           testing::kNoBusAddress);
    }
    DebugCapture capture;
    int calls = 0;
    PowerEvents power([&](bool) { ++calls; });
    EXPECT_FALSE(power.Start()) << c.what;
    EXPECT_EQ(capture.Lines().size(), 1u) << c.what;
    power.Stop();
    EXPECT_EQ(calls, 0) << c.what;
  }
}

}  // namespace
}  // namespace velmora::platform
