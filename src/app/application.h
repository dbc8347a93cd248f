// The program from start to exit: the single instance, the skin, the control classes, the
// registered messages, the session and system bus links, the main window and its message loop,
// and the demo mode over the simulated products.
#pragma once

#include <string>

namespace velmora::toolkit {
class Host;
}
namespace velmora::platform {
struct BusMessage;
}

namespace velmora::app {

class CMainWnd;

struct ProgramOptions {
  bool simulate = false;       // the simulated keyboard, its receiver and the mouse pad
  std::string programDataDir;  // holds skin/ and DefaultData/; empty: platform::ProgramDataDir()
  // Demo mode only: a hot-plug script file run once the window is up (sim/hotplug_script.h),
  // and a file every report the simulated devices receive is appended to.
  std::string demoScript;
  std::string demoTraffic;
};

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadSkin = 1;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

// Parses the command line; false with a usage text on stderr for anything unknown.
[[nodiscard]] bool ParseProgramOptions(int argc, char** argv, ProgramOptions& options);

// Hands a message another program sent over the bus to the window, from any thread: a
// copy-data block when it carries a block or a data kind, a posted message otherwise.
void DeliverBusMessage(CMainWnd& window, const platform::BusMessage& message);

// Runs the program on host until its main window ends (the tray menu's exit, SIGTERM or
// SIGINT) or a running instance was told to come to the front. The exit code.
int RunProgram(toolkit::Host& host, const ProgramOptions& options);

}  // namespace velmora::app
