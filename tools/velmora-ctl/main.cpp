// velmora-ctl: lists the running program's devices and sets their lighting through the device
// API on the session bus. The verbs come from the table in verbs.cpp; exit codes are in ctl.h.
#include <cstdio>
#include <string>

#include "ctl.h"

namespace velmora::ctl {
namespace {

const Verb* FindVerb(const std::string& name) {
  for (const Feature* feature : Features())
    for (const Verb& verb : feature->verbs)
      if (name == verb.name) return &verb;
  return nullptr;
}

// `complete NAME [ARG]`: a list bash completion asks for; a silent 2 for anything else.
int Complete(const Args& args, bool json) {
  if (args.empty()) return kExitUsage;
  for (const Feature* feature : Features()) {
    for (const Completion& completion : feature->completions) {
      if (args[0] != completion.name || args.size() != completion.args + 1) continue;
      Ctl ctl(json);
      if (!ctl.Connect()) return kExitFailed;
      return completion.run(ctl, Args(args.begin() + 1, args.end()));
    }
  }
  return kExitUsage;
}

int Run(const std::string& verbName, const Args& args, bool json) {
  if (verbName == "complete") return Complete(args, json);
  const Verb* verb = FindVerb(verbName);
  if (verb == nullptr) {
    std::fprintf(stderr, "velmora-ctl: unknown command %s\n", verbName.c_str());
    return Usage(nullptr);
  }
  if (!verb->check(args)) return Usage(verb->name);
  Ctl ctl(json);
  if (!ctl.Connect()) return kExitFailed;
  return verb->run(ctl, args);
}

}  // namespace
}  // namespace velmora::ctl

int main(int argc, char** argv) {
  using namespace velmora::ctl;
  bool json = false;
  bool help = false;
  std::string verb;
  Args args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (verb.empty()) {
      verb = arg;
    } else {
      args.push_back(arg);
    }
  }
  if (help) return Help(verb.empty() ? nullptr : verb.c_str());
  if (verb.empty()) return Usage(nullptr);
  return Run(verb, args, json);
}
