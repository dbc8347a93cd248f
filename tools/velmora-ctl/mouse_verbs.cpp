// velmora-ctl dpi and rate: a mouse's DPI stages and report rate (the Mouse interface).
#include <cstdio>
#include <sstream>
#include <tuple>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// The interface ReadMouse requires; every property read and call in this file uses it.
constexpr char kMouseInterface[] = "io.github.velmora.Q7Pro.Mouse";
// PrintStages always prints this many rows, filling in entries the properties lack.
constexpr int kStages = 5;

// Splits on any whitespace, so space-separated property text gives one word per entry; empty text
// gives none.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The device named, when it is a mouse; null with the exit code (2) and message otherwise.
const Device* ReadMouse(Ctl& ctl, const std::string& wanted, std::vector<Device>& devices,
                        int& exitCode) {
  // There are two failure paths: an unknown device keeps ReadDevice's exit code, and a device that
  // is not a mouse gets kExitUsage with a message.
  const Device* device = ReadDevice(ctl, wanted, devices);
  if (device == nullptr) {
    exitCode = ctl.ExitCode();
    return nullptr;
  }
  if (device->interfaces.count(kMouseInterface) == 0) {
    std::fprintf(stderr, "velmora-ctl: %s is not a mouse\n", wanted.c_str());
    exitCode = kExitUsage;
    return nullptr;
  }
  return device;
}

// dpi DEVICE, or dpi DEVICE --stage N with at least one change.
bool DpiArgs(const Args& args) {
  if (args.empty()) return false;
  // A lone DEVICE means print the stages, which needs no further check.
  if (args.size() == 1) return true;
  bool stage = false, change = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    // --activate is the only option without a value, and it counts as a change.
    if (option == "--activate") {
      change = true;
      continue;
    }
    // Every other option needs a following value, so a trailing --dpi fails here.
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[++i];
    guint32 number = 0;
    bool on = false;
    if (option == "--stage") {
      if (!WholeNumber(value, number)) return false;
      stage = true;
    } else if (option == "--dpi") {
      if (!WholeNumber(value, number)) return false;
      change = true;
    } else if (option == "--enable") {
      if (!OnOff(value, on)) return false;
      change = true;
    } else if (option == "--colour" || option == "--color") {
      // The colour value is accepted without checking its form.
      change = true;
    } else {
      return false;
    }
  }
  // Both are needed: `M --stage 2` alone fails and `M --stage 2 --dpi 800` passes. No stage range
  // is checked here.
  return stage && change;
}

void PrintStages(const Device& mouse, bool json) {
  // Each property is space-separated text with one entry per stage, starting at stage 0.
  const std::vector<std::string> dpis = Words(mouse.Property(kMouseInterface, "StageDpi"));
  const std::vector<std::string> enabled = Words(mouse.Property(kMouseInterface, "StageEnabled"));
  const std::vector<std::string> colours = Words(mouse.Property(kMouseInterface, "StageColours"));
  const std::string active = mouse.Property(kMouseInterface, "ActiveStage");
  // An index past the end yields empty text, so a shorter list prints blanks instead of reading
  // out of range.
  const auto at = [](const std::vector<std::string>& words, size_t i) {
    return i < words.size() ? words[i] : std::string();
  };
  if (json) std::printf("{\"active\": %s, \"stages\": [", active.c_str());
  for (size_t i = 0; i < kStages; ++i) {
    // ActiveStage is compared as decimal text, so "2" marks index 2.
    const bool isActive = std::to_string(i) == active;
    if (json) {
      // An empty DPI prints as 0 so the JSON stays valid; enabled is true only for the word "on".
      std::printf(
          "%s{\"stage\": %zu, \"dpi\": %s, \"enabled\": %s, \"colour\": %s, \"active\": %s}",
          i == 0 ? "" : ", ", i, at(dpis, i).empty() ? "0" : at(dpis, i).c_str(),
          at(enabled, i) == "on" ? "true" : "false", JsonString(at(colours, i)).c_str(),
          isActive ? "true" : "false");
    } else {
      std::printf("%c %zu  %6s DPI  %-3s  %s\n", isActive ? '*' : ' ', i, at(dpis, i).c_str(),
                  at(enabled, i).c_str(), at(colours, i).c_str());
    }
  }
  if (json) std::printf("]}\n");
}

int Dpi(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* mouse = ReadMouse(ctl, args[0], devices, exitCode);
  if (mouse == nullptr) return exitCode;
  if (args.size() == 1) {
    // With no options the stages are printed from the properties held in the Device record,
    // without a method call.
    PrintStages(*mouse, ctl.Json());
    return kExitDone;
  }
  guint32 stage = 0;
  GVariantBuilder changes;
  // Only the options given go into the dict, so SetStage receives only the fields that change.
  g_variant_builder_init(&changes, G_VARIANT_TYPE("a{sv}"));
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--activate") {
      g_variant_builder_add(&changes, "{sv}", "activate", g_variant_new_boolean(TRUE));
      continue;
    }
    // DpiArgs guarantees a value after every option except --activate, so ++i stays in range.
    const std::string& value = args[++i];
    guint32 number = 0;
    bool on = false;
    if (option == "--stage") {
      // If --stage is repeated, the last value is used.
      std::ignore = WholeNumber(value, stage);  // checked with the arguments
    } else if (option == "--dpi") {
      std::ignore = WholeNumber(value, number);
      g_variant_builder_add(&changes, "{sv}", "dpi", g_variant_new_uint32(number));
    } else if (option == "--enable") {
      std::ignore = OnOff(value, on);
      g_variant_builder_add(&changes, "{sv}", "enabled", g_variant_new_boolean(on ? TRUE : FALSE));
    } else {
      g_variant_builder_add(&changes, "{sv}", "colour", g_variant_new_string(value.c_str()));
    }
  }
  // Passing the builder to g_variant_new ends it, so no separate end or clear call is needed.
  return ctl.CallDone(mouse->path, kMouseInterface, "SetStage",
                      g_variant_new("(ua{sv})", stage, &changes));
}

bool RateArgs(const Args& args) {
  guint32 choice = 0;
  // CHOICE only has to be a whole number; its range is not checked here.
  return args.size() == 1 || (args.size() == 2 && WholeNumber(args[1], choice));
}

int Rate(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* mouse = ReadMouse(ctl, args[0], devices, exitCode);
  if (mouse == nullptr) return exitCode;
  if (args.size() == 2) {
    guint32 choice = 0;
    std::ignore = WholeNumber(args[1], choice);  // checked with the arguments
    return ctl.CallDone(mouse->path, kMouseInterface, "SetReportRate",
                        g_variant_new("(u)", choice));
  }
  // A rate's position in ReportRates is its choice number. ReportRate holds the current choice as
  // decimal text, which is compared with each index.
  const std::vector<std::string> rates = Words(mouse->Property(kMouseInterface, "ReportRates"));
  const std::string current = mouse->Property(kMouseInterface, "ReportRate");
  if (ctl.Json()) std::printf("{\"choice\": %s, \"rates\": [", current.c_str());
  for (size_t i = 0; i < rates.size(); ++i) {
    const bool isCurrent = std::to_string(i) == current;
    if (ctl.Json()) {
      // JSON lists the rates in choice order and gives the current choice as a separate field
      // instead of marking it.
      std::printf("%s%s", i == 0 ? "" : ", ", rates[i].c_str());
    } else {
      std::printf("%c %zu  %s Hz\n", isCurrent ? '*' : ' ', i, rates[i].c_str());
    }
  }
  if (ctl.Json()) std::printf("]}\n");
  return kExitDone;
}

constexpr Verb kVerbs[] = {
    {"dpi",
     "velmora-ctl dpi DEVICE [--json]\n"
     "velmora-ctl dpi DEVICE --stage N [--dpi VALUE] [--enable on|off] [--colour RRGGBB]\n"
     "                [--activate]\n"
     "  without options: the mouse's five DPI stages (the active one marked *); with --stage:\n"
     "  changes stage N (0-4); a DPI figure the sensor cannot take is refused, naming the\n"
     "  nearest ones it can\n",
     &DpiArgs, &Dpi},
    {"rate",
     "velmora-ctl rate DEVICE [CHOICE] [--json]\n"
     "  without CHOICE: the mouse's five report rates (the current one marked *); with it: sets\n"
     "  the report rate by its choice, 0-4\n",
     &RateArgs, &Rate},
};

}  // namespace

extern const Feature kMouseVerbs;
const Feature kMouseVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
