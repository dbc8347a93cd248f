/*
 * Converts the '|'-separated filter strings of the file dialogs into description and pattern
 * lists, and rewrites globs so letters match in either case. Split keeps empty pieces so
 * ParseFileFilter can walk the parts in pairs, while Trim and SplitPatterns strip blanks and drop
 * empty patterns.
 */
#include "toolkit/hosts/gtk/gtk_file_filter.h"

#include <cctype>

namespace velmora::toolkit {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Always returns at least one part. For example, "a||b" gives "a", "", "b", and an empty text
// gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string> SplitPatterns(std::string_view text) {
  std::vector<std::string> patterns;
  for (std::string_view part : Split(text, ';')) {
    part = Trim(part);
    if (!part.empty()) patterns.emplace_back(part);
  }
  return patterns;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilterEntry> entries;
  std::vector<std::string_view> parts = Split(filter, '|');
  for (size_t i = 0; i < parts.size(); i += 2) {
    std::string_view description = Trim(parts[i]);
    // A trailing description with no pattern part gets no patterns and is skipped. For example,
    // "Images" alone yields no entry.
    std::string_view patternText = i + 1 < parts.size() ? Trim(parts[i + 1]) : std::string_view{};
    if (description.empty()) break;
    std::vector<std::string> patterns = SplitPatterns(patternText);
    if (patterns.empty()) continue;
    entries.push_back({std::string(description), std::move(patterns)});
  }
  return entries;
}

std::string CaseInsensitiveGlob(std::string_view pattern) {
  std::string glob;
  bool inBrackets = false;
  for (char c : pattern) {
    unsigned char u = static_cast<unsigned char>(c);
    // Characters between '[' and ']' are copied unchanged, brackets included. For example,
    // "*.p[ny]g" becomes "*.[pP][ny][gG]".
    if (c == '[') inBrackets = true;
    if (c == ']') inBrackets = false;
    if (inBrackets || !std::isalpha(u)) {
      glob += c;
      continue;
    }
    glob += '[';
    glob += static_cast<char>(std::tolower(u));
    glob += static_cast<char>(std::toupper(u));
    glob += ']';
  }
  return glob;
}

}  // namespace velmora::toolkit
