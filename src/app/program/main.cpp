// velmora-q7-pro: the desktop program.
//
//   velmora-q7-pro [--simulate]

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app_identity.h"
#include "app/application.h"
#include "platform/termination_signals.h"
#include "toolkit/hosts/gtk/gtk_host.h"
#include "toolkit/svg/svg_decoder.h"

int main(int argc, char** argv) {
  // Before GTK starts threads of its own, so that only the watcher takes the signals.
  velmora::platform::TerminationSignals::BlockInProcess();
  velmora::app::ProgramOptions options;
  if (!velmora::app::ParseProgramOptions(argc, argv, options)) return velmora::app::kExitUsage;
  std::unique_ptr<velmora::toolkit::GtkHost> host =
      velmora::toolkit::GtkHost::Create(velmora::app::kDesktopId);
  if (!host) {
    // Name the display that was tried: a user who started the program from a console (or a
    // test with a private server) sees at once which setting to check.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "velmora-q7-pro: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s)\n",
                 x11 ? x11 : "", wayland ? wayland : "");
    return velmora::app::kExitNoDisplay;
  }
  velmora::toolkit::InstallSvgDecoder();
  return velmora::app::RunProgram(*host, options);
}
