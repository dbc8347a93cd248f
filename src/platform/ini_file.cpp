/*
 * Reads and sets single key values in INI-style text: sections in brackets, key=value lines, and
 * ';' or '#' comment lines. Section and key names are trimmed and compared ignoring ASCII case.
 * FindProfileString scans the lines and tracks whether it is inside the wanted section.
 * WriteProfileString reads the file, gives every line the file's own line end, lets WithEntry
 * replace or insert the entry, and then writes the whole text back atomically.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/document_file.h"

namespace velmora::platform {
namespace {

// A trailing '\r' is also trimmed, so CRLF lines compare like LF ones. No other whitespace is
// removed.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Only A to Z are folded; bytes above 127 must match exactly, and no locale is involved.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool HasAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

bool ValidNames(const std::string& section, const std::string& key, const std::string& value) {
  if (Trim(section).empty() || Trim(key).empty()) return false;
  // The lengths count the embedded NUL, which the string alone would drop. Each rejected character
  // would split a line or change how it parses once written.
  if (HasAny(section, std::string_view("[]\r\n\0", 5))) return false;
  if (HasAny(key, std::string_view("=\r\n\0", 4))) return false;
  return !HasAny(value, std::string_view("\r\n\0", 3));
}

// The section name of a header line ("[name]"), or nothing for any other line.
bool SectionHeader(std::string_view line, std::string_view& name) {
  line = Trim(line);
  // Text after ']' is ignored, so "[ Main ] ;x" names "Main".
  if (line.size() < 2 || line.front() != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// The key of an entry line ("key=value"), or nothing for comments and other lines.
bool EntryKey(std::string_view line, std::string_view& key) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return false;
  const size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return false;
  key = Trim(trimmed.substr(0, equals));
  return true;
}

// A final newline adds no empty line, and empty text gives no lines at all. Lines keep any '\r'.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return lines;
}

// The lines with key set in section.
std::vector<std::string> WithEntry(std::vector<std::string> lines, const std::string& section,
                                   const std::string& key, const std::string& value,
                                   const std::string& lineEnd) {
  const std::string entry = key + "=" + value + lineEnd;
  bool inSection = false;
  size_t insertAt = std::string::npos;  // after the section's last entry
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (SectionHeader(lines[i], name)) {
      // Only the first matching section is searched. If it lacks the key, the new entry goes
      // there, even when a later section of the same name holds the key.
      if (inSection) break;  // the key is not in the section
      inSection = EqualsAsciiNoCase(name, Trim(section));
      if (inSection) insertAt = i + 1;
      continue;
    }
    if (!inSection) continue;
    std::string_view lineKey;
    if (!EntryKey(lines[i], lineKey)) continue;
    if (EqualsAsciiNoCase(lineKey, Trim(key))) {
      lines[i] = entry;
      return lines;
    }
    // Comments and blank lines do not move the insertion point, so a new key follows the section's
    // last entry rather than trailing comments.
    insertAt = i + 1;
  }
  if (insertAt != std::string::npos) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return lines;
  }
  // Safe to append, since every line already ends in lineEnd.
  lines.push_back("[" + section + "]" + lineEnd);
  lines.push_back(entry);
  return lines;
}

}  // namespace

bool FindProfileString(const std::string& text, const std::string& section, const std::string& key,
                       std::string& value) {
  bool inSection = false;
  for (const std::string& line : SplitLines(text)) {
    std::string_view name;
    if (SectionHeader(line, name)) {
      inSection = EqualsAsciiNoCase(name, Trim(section));
      continue;
    }
    std::string_view lineKey;
    if (!inSection || !EntryKey(line, lineKey) || !EqualsAsciiNoCase(lineKey, Trim(key))) continue;
    const std::string_view trimmed = Trim(line);
    // The value is everything after the first '=', trimmed, so "  Name = a=b " yields "a=b". On no
    // match, value is left untouched.
    value = std::string(Trim(trimmed.substr(trimmed.find('=') + 1)));
    return true;
  }
  return false;
}

bool ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                       std::string& value) {
  std::string text;
  // Text holding a NUL is treated as unreadable.
  if (!ReadDocumentFile(path, text) || text.find('\0') != std::string::npos) return false;
  return FindProfileString(text, section, key, value);
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  if (!ValidNames(section, key, value)) return false;
  std::string text;
  if (!ReadDocumentFile(path, text)) {
    if (errno == EINVAL) return false;  // a folder or a device: never replaced
    // Unreadable or too large: kept aside for the user, a fresh file takes its place.
    if (errno != ENOENT) KeepBrokenDocument(path);
    text.clear();
  } else if (text.find('\0') != std::string::npos) {
    KeepBrokenDocument(path);
    text.clear();
  }
  // New lines follow the file's own line ends.
  const size_t firstBreak = text.find('\n');
  // Only the first line decides the line end. A file without any newline, or an empty one, gets
  // "\n".
  const std::string lineEnd =
      firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n"
                                                                                        : "\n";
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Every line, including a last one that had no newline, ends with lineEnd, so mixed line ends
    // become uniform and the result always ends with a line end.
    line += lineEnd;
  }
  std::string result;
  for (const std::string& line : WithEntry(std::move(lines), section, key, value, lineEnd))
    result += line;
  return WriteFileAtomically(path, result);
}

}  // namespace velmora::platform
