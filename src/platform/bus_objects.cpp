/*
 * Keeps a tree of bus objects in a shared State and serves it through GLib object and subtree
 * registrations. Owner threads change children and properties through Add, Remove, Update and
 * Signal. These lock the state's mutex and emit the matching signal only while the tree is
 * exported. The bus thread answers method calls, property reads, enumeration and introspection
 * from the same state through callbacks. ExportObjectTree registers the manager path once per
 * manager interface, plus one subtree for the children, and each registration keeps the state
 * alive until GLib undoes it.
 */
#include "platform/bus_objects.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "platform/bus_object_export.h"
#include "platform/debug_output.h"

namespace velmora::platform {
namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kObjectManagerInterface[] = "org.freedesktop.DBus.ObjectManager";
// Parsed into managerInfo; its one interface is registered at the manager path ahead of the
// described manager interfaces.
constexpr char kObjectManagerXml[] = R"xml(<node>
  <interface name="org.freedesktop.DBus.ObjectManager">
    <method name="GetManagedObjects">
      <arg name="objects" type="a{oa{sa{sv}}}" direction="out"/>
    </method>
    <signal name="InterfacesAdded">
      <arg name="object" type="o"/>
      <arg name="interfaces" type="a{sa{sv}}"/>
    </signal>
    <signal name="InterfacesRemoved">
      <arg name="object" type="o"/>
      <arg name="interfaces" type="as"/>
    </signal>
  </interface>
</node>)xml";
constexpr char kInvalidArgsError[] = "org.freedesktop.DBus.Error.InvalidArgs";

// Returns a floating reference, which the builders and g_variant_new calls it feeds take over.
GVariant* ToVariant(const BusValue& value) {
  return std::visit(
      [](const auto& v) -> GVariant* {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return g_variant_new_boolean(v ? TRUE : FALSE);
        if constexpr (std::is_same_v<T, int32_t>) return g_variant_new_int32(v);
        if constexpr (std::is_same_v<T, uint32_t>) return g_variant_new_uint32(v);
        if constexpr (std::is_same_v<T, std::string>) return g_variant_new_string(v.c_str());
      },
      value);
}

// False for a type that does not cross.
bool FromVariant(GVariant* variant, BusValue& value) {
  // Types are tried in BusValue's order; any other type, such as x or a nested a{sv}, fails and
  // leaves value unchanged.
  if (g_variant_is_of_type(variant, G_VARIANT_TYPE_BOOLEAN)) {
    value = g_variant_get_boolean(variant) != FALSE;
  } else if (g_variant_is_of_type(variant, G_VARIANT_TYPE_INT32)) {
    value = static_cast<int32_t>(g_variant_get_int32(variant));
  } else if (g_variant_is_of_type(variant, G_VARIANT_TYPE_UINT32)) {
    value = static_cast<uint32_t>(g_variant_get_uint32(variant));
  } else if (g_variant_is_of_type(variant, G_VARIANT_TYPE_STRING)) {
    value = std::string(g_variant_get_string(variant, nullptr));
  } else {
    return false;
  }
  return true;
}

// Builds an a{sv} dictionary in the map's name order; for example {"Level": 3} becomes {'Level':
// <3>}.
GVariant* PropertiesVariant(const BusProperties& properties) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  for (const auto& [name, value] : properties)
    g_variant_builder_add(&builder, "{sv}", name.c_str(), ToVariant(value));
  return g_variant_builder_end(&builder);
}

GVariant* InterfacesVariant(const BusInterfaces& interfaces) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sa{sv}}"));
  for (const auto& [name, properties] : interfaces)
    g_variant_builder_add(&builder, "{s@a{sv}}", name.c_str(), PropertiesVariant(properties));
  return g_variant_builder_end(&builder);
}

// Accepts one or more ASCII letters, digits or underscores, the characters a single object path
// element may hold, so "dev_1" passes and "" or "a/b" fail.
bool IsChildName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

// Shared between the tree and each bus registration, so it outlives the BusObjectTree while GLib
// still holds callbacks.
struct BusObjectTree::State {
  std::string managerPath;
  std::string childRoot;  // managerPath + "/" + childFolder
  std::set<std::string> managerInterfaces;
  CallHandler onCall;
  std::function<void()> beforeRead;
  // The parsed description; children get every interface in it that is not listed in
  // managerInterfaces.
  GDBusNodeInfo* info = nullptr;
  GDBusNodeInfo* managerInfo = nullptr;  // the ObjectManager interface

  mutable std::mutex mutex;
  std::map<std::string, BusInterfaces> children;  // under mutex
  BusInterfaces manager;                          // under mutex
  GDBusConnection* connection = nullptr;          // under mutex: set while exported
  // Registration ids are kept so that UnexportObjectTree can undo exactly what ExportObjectTree
  // made.
  std::vector<guint> objectIds;                   // bus thread only
  guint subtreeId = 0;                            // bus thread only

  ~State() {
    if (info != nullptr) g_dbus_node_info_unref(info);
    if (managerInfo != nullptr) g_dbus_node_info_unref(managerInfo);
  }

  std::string ChildPath(const std::string& name) const { return childRoot + "/" + name; }
  // The child name of a path under childRoot; empty for any other path.
  std::string ChildName(const gchar* path) const {
    // With childRoot "/m/dev", "/m/dev/x1" gives "x1", while "/m/dev", "/m/dev/" and
    // "/m/devices/x1" give empty, the last because the character after the prefix is not "/".
    const std::string text = path;
    if (text.size() <= childRoot.size() + 1 || text.compare(0, childRoot.size(), childRoot) != 0 ||
        text[childRoot.size()] != '/')
      return {};
    return text.substr(childRoot.size() + 1);
  }
  // Only these interfaces are dispatched on child nodes; a manager interface called on a child
  // path finds no handler.
  bool IsChildInterface(const gchar* name) const {
    return g_dbus_node_info_lookup_interface(info, name) != nullptr &&
           managerInterfaces.count(name) == 0;
  }

  // Under mutex.
  void Emit(const std::string& path, const char* interface, const char* signal,
            GVariant* parameters) {
    // When unexported, the floating parameters are sunk and dropped so they do not leak; once
    // exported, the emit call takes them over, and the caller's lock keeps connection from being
    // cleared meanwhile.
    if (connection == nullptr) {
      g_variant_unref(g_variant_ref_sink(parameters));
      return;
    }
    std::ignore = g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), interface,
                                                signal, parameters, nullptr);
  }

  void Call(const gchar* path, const gchar* interface, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation) const;
  GVariant* Property(const gchar* path, const gchar* interface, const gchar* name,
                     GError** error) const;
  GVariant* ManagedObjects() const;
};

void BusObjectTree::State::Call(const gchar* path, const gchar* interface, const gchar* method,
                                GVariant* parameters, GDBusMethodInvocation* invocation) const {
  // Arguments are taken in order: each top-level a{sv} is merged into options, and every other
  // argument is appended to args. For example ("x", {"force": true}) gives args ["x"] and options
  // {"force": true}.
  BusCall call{.path = path, .interface = interface, .method = method, .args = {}, .options = {}};
  const gsize count = g_variant_n_children(parameters);
  for (gsize i = 0; i < count; ++i) {
    GVariant* argument = g_variant_get_child_value(parameters, i);
    bool taken = true;
    if (g_variant_is_of_type(argument, G_VARIANT_TYPE("a{sv}"))) {
      GVariantIter iter;
      g_variant_iter_init(&iter, argument);
      const gchar* key = nullptr;
      GVariant* value = nullptr;
      while (taken && g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
        BusValue converted;
        taken = FromVariant(value, converted);
        if (taken) call.options[key] = std::move(converted);
        g_variant_unref(value);
      }
    } else {
      BusValue converted;
      taken = FromVariant(argument, converted);
      if (taken) call.args.push_back(std::move(converted));
    }
    g_variant_unref(argument);
    // The first value that is not b, i, u or s ends the call with InvalidArgs before the handler
    // runs.
    if (!taken) {
      g_dbus_method_invocation_return_dbus_error(invocation, kInvalidArgsError,
                                                 "a value of a type this method does not take");
      return;
    }
  }
  const BusReply reply = onCall(call);
  if (reply.IsError()) {
    g_dbus_method_invocation_return_dbus_error(invocation, reply.errorName.c_str(),
                                               reply.errorMessage.c_str());
    return;
  }
  // Out values are packed into one tuple in reply order; for example values {true, "ok"} answer as
  // (true, 'ok').
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_TUPLE);
  for (const BusValue& value : reply.values)
    g_variant_builder_add_value(&builder, ToVariant(value));
  g_dbus_method_invocation_return_value(invocation, g_variant_builder_end(&builder));
}

GVariant* BusObjectTree::State::Property(const gchar* path, const gchar* interface,
                                         const gchar* name, GError** error) const {
  // Runs before the lock is taken, so the hook can call Update or Add, which lock the same
  // non-recursive mutex.
  if (beforeRead) beforeRead();
  std::lock_guard lock(mutex);
  const BusInterfaces* interfaces = &manager;
  // The manager path reads the manager's properties; any other path must name a present child, so
  // a child that has gone reads as UnknownObject.
  if (managerPath != path) {
    const auto child = children.find(ChildName(path));
    if (child == children.end()) {
      g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT, "no object %s", path);
      return nullptr;
    }
    interfaces = &child->second;
  }
  // A missing interface and a missing property both report UnknownProperty.
  const auto found = interfaces->find(interface);
  if (found != interfaces->end()) {
    const auto property = found->second.find(name);
    if (property != found->second.end()) return ToVariant(property->second);
  }
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
  return nullptr;
}

GVariant* BusObjectTree::State::ManagedObjects() const {
  if (beforeRead) beforeRead();
  std::lock_guard lock(mutex);
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
  // Lists children only; the manager object itself is not among the managed objects.
  for (const auto& [name, interfaces] : children)
    g_variant_builder_add(&builder, "{o@a{sa{sv}}}", ChildPath(name).c_str(),
                          InterfacesVariant(interfaces));
  return g_variant_new("(@a{oa{sa{sv}}})", g_variant_builder_end(&builder));
}

namespace {

// What a registration hands its callbacks: the tree's state, kept alive while registered, and
// whom to tell when the registration is undone.
struct Registration {
  std::shared_ptr<BusObjectTree::State> state;
  GDestroyNotify released;
  gpointer owner;
};

// GLib's destroy notify for every registration: it tells the owner, then deletes the Registration
// and with it one hold on the state.
void Unregistered(gpointer data) {
  auto* registration = static_cast<Registration*>(data);
  registration->released(registration->owner);
  delete registration;
}

BusObjectTree::State& StateOf(gpointer data) { return *static_cast<Registration*>(data)->state; }

void OnMethodCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                  gpointer data) {
  const BusObjectTree::State& state = StateOf(data);
  // Reached only on the manager path, where GetManagedObjects is the ObjectManager interface's
  // sole method, so any call on that interface answers with the objects.
  if (g_strcmp0(interface, kObjectManagerInterface) == 0) {
    g_dbus_method_invocation_return_value(invocation, state.ManagedObjects());
    return;
  }
  state.Call(path, interface, method, parameters, invocation);
}

GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                        const gchar* name, GError** error, gpointer data) {
  return StateOf(data).Property(path, interface, name, error);
}

const GDBusInterfaceVTable kObjectVTable = {.method_call = &OnMethodCall,
                                            .get_property = &OnGetProperty,
                                            .set_property = nullptr,
                                            .padding = {}};

// Returns a null-terminated array of current child names (g_new0 leaves the last slot null) for
// GLib to free.
gchar** OnEnumerate(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  const BusObjectTree::State& state = StateOf(data);
  std::lock_guard lock(state.mutex);
  gchar** names = g_new0(gchar*, state.children.size() + 1);
  size_t i = 0;
  for (const auto& child : state.children) names[i++] = g_strdup(child.first.c_str());
  return names;
}

GDBusInterfaceInfo** OnIntrospect(GDBusConnection*, const gchar*, const gchar*, const gchar* node,
                                  gpointer data) {
  const BusObjectTree::State& state = StateOf(data);
  if (node == nullptr) return g_new0(GDBusInterfaceInfo*, 1);  // the folder itself
  // A child that has gone keeps its interfaces here, so that a call on it reaches the handler,
  // which answers it with an error of its own.
  if (!IsChildName(node)) return nullptr;
  // Every well-formed name, present or not, is offered every child interface. Each entry gets its
  // own reference because GLib releases the entries along with the array.
  std::vector<GDBusInterfaceInfo*> found;
  for (GDBusInterfaceInfo** interface = state.info->interfaces; *interface != nullptr; ++interface)
    if (state.managerInterfaces.count((*interface)->name) == 0) found.push_back(*interface);
  GDBusInterfaceInfo** interfaces = g_new0(GDBusInterfaceInfo*, found.size() + 1);
  for (size_t i = 0; i < found.size(); ++i) interfaces[i] = g_dbus_interface_info_ref(found[i]);
  return interfaces;
}

const GDBusInterfaceVTable* OnDispatch(GDBusConnection*, const gchar*, const gchar*,
                                       const gchar* interface, const gchar* node, gpointer* outData,
                                       gpointer data) {
  const BusObjectTree::State& state = StateOf(data);
  // The folder and the manager interfaces get no handler; a child interface reuses this
  // registration's data, so OnMethodCall and OnGetProperty reach the same state.
  if (node == nullptr || !state.IsChildInterface(interface)) return nullptr;
  *outData = data;
  return &kObjectVTable;
}

const GDBusSubtreeVTable kSubtreeVTable = {
    .enumerate = &OnEnumerate, .introspect = &OnIntrospect, .dispatch = &OnDispatch, .padding = {}};

}  // namespace

int ExportObjectTree(BusObjectTree& tree, GDBusConnection* connection, GDestroyNotify released,
                     gpointer owner) {
  std::shared_ptr<BusObjectTree::State> shared = tree.Shared();
  BusObjectTree::State& state = *shared;
  int made = 0;
  auto registration = [&] { return new Registration{shared, released, owner}; };
  // Manager registrations come first: the ObjectManager interface, then each described manager
  // interface. With two manager interfaces, a full export makes three object registrations plus
  // one subtree and returns 4.
  std::vector<GDBusInterfaceInfo*> managerInterfaces{state.managerInfo->interfaces[0]};
  for (const std::string& name : state.managerInterfaces)
    managerInterfaces.push_back(g_dbus_node_info_lookup_interface(state.info, name.c_str()));
  GError* error = nullptr;
  for (GDBusInterfaceInfo* interface : managerInterfaces) {
    const guint id =
        g_dbus_connection_register_object(connection, state.managerPath.c_str(), interface,
                                          &kObjectVTable, registration(), &Unregistered, &error);
    // GLib sets error on failure, which also skips the subtree below.
    if (id == 0) break;
    state.objectIds.push_back(id);
    ++made;
  }
  if (error == nullptr) {
    // DISPATCH_TO_UNENUMERATED_NODES lets calls reach child names that OnEnumerate no longer
    // lists, so a gone child's methods still reach the handler.
    state.subtreeId = g_dbus_connection_register_subtree(
        connection, state.childRoot.c_str(), &kSubtreeVTable,
        G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, registration(), &Unregistered, &error);
    if (state.subtreeId != 0) ++made;
  }
  // On failure, the registrations already made are undone at once; made still counts them,
  // matching the released calls they will get.
  if (error != nullptr) {
    DebugOutput("bus objects: cannot export " + state.managerPath + " (" + error->message + ")");
    g_clear_error(&error);
    UnexportObjectTree(tree, connection);
    return made;
  }
  // The connection is published last, so Add, Update and Signal emit nothing until every
  // registration exists.
  std::lock_guard lock(state.mutex);
  state.connection = connection;
  return made;
}

void UnexportObjectTree(BusObjectTree& tree, GDBusConnection* connection) {
  BusObjectTree::State& state = *tree.Shared();
  {
    std::lock_guard lock(state.mutex);
    // Cleared first, under the mutex, so no signal goes out for objects that are being
    // unregistered.
    state.connection = nullptr;
  }
  for (guint id : state.objectIds)
    std::ignore = g_dbus_connection_unregister_object(connection, id);
  state.objectIds.clear();
  if (state.subtreeId != 0)
    std::ignore = g_dbus_connection_unregister_subtree(connection, state.subtreeId);
  state.subtreeId = 0;
}

std::unique_ptr<BusObjectTree> BusObjectTree::Create(
    const std::string& interfacesXml, const std::string& managerPath,
    const std::vector<std::string>& managerInterfaces, const std::string& childFolder,
    CallHandler onCall) {
  auto state = std::make_shared<State>();
  state->managerPath = managerPath;
  state->childRoot = managerPath + "/" + childFolder;
  state->onCall = std::move(onCall);
  GError* error = nullptr;
  state->info = g_dbus_node_info_new_for_xml(interfacesXml.c_str(), &error);
  if (state->info == nullptr) {
    DebugOutput(std::string("bus objects: the interface description does not parse (") +
                error->message + ")");
    g_clear_error(&error);
    return nullptr;
  }
  state->managerInfo = g_dbus_node_info_new_for_xml(kObjectManagerXml, nullptr);
  // The child folder must be a single path element, so childRoot is exactly one level below the
  // manager; for example "/m" and "dev" give "/m/dev".
  if (!g_variant_is_object_path(state->childRoot.c_str()) || !IsChildName(childFolder)) {
    DebugOutput("bus objects: not an object path: " + state->childRoot);
    return nullptr;
  }
  // Every named manager interface must exist in the description; a name given twice is stored
  // once.
  for (const std::string& name : managerInterfaces) {
    if (g_dbus_node_info_lookup_interface(state->info, name.c_str()) == nullptr) {
      DebugOutput("bus objects: the description has no interface " + name);
      return nullptr;
    }
    state->managerInterfaces.insert(name);
  }
  return std::unique_ptr<BusObjectTree>(new BusObjectTree(std::move(state)));
}

BusObjectTree::BusObjectTree(std::shared_ptr<State> state) : state_(std::move(state)) {}

BusObjectTree::~BusObjectTree() = default;

void BusObjectTree::SetBeforeRead(std::function<void()> beforeRead) {
  state_->beforeRead = std::move(beforeRead);
}

const std::string& BusObjectTree::ManagerPath() const { return state_->managerPath; }

std::string BusObjectTree::ChildPath(const std::string& name) const {
  return state_->ChildPath(name);
}

void BusObjectTree::Add(const std::string& name, BusInterfaces interfaces) {
  // An invalid name is dropped without a log. Replacing a child of the same name still sends
  // InterfacesAdded, with the full new set.
  if (!IsChildName(name)) return;
  std::lock_guard lock(state_->mutex);
  state_->children[name] = interfaces;
  state_->Emit(state_->managerPath, kObjectManagerInterface, "InterfacesAdded",
               g_variant_new("(o@a{sa{sv}})", state_->ChildPath(name).c_str(),
                             InterfacesVariant(interfaces)));
}

void BusObjectTree::Remove(const std::string& name) {
  std::lock_guard lock(state_->mutex);
  const auto child = state_->children.find(name);
  if (child == state_->children.end()) return;
  // Interface names are gathered before the erase, because the erase invalidates child.
  GVariantBuilder names;
  g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
  for (const auto& interface : child->second)
    g_variant_builder_add(&names, "s", interface.first.c_str());
  state_->children.erase(child);
  state_->Emit(
      state_->managerPath, kObjectManagerInterface, "InterfacesRemoved",
      g_variant_new("(o@as)", state_->ChildPath(name).c_str(), g_variant_builder_end(&names)));
}

void BusObjectTree::Update(const std::string& name, const std::string& interface,
                           const BusProperties& values) {
  std::lock_guard lock(state_->mutex);
  // An empty name selects the manager; an unknown child name changes nothing and emits nothing.
  BusInterfaces* interfaces = &state_->manager;
  if (!name.empty()) {
    const auto child = state_->children.find(name);
    if (child == state_->children.end()) return;
    interfaces = &child->second;
  }
  BusProperties& properties = (*interfaces)[interface];
  BusProperties changed;
  for (const auto& [property, value] : values) {
    // Only new or different values count: with properties {a: 1}, values {a: 1, b: 2} leave
    // changed as {b: 2}.
    auto [place, added] = properties.try_emplace(property, value);
    if (!added && place->second == value) continue;
    place->second = value;
    changed[property] = value;
  }
  if (changed.empty()) return;
  // Sends only the changed properties, with an empty invalidated list.
  state_->Emit(name.empty() ? state_->managerPath : state_->ChildPath(name), kPropertiesInterface,
               "PropertiesChanged",
               g_variant_new("(s@a{sv}@as)", interface.c_str(), PropertiesVariant(changed),
                             g_variant_new_strv(nullptr, 0)));
}

void BusObjectTree::Signal(const std::string& name, const std::string& interface,
                           const std::string& signal, const std::vector<std::string>& args) {
  std::lock_guard lock(state_->mutex);
  // Manager signals always go out; child signals go out only for present children, and each
  // argument is sent as an s.
  if (!name.empty() && state_->children.count(name) == 0) return;
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_TUPLE);
  for (const std::string& arg : args) g_variant_builder_add(&builder, "s", arg.c_str());
  state_->Emit(name.empty() ? state_->managerPath : state_->ChildPath(name), interface.c_str(),
               signal.c_str(), g_variant_builder_end(&builder));
}

// Returns a copy taken under the lock, so callers read it without holding the mutex.
std::map<std::string, BusInterfaces> BusObjectTree::Children() const {
  std::lock_guard lock(state_->mutex);
  return state_->children;
}

}  // namespace velmora::platform
