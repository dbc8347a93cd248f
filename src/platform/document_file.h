#pragma once

// Reading a user-editable document (layout, language or JSON file) whole, within the size
// limit every such reader holds.

#include <string>

namespace velmora::platform {

// The whole content of path into content. False, with errno set (ENOENT and the like from
// opening, EINVAL for anything but a regular file, EFBIG above kMaxDocumentBytes, EIO for a
// short read), when the file cannot be taken; content is then empty.
[[nodiscard]] bool ReadDocumentFile(const std::string& path, std::string& content);

// A user document that exists but cannot be read as its kind is about to be replaced: its
// content is kept beside it as "<path>.broken" (replacing an older one) so that a hand edit
// with a typo is not lost. Nothing happens for a missing or empty file.
void KeepBrokenDocument(const std::string& path);

}  // namespace velmora::platform
