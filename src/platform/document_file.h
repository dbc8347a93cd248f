#pragma once

// Reading a user-editable document (layout, language or JSON file) whole, within the size
// limit every such reader holds.

#include <string>

namespace velmora::platform {

// The whole content of path into content. False, with errno set (ENOENT and the like from
// opening, EINVAL for anything but a regular file, EFBIG above kMaxDocumentBytes, EIO for a
// short read), when the file cannot be taken; content is then empty.
[[nodiscard]] bool ReadDocumentFile(const std::string& path, std::string& content);

}  // namespace velmora::platform
