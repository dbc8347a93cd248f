// The lock that keeps one instance of the program running per user: a file in the runtime
// folder held with flock, which the kernel releases when the process ends, however it ends.
#pragma once

#include <string>

namespace velmora::platform {

class SingleInstanceLock {
 public:
  enum class [[nodiscard]] Result{
      Acquired,       // this process is the one instance
      HeldElsewhere,  // another process holds it: another instance runs
      Failed,         // the lock file cannot be used (the folder is unsafe or unwritable)
  };

  // The lock file "<runtime folder>/<name>.lock" (RuntimeDir()).
  explicit SingleInstanceLock(std::string name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock without waiting. The runtime folder must be a real folder of this user
  // that nobody else can write to, and the lock file a regular file (a link is refused), so
  // another user cannot plant or hold it.
  Result Acquire();
  bool IsHeld() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace velmora::platform
