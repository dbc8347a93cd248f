/*
 * Links this process to others over the session bus: Connect checks the name and path, fills a
 * State and starts a BusConnection whose thread runs Setup on connect and Teardown on stop. Setup
 * exports the window object (and an optional object tree), subscribes to every "Broadcast" signal,
 * watches for the connection closing and asks for the well-known name. Incoming "Post" and
 * "CopyData" calls and foreign broadcasts become BusMessage values, which are checked against the
 * limits and handed to the handler on the bus thread. Outgoing posts and broadcasts build the
 * matching GVariant tuples. The name state is an atomic shared between the bus thread and callers.
 */
#include "platform/message_bus.h"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <utility>

#include "platform/bus_connection.h"
#include "platform/bus_object_export.h"
#include "platform/debug_output.h"
#include "platform/window_interface_xml.h"

namespace velmora::platform {
namespace {

// WindowObjectPath joins this prefix and the class without checking it. Connect and CanPost
// validate the resulting path.
constexpr char kObjectPathPrefix[] = "/io/github/velmora/Q7Pro/";
constexpr char kBusDaemonName[] = "org.freedesktop.DBus";
constexpr char kBusDaemonPath[] = "/org/freedesktop/DBus";
constexpr int kCallTimeoutMs = 1000;
// The release gets a shorter wait than other calls because it runs during teardown, which the
// destructor waits for.
constexpr int kReleaseTimeoutMs = 500;
// RequestName flag and answers of the bus daemon.
constexpr guint32 kNameFlagDoNotQueue = 4;
constexpr guint32 kNamePrimaryOwner = 1;
constexpr guint32 kNameExists = 3;
constexpr guint32 kNameAlreadyOwner = 4;

// char is signed here, so bytes 0x80 and above read as negative and fail the < 0x20 test. Only
// bytes 0x20 through 0x7E pass, space included.
bool IsValidMessageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBusMessageName) return false;
  for (char c : name) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

GVariant* NewDataBlock(const std::vector<uint8_t>& data) {
  // The element size 1 matches the byte type. The result is a floating reference that the "@ay"
  // slot of g_variant_new takes over.
  return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, data.data(), data.size(), 1);
}

// The end of a WaitForOwner: the name got an owner, or the time ran out.
struct OwnerWait {
  // Set by the name watch's callback inside WaitForOwner's loop, which ends on either flag.
  bool owned = false;
  bool timedOut = false;
};

void OnOwnerAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer wait) {
  static_cast<OwnerWait*>(wait)->owned = true;
}

gboolean OnOwnerWaitTimeout(gpointer wait) {
  static_cast<OwnerWait*>(wait)->timedOut = true;
  // Removing the source makes the timeout fire at most once.
  return G_SOURCE_REMOVE;
}

}  // namespace

// Only the block's size is checked, never its kind. The returned strings are literals that go out
// as D-Bus error text.
const char* RefusalOf(std::string_view name, size_t dataSize) {
  if (!IsValidMessageName(name)) return "message names are printable ASCII of 1 to 64 bytes";
  if (dataSize > kMaxCopyDataSize) return "copy-data blocks are at most 65536 bytes";
  return nullptr;
}

bool IsCopyData(const BusMessage& message) {
  // Kind 0 with an empty block is a plain post; kind 5 with no bytes is still copy-data and goes
  // as "CopyData".
  return message.dataKind != 0 || !message.data.empty();
}

std::string WindowObjectPath(std::string_view windowClass) {
  return kObjectPathPrefix + std::string(windowClass);
}

struct MessageBus::State {
  std::string wellKnownName;
  std::string objectPath;
  Handler onMessage;
  BusObjectTree* objects = nullptr;
  // Written on the bus thread by Setup and OnClosed and read by NameState on any thread, hence
  // atomic.
  std::atomic<BusNameResult> nameState{BusNameResult::NoBus};
  GDBusNodeInfo* introspection = nullptr;
  guint objectId = 0;        // bus thread only
  guint signalId = 0;        // bus thread only
  gulong closedHandler = 0;  // bus thread only
  BusConnection bus;         // last: its thread ends before the members above go

  ~State() {
    // Stopping first ends the bus thread and its Teardown before the introspection data it
    // exported is freed.
    bus.Stop();
    if (introspection != nullptr) g_dbus_node_info_unref(introspection);
  }

  bool Setup(GDBusConnection* connection);
  void Teardown(GDBusConnection* connection);
  BusNameResult RequestName(GDBusConnection* connection);

  static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static void OnSignal(GDBusConnection* connection, const gchar* sender, const gchar* path,
                       const gchar* interface, const gchar* signal, GVariant* parameters,
                       gpointer self);
  static void OnClosed(GDBusConnection* connection, gboolean remotePeerVanished, GError* error,
                       gpointer self);
};

bool MessageBus::State::Setup(GDBusConnection* connection) {
  static const GDBusInterfaceVTable vtable = {.method_call = &State::OnMethodCall,
                                              .get_property = nullptr,
                                              .set_property = nullptr,
                                              .padding = {}};
  GError* error = nullptr;
  // The first interface of the parsed window XML is exported with this State as user data for
  // OnMethodCall.
  objectId = g_dbus_connection_register_object(connection, objectPath.c_str(),
                                               introspection->interfaces[0], &vtable, this,
                                               &BusConnection::Release<State, &State::bus>, &error);
  if (objectId == 0) {
    DebugOutput("message bus: cannot export " + objectPath + " (" + error->message + ")");
    g_clear_error(&error);
    return false;
  }
  // One HoldRelease follows each registration that was given the Release destroy-notify: the
  // object here, each tree registration and the signal subscription.
  bus.HoldRelease();
  if (objects != nullptr) {
    const int registrations =
        ExportObjectTree(*objects, connection, &BusConnection::Release<State, &State::bus>, this);
    for (int i = 0; i < registrations; ++i) bus.HoldRelease();
  }
  // A null sender and path match broadcasts from every connection, this one included, which
  // OnSignal skips.
  signalId = g_dbus_connection_signal_subscribe(connection, nullptr, kWindowInterface, "Broadcast",
                                                nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                &State::OnSignal, this,
                                                &BusConnection::Release<State, &State::bus>);
  bus.HoldRelease();
  // A lost connection only turns nameState into NoBus; nothing reconnects.
  closedHandler = g_signal_connect(connection, "closed", G_CALLBACK(&State::OnClosed), this);
  // The name request doubles as the round trip after which the broadcast subscription is in
  // force at the bus; without a name another call to the bus does that.
  if (!wellKnownName.empty()) {
    nameState = RequestName(connection);
  } else {
    GVariant* id = g_dbus_connection_call_sync(
        connection, kBusDaemonName, kBusDaemonPath, kBusDaemonName, "GetId", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
    if (id != nullptr) g_variant_unref(id);
    nameState = BusNameResult::NotRequested;
  }
  return true;
}

BusNameResult MessageBus::State::RequestName(GDBusConnection* connection) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      connection, kBusDaemonName, kBusDaemonPath, kBusDaemonName, "RequestName",
      g_variant_new("(su)", wellKnownName.c_str(), kNameFlagDoNotQueue), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
  if (reply == nullptr) {
    DebugOutput("message bus: the bus refused the name " + wellKnownName + " (" + error->message +
                ")");
    g_clear_error(&error);
    return BusNameResult::NoBus;
  }
  guint32 answer = 0;
  g_variant_get(reply, "(u)", &answer);
  g_variant_unref(reply);
  if (answer == kNamePrimaryOwner || answer == kNameAlreadyOwner) return BusNameResult::Owned;
  if (answer == kNameExists) return BusNameResult::OwnedByOther;
  // Any other answer, such as being queued, counts as not owning the name.
  return BusNameResult::NoBus;
}

// Undoes Setup in reverse order on the bus thread, before the connection is dropped.
void MessageBus::State::Teardown(GDBusConnection* connection) {
  if (closedHandler != 0) g_signal_handler_disconnect(connection, closedHandler);
  if (signalId != 0) g_dbus_connection_signal_unsubscribe(connection, signalId);
  if (objects != nullptr) UnexportObjectTree(*objects, connection);
  if (objectId != 0) {
    std::ignore = g_dbus_connection_unregister_object(connection, objectId);  // it was ours
  }
  // Given back at once rather than when the bus notices the closed connection, so that the
  // next instance can take the name as soon as this one is gone.
  if (nameState == BusNameResult::Owned) {
    // The daemon's answer is not looked at; a failure leaves the name to be freed when the
    // connection closes.
    GVariant* reply = g_dbus_connection_call_sync(
        connection, kBusDaemonName, kBusDaemonPath, kBusDaemonName, "ReleaseName",
        g_variant_new("(s)", wellKnownName.c_str()), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        kReleaseTimeoutMs, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
  }
}

void MessageBus::State::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* method, GVariant* parameters,
                                     GDBusMethodInvocation* invocation, gpointer self) {
  // GDBus has checked the argument types against the interface description.
  BusMessage message;
  const gchar* name = nullptr;
  gint64 wParam = 0;
  if (g_strcmp0(method, "CopyData") == 0) {
    guint32 kind = 0;
    GVariant* block = nullptr;
    // name is borrowed from parameters (&s) and copied into message.name before returning. block
    // is a new reference that each path unrefs.
    g_variant_get(parameters, "(&sxu@ay)", &name, &wParam, &kind, &block);
    gsize size = 0;
    // bytes point into block, so they are copied before block is released.
    const auto* bytes = static_cast<const uint8_t*>(g_variant_get_fixed_array(block, &size, 1));
    if (const char* refusal = RefusalOf(name, size)) {
      g_variant_unref(block);
      // A refused message never reaches the handler, and the caller's PostTo gets false.
      g_dbus_method_invocation_return_dbus_error(invocation, kInvalidMessageError, refusal);
      return;
    }
    message.dataKind = kind;
    message.data.assign(bytes, bytes + size);
    g_variant_unref(block);
  } else {
    gint64 lParam = 0;
    g_variant_get(parameters, "(&sxx)", &name, &wParam, &lParam);
    if (const char* refusal = RefusalOf(name, 0)) {
      g_dbus_method_invocation_return_dbus_error(invocation, kInvalidMessageError, refusal);
      return;
    }
    message.lParam = lParam;
  }
  message.name = name;
  message.wParam = wParam;
  // The handler runs before the empty reply goes out, so PostTo's true means the handler has
  // returned.
  static_cast<State*>(self)->onMessage(message);
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

void MessageBus::State::OnSignal(GDBusConnection* connection, const gchar* sender, const gchar*,
                                 const gchar*, const gchar*, GVariant* parameters, gpointer self) {
  if (g_strcmp0(sender, g_dbus_connection_get_unique_name(connection)) == 0) return;
  // Signals are not checked against the interface description, so a signal with any other argument
  // type is dropped here.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sxx)"))) return;
  BusMessage message;
  const gchar* name = nullptr;
  gint64 wParam = 0, lParam = 0;
  g_variant_get(parameters, "(&sxx)", &name, &wParam, &lParam);
  if (RefusalOf(name, 0) != nullptr) return;  // a signal has nobody to answer
  message.name = name;
  message.wParam = wParam;
  message.lParam = lParam;
  static_cast<State*>(self)->onMessage(message);
}

void MessageBus::State::OnClosed(GDBusConnection*, gboolean, GError*, gpointer self) {
  // Runs when GDBus emits "closed" on the connection.
  static_cast<State*>(self)->nameState = BusNameResult::NoBus;
}

std::unique_ptr<MessageBus> MessageBus::Connect(const std::string& wellKnownName,
                                                const std::string& objectPath, Handler onMessage,
                                                BusObjectTree* objects) {
  // An empty name skips the check. Any other name must be a valid bus name and not a unique
  // ":"-name.
  if (!wellKnownName.empty() &&
      (!g_dbus_is_name(wellKnownName.c_str()) || g_dbus_is_unique_name(wellKnownName.c_str()))) {
    DebugOutput("message bus: not a well-known bus name: " + wellKnownName);
    return nullptr;
  }
  if (!g_variant_is_object_path(objectPath.c_str())) {
    DebugOutput("message bus: not an object path: " + objectPath);
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->wellKnownName = wellKnownName;
  state->objectPath = objectPath;
  // Without a handler messages are taken and dropped.
  state->onMessage = onMessage ? std::move(onMessage) : [](const BusMessage&) {};
  state->objects = objects;
  state->introspection = g_dbus_node_info_new_for_xml(kWindowInterfaceXml, nullptr);
  // The lambdas keep a raw pointer. The State outlives the bus thread because its destructor stops
  // the bus first, also when Start fails and state is dropped here.
  State* raw = state.get();
  if (!state->bus.Start(
          G_BUS_TYPE_SESSION, "message bus",
          [raw](GDBusConnection* connection) { return raw->Setup(connection); },
          [raw](GDBusConnection* connection) { raw->Teardown(connection); })) {
    return nullptr;
  }
  return std::unique_ptr<MessageBus>(new MessageBus(std::move(state)));
}

MessageBus::MessageBus(std::unique_ptr<State> state) : state_(std::move(state)) {}

MessageBus::~MessageBus() = default;

BusNameResult MessageBus::NameState() const { return state_->nameState; }

namespace {

bool CanPost(const std::string& wellKnownName, const std::string& objectPath,
             const BusMessage& message) {
  // Unlike Connect, this accepts unique names as targets, while g_dbus_is_name rejects an empty
  // one.
  return RefusalOf(message.name, message.data.size()) == nullptr &&
         g_dbus_is_name(wellKnownName.c_str()) && g_variant_is_object_path(objectPath.c_str());
}

GVariant* PostParameters(const BusMessage& message) {
  // CopyData carries no lParam, and Post carries no kind or block.
  return IsCopyData(message)
             ? g_variant_new("(sxu@ay)", message.name.c_str(), static_cast<gint64>(message.wParam),
                             message.dataKind, NewDataBlock(message.data))
             : g_variant_new("(sxx)", message.name.c_str(), static_cast<gint64>(message.wParam),
                             static_cast<gint64>(message.lParam));
}

}  // namespace

bool MessageBus::PostWithoutWaiting(const std::string& wellKnownName, const std::string& objectPath,
                                    const BusMessage& message) {
  if (!CanPost(wellKnownName, objectPath, message)) return false;
  // Without a callback GDBus marks the call as expecting no reply.
  g_dbus_connection_call(state_->bus.Connection(), wellKnownName.c_str(), objectPath.c_str(),
                         kWindowInterface, IsCopyData(message) ? "CopyData" : "Post",
                         PostParameters(message), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                         kCallTimeoutMs, nullptr, nullptr, nullptr);
  return true;
}

bool MessageBus::PostTo(const std::string& wellKnownName, const std::string& objectPath,
                        const BusMessage& message) {
  if (!CanPost(wellKnownName, objectPath, message)) return false;
  // The unit reply type expects an empty answer. NO_AUTO_START keeps the bus from launching a
  // program to own the name.
  GVariant* reply = g_dbus_connection_call_sync(
      state_->bus.Connection(), wellKnownName.c_str(), objectPath.c_str(), kWindowInterface,
      IsCopyData(message) ? "CopyData" : "Post", PostParameters(message), G_VARIANT_TYPE_UNIT,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

bool MessageBus::WaitForOwner(const std::string& wellKnownName, int timeoutMs) {
  if (!g_dbus_is_name(wellKnownName.c_str())) return false;
  // The watch's answers arrive in the context that is the thread's default when it starts.
  GMainContext* context = g_main_context_new();
  // A fresh context made the thread default makes the watch dispatch its callbacks only in this
  // loop, not in the bus thread or the main loop.
  g_main_context_push_thread_default(context);
  OwnerWait wait;
  const guint watch = g_bus_watch_name_on_connection(
      state_->bus.Connection(), wellKnownName.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
      &OnOwnerAppeared, nullptr, &wait, nullptr);
  // A negative timeoutMs is clamped to 0.
  GSource* timeout = g_timeout_source_new(static_cast<guint>(std::max(timeoutMs, 0)));
  g_source_set_callback(timeout, &OnOwnerWaitTimeout, &wait, nullptr);
  g_source_attach(timeout, context);
  while (!wait.owned && !wait.timedOut) g_main_context_iteration(context, TRUE);
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_bus_unwatch_name(watch);
  while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return wait.owned;
}

bool MessageBus::Broadcast(const BusMessage& message) {
  // The signal has no destination, so every connection subscribed to "Broadcast" gets it. This
  // connection's own copy is dropped in OnSignal.
  if (IsCopyData(message) || RefusalOf(message.name, 0) != nullptr) return false;
  return g_dbus_connection_emit_signal(
             state_->bus.Connection(), nullptr, state_->objectPath.c_str(), kWindowInterface,
             "Broadcast",
             g_variant_new("(sxx)", message.name.c_str(), static_cast<gint64>(message.wParam),
                           static_cast<gint64>(message.lParam)),
             nullptr) != FALSE;
}

}  // namespace velmora::platform
