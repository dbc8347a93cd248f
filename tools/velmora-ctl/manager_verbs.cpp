// velmora-ctl sync, light-control and game: the program-wide switches of the manager object.
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// Exactly one word that OnOff accepts. The parsed value is thrown away, and Switch reads the word
// again.
bool OneOnOff(const Args& args) {
  bool on = false;
  return args.size() == 1 && OnOff(args[0], on);
}

// Only MODE is checked, as a whole number; the event word reaches the service as typed.
bool EventAndMode(const Args& args) {
  guint32 mode = 0;
  return args.size() == 2 && WholeNumber(args[1], mode);
}

int Switch(Ctl& ctl, const char* method, const Args& args) {
  // Sends true only for the exact word "on"; any other word OnOff accepted sends false.
  return ctl.CallDone(kManagerPath, kManagerInterface, method,
                      g_variant_new("(b)", args[0] == "on" ? TRUE : FALSE));
}

int Sync(Ctl& ctl, const Args& args) { return Switch(ctl, "SetSync", args); }
int LightControl(Ctl& ctl, const Args& args) { return Switch(ctl, "SetLightControl", args); }

int Game(Ctl& ctl, const Args& args) {
  guint32 mode = 0;
  // EventAndMode already validated MODE, so the return value is ignored.
  std::ignore = WholeNumber(args[1], mode);  // checked before the call
  return ctl.CallDone(kManagerPath, kManagerInterface, "GameEvent",
                      g_variant_new("(su)", args[0].c_str(), mode));
}

constexpr Verb kVerbs[] = {
    {"sync", "velmora-ctl sync on|off [--json]\n  synchronised lighting\n", &OneOnOff, &Sync},
    {"light-control",
     "velmora-ctl light-control on|off [--json]\n  whether the program drives the lighting\n",
     &OneOnOff, &LightControl},
    {"game", "velmora-ctl game start|end|kill|death MODE [--json]\n  a game event\n", &EventAndMode,
     &Game},
};

}  // namespace

extern const Feature kManagerVerbs;
const Feature kManagerVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
