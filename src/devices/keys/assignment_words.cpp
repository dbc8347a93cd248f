/*
 * Turns a function word and its argument words into a profiles::KeyAssignment, or into an error
 * message that lists the accepted forms. ParseAssignmentWords matches the function word without
 * regard to case and passes the arguments to one helper per function. Each helper checks argument
 * count and range with Same and Number, then builds its result with Made or Fail. Key and media
 * names come from the key code table through KeyRowName, so the names accepted follow the table's
 * text keys and row order.
 */
#include "devices/keys/assignment_words.h"

#include <algorithm>
#include <cctype>

#include "devices/keys/key_code_table.h"
#include "devices/keys/key_function_rows.h"

namespace velmora::devices {
namespace {

// KeyRowName cuts this many characters off a row's text key without checking for the prefix; every
// row in the key table starts with it.
constexpr std::string_view kKeyPrefix = "keyboard_key_";

// Sizes are compared first, so std::equal never reads past b. Each char goes through unsigned char
// because tolower of a negative char is undefined. "Ctrl" equals "ctrl", but "ctrl " does not.
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Only one to five decimal digits pass, so stoul can neither throw nor overflow (at most 99999).
// Signs, blanks and hex are refused. "007" gives 7, and Number("16", 15) gives nullopt.
std::optional<unsigned> Number(const std::string& word, unsigned max) {
  if (word.empty() || word.size() > 5 ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned value = static_cast<unsigned>(std::stoul(word));
  if (value > max) return std::nullopt;
  return value;
}

AssignmentWords Fail(std::string error) { return {.assignment = std::nullopt, .error = error}; }

AssignmentWords Made(uint8_t type, uint8_t first, uint8_t second) {
  return {.assignment = profiles::KeyAssignment{0, type, first, second}};
}

// The word after the common prefix of a choice's text key ("media_play" → "play").
template <size_t N>
AssignmentWords Choice(const std::array<FunctionChoice, N>& choices,
                       const std::vector<std::string_view>& words, uint8_t type,
                       const std::vector<std::string>& args, const char* what) {
  // words[i] names choices[i]. The loop stops at the shorter of the two lists, so a word with no
  // choice never matches but still shows in the error list. For "dpi LOOP", LOOP matches words[2]
  // and the result carries choices[2]'s codes.
  if (args.size() != 1) return Fail(std::string(what) + ": one name");
  for (size_t i = 0; i < N && i < words.size(); ++i) {
    if (Same(args[0], words[i])) return Made(type, choices[i].code1, choices[i].code2);
  }
  std::string known;
  for (std::string_view word : words) known += (known.empty() ? "" : ", ") + std::string(word);
  return Fail(std::string(what) + ": one of " + known);
}

AssignmentWords KeyboardKey(const std::vector<std::string>& args) {
  if (args.empty()) return Fail("key: a key name");
  const auto rows = KeyCodeRows();
  std::optional<size_t> found;
  // Only rows kModifierRowCount to kLastKeyboardRow are searched, so modifier, media and device
  // rows cannot be named as a key.
  for (size_t i = kModifierRowCount; i <= kLastKeyboardRow && !found; ++i) {
    if (Same(args[0], KeyRowName(i))) found = i;
  }
  if (!found) return Fail("key: no key named " + args[0]);
  uint8_t modifiers = 0;
  constexpr std::string_view kModifiers[] = {"ctrl", "shift", "alt", "win"};
  // Each further word sets the bit of its place in kModifiers; these bits equal code1 of the left
  // modifier rows (LCtrl 1, LShift 2, LAlt 4, LWin 8). "key a ctrl shift" gives modifiers 3 and
  // row 8's code2 4, so the result is (kTypeKeyboardKey, 3, 4).
  for (size_t i = 1; i < args.size(); ++i) {
    const auto* at = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                  [&](std::string_view m) { return Same(args[i], m); });
    if (at == std::end(kModifiers)) return Fail("key: modifiers are ctrl, shift, alt, win");
    modifiers |= static_cast<uint8_t>(1u << (at - std::begin(kModifiers)));
  }
  return Made(kTypeKeyboardKey, modifiers, rows[*found].code2);
}

AssignmentWords Media(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("media: one name");
  const auto rows = KeyCodeRows();
  std::string known;
  // Rows of other types past kLastKeyboardRow, such as system or macro keys, are skipped and left
  // out of the error's name list, which follows table order.
  for (size_t i = kLastKeyboardRow + 1; i < rows.size(); ++i) {
    if (rows[i].type != kTypeMediaKey) continue;
    if (Same(args[0], KeyRowName(i))) return Made(kTypeMediaKey, rows[i].code1, rows[i].code2);
    known += (known.empty() ? "" : ", ") + KeyRowName(i);
  }
  return Fail("media: one of " + known);
}

AssignmentWords Repeat(uint8_t type, const std::vector<std::string>& args,
                       std::string_view second) {
  const char* what = type == kTypeSwing ? "swing" : "wheel";
  if (args.size() != 3 && args.size() != 4)
    return Fail(std::string(what) + ": DELAY SPEED COUNT [direction]");
  const auto delay = Number(args[0], 15), speed = Number(args[1], 15), count = Number(args[2], 127);
  if (!delay || !speed || !count)
    return Fail(std::string(what) + ": delay and speed 0-15, count 0-127");
  bool other = false;
  if (args.size() == 4) {
    const std::string_view first = type == kTypeSwing ? "left" : "up";
    if (!Same(args[3], first) && !Same(args[3], second))
      return Fail(std::string(what) + ": direction " + std::string(first) + " or " +
                  std::string(second));
    other = Same(args[3], second);
  }
  // Delay and speed fill the high and low nibbles of the first byte, so delay 3 and speed 10 give
  // 0x3A. Count is capped at 127 so it fits in seven bits. kSecondDirectionBit is added only for
  // the second direction (right or down); with no direction word, the first direction is used.
  return Made(type, static_cast<uint8_t>(*delay << 4 | *speed),
              static_cast<uint8_t>(*count | (other ? kSecondDirectionBit : 0)));
}

AssignmentWords Macro(const std::vector<std::string>& args, size_t macroCount) {
  if (args.empty()) return Fail("macro: a macro number");
  const auto number = Number(args[0], 255);
  // The number must be below macroCount, so when macroCount is 0 every macro fails.
  if (!number || *number >= macroCount)
    return Fail("macro: a macro number below " + std::to_string(macroCount));
  // Plain "macro N" leaves the second code byte 0, the byte that "mode M" would fill.
  if (args.size() == 1) return Made(kTypeMacro, static_cast<uint8_t>(*number), 0);
  if (args.size() == 3 && Same(args[1], "mode")) {
    const auto mode = Number(args[2], kMacroRepeatCountItem - 1);
    if (!mode) return Fail("macro: mode 0-3");
    return Made(kTypeMacro, static_cast<uint8_t>(*number), static_cast<uint8_t>(*mode));
  }
  if (args.size() == 3 && Same(args[1], "count")) {
    const auto count = Number(args[2], 255);
    if (!count) return Fail("macro: count 0-255");
    return Made(kTypeMacroCount, static_cast<uint8_t>(*number), static_cast<uint8_t>(*count));
  }
  return Fail("macro: N [mode M | count C]");
}

}  // namespace

std::string KeyRowName(size_t row) {
  const std::string_view key = KeyCodeRows()[row].textKey;
  return std::string(key.substr(kKeyPrefix.size()));
}

// Runs of whitespace collapse, and leading or trailing blanks add nothing. "  key  A ctrl " gives
// {"key", "A", "ctrl"}, and blank text gives an empty vector.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      if (!word.empty()) words.push_back(std::move(word));
      // clear() puts the moved-from string into a known empty state before it is reused.
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

AssignmentWords ParseAssignmentWords(const std::string& function,
                                     const std::vector<std::string>& args, size_t macroCount) {
  if (Same(function, "default")) {
    if (!args.empty()) return Fail("default: no arguments");
    // "default" carries no codes; the empty KeyAssignment with isDefault set stands for the key's
    // own assignment.
    return {.assignment = profiles::KeyAssignment{}, .isDefault = true};
  }
  if (Same(function, "key")) return KeyboardKey(args);
  if (Same(function, "mouse"))
    return Choice(kMouseButtonChoices, {"left", "middle", "right", "forward", "back"},
                  kTypeMouseButton, args, "mouse");
  if (Same(function, "dpi"))
    return Choice(kDpiChoices, {"up", "down", "loop"}, kTypeDpiKey, args, "dpi");
  if (Same(function, "system"))
    return Choice(kSystemChoices, {"power", "sleep", "wake"}, kTypeSystemKey, args, "system");
  if (Same(function, "shortcut"))
    return Choice(kShortcutChoices,
                  {"open", "new", "undo", "save", "copy", "cut", "paste", "find", "select_all",
                   "narrow", "magnify"},
                  kTypeKeyboardKey, args, "shortcut");
  if (Same(function, "media")) return Media(args);
  if (Same(function, "macro")) return Macro(args, macroCount);
  if (Same(function, "fire")) {
    if (args.size() != 2) return Fail("fire: INTERVAL COUNT");
    const auto interval = Number(args[0], 255), count = Number(args[1], 255);
    if (!interval || !count) return Fail("fire: interval and count 0-255");
    return Made(kTypeFireKey, static_cast<uint8_t>(*interval), static_cast<uint8_t>(*count));
  }
  if (Same(function, "swing")) return Repeat(kTypeSwing, args, "right");
  if (Same(function, "wheel")) return Repeat(kTypeWheel, args, "down");
  return Fail("unknown function " + function +
              ": key, mouse, dpi, media, system, macro, fire, swing, wheel, shortcut, default");
}

}  // namespace velmora::devices
