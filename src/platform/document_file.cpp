/*
 * Reads a user document whole, after checking through its open descriptor that it is a regular
 * file within kMaxDocumentBytes. It also copies a damaged document aside before it is replaced.
 * Reading reports failure through its return value and errno; keeping a copy swallows every error.
 */
#include "platform/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/input_limits.h"

namespace velmora::platform {
namespace {

// Fails with error as errno, leaving content empty.
bool Refuse(std::string& content, int error) {
  content.clear();
  errno = error;
  return false;
}

}  // namespace

bool ReadDocumentFile(const std::string& path, std::string& content) {
  content.clear();
  // Non-blocking, so that opening a FIFO without a writer cannot hang; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // errno from open is left as set, and content is already empty.
  if (fd < 0) return false;
  struct stat info {};
  int error = 0;
  // Testing the opened descriptor rather than the path means the file checked is the file read.
  if (::fstat(fd, &info) != 0)
    error = errno;
  else if (!S_ISREG(info.st_mode))
    error = EINVAL;
  else if (static_cast<unsigned long long>(info.st_size) > kMaxDocumentBytes)
    error = EFBIG;
  if (error == 0) {
    content.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // Reads up to the size fstat gave. EINTR retries; end of file or any other error stops early
    // and becomes EIO. A file that grows after fstat is cut at the old size.
    while (done < content.size()) {
      const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done != content.size()) error = EIO;
  }
  ::close(fd);
  if (error != 0) return Refuse(content, error);
  // errno is cleared so that a caller can tell success from a value left over.
  errno = 0;
  return true;
}

void KeepBrokenDocument(const std::string& path) {
  std::error_code ec;
  // Any filesystem error here also returns quietly, and a failed copy is ignored through ec.
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0)
    return;
  std::filesystem::copy_file(path, path + ".broken",
                             std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace velmora::platform
