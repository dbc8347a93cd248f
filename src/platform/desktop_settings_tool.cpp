/*
 * Locates and starts a desktop settings program on its keyboard or mouse page. A fixed tool table
 * lists each desktop's programs with their page arguments. FindDesktopSettingsCommand searches it,
 * the current family's tools first and then every other family's, resolving each through a finder
 * that callers can replace. OpenDesktopSettings feeds it the PATH search, spawns the result and
 * hands the child to a detached reaper thread.
 */
#include "platform/desktop_settings_tool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/debug_output.h"
#include "platform/paths.h"

extern char** environ;

namespace velmora::platform {
namespace {

// One desktop's settings program and the arguments that open its keyboard and mouse pages.
struct SettingsTool {
  DesktopFamily family;
  const char* program;
  std::vector<std::string> keyboard;
  std::vector<std::string> mouse;
};

// Built on the first call. Within a family, table order is preference: systemsettings is tried
// before kcmshell6, kcmshell5 and systemsettings5.
const std::vector<SettingsTool>& Tools() {
  static const std::vector<SettingsTool> tools = {
      {DesktopFamily::Gnome, "gnome-control-center", {"keyboard"}, {"mouse"}},
      {DesktopFamily::Kde, "systemsettings", {"kcm_keyboard"}, {"kcm_mouse"}},
      {DesktopFamily::Kde, "kcmshell6", {"kcm_keyboard"}, {"kcm_mouse"}},
      {DesktopFamily::Kde, "kcmshell5", {"kcm_keyboard"}, {"kcm_mouse"}},
      {DesktopFamily::Kde, "systemsettings5", {"kcm_keyboard"}, {"kcm_mouse"}},
      {DesktopFamily::Cinnamon, "cinnamon-settings", {"keyboard"}, {"mouse"}},
      {DesktopFamily::Xfce, "xfce4-keyboard-settings", {}, {}},
      {DesktopFamily::Xfce, "xfce4-mouse-settings", {}, {}},
      {DesktopFamily::Mate, "mate-keyboard-properties", {}, {}},
      {DesktopFamily::Mate, "mate-mouse-properties", {}, {}},
  };
  return tools;
}

// Whether the tool opens page: the separate keyboard and mouse programs open one page each.
bool Opens(const SettingsTool& tool, DesktopSettingsPage page) {
  const std::string name = tool.program;
  const bool keyboardOnly = name.find("keyboard") != std::string::npos;
  const bool mouseOnly = name.find("mouse") != std::string::npos;
  // A program whose name contains neither word opens both pages. "xfce4-mouse-settings" is skipped
  // for Keyboard and "xfce4-keyboard-settings" for Mouse; the Xfce and MATE tools take no
  // arguments because each opens a single page.
  return page == DesktopSettingsPage::Keyboard ? !mouseOnly : !keyboardOnly;
}

}  // namespace

std::string FindProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to /usr/bin:/bin. A set but empty PATH yields one empty entry, which
  // is skipped, so nothing is found.
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    // npos is cut to the list's size so that the last folder ends at the end of the string.
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    // Empty entries (from "::" or a leading or trailing colon) are skipped rather than treated as
    // the current folder.
    if (folder.empty()) continue;
    const std::string candidate = JoinPath(folder, program);
    // The first folder holding a file by that name that the real user may execute wins.
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::optional<SettingsCommand> FindDesktopSettingsCommand(DesktopFamily family,
                                                          DesktopSettingsPage page,
                                                          const ProgramFinder& finder) {
  // Two passes: first only the given family's tools, then the rest, so a KDE session still finds
  // gnome-control-center when no KDE tool is installed. For Other the first pass matches nothing,
  // so every tool is tried in table order.
  for (const bool own : {true, false}) {
    for (const SettingsTool& tool : Tools()) {
      if ((tool.family == family) != own || !Opens(tool, page)) continue;
      std::string program = finder(tool.program);
      if (program.empty()) continue;
      return SettingsCommand{std::move(program),
                             page == DesktopSettingsPage::Keyboard ? tool.keyboard : tool.mouse};
    }
  }
  return std::nullopt;
}

bool OpenDesktopSettings(DesktopSettingsPage page) {
  const std::optional<SettingsCommand> command =
      FindDesktopSettingsCommand(CurrentDesktopFamily(), page, FindProgramOnPath);
  if (!command) {
    DebugOutput("no desktop settings program found");
    return false;
  }
  // argv must be null-terminated and points into command's strings, which outlive the spawn call.
  std::vector<char*> argv = {const_cast<char*>(command->program.c_str())};
  for (const std::string& argument : command->arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // The found path is executed as given, without a second search, and the child receives the
  // program's whole environment. No file actions are passed, so the child inherits every
  // descriptor not marked close-on-exec.
  if (posix_spawn(&child, command->program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    DebugOutputF("cannot start %s", command->program.c_str());
    return false;
  }
  // Reaped from a detached thread so that it never lingers as a zombie.
  std::thread([child] {
    int status = 0;
    // Blocks only the reaper thread; the exit status is discarded.
    waitpid(child, &status, 0);
  }).detach();
  // True means only that the program started, not that it opened the page.
  return true;
}

}  // namespace velmora::platform
