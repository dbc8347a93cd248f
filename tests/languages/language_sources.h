#pragma once

// Where the program's language keys are written down (the skin's layouts, the key lists beside
// the language files, the shipped data documents and the code's key tables), gathered into
// one map, and a strict reader of language files.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::languages::testing {

// The source tree's skin and default data folders.
std::filesystem::path SkinRoot();
std::filesystem::path DefaultDataRoot();

// key -> where it was first seen (a file relative to its root, or a table's name).
using KeySources = std::map<std::string, std::string>;

// Every "%[key]" attribute value and every text of an element with resourcetext="true" in the
// layouts under skin (language and font folders excluded). Files that do not parse go to
// problems.
KeySources LayoutKeys(const std::filesystem::path& skin, std::vector<std::string>& problems);

// One line of a key list file: "key<TAB>English text".
struct ListedKey {
  std::string key;
  std::string english;
  std::string file;
};
// The lines of every lang/keys_*_en.txt under skin; malformed lines go to problems.
std::vector<ListedKey> KeyListEntries(const std::filesystem::path& skin,
                                      std::vector<std::string>& problems);

// "LightName" values of the data documents under folder and "Language_text" values of its
// Language.config; documents that do not parse go to problems.
KeySources DataKeys(const std::filesystem::path& folder, std::vector<std::string>& problems);

// The keys the code names: the shared key table, the device icon table's tool tips and the
// mouse's button functions.
KeySources CodeKeys();

// All of the above for the source tree.
KeySources AllKeys(std::vector<std::string>& problems);

// A language file read strictly: its name, its texts and what is wrong with it (an unreadable
// document, another root, an entry that is not a Text with an id and a text, an id twice).
struct LanguageFile {
  std::string name;
  std::map<std::string, std::string> texts;
  std::vector<std::string> problems;
};
LanguageFile ReadLanguageFile(const std::string& documentOrPath);

// One entry of Language.config.
struct ConfigEntry {
  int id = 0;
  std::string name;
  std::string file;
  std::string textKey;
};
// The "Language" array of the document; false when it does not parse or has no such array.
bool ReadLanguageConfig(const std::filesystem::path& path, std::vector<ConfigEntry>& entries);

}  // namespace velmora::languages::testing
