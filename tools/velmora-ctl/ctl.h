// The parts of velmora-ctl every verb shares: the bus connection and its calls, naming a device,
// JSON and aligned-text output, argument checks, exit codes, and the verb table the verbs of
// each feature add their rows to.
//
// A feature adds its verbs in a file of its own (as lighting_verbs.cpp; every .cpp of the
// folder is built in): it defines a `const Feature kXxxVerbs` with its rows (name, usage,
// argument check, what the verb does, and the completion lists it answers), adds one line to
// the table in verbs.cpp, and teaches velmora-ctl.bash its options.
#pragma once

#include <gio/gio.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace velmora::ctl {

inline constexpr char kBusName[] = "io.github.velmora.Q7Pro";
inline constexpr char kManagerPath[] = "/io/github/velmora/Q7Pro";
inline constexpr char kManagerInterface[] = "io.github.velmora.Q7Pro.Manager";
inline constexpr char kDeviceInterface[] = "io.github.velmora.Q7Pro.Device";
inline constexpr char kLightingInterface[] = "io.github.velmora.Q7Pro.Lighting";
inline constexpr char kUpdatesInterface[] = "io.github.velmora.Q7Pro.Updates";
inline constexpr char kErrorPrefix[] = "io.github.velmora.Q7Pro.Error.";

// Exit codes: 0 done; 1 the program is not running, or the device refused or did not answer;
// 2 bad usage, an unknown device or an argument out of range.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// How long a call may take: longer than the program takes to give up on a device that does not
// answer (a lighting change is three commands of two reads each, 5 s a read through a
// receiver), so that such a device ends as DeviceUnreachable rather than as a time-out here.
inline constexpr int kCallTimeoutMs = 60000;

using Args = std::vector<std::string>;

// --- output (output.cpp) ---

std::string JsonString(const std::string& text);

// A property value as JSON and as text for people.
struct Value {
  std::string json;
  std::string text;
};
Value ValueOf(GVariant* variant);
// Adds the entries of an a{sv} of properties to `into`.
void ReadProperties(GVariant* properties, std::map<std::string, Value>& into);

// A device object as GetManagedObjects lists it.
struct Device {
  std::string path;
  std::map<std::string, std::map<std::string, Value>> interfaces;
  // The text of a property; empty when the device does not have it.
  std::string Property(const char* interface, const char* name) const;
};

// Prints the properties of the device's interfaces (all, or only the one named), as one JSON
// document or as aligned "Name  value" lines.
void PrintDevice(const Device& device, const char* only, bool json);

// The lines of a method's text answer, each split at its tabs; empty lines are left out.
std::vector<std::vector<std::string>> TabRows(const std::string& text);
// --- the bus (client.cpp) ---

class Ctl {
 public:
  explicit Ctl(bool json) : json_(json) {}
  ~Ctl();
  Ctl(const Ctl&) = delete;
  Ctl& operator=(const Ctl&) = delete;

  // Connects; false (with the message written) when there is no bus.
  bool Connect();
  // A call; null with the exit code set and the message written when it failed. timeoutMs 0:
  // the usual time a call may take.
  GVariant* Call(const std::string& path, const char* interface, const char* method,
                 GVariant* parameters, int timeoutMs = 0);
  // A call whose reply is one string: true with it in text, or false with the exit code set.
  bool CallText(const std::string& path, const char* interface, const char* method,
                GVariant* parameters, std::string& text);
  // A call whose reply carries nothing: the exit code, and {"done": true} printed with --json.
  int CallDone(const std::string& path, const char* interface, const char* method,
               GVariant* parameters);
  // The connected devices in path order; false when the program did not answer.
  bool Devices(std::vector<Device>& devices);
  // The device a DEVICE argument names (number from list, family name or object path), from
  // the devices read; null with the exit code set and the message written when none.
  const Device* Find(const std::vector<Device>& devices, const std::string& wanted);

  int ExitCode() const { return exitCode_; }
  bool Json() const { return json_; }

 private:
  bool json_;
  GDBusConnection* connection_ = nullptr;
  int exitCode_ = kExitFailed;
};

// Reads the devices and finds the one named: the device, or null with ctl's exit code set.
// `devices` keeps what the pointer points into.
const Device* ReadDevice(Ctl& ctl, const std::string& wanted, std::vector<Device>& devices);

// --- arguments and usage (usage.cpp) ---

bool OnOff(const std::string& text, bool& on);
// A file argument as the program must see it: absolute, since its working folder is not this
// one's.
std::string AbsolutePath(const std::string& path);
// A whole number of at most nine digits; false for anything else.
bool WholeNumber(const std::string& text, guint32& number);

// The usage of a verb (or of all with null) on stderr; returns kExitUsage.
int Usage(const char* verb);
// The same on stdout for --help; returns kExitDone.
int Help(const char* verb);

// --- the verb table (verbs.cpp) ---

struct Verb {
  const char* name;
  const char* usage;  // the lines --help prints for the verb
  // Whether the arguments are well formed, checked before the bus is used; false: usage.
  bool (*check)(const Args& args);
  int (*run)(Ctl& ctl, const Args& args);
};

// A list that bash completion asks for: `velmora-ctl complete NAME [ARG]`, one word a line.
struct Completion {
  const char* name;
  size_t args;  // how many arguments follow the name
  int (*run)(Ctl& ctl, const Args& args);
};

// The verbs and completion lists of one feature.
struct Feature {
  std::span<const Verb> verbs;
  std::span<const Completion> completions;
};

std::span<const Feature* const> Features();

}  // namespace velmora::ctl
