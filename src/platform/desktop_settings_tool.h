// The desktop's own mouse and keyboard settings, opened in its settings program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_family.h"

namespace velmora::platform {

enum class DesktopSettingsPage { Keyboard, Mouse };

struct SettingsCommand {
  std::string program;  // the full path found
  std::vector<std::string> arguments;
};

// The full path of program in a PATH-style folder list, or empty when none holds it
// executable.
using ProgramFinder = std::function<std::string(const std::string& program)>;
std::string FindProgramOnPath(const std::string& program);

// The command that opens page in a settings program: the tools of family first, then those of
// the other desktops, each only when finder finds it; nothing when none is installed.
std::optional<SettingsCommand> FindDesktopSettingsCommand(DesktopFamily family,
                                                          DesktopSettingsPage page,
                                                          const ProgramFinder& finder);

// Starts the current desktop's settings program on page, detached (a thread reaps it); false
// when no settings program is installed or it cannot be started.
[[nodiscard]] bool OpenDesktopSettings(DesktopSettingsPage page);

}  // namespace velmora::platform
