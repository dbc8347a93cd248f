#pragma once

// Font aliases: the font faces the skin and the program name, mapped to installed families by
// a fontconfig file of <alias> entries, added to the process's fontconfig setup so that pango
// finds the mapped families wherever a face is named.

#include <string>

namespace velmora::toolkit {

// The skin's alias file, relative to the skin folder.
inline constexpr const char* kFontAliasFile = "fonts/fonts.conf";

// Adds the alias file at path to the current fontconfig configuration and makes pango's font
// map forget what it resolved before. Call it at start-up, before any text is drawn. False when
// the file is not a regular file or fontconfig refuses it.
[[nodiscard]] bool LoadFontAliases(const std::string& path);

}  // namespace velmora::toolkit
