/*
 * Names the per-user folder for downloaded update files and makes sure it exists. It only accepts
 * a real directory owned by this user that others cannot write to. IsUpdateDataFile checks that a
 * path lies directly in that folder.
 */
#include "update/update_data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"

namespace velmora::update {

std::string UpdateDataFolder() { return platform::JoinPath(platform::TempDir(), "UpdateData"); }

bool PrepareUpdateDataFolder(std::string& error) {
  const std::string folder = UpdateDataFolder();
  // The parent is created first because mkdir makes only the last level.
  platform::MakeDirectories(platform::TempDir());
  // An existing entry is accepted here; the checks below decide whether it can be used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create " + folder;
    return false;
  }
  struct stat info {};
  // lstat does not follow links, so a symbolic link in the folder's place fails the S_ISDIR test.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder + " is not a folder";
    return false;
  }
  if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    error = folder + " belongs to another user or others may write to it";
    return false;
  }
  return true;
}

bool IsUpdateDataFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The folder part is compared as text, so the same folder spelled differently, for example with
  // a doubled slash, is refused.
  if (slash == std::string::npos || path.substr(0, slash) != UpdateDataFolder()) return false;
  const std::string name = path.substr(slash + 1);
  return platform::IsPlainFileName(name) && name.find("..") == std::string::npos;
}

}  // namespace velmora::update
