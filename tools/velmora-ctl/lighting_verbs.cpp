// velmora-ctl lighting: reads or changes a device's lighting (the Lighting interface).
#include <cstdio>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// Only the DEVICE is checked up front; Changes checks the options before the bus is used.
bool HasDevice(const Args& args) { return !args.empty(); }

// The options as SetLighting's changes; null (with the message written) when one is malformed.
GVariant* Changes(const Args& args) {
  GVariantBuilder changes;
  g_variant_builder_init(&changes, G_VARIANT_TYPE("a{sv}"));
  for (size_t i = 1; i < args.size(); i += 2) {
    const std::string& option = args[i];
    // Options come in "--name value" pairs; a trailing option with no value, or a word that does
    // not start with "--", ends the build.
    if (i + 1 >= args.size() || option.rfind("--", 0) != 0) {
      // Clearing frees whatever values the builder already holds.
      g_variant_builder_clear(&changes);
      return nullptr;
    }
    const std::string& value = args[i + 1];
    const std::string key = option.substr(2);
    guint32 number = 0;
    bool on = false;
    GVariant* typed = nullptr;
    if (key == "effect") {
      // An effect is sent as a number when it is one: "--effect 3" goes as uint32 3, and any other
      // text goes as a string.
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
    // An unknown option, like a malformed value, leaves `typed` null and ends here.
    if (typed == nullptr) {
      g_variant_builder_clear(&changes);
      std::fprintf(stderr, "velmora-ctl: %s %s: not a valid value\n", option.c_str(),
                   value.c_str());
      return nullptr;
    }
    // Both spellings reach the program as "colour" and "colour-cycle".
    const std::string name = key == "color"         ? "colour"
                             : key == "color-cycle" ? "colour-cycle"
                                                    : key;
    g_variant_builder_add(&changes, "{sv}", name.c_str(), typed);
  }
  return g_variant_builder_end(&changes);
}

int Lighting(Ctl& ctl, const Args& args) {
  if (args.size() == 1) {
    std::vector<Device> devices;
    const Device* device = ReadDevice(ctl, args[0], devices);
    if (device == nullptr) return ctl.ExitCode();
    PrintDevice(*device, kLightingInterface, ctl.Json());
    return kExitDone;
  }
  GVariant* changes = Changes(args);
  // Malformed options end in usage before the device list is read.
  if (changes == nullptr) return Usage("lighting");
  // Sinking the floating result means this function owns one reference whichever branch runs, and
  // releases it below; without it, a missing device would leave the changes unfreed.
  g_variant_ref_sink(changes);
  std::vector<Device> devices;
  const Device* device = ReadDevice(ctl, args[0], devices);
  const int exitCode = device == nullptr
                           ? ctl.ExitCode()
                           : ctl.CallDone(device->path, kLightingInterface, "SetLighting",
                                          g_variant_new("(@a{sv})", changes));
  g_variant_unref(changes);
  return exitCode;
}

// The effect names a device offers, for completing --effect.
int CompleteEffects(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  const Device* device = ReadDevice(ctl, args[0], devices);
  if (device == nullptr) return ctl.ExitCode();
  // EffectNames is printed exactly as the property text holds it.
  std::printf("%s\n", device->Property(kLightingInterface, "EffectNames").c_str());
  return kExitDone;
}

constexpr Verb kVerbs[] = {
    {"lighting",
     "velmora-ctl lighting DEVICE [--effect E] [--brightness N] [--speed N]\n"
     "                    [--direction left|right] [--colour RRGGBB] [--colour-cycle on|off]\n"
     "                    [--json]\n"
     "  without options: the device's lighting; with options: changes it (E is an effect's\n"
     "  number or name, see show)\n",
     &HasDevice, &Lighting},
};
// "effects" takes one argument, the DEVICE, which CompleteEffects reads as args[0].
constexpr Completion kCompletions[] = {{"effects", 1, &CompleteEffects}};

}  // namespace

// The extern declaration gives the constant external linkage so verbs.cpp can list it.
extern const Feature kLightingVerbs;
const Feature kLightingVerbs = {.verbs = kVerbs, .completions = kCompletions};

}  // namespace velmora::ctl
