// velmora-ctl: lists the running program's devices and sets their lighting through the device
// API on the session bus. Exit codes: 0 done; 1 the program is not running, or the device
// refused or did not answer; 2 bad usage, an unknown device or an argument out of range.
#include <gio/gio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kBusName[] = "io.github.velmora.Q7Pro";
constexpr char kManagerPath[] = "/io/github/velmora/Q7Pro";
constexpr char kManagerInterface[] = "io.github.velmora.Q7Pro.Manager";
constexpr char kDeviceInterface[] = "io.github.velmora.Q7Pro.Device";
constexpr char kLightingInterface[] = "io.github.velmora.Q7Pro.Lighting";
constexpr char kErrorPrefix[] = "io.github.velmora.Q7Pro.Error.";
constexpr int kCallTimeoutMs = 10000;

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Verb {
  const char* name;
  const char* usage;
};
constexpr Verb kVerbs[] = {
    {"list", "velmora-ctl list [--json]\n  the connected devices, one line each\n"},
    {"show", "velmora-ctl show DEVICE [--json]\n  everything the device reports\n"},
    {"lighting",
     "velmora-ctl lighting DEVICE [--effect E] [--brightness N] [--speed N]\n"
     "                    [--direction left|right] [--colour RRGGBB] [--colour-cycle on|off]\n"
     "                    [--json]\n"
     "  without options: the device's lighting; with options: changes it (E is an effect's\n"
     "  number or name, see show)\n"},
    {"sync", "velmora-ctl sync on|off [--json]\n  synchronised lighting\n"},
    {"light-control",
     "velmora-ctl light-control on|off [--json]\n  whether the program drives the lighting\n"},
    {"game", "velmora-ctl game start|end|kill|death MODE [--json]\n  a game event\n"},
};
constexpr char kDeviceHelp[] =
    "DEVICE is a number from list, a family (keyboard, mouse, pad, headset) or an object path.\n"
    "Exit codes: 0 done; 1 not running, refused or no answer; 2 bad usage, unknown device or an\n"
    "argument out of range.\n";

int Usage(const char* verb) {
  for (const Verb& v : kVerbs) {
    if (verb == nullptr) {
      std::fputs(v.usage, stderr);
    } else if (std::string(verb) == v.name) {
      std::fputs(v.usage, stderr);
    }
  }
  std::fputs(kDeviceHelp, stderr);
  return kExitUsage;
}

int Help(const char* verb) {
  for (const Verb& v : kVerbs)
    if (verb == nullptr || std::string(verb) == v.name) std::fputs(v.usage, stdout);
  std::fputs(kDeviceHelp, stdout);
  return kExitDone;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A property value as JSON and as text for people.
struct Value {
  std::string json;
  std::string text;
};

Value ValueOf(GVariant* variant) {
  if (g_variant_is_of_type(variant, G_VARIANT_TYPE_BOOLEAN)) {
    const bool on = g_variant_get_boolean(variant) != FALSE;
    return {on ? "true" : "false", on ? "on" : "off"};
  }
  if (g_variant_is_of_type(variant, G_VARIANT_TYPE_STRING)) {
    const std::string text = g_variant_get_string(variant, nullptr);
    return {JsonString(text), text};
  }
  gchar* printed = g_variant_print(variant, FALSE);
  std::string text = printed;
  g_free(printed);
  return {text, text};
}

struct Device {
  std::string path;
  std::map<std::string, std::map<std::string, Value>> interfaces;
  std::string Property(const char* interface, const char* name) const {
    const auto i = interfaces.find(interface);
    if (i == interfaces.end()) return {};
    const auto p = i->second.find(name);
    return p == i->second.end() ? std::string() : p->second.text;
  }
};

class Ctl {
 public:
  explicit Ctl(bool json) : json_(json) {}
  ~Ctl() {
    if (connection_ != nullptr) g_object_unref(connection_);
  }

  // Connects; false (with the message written) when there is no bus.
  bool Connect() {
    GError* error = nullptr;
    connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (connection_ == nullptr) {
      std::fprintf(stderr, "velmora-ctl: no session bus (%s)\n", error->message);
      g_error_free(error);
      return false;
    }
    return true;
  }

  // A call; null with exitCode_ set and the message written when it failed.
  GVariant* Call(const std::string& path, const char* interface, const char* method,
                 GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, kBusName, path.c_str(), interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
    if (reply != nullptr) return reply;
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
      exitCode_ = kind == "InvalidArgument" || kind == "NoSuchDevice" ? kExitUsage : kExitFailed;
    }
    g_error_free(error);
    return nullptr;
  }

  // The connected devices in path order; false when the program did not answer.
  bool Devices(std::vector<Device>& devices) {
    GVariant* reply =
        Call(kManagerPath, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr);
    if (reply == nullptr) return false;
    GVariant* objects = g_variant_get_child_value(reply, 0);
    GVariantIter objectIter;
    g_variant_iter_init(&objectIter, objects);
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    while (g_variant_iter_next(&objectIter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
      Device device{.path = path, .interfaces = {}};
      GVariantIter interfaceIter;
      g_variant_iter_init(&interfaceIter, interfaces);
      const gchar* interface = nullptr;
      GVariant* properties = nullptr;
      while (g_variant_iter_next(&interfaceIter, "{&s@a{sv}}", &interface, &properties)) {
        GVariantIter propertyIter;
        g_variant_iter_init(&propertyIter, properties);
        const gchar* name = nullptr;
        GVariant* value = nullptr;
        while (g_variant_iter_next(&propertyIter, "{&sv}", &name, &value)) {
          device.interfaces[interface][name] = ValueOf(value);
          g_variant_unref(value);
        }
        g_variant_unref(properties);
      }
      g_variant_unref(interfaces);
      devices.push_back(std::move(device));
    }
    g_variant_unref(objects);
    g_variant_unref(reply);
    std::sort(devices.begin(), devices.end(),
              [](const Device& a, const Device& b) { return a.path < b.path; });
    return true;
  }

  // The device a DEVICE argument names; null with exitCode_ set when none.
  const Device* Find(const std::vector<Device>& devices, const std::string& wanted) {
    char* end = nullptr;
    const long number = std::strtol(wanted.c_str(), &end, 10);
    for (size_t i = 0; i < devices.size(); ++i) {
      const Device& d = devices[i];
      const bool byNumber = !wanted.empty() && *end == '\0' && number == static_cast<long>(i + 1);
      if (byNumber || d.path == wanted || d.Property(kDeviceInterface, "Family") == wanted)
        return &d;
    }
    std::fprintf(stderr, "velmora-ctl: no device %s (see velmora-ctl list)\n", wanted.c_str());
    exitCode_ = kExitUsage;
    return nullptr;
  }

  int ExitCode() const { return exitCode_; }
  bool Json() const { return json_; }

 private:
  bool json_;
  GDBusConnection* connection_ = nullptr;
  int exitCode_ = kExitFailed;
};

int List(Ctl& ctl, bool completion) {
  std::vector<Device> devices;
  if (!ctl.Devices(devices)) return ctl.ExitCode();
  if (completion) {
    for (size_t i = 0; i < devices.size(); ++i)
      std::printf("%zu %s\n", i + 1, devices[i].Property(kDeviceInterface, "Family").c_str());
    return kExitDone;
  }
  if (ctl.Json()) {
    std::printf("[");
    for (size_t i = 0; i < devices.size(); ++i) {
      const Device& d = devices[i];
      std::printf(
          "%s{\"number\": %zu, \"path\": %s, \"family\": %s, \"name\": %s, "
          "\"connection\": %s}",
          i == 0 ? "" : ", ", i + 1, JsonString(d.path).c_str(),
          JsonString(d.Property(kDeviceInterface, "Family")).c_str(),
          JsonString(d.Property(kDeviceInterface, "Name")).c_str(),
          JsonString(d.Property(kDeviceInterface, "Connection")).c_str());
    }
    std::printf("]\n");
    return kExitDone;
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    std::printf("%-3zu %-9s %-12s %-9s %s\n", i + 1, d.Property(kDeviceInterface, "Family").c_str(),
                d.Property(kDeviceInterface, "Name").c_str(),
                d.Property(kDeviceInterface, "Connection").c_str(), d.path.c_str());
  }
  return kExitDone;
}

// Prints the properties of the device's interfaces (all, or only the one named).
int Show(Ctl& ctl, const std::string& wanted, const char* only) {
  std::vector<Device> devices;
  if (!ctl.Devices(devices)) return ctl.ExitCode();
  const Device* device = ctl.Find(devices, wanted);
  if (device == nullptr) return ctl.ExitCode();
  if (ctl.Json()) {
    std::printf("{\"path\": %s", JsonString(device->path).c_str());
    for (const auto& [interface, properties] : device->interfaces) {
      if (only != nullptr && interface != only) continue;
      const std::string shortName = interface.substr(interface.rfind('.') + 1);
      std::printf(", %s: {", JsonString(shortName).c_str());
      const char* separator = "";
      for (const auto& [name, value] : properties) {
        std::printf("%s%s: %s", separator, JsonString(name).c_str(), value.json.c_str());
        separator = ", ";
      }
      std::printf("}");
    }
    std::printf("}\n");
    return kExitDone;
  }
  std::printf("%-16s %s\n", "Path", device->path.c_str());
  for (const auto& [interface, properties] : device->interfaces) {
    if (only != nullptr && interface != only) continue;
    const bool batteryReported = device->Property(kDeviceInterface, "BatteryLevel") != "-1";
    for (const auto& [name, value] : properties) {
      // What the device does not report is left out rather than shown as -1 or blank.
      if (value.text.empty()) continue;
      if (interface == kDeviceInterface && !batteryReported &&
          (name == "BatteryLevel" || name == "Charging"))
        continue;
      std::printf("%-16s %s\n", name.c_str(), value.text.c_str());
    }
  }
  return kExitDone;
}

int Effects(Ctl& ctl, const std::string& wanted) {
  std::vector<Device> devices;
  if (!ctl.Devices(devices)) return ctl.ExitCode();
  const Device* device = ctl.Find(devices, wanted);
  if (device == nullptr) return ctl.ExitCode();
  std::printf("%s\n", device->Property(kLightingInterface, "EffectNames").c_str());
  return kExitDone;
}

bool OnOff(const std::string& text, bool& on) {
  if (text != "on" && text != "off") return false;
  on = text == "on";
  return true;
}

// A whole number option; false for anything else.
bool WholeNumber(const std::string& text, guint32& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
    return false;
  number = static_cast<guint32>(std::stoul(text));
  return true;
}

int Done(Ctl& ctl, GVariant* reply) {
  if (reply == nullptr) return ctl.ExitCode();
  g_variant_unref(reply);
  if (ctl.Json()) std::printf("{\"done\": true}\n");
  return kExitDone;
}

int Lighting(Ctl& ctl, const std::vector<std::string>& args) {
  if (args.empty()) return Usage("lighting");
  if (args.size() == 1) return Show(ctl, args[0], kLightingInterface);
  GVariantBuilder changes;
  g_variant_builder_init(&changes, G_VARIANT_TYPE("a{sv}"));
  for (size_t i = 1; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size() || option.rfind("--", 0) != 0) {
      g_variant_builder_clear(&changes);
      return Usage("lighting");
    }
    const std::string& value = args[i + 1];
    const std::string key = option.substr(2);
    guint32 number = 0;
    bool on = false;
    GVariant* typed = nullptr;
    if (key == "effect") {
      typed = WholeNumber(value, number) ? g_variant_new_uint32(number)
                                         : g_variant_new_string(value.c_str());
    } else if (key == "brightness" || key == "speed") {
      if (WholeNumber(value, number)) typed = g_variant_new_uint32(number);
    } else if (key == "direction") {
      if (value == "left" || value == "right") typed = g_variant_new_string(value.c_str());
    } else if (key == "colour" || key == "color") {
      typed = g_variant_new_string(value.c_str());
    } else if (key == "colour-cycle" || key == "color-cycle") {
      if (OnOff(value, on)) typed = g_variant_new_boolean(on ? TRUE : FALSE);
    }
    if (typed == nullptr) {
      g_variant_builder_clear(&changes);
      std::fprintf(stderr, "velmora-ctl: %s %s: not a valid value\n", option.c_str(),
                   value.c_str());
      return Usage("lighting");
    }
    const std::string name = key == "color"         ? "colour"
                             : key == "color-cycle" ? "colour-cycle"
                                                    : key;
    g_variant_builder_add(&changes, "{sv}", name.c_str(), typed);
  }
  std::vector<Device> devices;
  if (!ctl.Devices(devices)) {
    g_variant_builder_clear(&changes);
    return ctl.ExitCode();
  }
  const Device* device = ctl.Find(devices, args[0]);
  if (device == nullptr) {
    g_variant_builder_clear(&changes);
    return ctl.ExitCode();
  }
  return Done(ctl, ctl.Call(device->path, kLightingInterface, "SetLighting",
                            g_variant_new("(@a{sv})", g_variant_builder_end(&changes))));
}

int Run(const std::string& verb, const std::vector<std::string>& args, bool json) {
  Ctl ctl(json);
  if (verb == "list" && !args.empty()) return Usage("list");
  if (verb == "show" && args.size() != 1) return Usage("show");
  bool on = false;
  if ((verb == "sync" || verb == "light-control") && (args.size() != 1 || !OnOff(args[0], on)))
    return Usage(verb.c_str());
  guint32 mode = 0;
  if (verb == "game" && (args.size() != 2 || !WholeNumber(args[1], mode))) return Usage("game");
  if (verb == "complete" && args.empty()) return kExitUsage;
  if (!ctl.Connect()) return kExitFailed;
  if (verb == "list") return List(ctl, false);
  if (verb == "show") return Show(ctl, args[0], nullptr);
  if (verb == "lighting") return Lighting(ctl, args);
  if (verb == "sync" || verb == "light-control")
    return Done(ctl, ctl.Call(kManagerPath, kManagerInterface,
                              verb == "sync" ? "SetSync" : "SetLightControl",
                              g_variant_new("(b)", on ? TRUE : FALSE)));
  if (verb == "game")
    return Done(ctl, ctl.Call(kManagerPath, kManagerInterface, "GameEvent",
                              g_variant_new("(su)", args[0].c_str(), mode)));
  if (verb == "complete") {
    if (args[0] == "devices") return List(ctl, true);
    if (args[0] == "effects" && args.size() == 2) return Effects(ctl, args[1]);
    return kExitUsage;
  }
  std::fprintf(stderr, "velmora-ctl: unknown command %s\n", verb.c_str());
  return Usage(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  bool help = false;
  std::string verb;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (verb.empty()) {
      verb = arg;
    } else {
      args.push_back(arg);
    }
  }
  if (help) return Help(verb.empty() ? nullptr : verb.c_str());
  if (verb.empty()) return Usage(nullptr);
  return Run(verb, args, json);
}
