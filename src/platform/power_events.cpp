#include "platform/power_events.h"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <utility>

#include "platform/bus_connection.h"
#include "platform/debug_output.h"

namespace velmora::platform {
namespace {

constexpr char kLogindName[] = "org.freedesktop.login1";
constexpr char kLogindPath[] = "/org/freedesktop/login1";
constexpr char kLogindManager[] = "org.freedesktop.login1.Manager";
constexpr int kCallTimeoutMs = 1000;

}  // namespace

struct PowerEvents::State {
  Handler onSleep;
  guint signalId = 0;    // bus thread only
  int inhibitorFd = -1;  // bus thread only (and Start's caller before the thread runs)
  BusConnection bus;     // last: its thread ends before the members above go

  ~State() { bus.Stop(); }

  bool Setup(GDBusConnection* connection);
  void Teardown(GDBusConnection* connection);
  // Asks logind for a delay inhibitor on sleep; false (and logs why) when it gave none.
  bool TakeInhibitor(GDBusConnection* connection);
  void ReleaseInhibitor();

  static void OnPrepareForSleep(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                const gchar* interface, const gchar* signal, GVariant* parameters,
                                gpointer self);
};

bool PowerEvents::State::Setup(GDBusConnection* connection) {
  signalId = g_dbus_connection_signal_subscribe(connection, kLogindName, kLogindManager,
                                                "PrepareForSleep", kLogindPath, nullptr,
                                                G_DBUS_SIGNAL_FLAGS_NONE, &State::OnPrepareForSleep,
                                                this, &BusConnection::Release<State, &State::bus>);
  bus.HoldRelease();
  // The inhibitor call also tells whether logind is there; it comes after the subscription, so
  // the bus has the subscription in force by the time the answer arrives.
  return TakeInhibitor(connection);
}

bool PowerEvents::State::TakeInhibitor(GDBusConnection* connection) {
  GError* error = nullptr;
  GUnixFDList* fds = nullptr;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      connection, kLogindName, kLogindPath, kLogindManager, "Inhibit",
      g_variant_new("(ssss)", "sleep", "VELMORA Q7 PRO", "Switch the device lighting off", "delay"),
      G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &fds,
      nullptr, &error);
  if (reply == nullptr) {
    DebugOutput(std::string("power events: no sleep inhibitor from logind (") + error->message +
                ")");
    g_clear_error(&error);
    return false;
  }
  gint32 index = -1;
  g_variant_get(reply, "(h)", &index);
  g_variant_unref(reply);
  if (fds != nullptr) {
    if (index >= 0 && index < g_unix_fd_list_get_length(fds)) {
      inhibitorFd = g_unix_fd_list_get(fds, index, nullptr);  // a descriptor of our own
    }
    g_object_unref(fds);
  }
  if (inhibitorFd < 0) {
    DebugOutput("power events: logind answered without an inhibitor");
    return false;
  }
  return true;
}

void PowerEvents::State::ReleaseInhibitor() {
  if (inhibitorFd >= 0) close(inhibitorFd);
  inhibitorFd = -1;
}

void PowerEvents::State::Teardown(GDBusConnection* connection) {
  if (signalId != 0) g_dbus_connection_signal_unsubscribe(connection, signalId);
  ReleaseInhibitor();
}

void PowerEvents::State::OnPrepareForSleep(GDBusConnection* connection, const gchar*, const gchar*,
                                           const gchar*, const gchar*, GVariant* parameters,
                                           gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean sleeping = FALSE;
  g_variant_get(parameters, "(b)", &sleeping);
  auto* state = static_cast<State*>(self);
  state->onSleep(sleeping != FALSE);
  if (sleeping) {
    state->ReleaseInhibitor();  // the lights are off: the machine may sleep now
  } else if (state->inhibitorFd < 0) {
    // Without a new inhibitor the next sleep would not wait for the lights; logged inside.
    std::ignore = state->TakeInhibitor(connection);
  }
}

PowerEvents::PowerEvents(Handler onSleep) : state_(std::make_unique<State>()) {
  state_->onSleep = onSleep ? std::move(onSleep) : [](bool) {};
}

PowerEvents::~PowerEvents() { Stop(); }

bool PowerEvents::Start() {
  State* state = state_.get();
  return state->bus.Start(
      G_BUS_TYPE_SYSTEM, "power events",
      [state](GDBusConnection* connection) { return state->Setup(connection); },
      [state](GDBusConnection* connection) { state->Teardown(connection); });
}

void PowerEvents::Stop() { state_->bus.Stop(); }

}  // namespace velmora::platform
