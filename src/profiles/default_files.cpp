/*
 * Copies shipped default files into a user folder one name at a time. A name is dropped if it
 * fails IsPlainFileName, if anything already sits at the target path, or if the default file
 * cannot be read whole. Each remaining file is written through CreateFileAtomically and counted
 * only when that call succeeds.
 */
#include "profiles/default_files.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace velmora::profiles {
namespace {

// lstat does not follow links, so a symbolic link at the target, even a dangling one, counts as
// present and is left alone.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The whole content of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  content = text.str();
  return true;
}

}  // namespace

int CopyMissingDefaultFiles(const std::string& defaultFolder, const std::string& userFolder,
                            std::span<const std::string_view> names) {
  int copied = 0;
  for (const std::string_view name : names) {
    const std::string fileName(name);
    if (!platform::IsPlainFileName(fileName)) continue;
    const std::string target = platform::JoinPath(userFolder, fileName);
    if (Exists(target)) continue;
    std::string content;
    if (!ReadWholeFile(platform::JoinPath(defaultFolder, fileName), content)) continue;
    if (platform::CreateFileAtomically(target, content)) ++copied;
  }
  return copied;
}

}  // namespace velmora::profiles
