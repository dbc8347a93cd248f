// velmora-ctl mic, monitor, eq and voice: a headset's microphone, monitoring, equaliser and
// voice changer (the Headset interface).
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

constexpr char kHeadsetInterface[] = "io.github.velmora.Q7Pro.Headset";
// These are the ranges the argument checks enforce before any call: levels 0 to 100, presets 1 to
// 12, voice presets 1 to 4, and ten bands of -20 to 20 each.
constexpr guint32 kMaxLevel = 100;
constexpr guint32 kPresets = 12;
constexpr guint32 kVoicePresets = 4;
constexpr int kBands = 10;
constexpr long kMinBand = -20;
constexpr long kMaxBand = 20;

// The device named, when it is a headset; null with the exit code (2) and message otherwise.
const Device* ReadHeadset(Ctl& ctl, const std::string& wanted, std::vector<Device>& devices,
                          int& exitCode) {
  // A DEVICE that names no device keeps ReadDevice's exit code; a device that exists but lacks the
  // Headset interface counts as bad usage (2), not as a failed call.
  const Device* device = ReadDevice(ctl, wanted, devices);
  if (device == nullptr) {
    exitCode = ctl.ExitCode();
    return nullptr;
  }
  if (device->interfaces.count(kHeadsetInterface) == 0) {
    std::fprintf(stderr, "velmora-ctl: %s is not a headset\n", wanted.c_str());
    exitCode = kExitUsage;
    return nullptr;
  }
  return device;
}

bool NumberUpTo(const std::string& text, guint32 low, guint32 high, guint32& number) {
  // WholeNumber already limits the text to nine digits, so the range test works on a value that
  // fits in guint32.
  return WholeNumber(text, number) && number >= low && number <= high;
}

// "B1,...,B10": ten whole levels from -20 to 20.
bool BandsWellFormed(const std::string& text) {
  std::istringstream in(text);
  int count = 0;
  // getline yields no empty piece after a trailing comma, so "1,...,10," would still count ten;
  // the text.back() test after the loop rejects it, and empty text, which yields no piece at all,
  // fails the count.
  for (std::string piece; std::getline(in, piece, ',');) {
    char* end = nullptr;
    const long level = std::strtol(piece.c_str(), &end, 10);
    // `end` must reach the end of the piece, so "3x" is rejected; strtol saturates on overflow,
    // and the range test then rejects the result.
    if (piece.empty() || *end != '\0' || level < kMinBand || level > kMaxBand) return false;
    ++count;
  }
  return count == kBands && !text.empty() && text.back() != ',';
}

// One call of a method taking one argument; false with the exit code kept when it failed.
bool CallOne(Ctl& ctl, const Device& headset, const char* method, GVariant* argument,
             int& exitCode) {
  // The reply carries nothing used here; only whether it came back matters, and it is released at
  // once.
  GVariant* reply = ctl.Call(headset.path, kHeadsetInterface, method, argument);
  if (reply == nullptr) {
    exitCode = ctl.ExitCode();
    return false;
  }
  g_variant_unref(reply);
  return true;
}

int Done(const Ctl& ctl) {
  // Matches what CallDone prints, for verbs that make several calls and report once after the last
  // one.
  if (ctl.Json()) std::printf("{\"done\": true}\n");
  return kExitDone;
}

// ----- mic and monitor -----

// DEVICE [--level 0-100] [--mute on|off]
bool LevelArgs(const Args& args) {
  if (args.empty()) return false;
  // Options come in pairs after DEVICE and may repeat; an odd count, an unknown option or a value
  // out of range fails the whole check, so the run step can read args[i + 1] and ignore the
  // parsers' results.
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return false;
    guint32 level = 0;
    bool on = false;
    const bool valid = args[i] == "--level"  ? NumberUpTo(args[i + 1], 0, kMaxLevel, level)
                       : args[i] == "--mute" ? OnOff(args[i + 1], on)
                                             : false;
    if (!valid) return false;
  }
  return true;
}

int LevelVerb(Ctl& ctl, const Args& args, const char* levelName, const char* mutedName,
              const char* setLevel, const char* setMuted) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* headset = ReadHeadset(ctl, args[0], devices, exitCode);
  if (headset == nullptr) return exitCode;
  // Without options, the values come from the properties read with the device list, so no method
  // is called.
  if (args.size() == 1) {
    const std::string level = headset->Property(kHeadsetInterface, levelName);
    const bool muted = headset->Property(kHeadsetInterface, mutedName) == "on";
    if (ctl.Json()) {
      std::printf("{\"level\": %s, \"muted\": %s}\n", level.c_str(), muted ? "true" : "false");
    } else {
      std::printf("level  %s\nmuted  %s\n", level.c_str(), muted ? "on" : "off");
    }
    return kExitDone;
  }
  // Each option becomes its own call, in command-line order, and the first failure stops the rest,
  // so earlier changes stay made: for mic, "--level 50 --mute on" calls SetMicrophoneLevel(50) and
  // then SetMicrophoneMuted(true).
  for (size_t i = 1; i < args.size(); i += 2) {
    GVariant* argument = nullptr;
    const char* method = nullptr;
    if (args[i] == "--level") {
      guint32 level = 0;
      std::ignore = WholeNumber(args[i + 1], level);  // checked with the arguments
      method = setLevel;
      argument = g_variant_new("(u)", level);
    } else {
      bool on = false;
      std::ignore = OnOff(args[i + 1], on);
      method = setMuted;
      argument = g_variant_new("(b)", on ? TRUE : FALSE);
    }
    if (!CallOne(ctl, *headset, method, argument, exitCode)) return exitCode;
  }
  return Done(ctl);
}

int Mic(Ctl& ctl, const Args& args) {
  return LevelVerb(ctl, args, "MicrophoneLevel", "MicrophoneMuted", "SetMicrophoneLevel",
                   "SetMicrophoneMuted");
}

int Monitor(Ctl& ctl, const Args& args) {
  return LevelVerb(ctl, args, "MonitorLevel", "MonitorMuted", "SetMonitorLevel", "SetMonitorMuted");
}

// ----- eq -----

// DEVICE [--preset 1-12 | --bands B1,...,B10 | --custom NAME | --save NAME | --delete NAME]
bool EqArgs(const Args& args) {
  // Exactly one option and its value may follow DEVICE; with none, the verb shows the equaliser.
  if (args.size() == 1) return true;
  if (args.size() != 3) return false;
  const std::string& option = args[1];
  const std::string& value = args[2];
  guint32 preset = 0;
  if (option == "--preset") return NumberUpTo(value, 1, kPresets, preset);
  if (option == "--bands") return BandsWellFormed(value);
  // Custom equaliser names are passed on as given; only an empty name is refused here.
  return (option == "--custom" || option == "--save" || option == "--delete") && !value.empty();
}

void PrintEqualiser(const Device& headset, bool json) {
  const std::string preset = headset.Property(kHeadsetInterface, "EqualiserPreset");
  const std::string bands = headset.Property(kHeadsetInterface, "EqualiserBands");
  const std::string custom = headset.Property(kHeadsetInterface, "CustomEqualiser");
  std::vector<std::string> names;
  // The custom names arrive as one property text, one name per line; blank lines are skipped.
  std::istringstream in(headset.Property(kHeadsetInterface, "CustomEqualisers"));
  for (std::string name; std::getline(in, name);) {
    if (!name.empty()) names.push_back(name);
  }
  if (json) {
    // preset and bands are written unquoted, exactly as the property text reads; only the names go
    // through JsonString.
    std::printf("{\"preset\": %s, \"bands\": [%s], \"custom\": %s, \"customs\": [", preset.c_str(),
                bands.c_str(), JsonString(custom).c_str());
    for (size_t i = 0; i < names.size(); ++i) {
      std::printf("%s%s", i == 0 ? "" : ", ", JsonString(names[i]).c_str());
    }
    std::printf("]}\n");
    return;
  }
  // In the text output a preset of 13 prints as the word "custom"; the JSON output keeps the
  // number.
  std::printf("preset  %s\nbands   %s\n", preset == "13" ? "custom" : preset.c_str(),
              bands.c_str());
  for (const std::string& name : names) {
    // The running custom equaliser is the one whose name equals CustomEqualiser, and it is marked
    // with *.
    std::printf("%c %s\n", name == custom ? '*' : ' ', name.c_str());
  }
}

int Eq(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* headset = ReadHeadset(ctl, args[0], devices, exitCode);
  if (headset == nullptr) return exitCode;
  if (args.size() == 1) {
    PrintEqualiser(*headset, ctl.Json());
    return kExitDone;
  }
  const std::string& option = args[1];
  const std::string& value = args[2];
  // --preset is the only option sent as a number; each of the others passes its value as a string.
  if (option == "--preset") {
    guint32 preset = 0;
    std::ignore = WholeNumber(value, preset);  // checked with the arguments
    return ctl.CallDone(headset->path, kHeadsetInterface, "SelectEqualiserPreset",
                        g_variant_new("(u)", preset));
  }
  // EqArgs has left only the four string options, so any option that is not --bands, --custom or
  // --save is --delete.
  const char* method = option == "--bands"    ? "SetEqualiserBands"
                       : option == "--custom" ? "ApplyCustomEqualiser"
                       : option == "--save"   ? "SaveCustomEqualiser"
                                              : "DeleteCustomEqualiser";
  return ctl.CallDone(headset->path, kHeadsetInterface, method,
                      g_variant_new("(s)", value.c_str()));
}

// ----- voice -----

// DEVICE [on|off] [--preset 1-4]
bool VoiceArgs(const Args& args) {
  if (args.empty()) return false;
  size_t i = 1;
  bool on = false;
  // on|off is optional and must come first; after it, only nothing or exactly "--preset N" may
  // follow, so "DEVICE --preset 2" and "DEVICE off" both pass.
  if (i < args.size() && OnOff(args[i], on)) ++i;
  if (i == args.size()) return true;
  guint32 preset = 0;
  return i + 2 == args.size() && args[i] == "--preset" &&
         NumberUpTo(args[i + 1], 1, kVoicePresets, preset);
}

int Voice(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* headset = ReadHeadset(ctl, args[0], devices, exitCode);
  if (headset == nullptr) return exitCode;
  if (args.size() == 1) {
    const bool on = headset->Property(kHeadsetInterface, "VoiceChanger") == "on";
    const std::string preset = headset->Property(kHeadsetInterface, "VoiceChangerPreset");
    if (ctl.Json()) {
      std::printf("{\"on\": %s, \"preset\": %s}\n", on ? "true" : "false", preset.c_str());
    } else {
      std::printf("voice changer  %s\npreset         %s\n", on ? "on" : "off", preset.c_str());
    }
    return kExitDone;
  }
  size_t i = 1;
  bool on = false;
  // The switch is sent before the preset, so "on --preset 3" turns the changer on and then selects
  // preset 3; if the first call fails, the second is not made.
  if (OnOff(args[i], on)) {
    if (!CallOne(ctl, *headset, "SetVoiceChanger", g_variant_new("(b)", on ? TRUE : FALSE),
                 exitCode)) {
      return exitCode;
    }
    ++i;
  }
  if (i < args.size()) {
    guint32 preset = 0;
    // Reaching this point means VoiceArgs saw "--preset N" at position i, so args[i + 1] exists.
    std::ignore = WholeNumber(args[i + 1], preset);  // checked with the arguments
    if (!CallOne(ctl, *headset, "SelectVoiceChangerPreset", g_variant_new("(u)", preset),
                 exitCode)) {
      return exitCode;
    }
  }
  return Done(ctl);
}

constexpr Verb kVerbs[] = {
    {"mic",
     "velmora-ctl mic DEVICE [--level 0-100] [--mute on|off] [--json]\n"
     "  without options: the headset microphone's level and whether it is muted; with them:\n"
     "  sets them\n",
     &LevelArgs, &Mic},
    {"monitor",
     "velmora-ctl monitor DEVICE [--level 0-100] [--mute on|off] [--json]\n"
     "  the same for monitoring (the microphone heard in the headset)\n",
     &LevelArgs, &Monitor},
    {"eq",
     "velmora-ctl eq DEVICE [--preset 1-12 | --bands B1,...,B10 | --custom NAME |\n"
     "                       --save NAME | --delete NAME] [--json]\n"
     "  without options: the headset's equaliser (preset or custom), its ten bands and the\n"
     "  custom equalisers (the running one marked *); --preset runs a preset, --bands sets the\n"
     "  ten levels (-20 to 20), --custom runs a custom equaliser, --save keeps the running bands\n"
     "  as a new one (at most 20), --delete removes one\n",
     &EqArgs, &Eq},
    {"voice",
     "velmora-ctl voice DEVICE [on|off] [--preset 1-4] [--json]\n"
     "  without options: whether the headset's voice changer is on and its preset; with them:\n"
     "  switches it and chooses its preset\n",
     &VoiceArgs, &Voice},
};

}  // namespace

// The extern declaration gives the constant external linkage for the table in verbs.cpp; the
// headset verbs answer no completion lists.
extern const Feature kHeadsetVerbs;
const Feature kHeadsetVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
