/*
 * Loads the skin's resource table and its language table from skin documents given either as a
 * path or as the XML text itself. Both loaders go through ParseSkinDocument, which reads with
 * ReadSkinDocument and then parses, logging whichever step fails. Image and layout ids are
 * lowercased on the way in and on lookup, while text keys are matched exactly. GetText tries the
 * language table, then the query hook, then gives back the key.
 */
#include "toolkit/core/resource_manager.h"

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/document_file.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"
#include "toolkit/core/xml_document.h"

namespace velmora::toolkit {
namespace {

// Nullopt when the document cannot be read; otherwise the parse result as ParseXml returned it,
// with its error logged.
std::optional<XmlElement> ParseSkinDocument(const std::string& xmlOrPath) {
  bool ok = false;
  const std::string text = ReadSkinDocument(xmlOrPath, ok);
  if (!ok) {
    platform::DebugOutputF("toolkit: cannot read '%s'", xmlOrPath.c_str());
    return std::nullopt;
  }
  std::string error;
  auto document = ParseXml(text, &error);
  if (!document)
    platform::DebugOutputF("toolkit: '%s' is not XML: %s", xmlOrPath.c_str(), error.c_str());
  return document;
}

// Text starting with '<' (after blanks) is the document itself, not a path.
bool IsDocumentText(const std::string& xmlOrPath) {
  const size_t start = xmlOrPath.find_first_not_of(" \t\r\n");
  return start != std::string::npos && xmlOrPath[start] == '<';
}

// Returns a reference, so fallback must outlive the result; LoadResource passes a function-local
// static for that reason.
const std::string& AttributeOr(const XmlElement& element, const char* name,
                               const std::string& fallback) {
  const std::string* value = element.Attribute(name);
  return value != nullptr ? *value : fallback;
}

}  // namespace

// Plain concatenation with no separator added, e.g. "img\\a.png" becomes the resource path
// followed by "img/a.png".
std::string ResolveSkinPath(const std::string& path) {
  std::string normalized = path;
  for (char& c : normalized) {
    if (c == '\\') c = '/';
  }
  if (!normalized.empty() && normalized.front() == '/') return normalized;
  return CPaintManagerUI::GetResourcePath() + normalized;
}

std::string ReadSkinDocument(const std::string& xmlOrPath, bool& ok) {
  if (IsDocumentText(xmlOrPath)) {
    ok = true;
    return xmlOrPath;
  }
  std::string content;
  // ok is set on both branches, so callers need not initialise it.
  ok = platform::ReadDocumentFile(ResolveSkinPath(xmlOrPath), content);
  return content;
}

bool IsSkinDocumentInsideSkin(const std::string& xmlOrPath) {
  if (IsDocumentText(xmlOrPath)) return true;
  std::string path = xmlOrPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  // An empty path and an absolute path both count as leaving the skin.
  if (path.empty() || path.front() == '/') return false;
  // Walks every '/'-separated part, including the last one (start may reach size): "a/../b" gives
  // parts "a", "..", "b" and is rejected at "..".
  for (size_t start = 0; start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (path.compare(start, slash - start, "..") == 0) return false;
    start = slash + 1;
  }
  return true;
}

CResourceManager& CResourceManager::GetInstance() {
  static CResourceManager instance;
  return instance;
}

// The maps are not cleared first, so a second load merges in, and a repeated id keeps the later
// file.
bool CResourceManager::LoadResource(const std::string& xml) {
  auto document = ParseSkinDocument(xml);
  if (!document) return false;
  static const std::string empty;
  // Only direct children of the root are read; the root's own name is not checked.
  for (const XmlElement& entry : document->children) {
    const std::string& file = AttributeOr(entry, "file", empty);
    if (EqualsNoCase(entry.name, "Image")) {
      images_[ToLowerAscii(AttributeOr(entry, "name", empty))] = file;
    } else if (EqualsNoCase(entry.name, "Xml")) {
      xmls_[ToLowerAscii(AttributeOr(entry, "id", empty))] = file;
    } else {
      platform::DebugOutputF("toolkit: unknown resource entry '%s'", entry.name.c_str());
    }
  }
  return true;
}

std::string CResourceManager::GetImagePath(const std::string& name) const {
  auto it = images_.find(ToLowerAscii(name));
  return it == images_.end() ? std::string() : it->second;
}

std::string CResourceManager::GetXmlPath(const std::string& id) const {
  auto it = xmls_.find(ToLowerAscii(id));
  return it == xmls_.end() ? std::string() : it->second;
}

void CResourceManager::ResetResourceMap() {
  images_.clear();
  xmls_.clear();
}

// Unlike the resource ids, text ids keep their case; a repeated id keeps the later text.
bool ReadLanguageTexts(const std::string& xml, std::map<std::string, std::string>& texts) {
  auto document = ParseSkinDocument(xml);
  if (!document) return false;
  for (const XmlElement& entry : document->children) {
    const std::string* id = entry.Attribute("id");
    if (!EqualsNoCase(entry.name, "Text") || id == nullptr) {
      platform::DebugOutputF("toolkit: language entry '%s' skipped", entry.name.c_str());
      continue;
    }
    const std::string* value = entry.Attribute("value");
    // The value attribute wins over the element's body text when both are present.
    texts[*id] = value != nullptr ? *value : entry.text;
  }
  return true;
}

bool CResourceManager::LoadLanguage(const std::string& xml) {
  std::map<std::string, std::string> texts;
  // Reads into a local map, so a failed read leaves texts_ untouched.
  if (!ReadLanguageTexts(xml, texts)) return false;
  texts_ = std::move(texts);
  return true;
}

std::string CResourceManager::GetText(const std::string& key, const std::string& type) const {
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  if (query_ != nullptr) {
    std::string answer = query_->QueryControlText(key, type);
    // An empty answer counts as no answer, so a key the hook returns empty for falls through to
    // the key itself.
    if (!answer.empty()) return answer;
  }
  return key;
}

// Nothing is reread here; the repaint picks up whatever texts_ holds now.
void CResourceManager::ReloadText() { CPaintManagerUI::InvalidateAll(); }

void CResourceManager::Release() {
  ResetResourceMap();
  texts_.clear();
  language_.clear();
  // Only the pointer is dropped; the hook object itself is not deleted here.
  query_ = nullptr;
}

}  // namespace velmora::toolkit
