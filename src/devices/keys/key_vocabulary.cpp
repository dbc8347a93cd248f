/*
 * Names key assignments. KeyVocabulary::TextKeys switches on the assignment type: it takes names
 * from the function choice rows, builds keyboard combinations from the key code table's modifier
 * rows and usage lookup, and tries the code table on all three bytes for any type with no case.
 * AssignmentLabel turns those text keys into a label in the interface language, joined with "+",
 * and puts a macro's own name first when one is given. TheKeyVocabulary hands out one shared
 * instance.
 */
#include "devices/keys/key_vocabulary.h"

#include <span>

#include "devices/keys/key_code_table.h"
#include "devices/keys/key_function_rows.h"

namespace velmora::devices {
namespace {

// The first row whose two codes both match wins. An empty vector means the codes have no name.
template <size_t N>
std::vector<std::string> ChoiceName(const std::array<FunctionChoice, N>& choices, uint8_t code1,
                                    uint8_t code2) {
  for (const FunctionChoice& choice : choices) {
    if (choice.code1 == code1 && choice.code2 == code2) return {std::string(choice.textKey)};
  }
  return {};
}

// Modifier names for each bit of mask, then the key whose usage is usage.
std::vector<std::string> KeyCombination(uint8_t mask, uint8_t usage) {
  std::vector<std::string> keys;
  const auto rows = KeyCodeRows();
  // Bit i of mask names row i of the key code table, so rows 0 to kModifierRowCount-1 are read as
  // modifiers in bit order. A mask of 0x05 adds rows 0 and 2.
  for (size_t bit = 0; bit < kModifierRowCount; ++bit) {
    if ((mask >> bit) & 1) keys.emplace_back(rows[bit].textKey);
  }
  // An unknown usage adds nothing, so a mask alone still yields modifier names. A mask of 0 with
  // an unknown usage yields an empty list.
  if (const auto row = FindKeyboardRowByUsage(usage)) keys.emplace_back(rows[*row].textKey);
  return keys;
}

}  // namespace

std::vector<std::string> KeyVocabulary::TextKeys(uint8_t type, uint8_t first,
                                                 uint8_t second) const {
  switch (type) {
    case 0:
      // Type 0 is named only when both codes are zero; any other type 0 code stays unnamed.
      if (first == 0 && second == 0) return {std::string(kDisabledKey)};
      return {};
    case kTypeMouseButton:
      return ChoiceName(kMouseButtonChoices, first, 0);
    case kTypeSwing:
      // Only bit 7 of second picks the direction; first and the other bits are not read.
      return {std::string(kSwingDirectionKeys[(second & kSecondDirectionBit) != 0 ? 1 : 0])};
    case kTypeWheel:
      return {std::string(kWheelDirectionKeys[(second & kSecondDirectionBit) != 0 ? 1 : 0])};
    case kTypeDpiKey:
      // Code 4 has no row in kDpiChoices, so it is named here before the table lookup.
      if (first == 4) return {"mouse_key_DPI_shift"};
      return ChoiceName(kDpiChoices, first, 0);
    case kTypeFireKey:
      return {"mouse_key_fire_key"};
    case kTypeMouseSpecial:
      return {"mouse_key_M8_key"};
    case kTypeKeyboardKey: {
      if (first == 0 && second == 0) return {std::string(kDisabledKey)};
      // A listed shortcut gets its single name. An unlisted one, such as first 16 with an unknown
      // second, is spelled out as the modifier for bit 4 plus the key.
      if (first == kShortcutModifier) {
        std::vector<std::string> shortcut = ChoiceName(kShortcutChoices, first, second);
        if (!shortcut.empty()) return shortcut;
      }
      return KeyCombination(first, second);
    }
    case kTypeMediaKey:
      return ChoiceName(kMediaChoices, first, second);
    case kTypeSystemKey:
      return ChoiceName(kSystemChoices, first, 0);
    case kTypeMacro:
    case kTypeMacroCount:
      // Both macro types share one name; AssignmentLabel shows the macro's own name instead
      // whenever macroNames has it.
      return {std::string(kMacroFunctionKey)};
    case kTypeGunKey:
      // Only codes 0 to 3 index kGunKeyKeys.
      if (first < kGunKeyKeys.size()) return {std::string(kGunKeyKeys[first])};
      return {};
    default:
      break;
  }
  // Types without a case are looked up by all three bytes in the key code table.
  if (const auto row = FindRowByCode(type, first, second))
    return {std::string(KeyCodeRows()[*row].textKey)};
  return {};
}

const KeyVocabulary& TheKeyVocabulary() {
  // A function-local static, built on the first call and shared after that.
  static const KeyVocabulary vocabulary;
  return vocabulary;
}

std::string AssignmentLabel(const KeyLabelSource& vocabulary, const LanguageTexts* texts,
                            const profiles::KeyAssignment& code,
                            const std::vector<std::string>& macroNames) {
  // The macro's name wins when its number is in range. Otherwise the macro falls through to the
  // vocabulary's "key_function_macro" text.
  if (code.IsMacro() && code.first < macroNames.size()) return macroNames[code.first];
  std::string label;
  for (const std::string& key : vocabulary.TextKeys(code.type, code.first, code.second)) {
    if (!label.empty()) label += "+";
    // Without texts, the raw text keys themselves are joined, for example two keys give
    // "keyA+keyB".
    label += texts != nullptr ? texts->Text(key) : key;
  }
  return label;
}

}  // namespace velmora::devices
