// Writing files so that a reader never sees one half-written.
#pragma once

#include <string>
#include <string_view>

namespace velmora::platform {

// Replaces the file at path with content so that readers see either the old file or the whole
// new one: the content goes to "<path>.tmp-<pid>-<n>" in the same folder, is flushed to disk
// and renamed over the target, keeping the target's permission bits (a new file gets 0644
// less the umask). On any failure the temporary file is removed, the target is left as it
// was and false is returned.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Creates the file at path with content, never replacing a file that is there: the content
// is written and flushed as above, then linked in under path, which fails when path exists
// (also when it appeared meanwhile). False when path exists or on any failure; no
// temporary file is left behind.
bool CreateFileAtomically(const std::string& path, std::string_view content);

// A replacement of the file at path written beside it now and put in place by Commit, so that
// several files can be replaced together: all are written first (where a full disk strikes),
// then renamed in place, which needs no space. Not committed, the written file is removed.
class StagedFile {
 public:
  StagedFile(std::string path, std::string_view content);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // True when the content is written and flushed, ready to be put in place.
  bool IsStaged() const { return !temp_.empty(); }
  // Renames the written file over path; false (the target as it was) when not staged or the
  // rename fails.
  [[nodiscard]] bool Commit();

 private:
  std::string path_;
  std::string temp_;
  bool failRename_ = false;
};

// The steps of WriteFileAtomically at which a test can make it fail.
enum class AtomicWriteStep { kOpen, kWrite, kSync, kRename };

// Makes WriteFileAtomically and CreateFileAtomically fail at one step while it lives (for
// tests). At kWrite half of the content has reached the temporary file when the failure
// strikes, as on a full disk. With writesBefore, that many writes succeed first, so a test can
// make an operation fail in the middle, after its first files were written.
class ScopedAtomicWriteFault {
 public:
  explicit ScopedAtomicWriteFault(AtomicWriteStep step, int writesBefore = 0);
  ~ScopedAtomicWriteFault();
  ScopedAtomicWriteFault(const ScopedAtomicWriteFault&) = delete;
  ScopedAtomicWriteFault& operator=(const ScopedAtomicWriteFault&) = delete;
};

}  // namespace velmora::platform
