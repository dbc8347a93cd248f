#include "profiles/profile_list.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include "platform/atomic_file.h"
#include "platform/debug_output.h"
#include "platform/document_file.h"
#include "platform/paths.h"
#include "platform/text_case.h"
#include "profiles/json_access.h"
#include "profiles/json_file.h"
#include "profiles/profile_document.h"
#include "profiles/time_stamp_name.h"

namespace velmora::profiles {
namespace {

// A file name has at most 255 bytes; the extension takes five of them.
constexpr size_t kMaxUuidBytes = 255 - kProfileDocumentExtension.size();

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// The first "profile<n>" no entry uses.
std::string FreeNumberedName(const std::vector<ProfileEntry>& entries) {
  for (int n = 1;; ++n) {
    std::string name = "profile" + std::to_string(n);
    if (!HasProfileName(entries, name)) return name;
  }
}

// name, or name + "(1)", "(2)", ... until no entry uses it.
std::string UnusedName(const std::vector<ProfileEntry>& entries, const std::string& name) {
  if (!HasProfileName(entries, name)) return name;
  for (int n = 1;; ++n) {
    std::string candidate = name + "(" + std::to_string(n) + ")";
    if (!HasProfileName(entries, candidate)) return candidate;
  }
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The base names of the profile documents in folder ("<uuid>.Json" files that read as JSON
// objects), sorted so that the list made from them is the same every time.
std::vector<std::string> ProfileDocumentsIn(const std::string& folder) {
  std::vector<std::string> uuids;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return uuids;
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string name = item->d_name;
    if (name.size() <= kProfileDocumentExtension.size() ||
        !name.ends_with(kProfileDocumentExtension))
      continue;
    std::string uuid = name.substr(0, name.size() - kProfileDocumentExtension.size());
    if (!IsUsableProfileUuid(uuid)) continue;
    if (!ReadJsonFile(ProfileDocumentPath(folder, uuid)).isObject()) continue;
    uuids.push_back(std::move(uuid));
  }
  std::sort(uuids.begin(), uuids.end());
  return uuids;
}

// A list naming the profile documents folder holds, each by its own "profilename".
ProfileList ListFromDocuments(const std::string& folder) {
  ProfileList list;
  for (const std::string& uuid : ProfileDocumentsIn(folder)) {
    std::string name = CutProfileName(
        StringMember(ReadJsonFile(ProfileDocumentPath(folder, uuid)), kProfileNameKey));
    name = IsBlank(name) ? FreeNumberedName(list.entries) : UnusedName(list.entries, name);
    list.entries.push_back({std::move(name), uuid});
  }
  return list;
}

// Removes what writes cut short by a sudden end left in folder: "<file>.tmp-<pid>-<n>" of a
// process that no longer runs. Such a file is never named by the list.
void RemoveStaleTemporaryFiles(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string name = item->d_name;
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos) continue;
    const long pid = std::strtol(name.c_str() + mark + 5, nullptr, 10);
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
      continue;
    ::unlink(platform::JoinPath(folder, name).c_str());
  }
}

// A new UUID that no entry of list uses and that names no file of folder.
std::string NewUnusedUuid(const std::string& folder, const ProfileList& list) {
  for (;;) {
    std::string uuid = MakeTimeStampName();
    const bool used = std::any_of(list.entries.begin(), list.entries.end(),
                                  [&](const ProfileEntry& e) { return e.uuid == uuid; });
    if (!used && !FileExists(ProfileDocumentPath(folder, uuid))) return uuid;
  }
}

}  // namespace

std::string ProfileListPath(const std::string& folder) {
  return platform::JoinPath(folder, std::string(kProfileListFileName));
}

std::string ProfileDocumentPath(const std::string& folder, const std::string& uuid) {
  return platform::JoinPath(folder, uuid + std::string(kProfileDocumentExtension));
}

bool IsUsableProfileUuid(std::string_view uuid) {
  if (uuid.empty() || uuid.size() > kMaxUuidBytes) return false;
  if (uuid.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  if (uuid.find("..") != std::string_view::npos) return false;
  return uuid != ".";
}

bool SameProfileName(std::string_view a, std::string_view b) {
  return platform::EqualsIgnoringCase(a, b);
}

bool HasProfileName(const std::vector<ProfileEntry>& entries, std::string_view name, int skip) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (static_cast<int>(i) != skip && SameProfileName(entries[i].name, name)) return true;
  }
  return false;
}

std::string CutProfileName(std::string_view name) {
  size_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsUtf8Continuation(name[i])) continue;
    if (characters == kMaxProfileNameLength) return std::string(name.substr(0, i));
    ++characters;
  }
  return std::string(name);
}

ParsedProfileList ParseProfileList(const Json::Value& document) {
  ParsedProfileList parsed;
  if (!document.isObject() || !document["profilelist"].isArray()) {
    parsed.broken = true;
    return parsed;
  }
  std::vector<ProfileEntry>& entries = parsed.list.entries;
  std::set<std::string> uuidsSeen;
  for (const Json::Value& item : document["profilelist"]) {
    if (!item.isObject()) {
      parsed.mended = true;
      continue;
    }
    const std::string givenName = StringMember(item, kProfileNameKey);
    std::string name = CutProfileName(givenName);
    name = IsBlank(name) ? FreeNumberedName(entries) : UnusedName(entries, name);
    std::string uuid = StringMember(item, kProfileUuidKey);
    if (name != givenName) parsed.mended = true;
    if (!IsUsableProfileUuid(uuid) || uuidsSeen.contains(uuid)) {
      // The new UUID is given by the loader, which knows the folder; the document starts as a
      // copy of the first entry's with that UUID, or of the default document.
      parsed.newDocuments.push_back(
          {entries.size(), IsUsableProfileUuid(uuid) ? uuid : std::string()});
      parsed.mended = true;
      uuid.clear();
    } else {
      uuidsSeen.insert(uuid);
    }
    entries.push_back({std::move(name), std::move(uuid)});
  }
  // A number beyond any integer type reads as no selection rather than making JsonCpp throw.
  const std::optional<int64_t> select = ReadInteger(FindMember(document, "profileselect"));
  const bool selectValid = select && *select >= 0 && *select < static_cast<int64_t>(entries.size());
  parsed.list.selected = selectValid ? static_cast<int>(*select) : 0;
  if (!selectValid && !entries.empty()) parsed.mended = true;
  return parsed;
}

Json::Value ProfileListDocument(const ProfileList& list) {
  Json::Value document(Json::objectValue);
  Json::Value& entries = document["profilelist"] = Json::Value(Json::arrayValue);
  for (const ProfileEntry& entry : list.entries) {
    Json::Value item(Json::objectValue);
    item[kProfileNameKey] = entry.name;
    item[kProfileUuidKey] = entry.uuid;
    item["profileislink"] = 0;
    item["profilelinkmame"] = "";
    entries.append(std::move(item));
  }
  document["profileselect"] = list.selected;
  return document;
}

bool WriteProfileList(const std::string& folder, const ProfileList& list) {
  return WriteJsonFile(ProfileListPath(folder), ProfileListDocument(list)) == WriteResult::Ok;
}

ProfileList LoadProfileList(const std::string& folder, const std::string& defaultDocumentPath) {
  RemoveStaleTemporaryFiles(folder);
  const std::string listPath = ProfileListPath(folder);
  ParsedProfileList parsed = ParseProfileList(ReadJsonFile(listPath));
  if (parsed.broken && FileExists(listPath)) {
    platform::DebugOutputF("%s is no profile list: kept aside, made again from the documents",
                           listPath.c_str());
    platform::KeepBrokenDocument(listPath);
  }
  ProfileList& list = parsed.list;
  bool writeList = parsed.mended;
  if (list.entries.empty()) {
    list = ListFromDocuments(folder);
    parsed.newDocuments.clear();
    writeList = true;
  }
  if (list.entries.empty()) {
    list.entries.push_back({"profile1", ""});
    parsed.newDocuments.push_back({0, ""});
  }
  // Documents first: the list never names a document that is not there.
  for (const ParsedProfileList::NewDocument& made : parsed.newDocuments) {
    ProfileEntry& entry = list.entries[made.entry];
    entry.uuid = NewUnusedUuid(folder, list);
    const Json::Value source = made.copyFrom.empty()
                                   ? ReadJsonFile(defaultDocumentPath)
                                   : ReadJsonFile(ProfileDocumentPath(folder, made.copyFrom));
    std::ignore = WriteProfileDocument(folder, source, entry);  // a failure is retried below
  }
  for (const ProfileEntry& entry : list.entries) {
    const std::string path = ProfileDocumentPath(folder, entry.uuid);
    if (FileExists(path)) continue;
    std::ignore = WriteProfileDocument(folder, ReadJsonFile(defaultDocumentPath), entry);
    // A document that cannot be written leaves the entry to the device's own fallback: it
    // fills a missing document from the default when it applies the profile.
  }
  if (writeList && !WriteProfileList(folder, list))
    platform::DebugOutputF("%s cannot be written", listPath.c_str());
  return list;
}

std::vector<std::string> OtherProfileDocumentPaths(const std::string& folder,
                                                   const std::string& defaultDocumentPath) {
  const ProfileList list = LoadProfileList(folder, defaultDocumentPath);
  std::vector<std::string> paths;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (static_cast<int>(i) != list.selected)
      paths.push_back(ProfileDocumentPath(folder, list.entries[i].uuid));
  }
  return paths;
}

}  // namespace velmora::profiles
