// Fuzzes the key assignment words the device API and velmora-ctl take (Keys.Assign): the input's
// first line is the function, the rest its arguments, with the macro count from the first byte.
// Every assignment made must be one the vocabulary can name back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/keys/assignment_words.h"
#include "devices/keys/key_vocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::devices;
  if (size == 0) return 0;
  const size_t macroCount = data[0] % 60;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t newline = text.find('\n');
  const std::string function = text.substr(0, newline);
  const std::string rest = newline == std::string::npos ? std::string() : text.substr(newline + 1);
  const AssignmentWords words = ParseAssignmentWords(function, SplitWords(rest), macroCount);
  if (words.assignment.has_value() == !words.error.empty()) std::abort();
  if (words.assignment && !words.isDefault) {
    const auto& code = *words.assignment;
    if (TheKeyVocabulary().TextKeys(code.type, code.first, code.second).empty()) std::abort();
    if (code.IsMacro() && code.first >= macroCount) std::abort();
  }
  return 0;
}
