// velmora-ctl shoot: a mouse's four shooting patterns (the Shooting interface): listed, shown
// bullet by bullet, imported from and exported to files, and written to the mouse.
#include <cstdio>
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

constexpr char kShootingInterface[] = "io.github.velmora.Q7Pro.Shooting";
constexpr guint32 kPatterns = 4;

// WholeNumber already refuses empty text, anything but digits and more than nine digits; this also
// keeps the number below kPatterns, so "3" passes while "4" and "-1" fail.
bool PatternNumber(const std::string& text, guint32& n) {
  return WholeNumber(text, n) && n < kPatterns;
}

// shoot list DEVICE | show DEVICE [N] | upload DEVICE | import DEVICE N FILE |
// export DEVICE N FILE.
bool ShootArgs(const Args& args) {
  // args[0] is the action and args[1] the device, so no action can run with fewer than two
  // arguments; "show DEVICE 2" is three arguments.
  if (args.size() < 2) return false;
  const std::string& action = args[0];
  guint32 n = 0;
  if (action == "list" || action == "upload") return args.size() == 2;
  if (action == "show") return args.size() == 2 || (args.size() == 3 && PatternNumber(args[2], n));
  // The FILE argument only has to be non-empty here; whether it is a pattern file is left to the
  // service's Import.
  if (action == "import" || action == "export")
    return args.size() == 4 && PatternNumber(args[2], n) && !args[3].empty();
  return false;
}

// The string a method of the interface answers with; false with the exit code set.
bool CallText(Ctl& ctl, const Device& mouse, const char* method, GVariant* parameters,
              std::string& text) {
  return ctl.CallText(mouse.path, kShootingInterface, method, parameters, text);
}

// Each row of the List reply is pattern, file and state separated by tabs; rows with fewer than
// three fields are skipped. In JSON the pattern field is printed unquoted as it came, while file
// and state are quoted.
int List(Ctl& ctl, const Device& mouse) {
  std::string text;
  if (!CallText(ctl, mouse, "List", nullptr, text)) return ctl.ExitCode();
  const auto rows = TabRows(text);
  if (ctl.Json()) std::printf("[");
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    if (row.size() < 3) continue;
    if (ctl.Json()) {
      std::printf("%s{\"pattern\": %s, \"file\": %s, \"state\": %s}", i == 0 ? "" : ", ",
                  row[0].c_str(), JsonString(row[1]).c_str(), JsonString(row[2]).c_str());
    } else {
      std::printf("%s  %-18s  %s\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
    }
  }
  if (ctl.Json()) std::printf("]\n");
  return kExitDone;
}

// Calls Show once per pattern from first to last inclusive. last is at most 3, so the unsigned
// loop ends. If a call fails, the JSON array is closed before returning the exit code.
int Show(Ctl& ctl, const Device& mouse, guint32 first, guint32 last) {
  if (ctl.Json()) std::printf("[");
  for (guint32 n = first; n <= last; ++n) {
    std::string text;
    if (!CallText(ctl, mouse, "Show", g_variant_new("(u)", n), text)) {
      if (ctl.Json()) std::printf("]\n");
      return ctl.ExitCode();
    }
    if (ctl.Json()) {
      std::printf("%s{\"pattern\": %u, \"bullets\": [", n == first ? "" : ", ", n);
    } else {
      std::printf("%spattern %u\nbullet      x      y  delay\n", n == first ? "" : "\n", n);
    }
    const auto rows = TabRows(text);
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      // A bullet row is index, x, y and delay. The text table prints the index plus one, so row 0
      // shows as bullet 1, and JSON leaves the index out.
      if (row.size() < 4) continue;
      if (ctl.Json()) {
        std::printf("%s{\"x\": %s, \"y\": %s, \"delay\": %s}", i == 0 ? "" : ", ", row[1].c_str(),
                    row[2].c_str(), row[3].c_str());
      } else {
        std::printf("%6d %6s %6s %6s\n", std::stoi(row[0]) + 1, row[1].c_str(), row[2].c_str(),
                    row[3].c_str());
      }
    }
    if (ctl.Json()) std::printf("]}");
  }
  if (ctl.Json()) std::printf("]\n");
  return kExitDone;
}

int Shoot(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  const Device* mouse = ReadDevice(ctl, args[1], devices);
  if (mouse == nullptr) return ctl.ExitCode();
  // Devices without the Shooting interface, such as keyboards, are refused with the usage exit
  // code before any call is made.
  if (mouse->interfaces.count(kShootingInterface) == 0) {
    std::fprintf(stderr, "velmora-ctl: %s has no shooting patterns (not a mouse)\n",
                 args[1].c_str());
    return kExitUsage;
  }
  const std::string& action = args[0];
  guint32 n = 0;
  // ShootArgs already accepted this number, so its result is ignored; n stays 0 when there is no
  // third argument.
  if (args.size() > 2) std::ignore = PatternNumber(args[2], n);  // checked with the arguments
  if (action == "list") return List(ctl, *mouse);
  // "show DEVICE 2" shows only pattern 2, and plain "show DEVICE" shows all four, 0 to 3.
  if (action == "show")
    return args.size() == 3 ? Show(ctl, *mouse, n, n) : Show(ctl, *mouse, 0, kPatterns - 1);
  if (action == "upload") return ctl.CallDone(mouse->path, kShootingInterface, "Upload", nullptr);
  // A relative FILE is made absolute against this process's working directory before it is sent
  // with the call.
  const std::string path = AbsolutePath(args[3]);
  return ctl.CallDone(mouse->path, kShootingInterface, action == "import" ? "Import" : "Export",
                      g_variant_new("(us)", n, path.c_str()));
}

constexpr Verb kVerbs[] = {
    {"shoot",
     "velmora-ctl shoot list DEVICE [--json]\n"
     "velmora-ctl shoot show DEVICE [N] [--json]\n"
     "velmora-ctl shoot upload DEVICE\n"
     "velmora-ctl shoot import DEVICE N FILE\n"
     "velmora-ctl shoot export DEVICE N FILE\n"
     "  a mouse's four shooting patterns (N 0-3) of 30 bullets: list them, show their bullets\n"
     "  (x below 0 moves left, y below 0 up, delay in ms), write all four to the mouse, or\n"
     "  replace pattern N with a pattern file (a file that is not one is refused and nothing\n"
     "  changes) or save it as one\n",
     &ShootArgs, &Shoot},
};

}  // namespace

extern const Feature kShootVerbs;
// A const at namespace scope has internal linkage, so the extern declaration above is what lets
// verbs.cpp reach this table.
const Feature kShootVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
