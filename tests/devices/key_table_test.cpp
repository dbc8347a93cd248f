// The key table and the words and names of key assignments: the table against the keys of a
// 105-key board, the words velmora-ctl and the device API take, and the names they show.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "devices/keys/assignment_words.h"
#include "devices/keys/key_code_table.h"
#include "devices/keys/key_map_assignments.h"
#include "devices/keys/key_vocabulary.h"

namespace velmora::devices {
namespace {

using profiles::KeyAssignment;

TEST(KeyCodeTable, EveryCapturedKeyFindsItsOwnRow) {
  const auto rows = KeyCodeRows();
  const auto capture = CaptureRows();
  std::set<std::pair<uint8_t, bool>> seen;
  for (size_t i = 0; i < kCaptureRowCount; ++i) {
    SCOPED_TRACE(rows[i].textKey);
    EXPECT_EQ(capture[i].virtualKey, rows[i].virtualKey);
    EXPECT_EQ(rows[i].type, kTypeKeyboardKey);
    const auto found = FindCaptureRow(capture[i].scanCode, capture[i].extended);
    ASSERT_TRUE(found);
    // Only the non-US "#" key shares its scan code (with backslash, on ISO boards).
    if (rows[i].textKey != "keyboard_key_K42") {
      EXPECT_EQ(*found, i);
    }
  }
  // The ordinary keys' usage codes are each their own.
  std::set<uint8_t> usages;
  for (size_t i = kModifierRowCount; i <= kLastKeyboardRow; ++i)
    EXPECT_TRUE(usages.insert(rows[i].code2).second) << rows[i].textKey;
  EXPECT_EQ(usages.size(), kLastKeyboardRow + 1 - kModifierRowCount);
  EXPECT_EQ(FunctionNameKey(60), "keyboard_key_LCtrl");
  EXPECT_EQ(FunctionNameKey(60 + 141), "keyboard_key_GM");
  EXPECT_EQ(FunctionNameKey(60 + 142), "");
}

TEST(KeyVocabulary, AssignmentsAreNamedPartByPart) {
  struct Case {
    KeyAssignment code;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{0, 0x10, 1, 0}, {"mouse_key_left"}},
      {{0, 0x11, 0x35, 0x8A}, {"mouse_key_right_Swing"}},
      {{0, 0x12, 0x21, 0x05}, {"mouse_key_up_Swing"}},
      {{0, 0x13, 3, 0}, {"mouse_key_DPI_loop"}},
      {{0, 0x20, 0x03, 0x06}, {"keyboard_key_LCtrl", "keyboard_key_LShift", "keyboard_key_C"}},
      {{0, 0x20, 16, 6}, {"custem_copy"}},
      {{0, 0x20, 0x10, 0x3A}, {"keyboard_key_RCtrl", "keyboard_key_F1"}},
      {{0, 0x20, 0, 0}, {"close_text"}},
      {{0, 0x30, 0xCD, 0}, {"media_play"}},
      {{0, 0x40, 4, 0}, {"system_wake_up"}},
      {{0, 0x71, 2, 9}, {"key_function_macro"}},
      {{0, 0xD0, 0xA2, 3}, {"keyboard_key_M3"}},
      {{0, 0xA0, 0x1B, 0}, {"keyboard_key_GM"}},
      {{0, 0x5A, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        testing::PrintToString(std::vector<int>{c.code.type, c.code.first, c.code.second}));
    EXPECT_EQ(TheKeyVocabulary().TextKeys(c.code.type, c.code.first, c.code.second), c.keys);
  }
  EXPECT_EQ(AssignmentLabel(TheKeyVocabulary(), nullptr, {0, 0x70, 1, 0}, {"a", "fire"}), "fire");
}

TEST(AssignmentWords, WordsMakeTheirAssignments) {
  struct Case {
    const char* function;
    const char* args;
    std::optional<KeyAssignment> result;  // nullopt: refused
  };
  const Case cases[] = {
      {"key", "A ctrl shift", KeyAssignment{0, 0x20, 0x03, 0x04}},
      {"KEY", "num_1", KeyAssignment{0, 0x20, 0, 0x59}},
      {"key", "LCtrl", std::nullopt},
      {"key", "A hyper", std::nullopt},
      {"mouse", "back", KeyAssignment{0, 0x10, 8, 0}},
      {"dpi", "loop", KeyAssignment{0, 0x13, 3, 0}},
      {"media", "VolumeUp", KeyAssignment{0, 0x30, 0xE9, 0}},
      {"system", "sleep", KeyAssignment{0, 0x40, 2, 0}},
      {"shortcut", "paste", KeyAssignment{0, 0x20, 16, 25}},
      {"macro", "2", KeyAssignment{0, 0x70, 2, 0}},
      {"macro", "1 count 7", KeyAssignment{0, 0x71, 1, 7}},
      {"macro", "1 mode 4", std::nullopt},
      {"macro", "3", std::nullopt},
      {"fire", "100 3", KeyAssignment{0, 0x14, 100, 3}},
      {"fire", "256 3", std::nullopt},
      {"swing", "3 5 10 right", KeyAssignment{0, 0x11, 0x35, 0x8A}},
      {"wheel", "1 2 3", KeyAssignment{0, 0x12, 0x12, 3}},
      {"wheel", "16 2 3", std::nullopt},
      {"teleport", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + c.args);
    const AssignmentWords words = ParseAssignmentWords(c.function, SplitWords(c.args), 3);
    EXPECT_EQ(words.assignment, c.result);
    EXPECT_EQ(words.error.empty(), c.result.has_value()) << words.error;
  }
  EXPECT_TRUE(ParseAssignmentWords("default", {}, 0).isDefault);
}

// Macros are numbered by the keys' first use; a key whose macro is gone gets its default.
TEST(KeyMapAssignments, MacroReferencesAreRenumbered) {
  std::vector<profiles::KeyAssignEntry> list(4);
  list[0].current = {0, 0x70, 2, 0};
  list[1].current = {1, 0x71, 0, 5};
  list[2].current = {2, 0x70, 7, 0};  // past the list
  list[2].factory = {2, 0x20, 0, 0x04};
  list[3].current = {3, 0x70, 2, 1};  // no key on the device
  const std::vector<uint8_t> keyIndex = {1, 0, 2, kNoKeyIndex};
  EXPECT_EQ(UsedMacros(list, keyIndex, 3), (std::vector<int>{2, 0}));
  std::vector<uint8_t> keyMap(9, 0xEE);
  ApplyKeyAssignments(list, keyIndex, 3, keyMap);
  EXPECT_EQ(keyMap, (std::vector<uint8_t>{0x71, 1, 5, 0x70, 0, 0, 0x20, 0, 0x04}));
}

// Deleting macro 1 of three: a key on macro 2 now plays macro 1, a key on macro 1 gets its
// default, keys on macro 0 and keys without macros stay; a deleted number past the list or
// below 0 changes nothing.
TEST(KeyMapAssignments, ForgettingAMacroRenumbersTheLaterOnes) {
  std::vector<profiles::KeyAssignEntry> base(4);
  base[0].current = {0, 0x70, 2, 0};
  base[1].current = {1, 0x71, 1, 3};
  base[1].factory = {1, 0x20, 0, 0x05};
  base[2].current = {2, 0x70, 0, 0};
  base[3].current = {3, 0x20, 0, 0x04};
  struct Case {
    int deleted;
    bool changed;
    std::vector<KeyAssignment> after;
  };
  const Case cases[] = {
      {1, true, {{0, 0x70, 1, 0}, {1, 0x20, 0, 0x05}, {2, 0x70, 0, 0}, {3, 0x20, 0, 0x04}}},
      {0, true, {{0, 0x70, 1, 0}, {1, 0x71, 0, 3}, {2, 0x20, 0, 0}, {3, 0x20, 0, 0x04}}},
      {3, false, {{0, 0x70, 2, 0}, {1, 0x71, 1, 3}, {2, 0x70, 0, 0}, {3, 0x20, 0, 0x04}}},
      {-1, false, {{0, 0x70, 2, 0}, {1, 0x71, 1, 3}, {2, 0x70, 0, 0}, {3, 0x20, 0, 0x04}}},
  };
  base[2].factory = {2, 0x20, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    std::vector<profiles::KeyAssignEntry> list = base;
    EXPECT_EQ(UsesMacro(list, c.deleted), c.deleted >= 0 && c.deleted < 3);
    EXPECT_EQ(ForgetMacro(list, c.deleted), c.changed);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].current, c.after[i]) << i;
  }
}

}  // namespace
}  // namespace velmora::devices
