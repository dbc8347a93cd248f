/*
 * Maps an XDG desktop list to a DesktopFamily. DesktopFamilyOf splits a colon-separated list and
 * matches each entry against a fixed name table, and CurrentDesktopFamily feeds it the session's
 * environment variables in turn.
 */
#include "platform/desktop_family.h"

#include <cstdlib>

namespace velmora::platform {
namespace {

struct FamilyName {
  std::string_view name;
  DesktopFamily family;
};
// The first entry of the list that matches any row wins, whatever that row's position in the
// table; several names map to one family.
constexpr FamilyName kFamilyNames[] = {
    {"GNOME", DesktopFamily::Gnome},
    {"GNOME-Classic", DesktopFamily::Gnome},
    {"GNOME-Flashback", DesktopFamily::Gnome},
    {"Unity", DesktopFamily::Gnome},
    {"Budgie", DesktopFamily::Gnome},
    {"Pantheon", DesktopFamily::Gnome},
    {"KDE", DesktopFamily::Kde},
    {"plasma", DesktopFamily::Kde},
    {"XFCE", DesktopFamily::Xfce},
    {"X-Cinnamon", DesktopFamily::Cinnamon},
    {"Cinnamon", DesktopFamily::Cinnamon},
    {"MATE", DesktopFamily::Mate},
};

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Lowers ASCII A-Z only; every other byte compares as it is, so non-ASCII names must match
    // exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

DesktopFamily DesktopFamilyOf(std::string_view desktopList) {
  size_t start = 0;
  // The "<=" lets the last entry (after the final colon, or the whole list when there is none) be
  // examined: for "ubuntu:GNOME", "ubuntu" matches nothing and then "GNOME" gives Gnome. An empty
  // list yields one empty entry, which matches nothing.
  while (start <= desktopList.size()) {
    size_t end = desktopList.find(':', start);
    if (end == std::string_view::npos) end = desktopList.size();
    const std::string_view entry = desktopList.substr(start, end - start);
    for (const FamilyName& known : kFamilyNames) {
      if (SameNoCase(entry, known.name)) return known.family;
    }
    start = end + 1;
  }
  return DesktopFamily::Other;
}

DesktopFamily CurrentDesktopFamily() {
  // XDG_SESSION_DESKTOP is consulted only when XDG_CURRENT_DESKTOP is unset or names no known
  // family.
  for (const char* variable : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr) continue;
    const DesktopFamily family = DesktopFamilyOf(value);
    if (family != DesktopFamily::Other) return family;
  }
  return DesktopFamily::Other;
}

}  // namespace velmora::platform
