// The colour picker's remembered colours: its 20 preset colours and 20 collected colours with
// the selected slot of each, kept in "color_option_info.config" in the user data folder, whose
// default copy lies in the program's DefaultData folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/ui_types.h"

namespace velmora::app {

inline constexpr const char* kColourOptionFileName = "color_option_info.config";
inline constexpr int kColourSlotCount = 20;
// A collected slot's user data when it holds a colour the user kept.
inline constexpr const char* kFilledUserData = "1";
// The alpha bits every stored colour carries.
inline constexpr toolkit::UiColor kOpaque = 0xFF000000;

struct CollectedColour {
  toolkit::UiColor colour = 0xFF000000;
  bool filled = false;  // the user collected a colour into the slot (user data "1")
  bool stored = false;  // a file holds an entry for the slot: the slot shows it without border
};

struct ColourOptionInfo {
  std::array<toolkit::UiColor, kColourSlotCount> presets{};
  int selectedPreset = 0;
  std::array<CollectedColour, kColourSlotCount> collected{};
  int selectedCollected = 0;
};

// Where the picker's file is read and written, and the default copy it is made from.
struct ColourOptionFiles {
  std::string user;
  std::string defaults;
};
// The user data folder's file and DefaultData's copy beside the program.
ColourOptionFiles ProgramColourOptionFiles();

// A stored colour: 1 to 8 hexadecimal digits (either case) of an opaque ARGB colour; none for
// anything else, so a hand edit cannot make a slot transparent.
[[nodiscard]] std::optional<toolkit::UiColor> ParseColourText(std::string_view text);
// The colour as 8 upper-case hexadecimal digits, alpha first ("FFFF0000").
std::string ColourText(toolkit::UiColor colour);

// How the user file was found.
enum class ColourFileState {
  kSound,     // read as it was; missing or null entries are skipped, not faults
  kCreated,   // it was missing: a copy of the default file (none without a default file)
  kRepaired,  // not JSON, or an entry of the wrong type, out of range or beyond the 20 slots:
              // kept aside as "<file>.broken" and written again repaired
};

struct LoadedColourOptions {
  ColourOptionInfo info;
  ColourFileState state = ColourFileState::kSound;
};

// Reads the user file member by member. What is sound is taken; every other value comes from
// the default copy, and where that has none either, from fallback (the window's skin). A
// missing user file becomes a copy of the default file. An unreadable or faulty user file is
// written again with the result (atomically), a faulty one first kept aside as "<file>.broken".
[[nodiscard]] LoadedColourOptions LoadColourOptions(const ColourOptionFiles& files,
                                                    const ColourOptionInfo& fallback);

// Writes info into the user file atomically, keeping any other members the document holds.
// False when the file could not be written (the old one stays as it was).
[[nodiscard]] bool SaveColourOptions(const std::string& path, const ColourOptionInfo& info);

}  // namespace velmora::app
