// The names the macro editor gives new macros: the first of "macro_1", "macro_2", ... (or of
// base, base_2, base_3, ... for an imported file) that no macro of the list has yet, compared
// without regard to case.
#pragma once

#include <string>
#include <vector>

namespace velmora::panels {

// True when names holds name, compared without regard to case.
bool HasNameNoCase(const std::vector<std::string>& names, const std::string& name);
std::string NewMacroName(const std::vector<std::string>& names);
std::string ImportedMacroName(const std::vector<std::string>& names, const std::string& base);
// The file name of path without folder and extension ("fire" for "/tmp/fire.mac").
std::string MacroNameOfPath(const std::string& path);
// True when text is empty or only white space.
bool IsBlankName(const std::string& text);

}  // namespace velmora::panels
