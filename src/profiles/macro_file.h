// One macro on disk: folder + Guid + ".mac", a JSON document with "MacroName", "Guid",
// "Events" (each "Action", "Button", "Type", "Delay") and "Version" 64. The program's own files
// are read leniently (a missing file is an empty macro); files from other people go through
// CheckMacroDocument before anything is taken. A Guid that is not a plain file name never
// names a file. Every write is atomic.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profiles/json_file.h"

namespace velmora::profiles {

inline constexpr const char* kMacroFileExtension = ".mac";
inline constexpr int kMacroFileVersion = 64;
// The most actions a macro holds (recording stops adding rows there).
inline constexpr int kMaxMacroEvents = 4000;
inline constexpr int kMaxMacroDelay = 65535;
inline constexpr int kMaxMacroButton = 255;
// 4000 events in the styled form take about 400 KB; anything much larger is not a macro.
inline constexpr size_t kMaxMacroFileBytes = 1024 * 1024;

// Action classes ("Type").
inline constexpr int kMacroTypeMouseButton = 1;
inline constexpr int kMacroTypeUnnamed2 = 2;
inline constexpr int kMacroTypeUnnamed3 = 3;
inline constexpr int kMacroTypeMoveX = 4;
inline constexpr int kMacroTypeMoveY = 5;
inline constexpr int kMacroTypeModifier = 9;
inline constexpr int kMacroTypeKey = 10;

inline constexpr const char* kMacroActionDown = "down";
inline constexpr const char* kMacroActionUp = "up";

// Guid + ".mac", or empty when guid is not a plain file name (a separator, "." or "..", empty).
std::string MacroFileName(const std::string& guid);
// folder (ending in a separator) + MacroFileName(guid); empty when guid names no file.
std::string MacroFilePath(const std::string& folder, const std::string& guid);

// A "Delay" as a number: a decimal string (leading digits, as a string-to-integer conversion
// reads it) or an integer; anything else reads 0. Not clamped.
int64_t MacroDelayValue(const Json::Value& delay);

// One event object.
Json::Value MakeMacroEvent(bool down, int button, int type, const Json::Value& delay);

// Why a macro file from elsewhere was refused.
enum class MacroFileProblem {
  None,
  Unreadable,        // missing, not a regular file, or cannot be read
  TooLarge,          // above kMaxMacroFileBytes
  NotMacro,          // not JSON, no "Events" array, an event that is not an object
  TooManyEvents,     // more than kMaxMacroEvents
  UnknownType,       // a "Type" other than 1, 2, 3, 4, 5, 9, 10, or an "Action" other than down/up
  ButtonOutOfRange,  // a "Button" that is not an integer within 0-255
  DelayOutOfRange,   // a "Delay" that is not a decimal integer within 0-65535
  NegativeDistance,  // a move ("Type" 4 or 5) by a negative distance
  ListFull,          // the macro list already holds kMaxMacroCount macros
  NotWritten,        // the list or the macro file could not be written
};

// The language key that tells the user about problem (empty for None).
std::string_view MacroProblemTextKey(MacroFileProblem problem);
// The same in English, for the device API and logs.
std::string_view MacroProblemDescription(MacroFileProblem problem);

// Checks a parsed macro document.
[[nodiscard]] MacroFileProblem CheckMacroDocument(const Json::Value& document);
// Checks the text of a macro file; on None, document holds it.
[[nodiscard]] MacroFileProblem ParseMacroFile(std::string_view text, Json::Value& document);
// Reads and checks the macro file at path.
[[nodiscard]] MacroFileProblem ReadCheckedMacroFile(const std::string& path, Json::Value& document);

// The program's own macro file of guid in folder as the editor reads it: null when it is
// missing, not JSON, or the guid names no file.
Json::Value ReadMacroFile(const std::string& folder, const std::string& guid);
// Writes a macro document (name, guid, events, version 64) to folder's file of guid.
// Failed when guid names no file.
WriteResult WriteMacroFile(const std::string& folder, const std::string& guid,
                           const std::string& name, const Json::Value& events);
// Deletes folder's file of guid; true when it is gone (also when there was none).
bool DeleteMacroFile(const std::string& folder, const std::string& guid);
// Copies folder's file of guid byte for byte to destination (atomically). False when it
// cannot be read or destination cannot be written.
[[nodiscard]] bool ExportMacroFile(const std::string& folder, const std::string& guid,
                                   const std::string& destination);
// Copies the checked text of source to folder's file of guid (atomically).
[[nodiscard]] MacroFileProblem ImportMacroFile(const std::string& source, const std::string& folder,
                                               const std::string& guid);

}  // namespace velmora::profiles
