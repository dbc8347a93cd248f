// velmora-ctl list and show: the connected devices and what each reports.
#include <cstdio>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// list takes no arguments and show takes only the DEVICE, so any extra word ends in usage before
// the bus is used.
bool NoArgs(const Args& args) { return args.empty(); }
bool OneDevice(const Args& args) { return args.size() == 1; }

int List(Ctl& ctl, const Args&) {
  std::vector<Device> devices;
  if (!ctl.Devices(devices)) return ctl.ExitCode();
  if (ctl.Json()) {
    std::printf("[");
    // Numbers count from 1 in path order, the same numbers Find accepts as a DEVICE; a device that
    // lacks a property gets an empty JSON string.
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
  // The fixed widths keep the columns aligned; a longer family or name pushes the rest of its line
  // to the right rather than being cut.
  for (size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    std::printf("%-3zu %-9s %-12s %-9s %s\n", i + 1, d.Property(kDeviceInterface, "Family").c_str(),
                d.Property(kDeviceInterface, "Name").c_str(),
                d.Property(kDeviceInterface, "Connection").c_str(), d.path.c_str());
  }
  return kExitDone;
}

int Show(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  // `devices` must outlive `device`, which points into it.
  const Device* device = ReadDevice(ctl, args[0], devices);
  if (device == nullptr) return ctl.ExitCode();
  PrintDevice(*device, nullptr, ctl.Json());
  return kExitDone;
}

// The devices' numbers and family names, for completing a DEVICE argument.
int CompleteDevices(Ctl& ctl, const Args&) {
  std::vector<Device> devices;
  if (!ctl.Devices(devices)) return ctl.ExitCode();
  // One "number family" pair per line, so completion offers both forms of DEVICE that Find takes.
  for (size_t i = 0; i < devices.size(); ++i)
    std::printf("%zu %s\n", i + 1, devices[i].Property(kDeviceInterface, "Family").c_str());
  return kExitDone;
}

constexpr Verb kVerbs[] = {
    {"list", "velmora-ctl list [--json]\n  the connected devices, one line each\n", &NoArgs, &List},
    {"show", "velmora-ctl show DEVICE [--json]\n  everything the device reports\n", &OneDevice,
     &Show},
};
constexpr Completion kCompletions[] = {{"devices", 0, &CompleteDevices}};

}  // namespace

// A const at namespace scope has internal linkage by default; the extern declaration gives
// kDeviceVerbs external linkage so the table in verbs.cpp can name it.
extern const Feature kDeviceVerbs;
const Feature kDeviceVerbs = {.verbs = kVerbs, .completions = kCompletions};

}  // namespace velmora::ctl
