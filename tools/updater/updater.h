// velmora-updater's work: a download for the settings window, or the hand-over.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::updater {

// Exit codes of velmora-updater.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;   // the download failed or was stopped (wParam 2)
inline constexpr int kExitUsage = 2;    // unusable arguments (a download is answered wParam 3)
inline constexpr int kExitRefused = 3;  // refused, or the file did not verify (wParam 3)

// Runs what the arguments ask for. A download checks that the output names a file in
// UpdateData, downloads it (stopped cleanly by SIGTERM or SIGINT, which this call blocks for
// the whole process, so it must run before any other thread is started), reports to the main
// window and writes one line on err when it did not succeed.
int RunUpdater(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora::updater
