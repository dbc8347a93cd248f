// velmora-ctl's side of the bus: the connection, calls with their errors turned into exit codes
// and one-line messages, and the devices the running program lists.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ctl.h"

namespace velmora::ctl {

Ctl::~Ctl() {
  if (connection_ != nullptr) g_object_unref(connection_);
}

bool Ctl::Connect() {
  GError* error = nullptr;
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (connection_ == nullptr) {
    std::fprintf(stderr, "velmora-ctl: no session bus (%s)\n", error->message);
    g_error_free(error);
    return false;
  }
  return true;
}

GVariant* Ctl::Call(const std::string& path, const char* interface, const char* method,
                    GVariant* parameters, int timeoutMs) {
  GError* error = nullptr;
  // NO_AUTO_START keeps the bus from launching the program for this call, so a stopped program is
  // reported as not running; a timeout of 0 or less selects kCallTimeoutMs.
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, kBusName, path.c_str(), interface, method, parameters, nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs > 0 ? timeoutMs : kCallTimeoutMs, nullptr, &error);
  if (reply != nullptr) return reply;
  // The remote error name is read before it is stripped, so the name picks the exit code while the
  // printed message leaves it out.
  gchar* remote = g_dbus_error_get_remote_error(error);
  const std::string name = remote != nullptr ? remote : "";
  g_free(remote);
  g_dbus_error_strip_remote_error(error);
  if (name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
      name == "org.freedesktop.DBus.Error.NameHasNoOwner") {
    std::fputs("velmora-ctl: VELMORA Q7 PRO is not running\n", stderr);
    exitCode_ = kExitFailed;
  } else {
    const std::string prefix = kErrorPrefix;
    const std::string kind = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    std::fprintf(stderr, "velmora-ctl: %s: %s\n", kind.c_str(), error->message);
    // Errors named with kErrorPrefix are shown by their short kind; InvalidArgument and
    // NoSuchDevice give kExitUsage and all others kExitFailed. A non-null reply belongs to the
    // caller, who must unref it.
    exitCode_ = kind == "InvalidArgument" || kind == "NoSuchDevice" ? kExitUsage : kExitFailed;
  }
  g_error_free(error);
  return nullptr;
}

bool Ctl::CallText(const std::string& path, const char* interface, const char* method,
                   GVariant* parameters, std::string& text) {
  GVariant* reply = Call(path, interface, method, parameters);
  if (reply == nullptr) return false;
  const gchar* value = nullptr;
  // "&s" borrows the string from reply, so it is copied into text before the reply is released.
  g_variant_get(reply, "(&s)", &value);
  text = value != nullptr ? value : "";
  g_variant_unref(reply);
  return true;
}

int Ctl::CallDone(const std::string& path, const char* interface, const char* method,
                  GVariant* parameters) {
  GVariant* reply = Call(path, interface, method, parameters);
  if (reply == nullptr) return exitCode_;
  g_variant_unref(reply);
  // Plain output prints nothing on success; only JSON mode confirms it.
  if (json_) std::printf("{\"done\": true}\n");
  return kExitDone;
}

bool Ctl::Devices(std::vector<Device>& devices) {
  GVariant* reply =
      Call(kManagerPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr);
  if (reply == nullptr) return false;
  // The reply is a tuple whose only child is the map from object path to interfaces to properties.
  GVariant* objects = g_variant_get_child_value(reply, 0);
  GVariantIter objectIter;
  g_variant_iter_init(&objectIter, objects);
  const gchar* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&objectIter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    // path is borrowed from the reply and is copied into the Device here.
    Device device{.path = path, .interfaces = {}};
    GVariantIter interfaceIter;
    g_variant_iter_init(&interfaceIter, interfaces);
    const gchar* interface = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(&interfaceIter, "{&s@a{sv}}", &interface, &properties)) {
      ReadProperties(properties, device.interfaces[interface]);
      g_variant_unref(properties);
    }
    g_variant_unref(interfaces);
    // devices is appended to, not cleared first.
    devices.push_back(std::move(device));
  }
  g_variant_unref(objects);
  g_variant_unref(reply);
  // Sorting by path gives the 1-based numbers that Find accepts the same order between calls.
  std::sort(devices.begin(), devices.end(),
            [](const Device& a, const Device& b) { return a.path < b.path; });
  return true;
}

const Device* Ctl::Find(const std::vector<Device>& devices, const std::string& wanted) {
  char* end = nullptr;
  const long number = std::strtol(wanted.c_str(), &end, 10);
  for (size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    // Example: "2" parses whole, leaving end at the terminating NUL, and picks the second device;
    // "2x" leaves end at 'x' and can only match by path or Family.
    const bool byNumber = !wanted.empty() && *end == '\0' && number == static_cast<long>(i + 1);
    if (byNumber || d.path == wanted || d.Property(kDeviceInterface, "Family") == wanted) return &d;
  }
  std::fprintf(stderr, "velmora-ctl: no device %s (see velmora-ctl list)\n", wanted.c_str());
  exitCode_ = kExitUsage;
  return nullptr;
}

const Device* ReadDevice(Ctl& ctl, const std::string& wanted, std::vector<Device>& devices) {
  // The returned pointer points into devices, so it stays valid only while that vector is
  // unchanged.
  if (!ctl.Devices(devices)) return nullptr;
  return ctl.Find(devices, wanted);
}

}  // namespace velmora::ctl
