/*
 * Carries out the profile operations on one device folder. Each method loads the list afresh
 * through LoadProfileList, changes its own copy and writes files back, a document before the list
 * that names it. Add, Copy and Import all finish through AppendEntry, and each new UUID comes from
 * NewUuid. Import passes a file through reading, parsing, a nesting check and
 * CheckImportedDocument before anything is written. The two switch functions turn each
 * ProfileImportProblem into a language key or an English sentence.
 */
#include "profiles/profile_store.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/document_file.h"
#include "platform/input_limits.h"
#include "platform/json_text.h"
#include "platform/text_case.h"
#include "profiles/json_access.h"
#include "profiles/json_file.h"
#include "profiles/profile_document.h"
#include "profiles/time_stamp_name.h"

namespace velmora::profiles {
namespace {

// The array whose element 0 holds the device's sections; CheckImportedDocument compares it and
// Reset copies from it.
constexpr const char* kDeviceKey = "Device";
// The headset's custom equalisers, kept through a reset.
constexpr const char* kKeptHeadsetSections[] = {"CustomEQNameInfo", "CustomEQHzValueInfo"};

// Empty text counts as blank too, because find_first_not_of returns npos on an empty view.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// The sign is checked before the cast, so a negative index cannot wrap to a huge size_t that
// passes the size test.
bool ValidIndex(const ProfileList& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.entries.size();
}

// The deepest nesting of arrays and objects in text (strings skipped), counted until limit is
// passed: tells a file nested too deep from one that is no JSON.
unsigned NestingDepth(std::string_view text, unsigned limit) {
  // The loop stops once deepest passes limit, so the result is at most limit + 1. A backslash
  // inside a string skips the next character, so \" does not end the string. A closer at depth 0
  // is ignored. Example: [{"a":[1]}] gives 3.
  unsigned depth = 0;
  unsigned deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The file base name: without folder and extension.
std::string BaseName(const std::string& path) {
  // Only '/' counts as a separator. A dot at position 0 is kept, so ".cfg" stays ".cfg", while
  // "/x/Game.json" gives "Game".
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

// Each enumerator returns inside the switch; the return after it only covers a value outside the
// enum.
std::string_view ProfileImportTextKey(ProfileImportProblem problem) {
  switch (problem) {
    case ProfileImportProblem::None:
      return {};
    case ProfileImportProblem::Unreadable:
      return "profile_import_unreadable_text";
    case ProfileImportProblem::TooLarge:
      return "profile_import_too_large_text";
    case ProfileImportProblem::TooDeep:
      return "profile_import_too_deep_text";
    case ProfileImportProblem::NotJson:
      return "profile_import_not_json_text";
    case ProfileImportProblem::NotProfile:
      return "profile_import_not_profile_text";
    case ProfileImportProblem::OtherFamily:
      return "profile_import_other_family_text";
    case ProfileImportProblem::NotWritten:
      return kProfileNotWrittenTextKey;
  }
  return {};
}

std::string_view ProfileImportDescription(ProfileImportProblem problem) {
  switch (problem) {
    case ProfileImportProblem::None:
      return {};
    case ProfileImportProblem::Unreadable:
      return "the file cannot be read";
    case ProfileImportProblem::TooLarge:
      return "the file is too large for a profile";
    case ProfileImportProblem::TooDeep:
      return "the file nests deeper than a profile can";
    case ProfileImportProblem::NotJson:
      return "the file is not JSON";
    case ProfileImportProblem::NotProfile:
      return "the file is not a profile";
    case ProfileImportProblem::OtherFamily:
      return "the file is a profile of another kind of device";
    case ProfileImportProblem::NotWritten:
      return "the profile could not be saved";
  }
  return {};
}

ProfileImportProblem CheckImportedDocument(const Json::Value& document,
                                           const Json::Value& defaultDocument) {
  // Cheap shape checks come first; a document without these keys is refused before its sections
  // are looked at.
  if (!document.isObject() || !document[kProfileNameKey].isString() ||
      !document[kProfileUuidKey].isString())
    return ProfileImportProblem::NotProfile;
  const Json::Value* devices = FindArray(document, kDeviceKey);
  const Json::Value* entry = devices != nullptr ? FindElement(*devices, 0) : nullptr;
  if (entry == nullptr || !entry->isObject()) return ProfileImportProblem::NotProfile;
  const Json::Value* defaults = FindArray(defaultDocument, kDeviceKey);
  const Json::Value* defaultEntry = defaults != nullptr ? FindElement(*defaults, 0) : nullptr;
  // A default without a usable Device[0] (for example one that could not be read) leaves nothing
  // to compare, so any profile document passes.
  if (defaultEntry == nullptr || !defaultEntry->isObject()) return ProfileImportProblem::None;
  // The first loop requires every imported section to exist in the default with the same JSON
  // type; the second requires every default section to exist in the import. Together they demand
  // the same set of sections.
  for (const std::string& section : entry->getMemberNames()) {
    const Json::Value* own = FindMember(*defaultEntry, section.c_str());
    if (own == nullptr || own->type() != (*entry)[section].type())
      return ProfileImportProblem::OtherFamily;
  }
  for (const std::string& section : defaultEntry->getMemberNames()) {
    if (!entry->isMember(section)) return ProfileImportProblem::OtherFamily;
  }
  return ProfileImportProblem::None;
}

ProfileStore::ProfileStore(std::string folder, std::string defaultDocument, int deviceType)
    : folder_(std::move(folder)),
      defaultDocument_(std::move(defaultDocument)),
      deviceType_(deviceType) {}

ProfileList ProfileStore::Load() const { return LoadProfileList(folder_, defaultDocument_); }

// Reads the list from disk on each call and returns the first entry whose name matches without
// regard to case.
int ProfileStore::Find(std::string_view name) const {
  const ProfileList list = Load();
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (SameProfileName(list.entries[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::string ProfileStore::NewUuid(const ProfileList& list) const {
  // A candidate is refused both when a document file of that name exists and when a list entry
  // already uses it, even one whose document is missing.
  for (;;) {
    std::string uuid = MakeTimeStampName();
    bool used = ::access(ProfileDocumentPath(folder_, uuid).c_str(), F_OK) == 0;
    for (const ProfileEntry& entry : list.entries) used = used || entry.uuid == uuid;
    if (!used) return uuid;
  }
}

ProfileChange ProfileStore::AppendEntry(ProfileList& list, ProfileEntry entry,
                                        const Json::Value& source) {
  // The document goes first, so the list never names a file that does not exist. On a failed list
  // write the document is unlinked and the entry popped, so the caller's list matches the disk
  // again.
  if (!WriteProfileDocument(folder_, source, entry)) return ProfileChange::NotWritten;
  list.entries.push_back(entry);
  if (!WriteProfileList(folder_, list)) {
    ::unlink(ProfileDocumentPath(folder_, entry.uuid).c_str());
    list.entries.pop_back();
    return ProfileChange::NotWritten;
  }
  return ProfileChange::Done;
}

ProfileOutcome ProfileStore::Add(std::string_view name) {
  ProfileList list = Load();
  // A default ProfileOutcome is returned: NotDone with index -1.
  if (list.entries.size() >= kMaxAddedProfiles) return {};
  std::string chosen = CutProfileName(name);
  // chosen.empty() forces at least one pass. With "profile1" and "profile2" taken, the loop ends
  // at "profile3". A given name is checked after cutting, so blank or taken refers to the cut
  // name.
  if (name.empty()) {
    for (int n = 1; chosen.empty() || HasProfileName(list.entries, chosen); ++n)
      chosen = "profile" + std::to_string(n);
  } else if (IsBlank(chosen)) {
    return {ProfileChange::NameBlank};
  } else if (HasProfileName(list.entries, chosen)) {
    return {ProfileChange::NameTaken};
  }
  ProfileEntry entry{std::move(chosen), NewUuid(list)};
  const ProfileChange change = AppendEntry(list, entry, ReadJsonFile(defaultDocument_));
  // The new entry is the last one, so its index is size - 1.
  return {change, change == ProfileChange::Done ? static_cast<int>(list.entries.size()) - 1 : -1};
}

ProfileOutcome ProfileStore::Copy(int index) {
  ProfileList list = Load();
  if (!ValidIndex(list, index)) return {};
  const ProfileEntry& source = list.entries[static_cast<size_t>(index)];
  // " copy" is added until the name is free: "Game" with "Game copy" taken becomes "Game copy
  // copy".
  std::string name = source.name + " copy";
  while (HasProfileName(list.entries, name)) name += " copy";
  const Json::Value document = ReadJsonFile(ProfileDocumentPath(folder_, source.uuid));
  ProfileEntry entry{CutProfileName(name), NewUuid(list)};
  // A name cut to the edit's length may meet a name that is taken: numbered like an import.
  for (int n = 1; HasProfileName(list.entries, entry.name); ++n)
    entry.name = CutProfileName(source.name) + "(" + std::to_string(n) + ")";
  const ProfileChange change = AppendEntry(list, std::move(entry), document);
  return {change, change == ProfileChange::Done ? static_cast<int>(list.entries.size()) - 1 : -1};
}

RenameResult ProfileStore::Rename(int index, std::string_view text) {
  // The name is cut and checked for blankness before the list is read. Passing index as skip lets
  // a profile keep its own name with other casing.
  const std::string name = CutProfileName(text);
  if (IsBlank(name)) return RenameResult::Blank;
  ProfileList list = Load();
  if (!ValidIndex(list, index)) return RenameResult::NotWritten;
  if (HasProfileName(list.entries, name, index)) return RenameResult::Taken;
  ProfileEntry& entry = list.entries[static_cast<size_t>(index)];
  const std::string documentPath = ProfileDocumentPath(folder_, entry.uuid);
  entry.name = name;
  // Both files are written before either is replaced; the list, which decides the names
  // shown, goes in place first.
  platform::StagedFile document(
      documentPath, StyledJsonText(MakeProfileDocument(ReadJsonFile(documentPath), entry)));
  platform::StagedFile listFile(ProfileListPath(folder_),
                                StyledJsonText(ProfileListDocument(list)));
  if (!document.IsStaged() || !listFile.IsStaged() || !listFile.Commit())
    return RenameResult::NotWritten;
  // A document left with its old name still opens; the list holds the name.
  std::ignore = document.Commit();
  return RenameResult::Renamed;
}

ProfileOutcome ProfileStore::Delete(int index) {
  ProfileList list = Load();
  // Fewer than two entries is refused, so at least one always remains for the selection to point
  // at.
  if (!ValidIndex(list, index) || list.entries.size() < 2) return {};
  const ProfileEntry removed = list.entries[static_cast<size_t>(index)];
  // After the erase, positions above index shift down by one. Example: four entries with 2
  // selected; deleting 2 selects 1, deleting 0 moves the selection to 1 (the same profile),
  // deleting 3 leaves 2.
  list.entries.erase(list.entries.begin() + index);
  // The selected profile deleted, the one before it (or the first) is selected; another one
  // deleted, the selection stays on the same profile.
  if (index == list.selected)
    list.selected = index > 0 ? index - 1 : 0;
  else if (index < list.selected)
    --list.selected;
  // The list is written before the document is unlinked. On failure nothing was removed, and the
  // outcome carries index -1.
  if (!WriteProfileList(folder_, list)) return {ProfileChange::NotWritten};
  // The list no longer names the document: a document that cannot be removed is only a
  // stray file of the folder.
  ::unlink(ProfileDocumentPath(folder_, removed.uuid).c_str());
  return {ProfileChange::Done, list.selected};
}

ProfileChange ProfileStore::Reset(int index) {
  const ProfileList list = Load();
  if (!ValidIndex(list, index)) return ProfileChange::NotDone;
  const ProfileEntry& entry = list.entries[static_cast<size_t>(index)];
  // MakeProfileDocument puts the entry's own name and UUID into a fresh copy of the default
  // document.
  Json::Value document = MakeProfileDocument(ReadJsonFile(defaultDocument_), entry);
  if (deviceType_ == kHeadsetDeviceType) {
    const Json::Value current = ReadJsonFile(ProfileDocumentPath(folder_, entry.uuid));
    const Json::Value* devices = FindArray(current, kDeviceKey);
    const Json::Value* own = devices != nullptr ? FindElement(*devices, 0) : nullptr;
    if (own != nullptr && own->isObject()) {
      // Only sections present in the current document are copied over; a missing one keeps the
      // default's value.
      Json::Value* target = WritableElement(WritableMember(document, kDeviceKey), 0);
      for (const char* section : kKeptHeadsetSections) {
        if (const Json::Value* kept = FindMember(*own, section)) (*target)[section] = *kept;
      }
    }
  }
  return WriteProfileDocument(folder_, document, entry) ? ProfileChange::Done
                                                        : ProfileChange::NotWritten;
}

ProfileStore::ImportOutcome ProfileStore::Import(const std::string& path) {
  std::string text;
  // errno is read straight after the failed read, so EFBIG still reports the size limit rather
  // than the result of a later call.
  if (!platform::ReadDocumentFile(path, text))
    return {errno == EFBIG ? ProfileImportProblem::TooLarge : ProfileImportProblem::Unreadable};
  Json::Value document;
  if (!platform::ParseJsonText(text, document)) {
    // A parse failure is TooDeep only when the raw text nests past kMaxJsonDepth; any other
    // failure is NotJson.
    return {NestingDepth(text, platform::kMaxJsonDepth) > platform::kMaxJsonDepth
                ? ProfileImportProblem::TooDeep
                : ProfileImportProblem::NotJson};
  }
  const ProfileImportProblem problem =
      CheckImportedDocument(document, ReadJsonFile(defaultDocument_));
  if (problem != ProfileImportProblem::None) return {problem};
  // The list is loaded only after the document has passed every check, so a refused file touches
  // nothing.
  ProfileList list = Load();
  std::string name = CutProfileName(BaseName(path));
  if (IsBlank(name)) name = "profile1";
  // Appended piece by piece: GCC 12 at -O3 takes `name += "(" + ... + ")"` for an overlapping
  // copy (a false -Wrestrict).
  for (int n = 1; HasProfileName(list.entries, name); ++n)
    name.append("(").append(std::to_string(n)).append(")");
  ProfileEntry entry{std::move(name), NewUuid(list)};
  if (AppendEntry(list, std::move(entry), document) != ProfileChange::Done)
    return {ProfileImportProblem::NotWritten};
  return {ProfileImportProblem::None, static_cast<int>(list.entries.size()) - 1};
}

bool ProfileStore::Export(int index, const std::string& path) const {
  // A document that reads as null is refused rather than written out as an empty export.
  const ProfileList list = Load();
  if (!ValidIndex(list, index)) return false;
  const Json::Value document =
      ReadJsonFile(ProfileDocumentPath(folder_, list.entries[static_cast<size_t>(index)].uuid));
  return !document.isNull() && WriteJsonFile(path, document) == WriteResult::Ok;
}

bool ProfileStore::Select(int index) {
  ProfileList list = Load();
  if (!ValidIndex(list, index)) return false;
  // An index that is already selected returns true without rewriting the list.
  if (list.selected == index) return true;
  list.selected = index;
  return WriteProfileList(folder_, list);
}

}  // namespace velmora::profiles
