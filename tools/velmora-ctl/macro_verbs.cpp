// velmora-ctl macro: a keyboard's or mouse's macros (the Macros interface): listed, shown
// action by action, deleted, recorded from live input, imported from and exported to macro
// files, and written to the device with the key map.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// The D-Bus interface every call in this file goes to; Macro also refuses any device that does not
// list it.
constexpr char kMacrosInterface[] = "io.github.velmora.Q7Pro.Macros";
// Upper bound for --for. At 600 s, Record sends 600000 ms, which fits easily in the guint32
// parameter.
constexpr guint32 kMaxRecordSeconds = 600;
// Upper bound for the MS of --time fixed: the largest value a 16-bit unsigned field holds.
constexpr guint32 kMaxDelayMs = 65535;

// What `macro record` asks for.
struct RecordOptions {
  // Zero means --for has not been read yet. ReadRecordOptions only succeeds once it holds a value
  // from 1 to kMaxRecordSeconds.
  guint32 seconds = 0;
  // Sent to the service as typed; after a successful parse it is one of real, fixed or none.
  std::string time = "real";
  // Only set by --time fixed; otherwise it stays 0 and is still sent in the Record call.
  guint32 fixedMs = 0;
};

// --for SECONDS [--time real|fixed MS|none], in any order after the name.
bool ReadRecordOptions(const Args& args, size_t from, RecordOptions& options) {
  // --for is required and --time is optional. Either may repeat, and the last one wins.
  bool haveFor = false;
  for (size_t i = from; i < args.size(); ++i) {
    // An option as the last word has no value, so it falls to the final else and the parse fails.
    if (args[i] == "--for" && i + 1 < args.size()) {
      if (!WholeNumber(args[++i], options.seconds) || options.seconds == 0 ||
          options.seconds > kMaxRecordSeconds)
        return false;
      haveFor = true;
    } else if (args[i] == "--time" && i + 1 < args.size()) {
      options.time = args[++i];
      // fixed takes one more word, so `--time fixed 40` uses three arguments and `--time fixed`
      // alone fails.
      if (options.time == "fixed") {
        if (i + 1 >= args.size() || !WholeNumber(args[++i], options.fixedMs) ||
            options.fixedMs > kMaxDelayMs)
          return false;
      } else if (options.time != "real" && options.time != "none") {
        return false;
      }
    } else {
      // Any other word, including a stray value, rejects the whole command.
      return false;
    }
  }
  return haveFor;
}

// macro list DEVICE | show DEVICE [NAME] | delete DEVICE NAME | upload DEVICE |
// record DEVICE NAME --for SECONDS [--time ...] | import DEVICE FILE [NAME] |
// export DEVICE FILE [NAME].
bool MacroArgs(const Args& args) {
  // args[0] is the action and args[1] the device, so every form needs at least two words.
  if (args.size() < 2) return false;
  const std::string& action = args[0];
  if (action == "list" || action == "upload") return args.size() == 2;
  if (action == "show") return args.size() == 2 || args.size() == 3;
  if (action == "delete") return args.size() == 3 && !args[2].empty();
  if (action == "import" || action == "export")
    return (args.size() == 3 || args.size() == 4) && !args[2].empty();
  // Five is the shortest record line: record DEVICE NAME --for SECONDS. The options go into a
  // throwaway struct here only to validate them.
  if (action == "record") {
    RecordOptions options;
    return args.size() >= 5 && !args[2].empty() && ReadRecordOptions(args, 3, options);
  }
  return false;
}

// The string a method of the interface answers with; false with the exit code set.
bool CallText(Ctl& ctl, const Device& device, const char* method, GVariant* parameters,
              std::string& text) {
  // The profile verbs have a helper of the same name; the anonymous namespace keeps each file's
  // copy separate.
  return ctl.CallText(device.path, kMacrosInterface, method, parameters, text);
}

int List(Ctl& ctl, const Device& device) {
  std::string text;
  if (!CallText(ctl, device, "List", nullptr, text)) return ctl.ExitCode();
  // Each line is expected as list number, name and action count, separated by tabs.
  const auto rows = TabRows(text);
  if (ctl.Json()) std::printf("[");
  bool first = true;
  for (const auto& row : rows) {
    // Shorter rows are skipped, so a malformed line never indexes past the end of its row.
    if (row.size() < 3) continue;
    if (ctl.Json()) {
      // The number and the count are printed unquoted, as JSON numbers; only the name goes through
      // JsonString.
      std::printf("%s{\"macro\": %s, \"name\": %s, \"actions\": %s}", first ? "" : ", ",
                  row[0].c_str(), JsonString(row[1]).c_str(), row[2].c_str());
    } else {
      std::printf("%2s  %-24s  %s actions\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
    }
    // `first` controls the comma, and it is only cleared after a printed row, so skipped rows
    // leave no stray separator.
    first = false;
  }
  if (ctl.Json()) std::printf("]\n");
  return kExitDone;
}

// One macro's actions; with --json the "Events" as the file stores them.
bool ShowOne(Ctl& ctl, const Device& device, const std::string& macro, const std::string& name,
             bool first) {
  std::string text;
  // If the call fails, nothing has been printed for this macro yet.
  if (!CallText(ctl, device, "Show", g_variant_new("(s)", macro.c_str()), text)) return false;
  if (ctl.Json()) {
    // `first` is false for every macro after the first. That adds a comma in JSON and a blank line
    // before the heading in text.
    std::printf("%s{\"name\": %s, \"Events\": [", first ? "" : ", ", JsonString(name).c_str());
  } else {
    std::printf("%s%s\naction  button  type  delay\n", first ? "" : "\n", name.c_str());
  }
  bool firstRow = true;
  for (const auto& row : TabRows(text)) {
    if (row.size() < 4) continue;
    if (ctl.Json()) {
      // Action and Delay are printed as quoted strings, while Button and Type go out raw.
      std::printf("%s{\"Action\": %s, \"Button\": %s, \"Type\": %s, \"Delay\": %s}",
                  firstRow ? "" : ", ", JsonString(row[0]).c_str(), row[1].c_str(), row[2].c_str(),
                  JsonString(row[3]).c_str());
    } else {
      std::printf("%-6s  %6s  %4s  %5s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(),
                  row[3].c_str());
    }
    firstRow = false;
  }
  if (ctl.Json()) std::printf("]}");
  return true;
}

int Show(Ctl& ctl, const Device& device, const Args& args) {
  // Each pair is what is sent to Show and the heading printed. A single NAME is used for both; the
  // full listing uses the number and name from List.
  std::vector<std::pair<std::string, std::string>> wanted;  // (argument, name shown)
  if (args.size() == 3) {
    wanted.emplace_back(args[2], args[2]);
  } else {
    std::string text;
    if (!CallText(ctl, device, "List", nullptr, text)) return ctl.ExitCode();
    for (const auto& row : TabRows(text))
      if (row.size() >= 2) wanted.emplace_back(row[0], row[1]);
  }
  if (ctl.Json()) std::printf("[");
  for (size_t i = 0; i < wanted.size(); ++i) {
    // Stops at the first macro the call fails for. The JSON array is closed first, so the elements
    // already printed still parse.
    if (!ShowOne(ctl, device, wanted[i].first, wanted[i].second, i == 0)) {
      if (ctl.Json()) std::printf("]\n");
      return ctl.ExitCode();
    }
  }
  if (ctl.Json()) std::printf("]\n");
  return kExitDone;
}

// The file's name without folder and ".mac", as import names a macro.
std::string BaseName(const std::string& path) {
  // With no slash, find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // string.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Drops everything from the last dot, whatever the extension; dot > 0 keeps a name such as ".x"
  // whole. For example, "/tmp/boss.mac" becomes "boss".
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int Import(Ctl& ctl, const Device& device, const Args& args) {
  const std::string path = AbsolutePath(args[2]);
  // When NAME is omitted an empty name is sent, and the service's answer is printed as the name
  // the macro got.
  const std::string name = args.size() == 4 ? args[3] : std::string();
  GVariant* reply = ctl.Call(device.path, kMacrosInterface, "Import",
                             g_variant_new("(ss)", path.c_str(), name.c_str()));
  if (reply == nullptr) return ctl.ExitCode();
  const gchar* given = nullptr;
  // &s borrows the string from reply, so it is printed before the unref below.
  g_variant_get(reply, "(&s)", &given);
  if (ctl.Json())
    std::printf("{\"name\": %s}\n", JsonString(given != nullptr ? given : "").c_str());
  else
    std::printf("imported as %s\n", given != nullptr ? given : "");
  g_variant_unref(reply);
  return kExitDone;
}

int Export(Ctl& ctl, const Device& device, const Args& args) {
  const std::string path = AbsolutePath(args[2]);
  // Without NAME, the macro exported is the one named after the file: FILE "/tmp/boss.mac" exports
  // the macro "boss".
  const std::string macro = args.size() == 4 ? args[3] : BaseName(args[2]);
  return ctl.CallDone(device.path, kMacrosInterface, "Export",
                      g_variant_new("(ss)", macro.c_str(), path.c_str()));
}

int Record(Ctl& ctl, const Device& device, const Args& args) {
  RecordOptions options;
  // MacroArgs already accepted these arguments, so the result is ignored and only the filled
  // options are used.
  std::ignore = ReadRecordOptions(args, 3, options);  // checked with the arguments
  std::string name;
  // Sends the name, the length in milliseconds, the time mode and the fixed delay. For example,
  // --for 5 --time fixed 40 sends 5000 and 40. The reply is the name the new macro got.
  if (!CallText(ctl, device, "Record",
                g_variant_new("(susu)", args[2].c_str(), options.seconds * 1000,
                              options.time.c_str(), options.fixedMs),
                name))
    return ctl.ExitCode();
  // The prompt goes to stderr and only without --json, so stdout carries nothing but the Show
  // output.
  if (!ctl.Json())
    std::fprintf(stderr, "recording %s for %u s: type and click now\n", name.c_str(),
                 options.seconds);
  // The program ends the recording itself; the macro is saved a moment after.
  std::this_thread::sleep_for(std::chrono::seconds(options.seconds) +
                              std::chrono::milliseconds(500));
  // Reached after sleeping for the whole recording plus half a second. Three arguments make Show
  // print only this macro, looked up by the name Record returned.
  Args show = {"show", args[1], name};
  return Show(ctl, device, show);
}

int Macro(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  const Device* device = ReadDevice(ctl, args[1], devices);
  // A null device means no device matched, and the exit code is already set.
  if (device == nullptr) return ctl.ExitCode();
  // A device without the Macros interface ends with the usage exit code before any macro call is
  // made.
  if (device->interfaces.count(kMacrosInterface) == 0) {
    std::fprintf(stderr, "velmora-ctl: %s has no macros (not a keyboard or mouse)\n",
                 args[1].c_str());
    return kExitUsage;
  }
  const std::string& action = args[0];
  if (action == "list") return List(ctl, *device);
  if (action == "show") return Show(ctl, *device, args);
  if (action == "upload") return ctl.CallDone(device->path, kMacrosInterface, "Upload", nullptr);
  if (action == "delete")
    return ctl.CallDone(device->path, kMacrosInterface, "Delete",
                        g_variant_new("(s)", args[2].c_str()));
  if (action == "import") return Import(ctl, *device, args);
  if (action == "export") return Export(ctl, *device, args);
  // MacroArgs admits only the listed actions, so anything that reaches this line is record.
  return Record(ctl, *device, args);
}

// One verb: its name, the help text, the argument check Run applies before connecting, and the
// handler.
constexpr Verb kVerbs[] = {
    {"macro",
     "velmora-ctl macro list DEVICE [--json]\n"
     "velmora-ctl macro show DEVICE [NAME] [--json]\n"
     "velmora-ctl macro delete DEVICE NAME\n"
     "velmora-ctl macro upload DEVICE\n"
     "velmora-ctl macro record DEVICE NAME --for SECONDS [--time real|fixed MS|none]\n"
     "velmora-ctl macro import DEVICE FILE [NAME]\n"
     "velmora-ctl macro export DEVICE FILE [NAME]\n"
     "  a keyboard's or mouse's macros (NAME: a macro's name or its number in the list): list\n"
     "  them, show their actions (--json: Action, Button, Type, Delay as the file stores them),\n"
     "  delete one (keys that play it get their default), write the macros the keys use and\n"
     "  the key map to the device, record a new macro from the desktop's keys and mouse\n"
     "  buttons for SECONDS (at most 600; real pauses, a fixed delay of MS, or none), add a\n"
     "  macro file (a file that is not one is refused and nothing changes) or save one as a\n"
     "  file (NAME defaults to the file's name)\n",
     &MacroArgs, &Macro},
};

}  // namespace

// The extern declaration gives this namespace-scope const external linkage, which it would
// otherwise lack, so other files can name it.
extern const Feature kMacroVerbs;
const Feature kMacroVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
