/*
 * Holds one device's profile entry in memory and converts its JSON sections to and from records.
 * ReadEntry or ReadOtherEntry loads "Device"[profileIndex_] of a document, repairing it from the
 * default document when absent; section getters parse the current entry and cache the result,
 * setters rewrite sections of the in-memory entry, and SaveCurrentEntry or SaveEntryTo merges an
 * entry back into its file through the overridable WriteDocument. GetLightEffects depends on two
 * earlier calls: LoadLightConfig for the configuration document and GetLightInfo for the cached
 * select item, which SetLightInfo does not update.
 */
#include "profiles/basic_profiledata.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/document_file.h"
#include "platform/paths.h"
#include "profiles/json_access.h"
#include "profiles/json_file.h"
#include "profiles/light_effect_file.h"

namespace velmora::profiles {
namespace {

constexpr const char* kDevice = "Device";
constexpr const char* kLightInfo = "LightInfo";
constexpr const char* kAudioLightInfo = "AudioLightInfo";
constexpr const char* kLightList = "LightList";
constexpr const char* kKeyList = "KeyList";
constexpr const char* kAssignment = "Assignment";
constexpr const char* kDefaultAssignment = "DefaultAssignment";

// "Device"[index] of a document, null when it has none.
Json::Value DeviceEntry(const Json::Value& document, Json::ArrayIndex index) {
  const Json::Value* devices = FindArray(document, kDevice);
  const Json::Value* entry = devices != nullptr ? FindElement(*devices, index) : nullptr;
  return entry != nullptr ? *entry : Json::Value();
}

// Puts entry at "Device"[index] of document (made an object holding an array when needed).
bool PutDeviceEntry(Json::Value& document, Json::ArrayIndex index, const Json::Value& entry) {
  // A null slot means the document cannot take the element; both callers then write nothing to the
  // file.
  Json::Value* slot = WritableElement(WritableMember(document, kDevice), index);
  if (slot == nullptr) return false;
  *slot = entry;
  return true;
}

LightListEntry ReadLightListEntry(const Json::Value& element) {
  LightListEntry e;
  // A non-object element still yields an entry, left at its defaults with valid unset, so list
  // positions stay aligned with the array's.
  if (!element.isObject()) return e;
  e.mode = ByteMember(element, "LEDREGMode");
  e.brightness = ByteMember(element, "LEDBrightness");
  e.speed = ByteMember(element, "LEDSpeed");
  e.direction = BoolMember(element, "LEDDirection");
  e.multiColor = BoolMember(element, "LEDMultiColor");
  e.red = ByteMember(element, "red");
  e.green = ByteMember(element, "green");
  e.blue = ByteMember(element, "blue");
  e.valid = 1;
  return e;
}

std::vector<KeyAssignEntry> ReadKeyList(const Json::Value& entry) {
  std::vector<KeyAssignEntry> list;
  const Json::Value* keys = FindArray(entry, kKeyList);
  if (keys == nullptr) return list;
  list.reserve(keys->size());
  for (Json::ArrayIndex i = 0; i < keys->size(); ++i) {
    const Json::Value& key = (*keys)[i];
    // The array index is the key's position passed to Decode; it is narrowed to 16 bits, so index
    // 65536 would decode as position 0.
    const auto position = static_cast<uint16_t>(i);
    list.push_back({KeyAssignment::Decode(position, IntMember(key, kAssignment)),
                    KeyAssignment::Decode(position, IntMember(key, kDefaultAssignment))});
  }
  return list;
}

void WriteKeyList(Json::Value& entry, const std::vector<KeyAssignEntry>& list) {
  Json::Value& keys = WritableMember(entry, kKeyList);
  // Only "Assignment" is written; "DefaultAssignment" and elements beyond the list's length are
  // left as they were, and the loop stops at the first element that cannot be made.
  for (size_t i = 0; i < list.size(); ++i) {
    Json::Value* key = WritableElement(keys, static_cast<Json::ArrayIndex>(i));
    if (key == nullptr) return;
    WritableMember(*key, kAssignment) = list[i].current.Encoded();
  }
}

std::string FolderOf(const std::string& path) {
  // Example: "/a/b/c.json" gives "/a/b"; a path with no slash, or one whose only slash is the
  // first character, gives an empty string.
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void CBasicProfiledata::SetProfilePath(const std::string& path) {
  if (!path.empty()) profilePath_ = path;
}

void CBasicProfiledata::SetDefaultPath(const std::string& path) {
  if (!path.empty()) defaultPath_ = path;
}

void CBasicProfiledata::SetConfigPath(const std::string& path) {
  if (!path.empty()) configPath_ = path;
}

Json::Value CBasicProfiledata::ReadEntryInto(const std::string& path, Json::Value& entry) {
  Json::Value document = ReadJsonFile(path);
  // Nullness is taken before the repair, since PutDeviceEntry turns a null document into an
  // object; only a file that gave no document is kept aside, not a readable one that merely lacks
  // the entry.
  const bool unreadable = document.isNull();
  entry = DeviceEntry(document, profileIndex_);
  if (entry.isNull()) {
    // The default document is read only for the missing entry, at the same index; when it lacks
    // that index too, the entry stays null and the file is left untouched.
    entry = DeviceEntry(ReadJsonFile(defaultPath_), profileIndex_);
    if (!entry.isNull() && PutDeviceEntry(document, profileIndex_, entry)) {
      // Moved aside before the write below replaces the file's content.
      if (unreadable) platform::KeepBrokenDocument(path);
      // The repaired entry is used from memory either way; a document that could not be
      // written keeps its old form and is repaired again on the next read.
      std::ignore = WriteDocument(document, path);
    }
  }
  return entry;
}

Json::Value CBasicProfiledata::ReadEntry(const std::string& path) {
  return ReadEntryInto(path, currentEntry_);
}

Json::Value CBasicProfiledata::ReadOtherEntry(const std::string& path) {
  return ReadEntryInto(path, otherEntry_);
}

WriteResult CBasicProfiledata::SaveCurrentEntry() {
  // The copy is what gets saved, unaffected by any change an override of SaveEntryTo makes to
  // currentEntry_.
  Json::Value entry = currentEntry_;
  return SaveEntryTo(entry, profilePath_);
}

WriteResult CBasicProfiledata::SaveEntryTo(const Json::Value& entry, const std::string& path) {
  // Re-reading the file keeps its other entries and members; a file that gives no document starts
  // from null, so only what PutDeviceEntry builds is written.
  Json::Value document = ReadJsonFile(path);
  if (!PutDeviceEntry(document, profileIndex_, entry)) return WriteResult::Failed;
  return WriteDocument(document, path);
}

WriteResult CBasicProfiledata::SaveOtherEntry(const std::string& path) {
  Json::Value entry = otherEntry_;
  return SaveEntryTo(entry, path);
}

WriteResult CBasicProfiledata::WriteDocument(const Json::Value& value, const std::string& path) {
  // Every file write of this class passes through here, including the repair in ReadEntryInto, so
  // an override sees them all.
  return WriteJsonFile(path, value);
}

void CBasicProfiledata::LoadLightConfig(const std::string& path) {
  lightConfig_ = ReadJsonFile(path);
  if (lightConfig_.isNull() && !defaultPath_.empty()) {
    // Example: path "/home/u/cfg/LightConfig.json" with default "/opt/data/Profile.json" reads
    // "/opt/data/LightConfig.json".
    lightConfig_ = ReadJsonFile(platform::JoinPath(FolderOf(defaultPath_), FileNameOf(path)));
  }
}

const Json::Value* CBasicProfiledata::FindSection(const char* name) const {
  return FindMember(currentEntry_, name);
}

Json::Value& CBasicProfiledata::WritableSection(const char* name) {
  return WritableObject(currentEntry_, name);
}

LightInfoRecord CBasicProfiledata::GetLightInfo() {
  const Json::Value* section = FindSection(kLightInfo);
  // A missing or non-object section yields the value-initialised fallback, which is also cached as
  // lightInfo_.
  if (section == nullptr || !section->isObject()) {
    lightInfo_ = fallbackLightInfo_;
    return lightInfo_;
  }
  LightInfoRecord r;
  r.selectItem = ByteMember(*section, "SelectItem");
  r.light = ByteMember(*section, "Light");
  r.speed = ByteMember(*section, "Speed");
  r.fx = ByteMember(*section, "Fx");
  r.multiColor = BoolMember(*section, "MultiColor");
  r.red = ByteMember(*section, "Red");
  r.green = ByteMember(*section, "Green");
  r.blue = ByteMember(*section, "Blue");
  r.zzccLedMode = ByteMember(*section, "ZZCCLedMode");
  r.customGroup = ByteMember(*section, "CustomGroup");
  r.oldLedMode = ByteMember(*section, "OldLedmode");
  lightInfo_ = r;
  return lightInfo_;
}

void CBasicProfiledata::SetLightInfo(uint32_t w1, uint32_t w2, uint32_t w3, uint16_t h4) {
  const LightInfoRecord r = LightInfoRecord::FromWords(w1, w2, w3, h4);
  Json::Value& section = WritableSection(kLightInfo);
  section["SelectItem"] = r.selectItem;
  section["Light"] = r.light;
  section["Speed"] = r.speed;
  section["Fx"] = r.fx;
  section["MultiColor"] = r.multiColor;
  section["Red"] = r.red;
  section["Green"] = r.green;
  section["Blue"] = r.blue;
  section["ZZCCLedMode"] = r.zzccLedMode;
  section["CustomGroup"] = r.customGroup;
  section["OldLedmode"] = r.oldLedMode;
}

AudioLightRecord CBasicProfiledata::GetAudioLight() {
  AudioLightRecord r;
  const Json::Value* section = FindSection(kAudioLightInfo);
  if (section != nullptr && section->isObject()) {
    r.audioMode = ByteMember(*section, "AudioMode");
    r.bkRed = ByteMember(*section, "BkColorR");
    r.bkGreen = ByteMember(*section, "BkColorG");
    r.bkBlue = ByteMember(*section, "BkColorB");
    r.fgRed = ByteMember(*section, "FgColorR");
    r.fgGreen = ByteMember(*section, "FgColorG");
    r.fgBlue = ByteMember(*section, "FgColorB");
    r.sevenColor = BoolMember(*section, "7ColorFlags");
    r.colorType = BoolMember(*section, "ColorTypeFlags");
  }
  // Cached even when the section is missing, so audioLight_ never keeps values from an earlier
  // entry.
  audioLight_ = r;
  return audioLight_;
}

void CBasicProfiledata::SetAudioLight(uint32_t w1, uint32_t w2, uint8_t b3) {
  const AudioLightRecord r = AudioLightRecord::FromWords(w1, w2, b3);
  Json::Value& section = WritableSection(kAudioLightInfo);
  section["AudioMode"] = r.audioMode;
  section["BkColorR"] = r.bkRed;
  section["BkColorG"] = r.bkGreen;
  section["BkColorB"] = r.bkBlue;
  section["FgColorR"] = r.fgRed;
  section["FgColorG"] = r.fgGreen;
  section["FgColorB"] = r.fgBlue;
  section["7ColorFlags"] = r.sevenColor;
  section["ColorTypeFlags"] = r.colorType;
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() {
  std::vector<LightListEntry> list;
  // A missing or non-array LightList gives an empty list, which also clears the cache.
  if (const Json::Value* leds = FindArray(currentEntry_, kLightList)) {
    list.reserve(leds->size());
    for (const Json::Value& element : *leds) list.push_back(ReadLightListEntry(element));
  }
  lightList_ = list;
  return list;
}

std::vector<LightEffectEntry> CBasicProfiledata::GetLightEffects() {
  // Without a loaded configuration the cache is cleared and nothing is read from disk.
  if (lightConfig_.isNull()) return lightEffects_ = {};
  // The chain is LightInfo[profileIndex_][selectItem].Guid of the configuration document; any
  // missing step gives an empty Guid and so no effects.
  const Json::Value* perProfile = FindArray(lightConfig_, kLightInfo);
  const Json::Value* effects = perProfile ? FindElement(*perProfile, profileIndex_) : nullptr;
  const Json::Value* chosen = effects ? FindElement(*effects, lightInfo_.selectItem) : nullptr;
  const std::string guid = chosen ? StringMember(*chosen, "Guid") : std::string();
  const std::string path = LightEffectPath(guid);
  lightEffects_ = path.empty() ? std::vector<LightEffectEntry>() : ReadLightEffectFile(path);
  return lightEffects_;
}

// The .light file of an effect: an absolute Guid is used unchanged; a plain name is looked
// up beside the light configuration document, then in the default data folder. Anything
// else (a relative path, "..") is refused.
std::string CBasicProfiledata::LightEffectPath(const std::string& guid) const {
  if (guid.empty()) return {};
  const std::string fileName = guid + kLightEffectExtension;
  // An absolute Guid bypasses the plain-name check and both folders; only the extension is
  // appended.
  if (guid.front() == '/') return fileName;
  if (!platform::IsPlainFileName(fileName)) return {};
  const std::string beside = platform::JoinPath(FolderOf(configPath_), fileName);
  // The file beside the configuration wins when readable; without a default folder it is returned
  // anyway, even when it cannot be read.
  if (::access(beside.c_str(), R_OK) == 0 || defaultPath_.empty()) return beside;
  return platform::JoinPath(FolderOf(defaultPath_), fileName);
}

std::vector<KeyAssignEntry> CBasicProfiledata::GetKeyList() {
  keyList_ = ReadKeyList(currentEntry_);
  return keyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyAssignEntry>& list) {
  keyList_ = list;
  // WriteKeyList rewrites only "Assignment" values, while keyList_ keeps the full entries as
  // given.
  WriteKeyList(currentEntry_, list);
}

std::vector<KeyAssignEntry> CBasicProfiledata::GetOtherKeyList() {
  otherKeyList_ = ReadKeyList(otherEntry_);
  return otherKeyList_;
}

void CBasicProfiledata::SetOtherKeyList(const std::vector<KeyAssignEntry>& list) {
  otherKeyList_ = list;
  WriteKeyList(otherEntry_, list);
}

}  // namespace velmora::profiles
