/*
 * Implements the naming rules: each generator tries candidates in order and returns the first one
 * that HasNameNoCase does not find in names, so its loop ends only when a free name turns up.
 */
#include "panels/macro/macro_name_rules.h"

#include <algorithm>
#include <filesystem>

#include "toolkit/core/ui_string.h"

namespace velmora::panels {

bool HasNameNoCase(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& other) { return toolkit::EqualsNoCase(other, name); });
}

// Counting starts at 1, so an empty list yields "macro_1"; if "Macro_1" is present, the case-blind
// check skips it and "macro_2" is returned.
std::string NewMacroName(const std::vector<std::string>& names) {
  for (int n = 1;; ++n) {
    std::string name = "macro_" + std::to_string(n);
    if (!HasNameNoCase(names, name)) return name;
  }
}

// The bare base comes first and suffixes start at 2, so a taken "fire" gives "fire_2".
std::string ImportedMacroName(const std::vector<std::string>& names, const std::string& base) {
  if (!HasNameNoCase(names, base)) return base;
  for (int n = 2;; ++n) {
    std::string name = base + "_" + std::to_string(n);
    if (!HasNameNoCase(names, name)) return name;
  }
}

std::string MacroNameOfPath(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

// Only the six ASCII white-space characters count, and an empty text passes.
bool IsBlankName(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
}

}  // namespace velmora::panels
