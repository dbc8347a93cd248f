// The command line of velmora-updater.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "update/file_download.h"

namespace velmora::updater {

enum class UpdaterCommand {
  kUsage,     // the arguments cannot be used
  kDownload,  // download --url URL --output PATH [...]
  kHandOver,  // "On the upgrade", as the main window starts the update program
};

struct UpdaterArguments {
  UpdaterCommand command = UpdaterCommand::kUsage;
  update::DownloadRequest download;  // kDownload only
  std::string error;                 // kUsage: what is wrong
};

inline constexpr const char* kUpdaterUsage =
    "usage: velmora-updater download --url URL --output PATH [--sha256 HEX]\n"
    "                                [--stall-limit SECONDS] [--max-size BYTES]\n"
    "       velmora-updater \"On the upgrade\"\n";

// Reads the arguments (without the program name). The hand-over is one argument
// "On the upgrade" or the three words on their own. A --sha256 value must be 64 hexadecimal
// digits, --stall-limit a positive number of seconds, --max-size a positive number of bytes
// up to kMaxDownloadBytes; --url and --output are required, each option at most once.
UpdaterArguments ParseUpdaterArguments(const std::vector<std::string>& args);

}  // namespace velmora::updater
