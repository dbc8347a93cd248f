// velmora-ctl profile: a device's profiles (the Profiles interface), as the page's profile
// panel keeps them: listed with the active one marked, switched, added, copied, renamed,
// deleted, reset, imported from and exported to files.
#include <cstdio>
#include <sstream>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// The interface Profile requires of a device; every call in this file uses it.
constexpr char kProfilesInterface[] = "io.github.velmora.Q7Pro.Profiles";

// profile list DEVICE | switch|copy|delete|reset DEVICE NAME | add DEVICE [NAME] |
// rename DEVICE NAME NEWNAME | import DEVICE FILE | export DEVICE NAME FILE.
bool ProfileArgs(const Args& args) {
  // args[0] is the action and args[1] the device, so every form needs at least two words.
  if (args.size() < 2) return false;
  const std::string& action = args[0];
  if (action == "list") return args.size() == 2;
  // NAME only has to be present; it is not checked for being empty.
  if (action == "switch" || action == "copy" || action == "delete" || action == "reset")
    return args.size() == 3;
  if (action == "add") return args.size() == 2 || args.size() == 3;
  if (action == "rename") return args.size() == 4;
  if (action == "import") return args.size() == 3 && !args[2].empty();
  // For export the file comes last, after NAME.
  if (action == "export") return args.size() == 4 && !args[3].empty();
  return false;
}

// The string a method of the interface answers with; false with the exit code set.
bool CallText(Ctl& ctl, const Device& device, const char* method, GVariant* parameters,
              std::string& text) {
  return ctl.CallText(device.path, kProfilesInterface, method, parameters, text);
}

// Each line is a marker, a tab and a name; a marker of exactly "*" means the active profile.
int List(Ctl& ctl, const Device& device) {
  std::string text;
  if (!CallText(ctl, device, "List", nullptr, text)) return ctl.ExitCode();
  std::istringstream lines(text);
  bool first = true;
  if (ctl.Json()) std::printf("[");
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    // Lines without a tab are skipped, so they never print a row or move the comma.
    if (tab == std::string::npos) continue;
    const bool active = line.compare(0, tab, "*") == 0;
    // The name is everything after the first tab, including any later tabs.
    const std::string name = line.substr(tab + 1);
    if (ctl.Json()) {
      std::printf("%s{\"name\": %s, \"active\": %s}", first ? "" : ", ", JsonString(name).c_str(),
                  active ? "true" : "false");
    } else {
      std::printf("%s %s\n", active ? "*" : " ", name.c_str());
    }
    first = false;
  }
  if (ctl.Json()) std::printf("]\n");
  return kExitDone;
}

// A method that answers with the name of the profile it made.
int Made(Ctl& ctl, const Device& device, const char* method, GVariant* parameters) {
  std::string name;
  // The reply text is taken as the name of the new profile and printed alone, or as {"name": ...}
  // with --json.
  if (!CallText(ctl, device, method, parameters, name)) return ctl.ExitCode();
  if (ctl.Json())
    std::printf("{\"name\": %s}\n", JsonString(name).c_str());
  else
    std::printf("%s\n", name.c_str());
  return kExitDone;
}

int Profile(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  const Device* device = ReadDevice(ctl, args[1], devices);
  if (device == nullptr) return ctl.ExitCode();
  // The check comes before any action, so every action fails the same way on a device without
  // profiles.
  if (device->interfaces.count(kProfilesInterface) == 0) {
    std::fprintf(stderr, "velmora-ctl: %s has no profiles yet\n", args[1].c_str());
    return kExitUsage;
  }
  const std::string& action = args[0];
  const std::string& path = device->path;
  if (action == "list") return List(ctl, *device);
  if (action == "add")
    return Made(ctl, *device, "Add", g_variant_new("(s)", args.size() == 3 ? args[2].c_str() : ""));
  if (action == "copy") return Made(ctl, *device, "Copy", g_variant_new("(s)", args[2].c_str()));
  if (action == "import") {
    const std::string file = AbsolutePath(args[2]);
    // The file is sent as an absolute path, and the reply is the name the imported profile got.
    return Made(ctl, *device, "Import", g_variant_new("(s)", file.c_str()));
  }
  if (action == "rename")
    return ctl.CallDone(path, kProfilesInterface, "Rename",
                        g_variant_new("(ss)", args[2].c_str(), args[3].c_str()));
  if (action == "export") {
    const std::string file = AbsolutePath(args[3]);
    // The parameters go out in the order NAME, then FILE.
    return ctl.CallDone(path, kProfilesInterface, "Export",
                        g_variant_new("(ss)", args[2].c_str(), file.c_str()));
  }
  // Only switch, delete and reset can reach this line, since ProfileArgs admits nothing else.
  const char* method = action == "switch" ? "Switch" : action == "delete" ? "Delete" : "Reset";
  return ctl.CallDone(path, kProfilesInterface, method, g_variant_new("(s)", args[2].c_str()));
}

// The profile names of a device, for completing NAME.
int CompleteProfiles(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  // Here args[0] is the device, because Complete strips the completion name before calling.
  const Device* device = ReadDevice(ctl, args[0], devices);
  if (device == nullptr) return ctl.ExitCode();
  std::string text;
  // There is no interface check; on a device without profiles the List call fails and its exit
  // code is returned.
  if (!CallText(ctl, *device, "List", nullptr, text)) return ctl.ExitCode();
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    // Prints only the names, one per line, with no active marker, for bash to offer as words.
    if (tab != std::string::npos) std::printf("%s\n", line.substr(tab + 1).c_str());
  }
  return kExitDone;
}

constexpr Verb kVerbs[] = {
    {"profile",
     "velmora-ctl profile list DEVICE [--json]\n"
     "velmora-ctl profile switch|copy|delete|reset DEVICE NAME\n"
     "velmora-ctl profile add DEVICE [NAME]\n"
     "velmora-ctl profile rename DEVICE NAME NEWNAME\n"
     "velmora-ctl profile import DEVICE FILE\n"
     "velmora-ctl profile export DEVICE NAME FILE\n"
     "  the device's profiles, as its page's profile panel keeps them (the active one marked\n"
     "  with *): switch the device to one, copy, delete (not the last one), reset to the\n"
     "  defaults, add (the next free profile<n> without NAME), rename, import a profile file\n"
     "  as a new profile named after the file (a file that is not a profile of this kind of\n"
     "  device is refused and nothing changes) or export one; names ignore case\n",
     &ProfileArgs, &Profile},
};
// main's Complete matches this as `complete profiles DEVICE`, one argument after the name.
constexpr Completion kCompletions[] = {{"profiles", 1, &CompleteProfiles}};

}  // namespace

extern const Feature kProfileVerbs;
// The extern declaration above gives this const external linkage, so other files can name it.
const Feature kProfileVerbs = {.verbs = kVerbs, .completions = kCompletions};

}  // namespace velmora::ctl
