/*
 * Sorts the update data folder's files by suffix and hands the packages to the desktop's opener.
 * HandOverUpdateFiles lists the folder's regular files in name order and classifies each with
 * KindOfUpdateFile. It passes packages one at a time to xdg-open, waiting for each, and prints the
 * kept files; partial downloads are skipped without a line. A failed package sets the result to 1,
 * but the packages after it are still tried.
 */
#include "hand_over.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "platform/paths.h"
#include "update/file_download.h"
#include "update/update_data_folder.h"

extern char** environ;

namespace velmora::updater {
namespace {

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  // The cast to unsigned char keeps std::tolower defined for bytes above 127; with it "Setup.DEB"
  // matches ".deb".
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The regular files directly in the folder (no links, no folders), sorted by name.
std::vector<std::string> RegularFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    // lstat does not follow links, so a symbolic link is left out even when it points to a regular
    // file, and so are "." and "..".
    if (::lstat(platform::JoinPath(folder, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
      names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `xdg-open path` and waits for it; true when it ended with 0.
bool OpenWithDesktop(const std::string& path) {
  const char* argv[] = {"xdg-open", path.c_str(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  // waitpid is called again when a signal interrupts it, so the wait does not end before the child
  // does.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

UpdateFileKind KindOfUpdateFile(const std::string& name) {
  if (EndsWithNoCase(name, update::kPartialSuffix)) return UpdateFileKind::kPartial;
  for (const char* extension : {".deb", ".rpm", ".flatpak", ".flatpakref"}) {
    if (EndsWithNoCase(name, extension)) return UpdateFileKind::kPackage;
  }
  return UpdateFileKind::kKept;
}

int HandOverUpdateFiles(std::ostream& out, std::ostream& err) {
  const std::string folder = update::UpdateDataFolder();
  struct stat info {};
  // The existence check comes before PrepareUpdateDataFolder, so a missing folder ends with 0 and
  // a note rather than an error.
  if (::lstat(folder.c_str(), &info) != 0) {
    out << "nothing to hand over: " << folder << " does not exist\n";
    return 0;
  }
  std::string error;
  if (!update::PrepareUpdateDataFolder(error)) {
    err << error << "\n";
    return 1;
  }
  int result = 0;
  for (const std::string& name : RegularFiles(folder)) {
    const std::string path = platform::JoinPath(folder, name);
    switch (KindOfUpdateFile(name)) {
      case UpdateFileKind::kPackage:
        if (OpenWithDesktop(path)) {
          out << "handed to the software installer: " << path << "\n";
        } else {
          err << "the software installer did not take " << path << "\n";
          result = 1;
        }
        break;
      case UpdateFileKind::kKept:
        out << "kept: " << path << "\n";
        break;
      case UpdateFileKind::kPartial:
        break;
    }
  }
  return result;
}

}  // namespace velmora::updater
