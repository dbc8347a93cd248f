/*
 * Takes a per-name exclusive flock on a file in RuntimeDir after checking both the folder and the
 * file. The descriptor stays open in fd_ until destruction, so IsHeld reflects a successful
 * Acquire.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/debug_output.h"
#include "platform/paths.h"

namespace velmora::platform {
namespace {

// A folder of this user's own that no one else may write to.
bool IsPrivateFolder(const std::string& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return false;
  // lstat keeps a link to a folder from passing. The 022 mask refuses any group or other write
  // bit, so mode 0775 fails while 0700 passes.
  return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 022) == 0;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string name) : name_(std::move(name)) {}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the flock
}

SingleInstanceLock::Result SingleInstanceLock::Acquire() {
  // A second Acquire on a held lock succeeds without reopening the file.
  if (fd_ >= 0) return Result::Acquired;
  const std::string folder = RuntimeDir();
  path_ = JoinPath(folder, name_ + ".lock");
  if (!IsPrivateFolder(folder)) {
    DebugOutput("single instance: the runtime folder is not a private folder of this user: " +
                folder);
    return Result::Failed;
  }
  const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    DebugOutput("single instance: cannot open " + path_);
    return Result::Failed;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return Result::Failed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, because close may change it.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Result::HeldElsewhere : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

}  // namespace velmora::platform
