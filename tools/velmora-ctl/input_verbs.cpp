// velmora-ctl key-capture: waits for one key press anywhere on the desktop, through the running
// program's input capture, and prints the key's name, virtual-key code, scan code and extended
// flag.
#include <cstdio>
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

constexpr char kInputInterface[] = "io.github.velmora.Q7Pro.Input";
constexpr guint32 kDefaultTimeoutS = 10;
constexpr guint32 kMaxTimeoutS = 600;
// The call may take this much longer than the wait itself.
constexpr int kCallMarginMs = 5000;

bool TimeoutOf(const Args& args, guint32& seconds) {
  seconds = kDefaultTimeoutS;
  if (args.empty()) return true;
  return args.size() == 2 && args[0] == "--timeout" && WholeNumber(args[1], seconds) &&
         seconds >= 1 && seconds <= kMaxTimeoutS;
}

bool TimeoutOnly(const Args& args) {
  guint32 seconds = 0;
  return TimeoutOf(args, seconds);
}

int KeyCapture(Ctl& ctl, const Args& args) {
  guint32 seconds = 0;
  std::ignore = TimeoutOf(args, seconds);  // checked before the call
  if (!ctl.Json()) std::fprintf(stderr, "Press a key (within %u s)...\n", seconds);
  GVariant* reply =
      ctl.Call(kManagerPath, kInputInterface, "CaptureKey", g_variant_new("(u)", seconds * 1000),
               static_cast<int>(seconds * 1000) + kCallMarginMs);
  if (reply == nullptr) return ctl.ExitCode();
  guint32 vk = 0, scan = 0;
  gboolean extended = FALSE, windowOnly = FALSE;
  const gchar* name = nullptr;
  const gchar* backend = nullptr;
  g_variant_get(reply, "(uub&s&sb)", &vk, &scan, &extended, &name, &backend, &windowOnly);
  if (windowOnly)
    std::fprintf(stderr,
                 "velmora-ctl: keys are read only while the VELMORA Q7 PRO window has the focus "
                 "(%s backend)\n",
                 backend);
  if (ctl.Json()) {
    std::printf("{\"vk\": %u, \"scan\": %u, \"extended\": %s, \"name\": %s}\n", vk, scan,
                extended ? "true" : "false", JsonString(name).c_str());
  } else {
    std::printf("%-9s %s\n%-9s 0x%02X\n%-9s 0x%02X\n%-9s %s\n", "Name", *name ? name : "(unknown)",
                "VK", vk, "Scan", scan, "Extended", extended ? "yes" : "no");
  }
  g_variant_unref(reply);
  return kExitDone;
}

constexpr Verb kVerbs[] = {
    {"key-capture",
     "velmora-ctl key-capture [--timeout S] [--json]\n  waits up to S seconds (1 to 600, 10 if "
     "not given) for one key press anywhere on\n  the desktop and prints its name, virtual-key "
     "code, scan code and extended flag\n",
     &TimeoutOnly, &KeyCapture},
};

}  // namespace

extern const Feature kInputVerbs;
const Feature kInputVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
