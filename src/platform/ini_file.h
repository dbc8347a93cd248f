// The small "key=value" settings files in sections ([SECTION]) the program keeps beside its
// documents, written the way Windows profile-string writers change them.
#pragma once

#include <string>

namespace velmora::platform {

// Sets key to value in section of the settings file at path. The file and the section are
// created when missing; an existing key (section and key names compared without regard to
// ASCII case) gets the new value in its place, a new key goes after the section's last entry,
// and every other line (other sections and keys, comments, blank lines) stays as it was. The
// file is replaced atomically. A file that cannot be read as text (unreadable, larger than
// kMaxDocumentBytes or holding NUL bytes) is kept as "<path>.broken" and a fresh file takes its
// place. False when a name or the value would break the format (empty section or key, a
// line break, '[' or ']' in the section, '=' in the key, a line break in the value), when
// path is not a regular file, or when the file cannot be written.
[[nodiscard]] bool WriteProfileString(const std::string& path, const std::string& section,
                                      const std::string& key, const std::string& value);

// The value of key in section of the settings file at path (names compared as the writer
// compares them, the value without the blanks around it). False when the file cannot be read
// as text or holds no such entry; a later entry of the same key in the same section is
// ignored, as the writer changes the first.
[[nodiscard]] bool ReadProfileString(const std::string& path, const std::string& section,
                                     const std::string& key, std::string& value);

// The same, from the text of a settings file.
[[nodiscard]] bool FindProfileString(const std::string& text, const std::string& section,
                                     const std::string& key, std::string& value);

}  // namespace velmora::platform
