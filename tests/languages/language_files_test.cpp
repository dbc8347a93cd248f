// The language list and the sixteen language files: the list names the languages in their
// order, every file is a valid language file, and every key the layouts, the key lists, the
// shipped documents and the code ask for has a text in every language.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "language_sources.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::languages::testing {
namespace {

namespace fs = std::filesystem;

// Tests compare the config against this list by position, so its order matters as much as its
// fields; English sits at index 1, which kEnglishIndex below depends on.
const ConfigEntry kExpectedLanguages[] = {
    {.id = 2052,
     .name = "Simplified Chinese",
     .file = "lang/zh_cn.xml",
     .textKey = "language_zh_cn_text"},
    {.id = 520, .name = "English", .file = "lang/en.xml", .textKey = "language_en_text"},
    {.id = 1028,
     .name = "Traditional Chinese",
     .file = "lang/zh_tw.xml",
     .textKey = "language_zh_tw_text"},
    {.id = 1041, .name = "Japanese", .file = "lang/ja.xml", .textKey = "language_ja_text"},
    {.id = 1042, .name = "Korean", .file = "lang/ko.xml", .textKey = "language_ko_text"},
    {.id = 1031, .name = "German", .file = "lang/de.xml", .textKey = "language_de_text"},
    {.id = 1036, .name = "French", .file = "lang/fr.xml", .textKey = "language_fr_text"},
    {.id = 3082, .name = "Spanish", .file = "lang/es.xml", .textKey = "language_es_text"},
    {.id = 1046,
     .name = "Portuguese (Brazil)",
     .file = "lang/pt_br.xml",
     .textKey = "language_pt_br_text"},
    {.id = 1049, .name = "Russian", .file = "lang/ru.xml", .textKey = "language_ru_text"},
    {.id = 1040, .name = "Italian", .file = "lang/it.xml", .textKey = "language_it_text"},
    {.id = 1045, .name = "Polish", .file = "lang/pl.xml", .textKey = "language_pl_text"},
    {.id = 1055, .name = "Turkish", .file = "lang/tr.xml", .textKey = "language_tr_text"},
    {.id = 1066, .name = "Vietnamese", .file = "lang/vi.xml", .textKey = "language_vi_text"},
    {.id = 1057, .name = "Indonesian", .file = "lang/id.xml", .textKey = "language_id_text"},
    {.id = 1054, .name = "Thai", .file = "lang/th.xml", .textKey = "language_th_text"},
};
// Valid only while the config keeps English second; ListsTheSixteenLanguagesInOrderWithTheirFiles
// checks that order.
constexpr size_t kEnglishIndex = 1;

// Texts a language shares with English on purpose: product names, and words the language
// took over from English.
struct SharedWords {
  // Matched by exact string against the config's language name, so it must be spelled as there,
  // e.g. "Portuguese (Brazil)".
  const char* language;
  // Whole texts, compared exactly: "Logo" exempts a text that is exactly "Logo", not one that
  // merely contains it.
  std::set<std::string> texts;
};
// The words printed on keyboards everywhere (modifier caps, DPI) and the music styles of the
// headset's preset equalisers are not translations left out.
const std::set<std::string> kSharedEverywhere = {
    "VELMORA Q7 PRO", "OK",   "Ctrl",    "Shift", "Alt", "Win", "DPI", "Pop",
    "Rock",           "Jazz", "Hip-hop", "Dance"};
// A language with no row here gets only kSharedEverywhere and the English names of the languages
// as exemptions.
const SharedWords kSharedWords[] = {
    {.language = "German", .texts = {"Bass", "Headset", "Horizontal", "Logo", "Monster", "Status"}},
    {.language = "French",
     .texts = {"Direction", "Horizontal", "Images", "Logo", "Macro", "Macros", "Microphone",
               "Vertical"}},
    {.language = "Spanish", .texts = {"Horizontal", "Macro", "Macros", "Vertical"}},
    {.language = "Portuguese (Brazil)",
     .texts = {"Horizontal", "Macro", "Macros", "Mouse", "Vertical"}},
    {.language = "Italian", .texts = {"Logo", "Macro", "Mouse", "Stop"}},
    {.language = "Polish", .texts = {"Logo", "Stop"}},
    {.language = "Turkish", .texts = {"Logo"}},
    {.language = "Vietnamese", .texts = {"Logo", "Macro"}},
    {.language = "Indonesian",
     .texts = {"Bass", "Headset", "Horizontal", "Interval", "Logo", "Monster", "Mouse", "Status"}},
};
// Key-cap legends ("keyboard_key_" texts): most keyboards sold for every language print the
// same Latin legends (letters, F1, Esc, Home, ...), so an English legend is the key's own name.
constexpr std::string_view kKeyCapPrefix = "keyboard_key_";

// Pairs a config entry with its parsed file, so messages can name the file and checks can reach
// the expected name and text key.
struct LoadedLanguage {
  ConfigEntry entry;
  LanguageFile file;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; if the config can't be read, the result is empty, and callers that index English guard
// that with ASSERT_GT on the size.
std::vector<LoadedLanguage> LoadListedLanguages() {
  std::vector<ConfigEntry> entries;
  EXPECT_TRUE(ReadLanguageConfig(DefaultDataRoot() / "Language.config", entries));
  std::vector<LoadedLanguage> languages;
  for (const ConfigEntry& entry : entries) {
    // The path doesn't start with '<', so ReadLanguageFile loads it from disk; faults land in
    // file.problems instead of stopping the load.
    languages.push_back(
        {.entry = entry, .file = ReadLanguageFile((SkinRoot() / entry.file).string())});
  }
  return languages;
}

// Puts each line on its own line, indented two spaces, after a failure message; an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// The printf conversions of a text, in order ("%%" included, so a lone '%' shows).
std::vector<std::string> Conversions(const std::string& text) {
  // Static, so it is compiled once. The optional length modifier sits before the conversion
  // letter, so "%-5.2lf" matches as one conversion; "%%" matches through the '%' in the final
  // class.
  static const std::regex kConversion(
      R"(%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|z)?[diouxXsScf%])");
  std::vector<std::string> found;
  // Matches are collected left to right, so "%s %d" and "%d %s" give different vectors and a
  // reordered translation is caught.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kConversion);
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

// Only ASCII letters count; UTF-8 bytes of other scripts are all 0x80 or higher and never fall in
// these ranges, so "123" or "%d" gives false.
bool HasLatinLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST(LanguageConfig, ListsTheSixteenLanguagesInOrderWithTheirFiles) {
  std::vector<ConfigEntry> entries;
  ASSERT_TRUE(ReadLanguageConfig(DefaultDataRoot() / "Language.config", entries));
  ASSERT_EQ(entries.size(), std::size(kExpectedLanguages));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("language index " + std::to_string(i));
    EXPECT_EQ(entries[i].id, kExpectedLanguages[i].id);
    EXPECT_EQ(entries[i].name, kExpectedLanguages[i].name);
    EXPECT_EQ(entries[i].file, kExpectedLanguages[i].file);
    EXPECT_EQ(entries[i].textKey, kExpectedLanguages[i].textKey);
    // Also checks the named file exists under the skin, not just that the config names it.
    EXPECT_TRUE(fs::is_regular_file(SkinRoot() / entries[i].file)) << entries[i].file;
  }
}

// Each file goes through both readers: the test's own parser, and the toolkit's resource manager
// singleton, whose text for the language's own key must equal the parsed one.
TEST(LanguageFiles, EveryListedFileIsAValidLanguageFileTheToolkitLoads) {
  for (const LoadedLanguage& language : LoadListedLanguages()) {
    SCOPED_TRACE(language.entry.file);
    EXPECT_TRUE(language.file.problems.empty()) << Joined(language.file.problems);
    EXPECT_EQ(language.file.name, language.entry.name);
    toolkit::CResourceManager& resources = toolkit::CResourceManager::GetInstance();
    EXPECT_TRUE(resources.LoadLanguage((SkinRoot() / language.entry.file).string()));
    auto name = language.file.texts.find(language.entry.textKey);
    ASSERT_NE(name, language.file.texts.end()) << "no text for " << language.entry.textKey;
    EXPECT_EQ(resources.GetText(language.entry.textKey), name->second);
    // Called after every loaded language, before the next LoadLanguage on the same singleton.
    resources.Release();
  }
}

// Each key carries the place that asked for it, so a missing text is reported with its source.
TEST(LanguageFiles, EveryKeyInUseHasATextInEveryLanguage) {
  std::vector<std::string> problems;
  const KeySources keys = AllKeys(problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  // Stops a vacuous pass: if every key source came back empty, no language could miss anything.
  ASSERT_FALSE(keys.empty());
  for (const LoadedLanguage& language : LoadListedLanguages()) {
    std::vector<std::string> missing;
    for (const auto& [key, source] : keys) {
      if (language.file.texts.count(key) == 0) missing.push_back(key + "  (" + source + ")");
    }
    EXPECT_TRUE(missing.empty()) << language.entry.file << " has no text for" << Joined(missing);
  }
}

// Keys absent from en are skipped here; EveryKeyInUseHasATextInEveryLanguage reports them, since
// AllKeys includes the key lists.
TEST(LanguageFiles, EnglishSaysWhatTheKeyListsSay) {
  std::vector<std::string> problems;
  const std::vector<ListedKey> listed = KeyListEntries(SkinRoot(), problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  const std::vector<LoadedLanguage> languages = LoadListedLanguages();
  ASSERT_GT(languages.size(), kEnglishIndex);
  const auto& english = languages[kEnglishIndex].file.texts;
  std::vector<std::string> differing;
  for (const ListedKey& entry : listed) {
    auto text = english.find(entry.key);
    if (text != english.end() && text->second != entry.english) {
      differing.push_back(entry.file + " " + entry.key + ": \"" + entry.english +
                          "\" but en has \"" + text->second + "\"");
    }
  }
  EXPECT_TRUE(differing.empty()) << Joined(differing);
}

// English is checked against itself and always agrees; keys English lacks are skipped, as there is
// nothing to compare.
TEST(LanguageFiles, FormatConversionsMatchEnglish) {
  const std::vector<LoadedLanguage> languages = LoadListedLanguages();
  ASSERT_GT(languages.size(), kEnglishIndex);
  const auto& english = languages[kEnglishIndex].file.texts;
  for (const LoadedLanguage& language : languages) {
    std::vector<std::string> differing;
    for (const auto& [key, text] : language.file.texts) {
      auto original = english.find(key);
      if (original != english.end() && Conversions(text) != Conversions(original->second)) {
        differing.push_back(key + ": \"" + text + "\"");
      }
    }
    EXPECT_TRUE(differing.empty()) << language.entry.file << Joined(differing);
  }
}

// A text is flagged only when its key exists in English, it equals the English text exactly, it
// has a Latin letter, no exemption covers it, and it is not a key-cap legend.
TEST(LanguageFiles, OtherLanguagesLeaveNoEnglishText) {
  const std::vector<LoadedLanguage> languages = LoadListedLanguages();
  ASSERT_GT(languages.size(), kEnglishIndex);
  const auto& english = languages[kEnglishIndex].file.texts;
  // The English names of all listed languages, read through each entry's text key, are exempt for
  // every language.
  std::set<std::string> languageNames;
  for (const LoadedLanguage& language : languages) {
    auto name = english.find(language.entry.textKey);
    if (name != english.end()) languageNames.insert(name->second);
  }
  for (size_t i = 0; i < languages.size(); ++i) {
    if (i == kEnglishIndex) continue;
    // A fresh copy per language, so one language's exemptions never apply to another.
    std::set<std::string> shared = kSharedEverywhere;
    shared.insert(languageNames.begin(), languageNames.end());
    for (const SharedWords& words : kSharedWords) {
      if (languages[i].entry.name == words.language)
        shared.insert(words.texts.begin(), words.texts.end());
    }
    std::vector<std::string> untranslated;
    for (const auto& [key, text] : languages[i].file.texts) {
      auto original = english.find(key);
      if (original != english.end() && original->second == text && HasLatinLetter(text) &&
          shared.count(text) == 0 && !key.starts_with(kKeyCapPrefix)) {
        untranslated.push_back(key + ": \"" + text + "\"");
      }
    }
    EXPECT_TRUE(untranslated.empty())
        << languages[i].entry.file << " keeps English" << Joined(untranslated);
  }
}

// The reader the checks above rely on finds each kind of fault.
struct BrokenFile {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* what;
  // Starts with '<', so ReadLanguageFile parses it as text rather than opening a file.
  const char* document;
  // A substring the single reported problem must contain.
  const char* problem;
};
// Each case holds exactly one fault, e.g. "id twice": the first <Text> is kept, the second (text
// "c", from element text) fails to insert and gives "\"a\" appears twice".
const BrokenFile kBrokenFiles[] = {
    {.what = "not XML",
     .document = "<Language name=\"x\"><Text id=\"a\" value=\"b\">",
     .problem = "not an XML document"},
    {.what = "other root",
     .document = "<Lang name=\"x\"><Text id=\"a\" value=\"b\"/></Lang>",
     .problem = "root"},
    {.what = "unnamed root",
     .document = "<Language><Text id=\"a\" value=\"b\"/></Language>",
     .problem = "root"},
    {.what = "other entry",
     .document = "<Language name=\"x\"><Item id=\"a\" value=\"b\"/></Language>",
     .problem = "<Item>"},
    {.what = "entry without id",
     .document = "<Language name=\"x\"><Text value=\"b\"/></Language>",
     .problem = "<Text>"},
    {.what = "empty text",
     .document = "<Language name=\"x\"><Text id=\"a\" value=\"\"/></Language>",
     .problem = "\"a\" has no text"},
    {.what = "id twice",
     .document =
         "<Language name=\"x\"><Text id=\"a\" value=\"b\"/><Text id=\"a\">c</Text></Language>",
     .problem = "\"a\" appears twice"},
};

// The good document mixes both ways of giving a text, a value attribute and element text, and
// expects both in texts.
TEST(LanguageFileReader, ReportsEachKindOfFault) {
  for (const BrokenFile& broken : kBrokenFiles) {
    SCOPED_TRACE(broken.what);
    const LanguageFile file = ReadLanguageFile(broken.document);
    // Exactly one problem, so a fault that triggers a second, unrelated report fails here.
    ASSERT_EQ(file.problems.size(), 1u) << Joined(file.problems);
    EXPECT_NE(file.problems[0].find(broken.problem), std::string::npos) << file.problems[0];
  }
  const LanguageFile good = ReadLanguageFile(
      "<Language name=\"x\"><Text id=\"a\" value=\"b\"/><Text id=\"c\">d</Text></Language>");
  EXPECT_TRUE(good.problems.empty()) << Joined(good.problems);
  EXPECT_EQ(good.texts, (std::map<std::string, std::string>{{"a", "b"}, {"c", "d"}}));
}

// "%d" vs none shows a dropped placeholder; "%d" vs "%s" shows a changed one.
TEST(LanguageFileReader, ConversionsSeeMissingAndChangedPlaceholders) {
  EXPECT_EQ(Conversions("Remove %d actions (100%%)"), (std::vector<std::string>{"%d", "%%"}));
  EXPECT_NE(Conversions("Remove %d actions"), Conversions("Remove actions"));
  EXPECT_NE(Conversions("Remove %d actions"), Conversions("Remove %s actions"));
}

// A throw-away skin showing where layouts name keys: an attribute written "%[key]" anywhere,
// and the text of an element marked resourcetext; language and font folders are not layouts.
TEST(LanguageKeySources, LayoutsNameKeysByReferenceAndByResourceText) {
  // The process id in the name keeps parallel runs from sharing a folder.
  const fs::path skin = fs::temp_directory_path() / ("velmora-lang-" + std::to_string(getpid()));
  fs::create_directories(skin / "XML" / "sub");
  fs::create_directories(skin / "lang");
  fs::create_directories(skin / "fonts");
  const auto write = [&](const fs::path& name, const std::string& text) {
    std::ofstream(skin / name) << text;
  };
  // "plain" has no resourcetext and no reference, so it adds no key; "label_key" is taken as a key
  // only because resourcetext is "true".
  write("XML/a.xml",
        "<Window><Button text=\"%[button_key]\" tooltip=\"%[tip_key]\"/>"
        "<Label text=\"plain\"/><Label text=\"label_key\" resourcetext=\"true\"/></Window>");
  // A file one folder down proves the walk recurses; "%[]" has nothing between the brackets and
  // must not give an empty key.
  write("XML/sub/b.xml", "<Window><Option tooltip=\"%[nested_key]\" text=\"%[]\"/></Window>");
  // References inside lang/ and fonts/ must be ignored, showing OutsideLayouts skips those
  // folders.
  write("lang/en.xml",
        "<Language name=\"English\"><Text id=\"%[not_a_layout]\" value=\"x\"/></Language>");
  write("fonts/fonts.conf.xml", "<fontconfig><x y=\"%[not_a_layout_either]\"/></fontconfig>");
  write("lang/keys_a_en.txt", "listed\tListed text\n# a comment\n\nno tab here\n");

  std::vector<std::string> problems;
  const KeySources keys = LayoutKeys(skin, problems);
  std::set<std::string> names;
  for (const auto& [key, source] : keys) names.insert(key);
  EXPECT_EQ(names, (std::set<std::string>{"button_key", "tip_key", "label_key", "nested_key"}));
  // problems is shared by both readers, so this empty check and the single problem below show
  // LayoutKeys reported nothing and KeyListEntries one fault.
  EXPECT_TRUE(problems.empty()) << Joined(problems);

  const std::vector<ListedKey> listed = KeyListEntries(skin, problems);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].key, "listed");
  EXPECT_EQ(listed[0].english, "Listed text");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("keys_a_en.txt:4"), std::string::npos) << problems[0];
  fs::remove_all(skin);
}

}  // namespace
}  // namespace velmora::languages::testing
