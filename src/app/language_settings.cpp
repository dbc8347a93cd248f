/*
 * Reads the language list from the data folder's config, falling back to the list compiled into
 * the program, and maps the stored language id to an index in that list. Malformed entries are
 * kept as placeholders so indexes stay positional, which FontFaceForLanguage relies on when it
 * picks a face by index. ApplyFontFace then clears the paint manager's fonts and reinstalls
 * kFontTable with the chosen face.
 */
#include "app/language_settings.h"

#include <json/json.h>

#include <algorithm>

#include "app/app_identity.h"
#include "platform/debug_output.h"
#include "platform/document_file.h"
#include "platform/json_text.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "shipped_language_config.h"
#include "toolkit/core/paint_manager.h"

namespace velmora::app {

// Entry -1 becomes the default font; every other entry is added under its id.
const std::array<FontSpec, 14> kFontTable = {{
    {.id = -1, .size = 11},
    {.id = 0, .size = 15},
    {.id = 1, .size = 14, .underline = true},
    {.id = 2, .size = 18},
    {.id = 3, .size = 30},
    {.id = 4, .size = 16},
    {.id = 5, .size = 20},
    {.id = 6, .size = 22},
    {.id = 7, .size = 12},
    {.id = 8, .size = 12},
    {.id = 9, .size = 11},
    {.id = 10, .size = 10},
    {.id = 11, .size = 28},
    {.id = 50, .size = 18, .bold = true},
}};

namespace {

// Language indexes whose script needs a face of its own.
constexpr int kSimplifiedChineseIndex = 0;
constexpr int kTraditionalChineseIndex = 2;
constexpr int kThaiIndex = 15;
constexpr int kNoLanguage = -1;

// Tells whether the language being left was one of the script-specific ones or none, so a switch
// to a Latin-script language must reinstall the Latin face.
bool TakesLatinFace(int current) {
  return current == kThaiIndex || current == kTraditionalChineseIndex ||
         current == kSimplifiedChineseIndex || current == kNoLanguage;
}

}  // namespace

std::vector<LanguageEntry> ParseLanguageList(const std::string& text) {
  Json::Value root;
  // A parse failure, a non-object root or a missing "Language" array all give an empty list.
  if (!platform::ParseJsonText(text, root) || !root.isObject() || !root["Language"].isArray()) {
    return {};
  }
  std::vector<LanguageEntry> languages;
  for (const Json::Value& item : root["Language"]) {
    if (!item.isObject() || !item["Language_ID"].isInt() || !item["Language_name"].isString() ||
        !item["Language_file"].isString()) {
      // A placeholder keeps the entry's position, so later entries keep their indexes.
      LanguageEntry malformed;
      malformed.wellFormed = false;
      languages.push_back(malformed);
      continue;
    }
    // Language_text is optional; any non-string value leaves the key empty.
    const Json::Value& textKey = item["Language_text"];
    languages.push_back({.id = item["Language_ID"].asInt(),
                         .name = item["Language_name"].asString(),
                         .file = item["Language_file"].asString(),
                         .textKey = textKey.isString() ? textKey.asString() : std::string()});
  }
  return languages;
}

std::vector<LanguageEntry> LoadLanguageList(const std::string& defaultDataFolder) {
  std::string text;
  if (platform::ReadDocumentFile(platform::JoinPath(defaultDataFolder, kLanguageConfigName),
                                 text)) {
    std::vector<LanguageEntry> languages = ParseLanguageList(text);
    // An empty list or one of only placeholders counts as unusable, the same as an unreadable
    // file.
    if (std::any_of(languages.begin(), languages.end(),
                    [](const LanguageEntry& language) { return language.wellFormed; })) {
      return languages;
    }
  }
  platform::DebugOutput("Language.config unreadable: using the shipped language list");
  return ParseLanguageList(kShippedLanguageConfig);
}

int ReadLanguageIndex(const platform::SettingsStore& store,
                      const std::vector<LanguageEntry>& languages) {
  // A fresh installation has no value yet and starts in the default language.
  const int id = static_cast<int>(
      store.GetInteger(kApplicationKey, kLanguageValueName).value_or(kDefaultLanguageId));
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].wellFormed && languages[i].id == id) return static_cast<int>(i);
  }
  // With no id match, the first well-formed entry is chosen, so a placeholder at 0 is skipped.
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].wellFormed) return static_cast<int>(i);
  }
  // Reached only for an empty list or one with no well-formed entry.
  return 0;
}

bool StoreLanguageId(platform::SettingsStore& store, int id) {
  if (!store.SetInteger(kApplicationKey, kLanguageValueName, id)) return false;
  platform::DebugOutput("写成功！");
  return true;
}

std::optional<std::string> FontFaceForLanguage(int next, int current) {
  if (next == kThaiIndex) return std::string("Noto Sans Thai");
  if (next == kSimplifiedChineseIndex) return std::string("汉仪菱心体简");
  if (next == kTraditionalChineseIndex) return std::string("Noto Sans CJK TC Regular");
  // For example, leaving index 2 for 5 installs the Latin face, while leaving 4 for 5 returns
  // nullopt and keeps the fonts.
  if (TakesLatinFace(current)) return std::string("Tarvelin");
  return std::nullopt;
}

void ApplyFontFace(toolkit::CPaintManagerUI& manager, const std::string& face) {
  // Both flag values are removed before the table is installed, so no font of the old face
  // remains.
  manager.RemoveAllFonts(true);
  manager.RemoveAllFonts(false);
  for (const FontSpec& font : kFontTable) {
    if (font.id < 0) {
      manager.SetDefaultFont(face, font.size, font.bold, font.underline, false, true);
    } else {
      manager.AddFont(font.id, face, font.size, font.bold, font.underline, false, true);
    }
  }
}

}  // namespace velmora::app
