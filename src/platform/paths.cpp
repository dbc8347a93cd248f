/*
 * Works out the program's folders from the XDG variables, HOME and TMPDIR, creating the user data
 * and runtime folders on request. It finds the shipped data by looking for a DefaultData or skin
 * folder beside or above the executable, under an install prefix, or in the source tree.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/source_tree.h"

namespace velmora::platform {
namespace {

// A variable that is set but empty counts as unset, so with HOME set to an empty value HomeDir
// falls back to /tmp.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}

std::string HomeDir() { return EnvOr("HOME", "/tmp"); }

bool HasProgramData(const std::filesystem::path& dir) {
  // The error_code overloads make a missing or unreadable folder count as absent instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_directory(dir / "DefaultData", ec) ||
         std::filesystem::is_directory(dir / "skin", ec);
}

}  // namespace

std::string ConfigHome() { return EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config"); }
std::string DataHome() { return EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share"); }
std::string TempDir() { return EnvOr("TMPDIR", "/tmp"); }

std::string UserDataPath() {
  const std::string folder = JoinPath(DataHome(), kAppFolderName);
  MakeDirectories(folder);
  return folder + "/";
}

std::string RuntimeDir() {
  std::string dir;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r != nullptr && *r != '\0') {
    dir = JoinPath(r, kAppFolderName);
  } else {
    dir = "/tmp/velmora-" + std::to_string(getuid());
  }
  // mkdir creates only the last folder. When it fails for a reason other than the folder existing,
  // such as a missing parent, create_directories makes the whole chain.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) MakeDirectories(dir);
  return dir;
}

std::string ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string ProgramDataDir() {
  std::filesystem::path dir = ExecutableDir();
  // Example: an executable in /usr/bin checks /usr/bin, /usr/bin/share/velmora-q7-pro, /usr, then
  // /usr/share/velmora-q7-pro. The root is its own parent, which is why the loop needs the break.
  for (auto p = dir; !p.empty(); p = p.parent_path()) {
    if (HasProgramData(p)) return p.string();
    std::filesystem::path installed = p / "share" / "velmora-q7-pro";
    if (HasProgramData(installed)) return installed.string();
    if (p == p.parent_path()) break;
  }
  if (HasProgramData(SourceTreeDir())) return SourceTreeDir();
  return dir.string();
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const bool aSlash = a.back() == '/';
  const bool bSlash = b.front() == '/';
  if (aSlash && bSlash) return a + b.substr(1);
  if (aSlash || bSlash) return a + b;
  return a + "/" + b;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  // This also refuses names that merely contain two dots, such as "a..b".
  return name.find("..") == std::string::npos;
}

}  // namespace velmora::platform
