// Key assignments written as words, as velmora-ctl and the device API take them:
//   key NAME [ctrl] [shift] [alt] [win]   a keyboard key (NAME as the key table names it: A, F1,
//                                         Esc, Num_1, ...), with modifiers
//   mouse left|middle|right|forward|back  dpi up|down|loop
//   media NAME (the key table's media keys: PlayPause, VolumeUp, ...)
//   system power|sleep|wake               shortcut open|new|undo|save|copy|cut|paste|find|
//                                                  select_all|narrow|magnify
//   macro N [mode 0-3 | count C]          fire INTERVAL COUNT
//   swing DELAY SPEED COUNT [left|right]  wheel DELAY SPEED COUNT [up|down]
//   default                               the key's default assignment
// Words compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profiles/key_assign_entry.h"

namespace velmora::devices {

struct AssignmentWords {
  // The assignment (type and codes; position 0); nullopt with error set when the words are
  // not one.
  std::optional<profiles::KeyAssignment> assignment = std::nullopt;
  bool isDefault = false;  // "default": the key's own default
  std::string error = {};
};

// macroCount bounds a macro's number.
AssignmentWords ParseAssignmentWords(const std::string& function,
                                     const std::vector<std::string>& args, size_t macroCount);

// The name the words give a key table row ("A", "F1", "Num_1"): its text key without
// "keyboard_key_".
std::string KeyRowName(size_t row);

// Splits text at blanks.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace velmora::devices
