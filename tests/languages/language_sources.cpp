/*
 * Gathers every translation key the program asks for, each paired with where it came from:
 * references and resourcetext in the skin's XML layouts, tab-separated key lists in skin/lang,
 * "LightName" members in the JSON files of DefaultData plus the language config's text keys, and
 * tables compiled into the app and device code. AllKeys runs the layout, key-list, data and code
 * collectors in that order into one KeySources. The same file reads language files and the
 * language config, recording faults as problem strings rather than stopping, so a test can report
 * every fault in one run. Every collector appends to the caller's problems vector.
 */
#include "language_sources.h"

#include <json/json.h>

#include <fstream>
#include <set>
#include <span>

#include "app/language_keys.h"
#include "app/selector/device_icon_table.h"
#include "devices/keys/key_code_table.h"
#include "devices/keys/key_function_rows.h"
#include "devices/mouse/mouse_button_functions.h"
#include "platform/document_file.h"
#include "platform/json_text.h"
#include "platform/source_tree.h"
#include "toolkit/core/xml_document.h"

namespace velmora::languages::testing {
namespace fs = std::filesystem;
namespace {

// Needs more than three characters, so "%[]" is rejected and "%[a]" (size 4) is accepted.
bool IsKeyReference(const std::string& value) {
  return value.size() > 3 && value.compare(0, 2, "%[") == 0 && value.back() == ']';
}

// Walks every attribute of every element at any depth. "%[a]" gives key "a" through substr(2, size
// - 3).
void CollectLayoutKeys(const toolkit::XmlElement& element, const std::string& file,
                       KeySources& keys) {
  for (const auto& [attribute, value] : element.attributes) {
    if (IsKeyReference(value)) keys.emplace(value.substr(2, value.size() - 3), file);
  }
  const std::string* resourceText = element.Attribute("resourcetext");
  const std::string* text = element.Attribute("text");
  // A text already written "%[...]" is skipped here because the attribute loop has added its inner
  // key; otherwise the bracketed form would become a key too.
  if (resourceText != nullptr && *resourceText == "true" && text != nullptr && !text->empty() &&
      !IsKeyReference(*text)) {
    keys.emplace(*text, file);
  }
  for (const toolkit::XmlElement& child : element.children) CollectLayoutKeys(child, file, keys);
}

// The folders of the skin that hold no layouts.
bool OutsideLayouts(const fs::path& relative) {
  // Takes the first component of a path relative to the skin, e.g. "lang" for "lang/en.xml"; a
  // file directly in the skin root yields its own name and counts as a layout.
  const std::string top = relative.begin()->string();
  return top == "lang" || top == "fonts";
}

// Looks for members named exactly "LightName" at any depth, inside arrays too; only string values
// become keys.
void CollectDataKeys(const Json::Value& value, const std::string& file, KeySources& keys) {
  if (value.isObject()) {
    for (const std::string& member : value.getMemberNames()) {
      const Json::Value& child = value[member];
      if (member == "LightName" && child.isString()) keys.emplace(child.asString(), file);
      CollectDataKeys(child, file, keys);
    }
  } else if (value.isArray()) {
    for (const Json::Value& child : value) CollectDataKeys(child, file, keys);
  }
}

}  // namespace

fs::path SkinRoot() { return fs::path(velmora::platform::SourceTreeDir()) / "skin"; }
fs::path DefaultDataRoot() { return fs::path(velmora::platform::SourceTreeDir()) / "DefaultData"; }

// Only files ending exactly ".xml" count. A file that fails to parse becomes a problem and the
// walk goes on, so one broken layout doesn't hide keys in the others.
KeySources LayoutKeys(const fs::path& skin, std::vector<std::string>& problems) {
  KeySources keys;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(skin)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    const fs::path relative = fs::relative(entry.path(), skin);
    if (OutsideLayouts(relative)) continue;
    std::string error;
    auto document = toolkit::LoadXmlFile(entry.path().string(), &error);
    if (!document) {
      problems.push_back(relative.string() + ": " + error);
      continue;
    }
    CollectLayoutKeys(*document, relative.string(), keys);
  }
  return keys;
}

// Reads only direct children of skin/lang named keys_*_en.txt; with no lang folder, it returns
// nothing and reports nothing.
std::vector<ListedKey> KeyListEntries(const fs::path& skin, std::vector<std::string>& problems) {
  std::vector<ListedKey> entries;
  const fs::path folder = skin / "lang";
  if (!fs::is_directory(folder)) return entries;
  // A sorted set, so the lists are read in name order whatever order the directory gives, and
  // entries and problems come out the same on each run.
  std::set<fs::path> lists;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("keys_") && name.ends_with("_en.txt")) lists.insert(entry.path());
  }
  for (const fs::path& list : lists) {
    std::ifstream in(list);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      // Strips a trailing carriage return so CRLF lists split the same as LF ones.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const size_t tab = line.find('\t');
      const std::string where = list.filename().string() + ":" + std::to_string(number);
      // Rejects a leading tab (empty key), no tab, and a trailing tab (empty text); only the first
      // tab splits, so "k\ta\tb" gives text "a\tb".
      if (tab == 0 || tab == std::string::npos || tab + 1 == line.size()) {
        problems.push_back(where + ": not \"key<TAB>English text\"");
        continue;
      }
      // file holds "name:line", so the entry's source in AllKeys points at the exact line.
      entries.push_back(
          {.key = line.substr(0, tab), .english = line.substr(tab + 1), .file = where});
    }
  }
  return entries;
}

// Scans only the folder itself, not subfolders. Extensions are compared case-sensitively, so
// ".json" and ".Json" are read but ".JSON" is not.
KeySources DataKeys(const fs::path& folder, std::vector<std::string>& problems) {
  KeySources keys;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (extension != ".json" && extension != ".Json" && extension != ".config")) {
      continue;
    }
    std::string text;
    Json::Value root;
    if (!platform::ReadDocumentFile(entry.path().string(), text) ||
        !platform::ParseJsonText(text, root)) {
      problems.push_back(entry.path().filename().string() + ": not a JSON document");
      continue;
    }
    CollectDataKeys(root, entry.path().filename().string(), keys);
  }
  std::vector<ConfigEntry> languages;
  // Language.config also ends in ".config", so it is scanned for LightName above; here each
  // language's own name key is added too.
  if (ReadLanguageConfig(folder / "Language.config", languages)) {
    for (const ConfigEntry& language : languages) keys.emplace(language.textKey, "Language.config");
  }
  return keys;
}

KeySources CodeKeys() {
  KeySources keys;
  for (std::string_view key : app::kLanguageKeys) keys.emplace(key, "app/language_keys.h");
  for (const app::DeviceIconSet& icons : app::DeviceIconRows()) {
    keys.emplace(icons.tooltipKey, "app/selector/device_icon_table.cpp");
  }
  keys.emplace(app::UnknownDeviceIcons().tooltipKey, "app/selector/device_icon_table.cpp");
  for (const devices::MouseButtonFunction& function : devices::kMouseButtonFunctions)
    keys.emplace(function.textKey, "devices/mouse/mouse_button_functions.cpp");
  // The key table, the function names and the key assignment panel's choices.
  const auto add = [&keys](std::string_view key, const char* file) {
    if (!key.empty()) keys.emplace(std::string(key), file);
  };
  for (const devices::KeyCodeRow& row : devices::KeyCodeRows())
    add(row.textKey, "devices/keys/key_code_table.cpp");
  for (size_t i = 0; i < devices::kFunctionNameCount; ++i)
    add(devices::FunctionNameKey(i), "devices/keys/key_code_table.cpp");
  const char* rows = "devices/keys/key_function_rows.cpp";
  for (const auto& choices :
       {std::span<const devices::FunctionChoice>(devices::kMouseButtonChoices),
        std::span<const devices::FunctionChoice>(devices::kDpiChoices),
        std::span<const devices::FunctionChoice>(devices::kMediaChoices),
        std::span<const devices::FunctionChoice>(devices::kSystemChoices),
        std::span<const devices::FunctionChoice>(devices::kShortcutChoices)}) {
    for (const devices::FunctionChoice& choice : choices) add(choice.textKey, rows);
  }
  for (const auto& list : {std::span<const std::string_view>(devices::kSwingDirectionKeys),
                           std::span<const std::string_view>(devices::kWheelDirectionKeys),
                           std::span<const std::string_view>(devices::kMacroRepeatKeys),
                           std::span<const std::string_view>(devices::kGunKeyKeys),
                           std::span<const std::string_view>(devices::kFunctionPageKeys)}) {
    for (std::string_view key : list) add(key, rows);
  }
  add(devices::kMacroFunctionKey, rows);
  return keys;
}

// Layout keys come first, then key lists, data files and code.
KeySources AllKeys(std::vector<std::string>& problems) {
  KeySources keys = LayoutKeys(SkinRoot(), problems);
  for (const ListedKey& listed : KeyListEntries(SkinRoot(), problems)) {
    keys.emplace(listed.key, listed.file);
  }
  keys.merge(DataKeys(DefaultDataRoot(), problems));
  keys.merge(CodeKeys());
  return keys;
}

// A leading '<' marks inline XML; anything else is taken as a path.
LanguageFile ReadLanguageFile(const std::string& documentOrPath) {
  LanguageFile file;
  std::string error;
  auto document = documentOrPath.starts_with("<") ? toolkit::ParseXml(documentOrPath, &error)
                                                  : toolkit::LoadXmlFile(documentOrPath, &error);
  if (!document) {
    file.problems.push_back("not an XML document: " + error);
    return file;
  }
  const std::string* name = document->Attribute("name");
  // A wrong or unnamed root stops the read with one problem and no texts.
  if (document->name != "Language" || name == nullptr || name->empty()) {
    file.problems.push_back("the root is not a named <Language>");
    return file;
  }
  file.name = *name;
  for (const toolkit::XmlElement& entry : document->children) {
    const std::string* id = entry.Attribute("id");
    const std::string* value = entry.Attribute("value");
    // A value attribute wins over element text, so <Text id="a" value="b">c</Text> gives "b".
    const std::string& text = value != nullptr ? *value : entry.text;
    // Each faulty entry yields one problem and reading goes on, so one file reports all its
    // faults.
    if (entry.name != "Text" || id == nullptr || id->empty() || !entry.children.empty()) {
      file.problems.push_back("entry <" + entry.name + "> is not a <Text> with an id");
    } else if (text.empty()) {
      file.problems.push_back("\"" + *id + "\" has no text");
    } else if (!file.texts.emplace(*id, text).second) {
      file.problems.push_back("\"" + *id + "\" appears twice");
    }
  }
  return file;
}

// Returns false only when the file can't be read, isn't JSON, has no object root or no "Language"
// array. Entries are appended, not replaced.
bool ReadLanguageConfig(const fs::path& path, std::vector<ConfigEntry>& entries) {
  std::string document;
  Json::Value root;
  if (!platform::ReadDocumentFile(path.string(), document) ||
      !platform::ParseJsonText(document, root) || !root.isObject() || !root["Language"].isArray()) {
    return false;
  }
  const auto text = [](const Json::Value& item, const char* member) {
    return item[member].isString() ? item[member].asString() : std::string();
  };
  for (const Json::Value& item : root["Language"]) {
    if (!item.isObject()) {
      // A non-object item still takes a slot, with id -1 and empty strings, so later entries keep
      // their positions and a by-index comparison reports a mismatch instead of shifting.
      entries.push_back({.id = -1, .name = {}, .file = {}, .textKey = {}});
      continue;
    }
    // Members that are missing or of the wrong type become -1 or empty strings instead of failing
    // the read.
    entries.push_back({.id = item["Language_ID"].isInt() ? item["Language_ID"].asInt() : -1,
                       .name = text(item, "Language_name"),
                       .file = text(item, "Language_file"),
                       .textKey = text(item, "Language_text")});
  }
  return true;
}

}  // namespace velmora::languages::testing
