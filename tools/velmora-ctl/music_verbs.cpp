// velmora-ctl music: the first keyboard's music effect and the audio styles (the style window's
// choices) on the manager object.
#include <cstdio>
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// This interface lives on the manager object, not on a device, so every call here uses
// kManagerPath.
constexpr char kMusicInterface[] = "io.github.velmora.Q7Pro.Music";
// Styles are numbered from 0 to kStyleCount - 1.
constexpr guint32 kStyleCount = 4;
constexpr guint32 kMaxLevel = 9;

// "R,G,B" with each level 0 to 9.
bool ReadLevels(const std::string& text, guint32 (&levels)[3]) {
  size_t start = 0;
  for (int c = 0; c < 3; ++c) {
    const size_t comma = text.find(',', start);
    // The first two parts need a comma after them and the last must have none, so "1,2" and
    // "1,2,3,4" fail. For "3,0,9" the parts are "3", "0" and the rest, "9".
    if ((c < 2) == (comma == std::string::npos)) return false;
    const std::string part = text.substr(start, c < 2 ? comma - start : std::string::npos);
    if (!WholeNumber(part, levels[c]) || levels[c] > kMaxLevel) return false;
    // After the last part, comma is npos and start wraps to 0, but the loop ends there.
    start = comma + 1;
  }
  return true;
}

// status | on | off | style N [--levels R,G,B]
bool MusicArgs(const Args& args) {
  // A single word must be status or something OnOff accepts.
  if (args.size() == 1) {
    bool on = false;
    return args[0] == "status" || OnOff(args[0], on);
  }
  guint32 style = 0;
  guint32 levels[3] = {};
  // args.empty() short-circuits before args[1] is read, and size 1 was handled above, so args[1]
  // exists when it is read.
  if (args.empty() || args[0] != "style" || !WholeNumber(args[1], style) || style >= kStyleCount)
    return false;
  return args.size() == 2 ||
         (args.size() == 4 && args[2] == "--levels" && ReadLevels(args[3], levels));
}

int Status(Ctl& ctl) {
  // Read through the standard Properties interface; the reply's first child is the a{sv}
  // dictionary of the music properties.
  GVariant* reply = ctl.Call(kManagerPath, "org.freedesktop.DBus.Properties", "GetAll",
                             g_variant_new("(s)", kMusicInterface));
  if (reply == nullptr) return ctl.ExitCode();
  // A Device record for the manager lets PrintDevice, filtered to the music interface, format it
  // like any device.
  Device manager{.path = kManagerPath, .interfaces = {}};
  GVariant* properties = g_variant_get_child_value(reply, 0);
  ReadProperties(properties, manager.interfaces[kMusicInterface]);
  g_variant_unref(properties);
  g_variant_unref(reply);
  PrintDevice(manager, kMusicInterface, ctl.Json());
  return kExitDone;
}

int Music(Ctl& ctl, const Args& args) {
  if (args[0] == "status") return Status(ctl);
  if (args[0] != "style") {
    // Only the exact word "on" turns the effect on; any other word MusicArgs accepted turns it
    // off.
    return ctl.CallDone(kManagerPath, kMusicInterface, "SetMusicMode",
                        g_variant_new("(b)", args[0] == "on" ? TRUE : FALSE));
  }
  guint32 style = 0;
  std::ignore = WholeNumber(args[1], style);  // checked before the call
  GVariantBuilder levels;
  g_variant_builder_init(&levels, G_VARIANT_TYPE("a{sv}"));
  // Without --levels an empty dict is sent.
  if (args.size() == 4) {
    guint32 values[3] = {};
    std::ignore = ReadLevels(args[3], values);
    // The keys follow the R,G,B order of the --levels value.
    const char* names[] = {"red", "green", "blue"};
    for (int c = 0; c < 3; ++c)
      g_variant_builder_add(&levels, "{sv}", names[c], g_variant_new_uint32(values[c]));
  }
  return ctl.CallDone(kManagerPath, kMusicInterface, "SetStyle",
                      g_variant_new("(ua{sv})", style, &levels));
}

constexpr Verb kVerbs[] = {
    {"music",
     "velmora-ctl music status [--json]\n"
     "  whether the first keyboard runs its music effect, and the audio styles\n"
     "velmora-ctl music on|off [--json]\n"
     "  the first keyboard's music effect (off: back to the effect before)\n"
     "velmora-ctl music style N [--levels R,G,B] [--json]\n"
     "  choose audio style N (0-3) and set its red, green and blue level (0-9)\n",
     &MusicArgs, &Music},
};

}  // namespace

extern const Feature kMusicVerbs;
const Feature kMusicVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
