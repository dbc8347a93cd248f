#pragma once

// A copy of what the hidraw backend reads of a sysfs tree, for a bug report: the hidraw class
// entries and the folders their links lead through, laid out as in the tree (links kept as the
// same relative links, folders as folders), holding only the files the backend reads of each
// node (kHidrawNodeFiles in hidraw_sysfs.h). The copy lists as the tree itself does when
// used as a sysfs root.
#include <cstddef>
#include <string>

namespace velmora::platform {

struct HidrawRecording {
  size_t nodes = 0;    // hidraw nodes recorded
  size_t skipped = 0;  // nodes not recorded: gone while recording, or leading out of the tree
  std::string error;   // why the recording failed; empty on success
};

// Records the hidraw nodes of the tree at sysfsRoot into target, which must be missing or an
// empty folder. False (with recording.error) when target is not usable, the tree cannot be
// listed, or a file cannot be written.
[[nodiscard]] bool RecordHidrawTree(const std::string& sysfsRoot, const std::string& target,
                                    HidrawRecording& recording);

}  // namespace velmora::platform
