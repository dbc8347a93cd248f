// velmora-ctl's argument checks and its usage and --help text, gathered from the verb table.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ctl.h"

namespace velmora::ctl {
namespace {

constexpr char kDeviceHelp[] =
    "DEVICE is a number from list, a family (keyboard, mouse, pad, headset) or an object path.\n"
    "Exit codes: 0 done; 1 not running, refused or no answer; 2 bad usage, unknown device or an\n"
    "argument out of range.\n";

// With verb null every verb's usage is printed. Otherwise only the verb with that name is printed,
// and an unknown name prints just the device help.
void PrintUsage(const char* verb, FILE* to) {
  for (const Feature* feature : Features())
    for (const Verb& v : feature->verbs)
      if (verb == nullptr || std::string(verb) == v.name) std::fputs(v.usage, to);
  std::fputs(kDeviceHelp, to);
}

}  // namespace

bool OnOff(const std::string& text, bool& on) {
  if (text != "on" && text != "off") return false;
  on = text == "on";
  return true;
}

// The nine-digit limit keeps the value below 1,000,000,000, so stoul cannot overflow and the cast
// to guint32 loses nothing. Leading zeros are accepted, so "007" gives 7.
bool WholeNumber(const std::string& text, guint32& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
    return false;
  number = static_cast<guint32>(std::stoul(text));
  return true;
}

// Empty or already absolute paths come back unchanged. getcwd with a null buffer allocates one,
// which free releases; if it fails, the path is returned as given. For example, "p.json" in /tmp
// becomes "/tmp/p.json".
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  char* here = getcwd(nullptr, 0);
  std::string absolute = here != nullptr ? std::string(here) + "/" + path : path;
  free(here);
  return absolute;
}

// Usage goes to stderr with exit code 2, while Help prints the same text to stdout with 0.
int Usage(const char* verb) {
  PrintUsage(verb, stderr);
  return kExitUsage;
}

int Help(const char* verb) {
  PrintUsage(verb, stdout);
  return kExitDone;
}

}  // namespace velmora::ctl
