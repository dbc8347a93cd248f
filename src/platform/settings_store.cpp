/*
 * Keeps string and integer values in a two-level JSON object in one file, keyed first by key path
 * and then by value name. Each Get reads and parses the whole file again through Load. Store loads
 * the same way, sets one value and writes the full text back through WriteFileAtomically. Before
 * that, it keeps aside a file that exists but does not parse as an object.
 */
#include "platform/settings_store.h"

#include <filesystem>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/document_file.h"
#include "platform/json_text.h"
#include "platform/paths.h"

namespace velmora::platform {
namespace {

std::string StoreText(const Json::Value& root) {
  Json::StreamWriterBuilder builder;
  builder["emitUTF8"] = true;
  return Json::writeString(builder, root) + "\n";
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

SettingsStore SettingsStore::ForUser() {
  return SettingsStore(JoinPath(JoinPath(ConfigHome(), kAppFolderName), "registry.json"));
}

Json::Value SettingsStore::Load() const {
  Json::Value root;
  std::string content;
  if (!ReadDocumentFile(path_, content) || !ParseJsonText(content, root) || !root.isObject()) {
    return Json::Value(Json::objectValue);
  }
  return root;
}

const Json::Value* SettingsStore::Find(const Json::Value& root, const std::string& keyPath,
                                       const std::string& name) const {
  // find with begin and end pointers matches by exact length. The result points into root, so root
  // must outlive it.
  const Json::Value* key = root.find(keyPath.data(), keyPath.data() + keyPath.size());
  if (key == nullptr || !key->isObject()) return nullptr;
  return key->find(name.data(), name.data() + name.size());
}

std::optional<std::string> SettingsStore::GetString(const std::string& keyPath,
                                                    const std::string& name) const {
  const Json::Value root = Load();
  const Json::Value* value = Find(root, keyPath, name);
  if (value == nullptr || !value->isString()) return std::nullopt;
  return value->asString();
}

std::optional<int64_t> SettingsStore::GetInteger(const std::string& keyPath,
                                                 const std::string& name) const {
  const Json::Value root = Load();
  const Json::Value* value = Find(root, keyPath, name);
  // Only a value that fits int64 is returned; a string such as "5" yields nullopt.
  if (value == nullptr || !value->isInt64()) return std::nullopt;
  return value->asInt64();
}

bool SettingsStore::SetString(const std::string& keyPath, const std::string& name,
                              const std::string& value) {
  return Store(keyPath, name, Json::Value(value));
}

bool SettingsStore::SetInteger(const std::string& keyPath, const std::string& name, int64_t value) {
  return Store(keyPath, name, Json::Value(static_cast<Json::Int64>(value)));
}

bool SettingsStore::Store(const std::string& keyPath, const std::string& name, Json::Value value) {
  Json::Value root = Load();
  // A store that exists but does not read as one is replaced by this write: keep it aside.
  std::string content;
  Json::Value parsed;
  // The file is read a second time because Load turns a broken file into an empty object. A
  // missing file reads as false, so nothing is kept aside.
  if (ReadDocumentFile(path_, content) && (!ParseJsonText(content, parsed) || !parsed.isObject()))
    KeepBrokenDocument(path_);
  Json::Value& key = root[keyPath];
  // A key path holding anything but an object is replaced, which loses that entry.
  if (!key.isObject()) key = Json::Value(Json::objectValue);
  key[name] = std::move(value);
  const std::string folder = std::filesystem::path(path_).parent_path().string();
  if (!folder.empty() && !MakeDirectories(folder)) return false;
  return WriteFileAtomically(path_, StoreText(root));
}

}  // namespace velmora::platform
