// The key-assignment vocabulary: the text keys that name an assignment (a mouse button, a
// key combination, a media key, a macro, ...), and the label of an assignment in the
// interface language.
#pragma once

#include <string>
#include <vector>

#include "devices/device_links.h"
#include "profiles/key_assign_entry.h"

namespace velmora::devices {

class KeyVocabulary : public KeyLabelSource {
 public:
  // One text key per part of a key combination, modifiers first; "close_text" for a key
  // switched off; empty for a code the vocabulary does not know.
  std::vector<std::string> TextKeys(uint8_t type, uint8_t first, uint8_t second) const override;
};

// The process's vocabulary.
const KeyVocabulary& TheKeyVocabulary();

// The label of an assignment: its parts' language texts joined with "+"; a macro shows the
// name of macro number first when macroNames holds it; empty when nothing names it.
std::string AssignmentLabel(const KeyLabelSource& vocabulary, const LanguageTexts* texts,
                            const profiles::KeyAssignment& code,
                            const std::vector<std::string>& macroNames);

}  // namespace velmora::devices
