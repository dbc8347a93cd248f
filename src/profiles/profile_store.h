// The user's profiles of one device data folder and what can be done with them: add, copy,
// rename, delete, reset, import, export and select. The profile panel, the device API and
// velmora-ctl all go through these, so the rules are the same whichever way the user comes.
// Every operation reads "ProfileList.ini" afresh (LoadProfileList), changes it and writes it
// back at once; a document is written before the list that names it and the list before a
// document it no longer names is removed, so an operation that fails half-way (a full disk)
// leaves the list and the documents as they were.
#pragma once

#include <json/json.h>

#include <string>
#include <string_view>

#include "profiles/profile_list.h"

namespace velmora::profiles {

// AddProfile stops at this many profiles; copies and imports may go beyond it.
inline constexpr size_t kMaxAddedProfiles = 50;
// The device type whose reset keeps the user's custom equalisers (the headset).
inline constexpr int kHeadsetDeviceType = 7;

// What an operation came to.
enum class ProfileChange {
  Done,
  NotDone,     // nothing to do: no such profile, the last one, the list is full
  NameBlank,   // the name is empty or white space only
  NameTaken,   // another profile has the name (without regard to case)
  NotWritten,  // a file could not be written; everything is as before
};

struct ProfileOutcome {
  ProfileChange change = ProfileChange::NotDone;
  // Add, copy, import: the new profile's index; delete: the index selected afterwards.
  int index = -1;
};

// The results RenameProfile reports, as the design numbers them (plus -1 for a failed write).
enum class RenameResult : int { Taken = 0, Renamed = 1, Blank = 2, NotWritten = -1 };

// Why an imported file was refused.
enum class ProfileImportProblem {
  None,
  Unreadable,   // missing, not a regular file, or cannot be read
  TooLarge,     // above the document size limit
  TooDeep,      // nested deeper than the JSON limit
  NotJson,      // not one JSON value
  NotProfile,   // JSON, but no profile document ("profilename", "profileUUID", "Device")
  OtherFamily,  // a profile document of another device family
  NotWritten,   // the new document or the list could not be written
};

// The language key that tells the user about problem (empty for None), and the same in
// English for the device API and logs.
std::string_view ProfileImportTextKey(ProfileImportProblem problem);
std::string_view ProfileImportDescription(ProfileImportProblem problem);
// The language key of the message for a profile change that could not be written.
inline constexpr std::string_view kProfileNotWrittenTextKey = "profile_not_written_text";

// Checks a document read from an imported file against the family's default document: it is
// a profile document ("profilename" and "profileUUID" strings, "Device"[0] an object) whose
// entry holds only sections the family's default entry has, each of the same JSON kind, and
// every one of the default's. A null default accepts any profile document.
[[nodiscard]] ProfileImportProblem CheckImportedDocument(const Json::Value& document,
                                                         const Json::Value& defaultDocument);

class ProfileStore {
 public:
  // folder: the device data folder; defaultDocument: the family's default document path;
  // deviceType: 1 keyboard, 2 mouse, 3 mouse pad, 7 headset.
  ProfileStore(std::string folder, std::string defaultDocument, int deviceType);

  const std::string& Folder() const { return folder_; }
  const std::string& DefaultDocument() const { return defaultDocument_; }

  // The list as it is on disk, made whole (LoadProfileList).
  [[nodiscard]] ProfileList Load() const;
  // The index of the profile named name (without regard to case), -1 when none is.
  [[nodiscard]] int Find(std::string_view name) const;

  // A new profile, a copy of the default document, at the end of the list. Without a name it
  // is the first free "profile<n>"; a given name is cut to the edit's length. NotDone when the
  // list holds kMaxAddedProfiles. The selection does not move.
  [[nodiscard]] ProfileOutcome Add(std::string_view name = {});
  // A copy of profile index, named "<name> copy" (" copy" again while that is taken).
  [[nodiscard]] ProfileOutcome Copy(int index);
  // Gives profile index the name text (cut to the edit's length); blank text and a name another
  // profile has are refused.
  [[nodiscard]] RenameResult Rename(int index, std::string_view text);
  // Removes profile index and its document. NotDone for the last profile or a bad index. When
  // it was the selected one, the profile before it (or the first) becomes the selected one;
  // otherwise the same profile stays selected. outcome.index is the selection afterwards.
  [[nodiscard]] ProfileOutcome Delete(int index);
  // Profile index becomes the default document again under its own name and UUID; a headset's
  // custom equaliser names and bands are kept.
  [[nodiscard]] ProfileChange Reset(int index);
  // The file at path as a new profile named after the file (with "(n)" appended while the name
  // is taken), after CheckImportedDocument. On a problem nothing on disk changes.
  struct ImportOutcome {
    ProfileImportProblem problem = ProfileImportProblem::None;
    int index = -1;
  };
  [[nodiscard]] ImportOutcome Import(const std::string& path);
  // Writes profile index's document, unchanged, to path (atomically).
  [[nodiscard]] bool Export(int index, const std::string& path) const;
  // Makes profile index the selected one ("profileselect"); false for a bad index or when the
  // list could not be written.
  [[nodiscard]] bool Select(int index);

 private:
  // Appends entry (whose document is written first from source) to list and writes the list;
  // the new document is removed again when the list cannot be written.
  ProfileChange AppendEntry(ProfileList& list, ProfileEntry entry, const Json::Value& source);
  std::string NewUuid(const ProfileList& list) const;

  std::string folder_;
  std::string defaultDocument_;
  int deviceType_ = 0;
};

}  // namespace velmora::profiles
