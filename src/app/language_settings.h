// The interface languages: the list in "Language.config", the language the user chose last
// (kept in the settings store), the font face each language is drawn in and the font table
// every face is installed with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmora::platform {
class SettingsStore;
}

namespace velmora::toolkit {
class CPaintManagerUI;
}

namespace velmora::app {

// The language a fresh installation starts in (English).
inline constexpr int kDefaultLanguageId = 0x208;
// The English texts under the skin folder: the device API names effects by them.
inline constexpr const char* kEnglishLanguageFile = "lang/en.xml";
inline constexpr const char* kLanguageConfigName = "Language.config";
inline constexpr const char* kLanguageValueName = "LANGUAGE";

struct LanguageEntry {
  int id = 0;
  std::string name;     // handed to the toolkit as the current language
  std::string file;     // the language text file, relative to the skin folder
  std::string textKey;  // language key of the language's own name (empty: the name is shown)
  // False for a malformed entry, which keeps its place so that the index of every language
  // after it stays its position in the array (the font rules go by index); it is never chosen.
  bool wellFormed = true;
};

// The "Language" array of defaultDataFolder/Language.config, in order. An entry without an
// integer "Language_ID" and text name and file stays in the list, marked not well formed.
// When the file is missing or unreadable or has no well-formed entry, the list shipped with
// the program is used, so the program always has languages.
std::vector<LanguageEntry> LoadLanguageList(const std::string& defaultDataFolder);
// The same, from the document text; empty when it does not parse.
std::vector<LanguageEntry> ParseLanguageList(const std::string& text);

// The index in languages of the stored language id (the default id when none is stored); 0
// when no well-formed entry has that id (or the first well-formed entry when entry 0 is not
// one). The first matching entry wins.
int ReadLanguageIndex(const platform::SettingsStore& store,
                      const std::vector<LanguageEntry>& languages);
// Stores id as the chosen language; logs "写成功！" when written.
[[nodiscard]] bool StoreLanguageId(platform::SettingsStore& store, int id);

// The face a switch from language index current to index next installs; nullopt keeps the
// fonts as they are (a switch between two Latin-script languages).
std::optional<std::string> FontFaceForLanguage(int next, int current);

// One font of the font table; id -1 is the default font.
struct FontSpec {
  int id = 0;
  int size = 0;
  bool bold = false;
  bool underline = false;
};
extern const std::array<FontSpec, 14> kFontTable;

// Removes every font of manager and installs the font table with face, all shared.
void ApplyFontFace(toolkit::CPaintManagerUI& manager, const std::string& face);

}  // namespace velmora::app
