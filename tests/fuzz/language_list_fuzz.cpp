// Fuzzes the reader of "Language.config", the language list beside the program that a hand edit
// may have changed: any text gives a list no longer than a reader takes from one array, and never
// ends the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/language_settings.h"
#include "platform/input_limits.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<app::LanguageEntry> languages =
      app::ParseLanguageList(std::string(reinterpret_cast<const char*>(data), size));
  if (languages.size() > platform::kMaxJsonArrayElements) std::abort();
  for (const app::LanguageEntry& language : languages) {
    if (!language.wellFormed && (language.id != 0 || !language.name.empty())) std::abort();
  }
  return 0;
}
