// velmora-ctl keys, assign, keymap: a keyboard's or mouse's keys, new functions for them and the
// key map written to the device (the Keys interface).
#include <cstdio>
#include <string>

#include "ctl.h"

namespace velmora::ctl {
namespace {

constexpr char kKeysInterface[] = "io.github.velmora.Q7Pro.Keys";

// The device, when it has keys to assign; null with exitCode set otherwise.
const Device* ReadKeyDevice(Ctl& ctl, const std::string& wanted, std::vector<Device>& devices,
                            int& exitCode) {
  // This mirrors ReadHeadset: a device without the Keys interface counts as bad usage (2), not as
  // a failed call.
  const Device* device = ReadDevice(ctl, wanted, devices);
  if (device == nullptr) {
    exitCode = ctl.ExitCode();
    return nullptr;
  }
  if (device->interfaces.count(kKeysInterface) == 0) {
    std::fprintf(stderr, "velmora-ctl: %s has no keys to assign\n", wanted.c_str());
    exitCode = kExitUsage;
    return nullptr;
  }
  return device;
}

bool KeysArgs(const Args& args) { return args.size() == 1; }

// One line a key: "index<TAB>name<TAB>function[<TAB>*]" (* when it is not its default).
int Keys(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* device = ReadKeyDevice(ctl, args[0], devices, exitCode);
  if (device == nullptr) return exitCode;
  // The whole key list is one property text, read along with the device list; no method is called.
  const std::string lines = device->Property(kKeysInterface, "Keys");
  if (ctl.Json()) std::printf("[");
  size_t start = 0;
  bool first = true;
  // Walks the text one line at a time; a missing final newline still ends the last line, and blank
  // lines are skipped.
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    size_t from = 0;
    // Splits at each tab and keeps empty fields, so a line with two tabs gives three fields.
    for (size_t tab = line.find('\t');; tab = line.find('\t', from)) {
      fields.push_back(
          line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    // Pads the line to four fields, so a key with no remap mark reads as not remapped, and drops
    // any field beyond the fourth.
    fields.resize(4);
    if (ctl.Json()) {
      // The index is written unquoted, exactly as the property gives it.
      std::printf("%s{\"index\": %s, \"name\": %s, \"function\": %s, \"remapped\": %s}",
                  first ? "" : ", ", fields[0].c_str(), JsonString(fields[1]).c_str(),
                  JsonString(fields[2]).c_str(), fields[3] == "*" ? "true" : "false");
    } else {
      std::printf("%c %3s  %-18s %s\n", fields[3] == "*" ? '*' : ' ', fields[0].c_str(),
                  fields[1].c_str(), fields[2].c_str());
    }
    first = false;
  }
  if (ctl.Json()) std::printf("]\n");
  return kExitDone;
}

// DEVICE, KEY and FUNCTION are required; the function's own arguments are not checked before the
// call.
bool AssignArgs(const Args& args) { return args.size() >= 3; }

int Assign(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* device = ReadKeyDevice(ctl, args[0], devices, exitCode);
  if (device == nullptr) return exitCode;
  std::string words;
  // The function's arguments are joined with single spaces: "assign 1 F1 key c ctrl" sends KEY F1,
  // FUNCTION key and the arguments "c ctrl".
  for (size_t i = 3; i < args.size(); ++i) words += (words.empty() ? "" : " ") + args[i];
  return ctl.CallDone(device->path, kKeysInterface, "Assign",
                      g_variant_new("(sss)", args[1].c_str(), args[2].c_str(), words.c_str()));
}

// The verb only writes, and only when an explicit --write follows DEVICE.
bool KeymapArgs(const Args& args) { return args.size() == 2 && args[1] == "--write"; }

int Keymap(Ctl& ctl, const Args& args) {
  std::vector<Device> devices;
  int exitCode = kExitDone;
  const Device* device = ReadKeyDevice(ctl, args[0], devices, exitCode);
  if (device == nullptr) return exitCode;
  // WriteKeyMap takes no parameters, hence nullptr.
  return ctl.CallDone(device->path, kKeysInterface, "WriteKeyMap", nullptr);
}

constexpr Verb kVerbs[] = {
    {"keys",
     "velmora-ctl keys DEVICE [--json]\n"
     "  every key or button of a keyboard or mouse and its function (* when not its default)\n",
     &KeysArgs, &Keys},
    {"assign",
     "velmora-ctl assign DEVICE KEY FUNCTION [ARGS...]\n"
     "  gives KEY (its name as the picture shows it, or its index from keys) a function:\n"
     "    key NAME [ctrl] [shift] [alt] [win]   mouse left|middle|right|forward|back\n"
     "    dpi up|down|loop     media NAME       system power|sleep|wake\n"
     "    macro N [mode M | count C]            fire INTERVAL COUNT\n"
     "    swing DELAY SPEED COUNT [left|right]  wheel DELAY SPEED COUNT [up|down]\n"
     "    shortcut open|new|undo|save|copy|cut|paste|find|select_all|narrow|magnify\n"
     "    default\n",
     &AssignArgs, &Assign},
    {"keymap",
     "velmora-ctl keymap DEVICE --write\n"
     "  checks every key assignment and writes it, with the macros the keys use, to the device\n",
     &KeymapArgs, &Keymap},
};

}  // namespace

// The extern declaration gives kKeyVerbs external linkage so verbs.cpp can list it.
extern const Feature kKeyVerbs;
const Feature kKeyVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
