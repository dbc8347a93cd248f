#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace velmora::platform {
namespace {

// The step a test asked to fail at (-1 for none), the writes still to succeed before it
// strikes, and the step the write under way fails at.
std::atomic<int> g_faultStep{-1};
std::atomic<int> g_writesBeforeFault{0};
std::atomic<int> g_activeFault{-1};
std::atomic<unsigned> g_tempCounter{0};

// Called once at the start of each write: decides whether this write is the one to fail.
void ArmFaultForThisWrite() {
  const int step = g_faultStep.load();
  if (step < 0) {
    g_activeFault = -1;
    return;
  }
  g_activeFault = g_writesBeforeFault.fetch_sub(1) > 0 ? -1 : step;
}

bool FaultAt(AtomicWriteStep step) { return g_activeFault.load() == static_cast<int>(step); }

std::string TempPathFor(const std::string& path) {
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
}

// Gives the temporary file the permission bits of the target it replaces; a new file keeps
// the mode it was created with.
bool TakeTargetMode(int fd, const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return true;
  return ::fchmod(fd, info.st_mode & 07777) == 0;
}

bool WriteAll(int fd, std::string_view content) {
  size_t limit = content.size();
  if (FaultAt(AtomicWriteStep::kWrite)) limit /= 2;
  size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, content.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  if (FaultAt(AtomicWriteStep::kWrite)) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

bool SyncFile(int fd) {
  if (FaultAt(AtomicWriteStep::kSync)) {
    errno = EIO;
    return false;
  }
  return ::fsync(fd) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
  if (FaultAt(AtomicWriteStep::kRename)) {
    errno = EACCES;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Writes content to a new temporary file beside path, flushed to disk; its name, or empty
// on failure (nothing left behind).
std::string WriteTemporaryBeside(const std::string& path, std::string_view content) {
  if (path.empty() || FaultAt(AtomicWriteStep::kOpen)) return {};
  const std::string temp = TempPathFor(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return {};
  bool ok = TakeTargetMode(fd, path) && WriteAll(fd, content) && SyncFile(fd);
  ok = (::close(fd) == 0) && ok;
  if (ok) return temp;
  ::unlink(temp.c_str());
  return {};
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content) {
  ArmFaultForThisWrite();
  const std::string temp = WriteTemporaryBeside(path, content);
  if (temp.empty()) return false;
  const bool ok = RenameOver(temp, path);
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool CreateFileAtomically(const std::string& path, std::string_view content) {
  ArmFaultForThisWrite();
  const std::string temp = WriteTemporaryBeside(path, content);
  if (temp.empty()) return false;
  // link() refuses an existing target, so a file made meanwhile is never replaced.
  const bool ok = !FaultAt(AtomicWriteStep::kRename) && ::link(temp.c_str(), path.c_str()) == 0;
  ::unlink(temp.c_str());
  return ok;
}

StagedFile::StagedFile(std::string path, std::string_view content) : path_(std::move(path)) {
  ArmFaultForThisWrite();
  temp_ = WriteTemporaryBeside(path_, content);
  failRename_ = FaultAt(AtomicWriteStep::kRename);
}

StagedFile::~StagedFile() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool StagedFile::Commit() {
  if (temp_.empty()) return false;
  const bool ok = !failRename_ && std::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  temp_.clear();
  return ok;
}

ScopedAtomicWriteFault::ScopedAtomicWriteFault(AtomicWriteStep step, int writesBefore) {
  g_writesBeforeFault.store(writesBefore);
  g_faultStep.store(static_cast<int>(step));
}

ScopedAtomicWriteFault::~ScopedAtomicWriteFault() {
  g_faultStep.store(-1);
  g_activeFault.store(-1);
}

}  // namespace velmora::platform
