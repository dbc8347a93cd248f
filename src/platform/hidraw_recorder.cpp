#include "platform/hidraw_recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/hidraw_sysfs.h"

namespace velmora::platform {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path lookup.
constexpr int kMaxLinks = 40;

class TreeCopy {
 public:
  TreeCopy(fs::path source, fs::path target)
      : source_(std::move(source)), target_(std::move(target)) {}

  // Makes the path (relative to the root) exist in the copy as it is in the tree: folders as
  // folders, links as the same links, followed so that what they lead to is copied too.
  // resolved receives where the path leads, free of links. False when it is missing, leaves the
  // tree, or its links loop.
  bool Follow(const fs::path& path, fs::path& resolved, int& links) {
    fs::path done;
    for (const fs::path& part : path) {
      if (part == "." || part.empty()) continue;
      if (part == "..") {
        if (done.empty()) return false;  // above the root
        done = done.parent_path();
        continue;
      }
      const fs::path next = done / part;
      struct stat status {};
      if (lstat((source_ / next).c_str(), &status) != 0) return false;
      if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        const fs::path text = fs::read_symlink(source_ / next, error);
        // A kernel tree's links are relative; an absolute one would lead out of the copy.
        if (error || text.is_absolute() || ++links > kMaxLinks) return false;
        if (!fs::is_symlink(target_ / next, error)) {
          fs::create_directory_symlink(text, target_ / next, error);
          if (error) return false;
        }
        if (!Follow(done / text, done, links)) return false;
      } else {
        if (S_ISDIR(status.st_mode) && !fs::is_directory(target_ / next)) {
          std::error_code error;
          fs::create_directory(target_ / next, error);
          if (error) return false;
        }
        done = next;
      }
    }
    resolved = done;
    return true;
  }

  // Copies a file of the tree when it can be read; false only when the copy cannot be written.
  bool CopyFile(const fs::path& path) {
    std::string content;
    if (!ReadSysfsFile((source_ / path).string(), content)) return true;
    return WriteFileAtomically((target_ / path).string(), content);
  }

 private:
  const fs::path source_;
  const fs::path target_;
};

bool UsableTarget(const fs::path& target, std::string& error) {
  std::error_code code;
  if (!fs::exists(target, code)) {
    fs::create_directories(target, code);
    if (code) error = "cannot create " + target.string() + ": " + code.message();
    return !code;
  }
  if (!fs::is_directory(target, code) || !fs::is_empty(target, code)) {
    error = target.string() + " is not an empty folder";
    return false;
  }
  return true;
}

}  // namespace

bool RecordHidrawTree(const std::string& sysfsRoot, const std::string& target,
                      HidrawRecording& recording) {
  recording = HidrawRecording{};
  std::vector<std::string> names;
  if (!ListHidrawNodes(sysfsRoot, names)) {
    recording.error = "cannot list " + sysfsRoot + "/class/hidraw";
    return false;
  }
  if (!UsableTarget(target, recording.error)) return false;
  std::error_code code;
  fs::create_directories(fs::path(target) / "class" / "hidraw", code);
  const fs::path root = fs::canonical(sysfsRoot, code);
  if (code) {
    recording.error = "cannot create " + target + "/class/hidraw";
    return false;
  }
  TreeCopy copy(root, target);
  for (const std::string& name : names) {
    std::string hidDevice;
    fs::path resolved;
    int links = 0;
    // The node is copied only when the backend would list it: its device lies in the tree.
    if (!ResolveHidrawDevice(sysfsRoot, name, hidDevice) ||
        !copy.Follow(fs::path("class/hidraw") / name / "device", resolved, links) ||
        resolved != hidDevice) {
      ++recording.skipped;
      continue;
    }
    const auto depth = std::distance(resolved.begin(), resolved.end());
    for (const HidrawNodeFile& file : kHidrawNodeFiles) {
      if (file.levelsUp >= depth) continue;  // the folder would lie above the root
      fs::path folder = resolved;
      for (int up = 0; up < file.levelsUp; ++up) folder = folder.parent_path();
      if (!copy.CopyFile(folder / file.name)) {
        recording.error = "cannot write " + (fs::path(target) / folder / file.name).string();
        return false;
      }
    }
    ++recording.nodes;
  }
  return true;
}

}  // namespace velmora::platform
