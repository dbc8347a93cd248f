// The profile list of a device data folder ("ProfileList.ini", a JSON document despite its
// name): the user's profiles in display order, each a name and the UUID that names its profile
// document (UUID + ".Json" in the same folder), and which one is selected. Reading it repairs
// whatever a crash, a hand edit or an older version left: the list that is read is always one
// whose every entry names a plain file of its own folder that exists.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::profiles {

inline constexpr std::string_view kProfileListFileName = "ProfileList.ini";
inline constexpr std::string_view kProfileDocumentExtension = ".Json";
// The name the profile name edit takes at most, in characters; longer names are cut to it.
inline constexpr size_t kMaxProfileNameLength = 32;

struct ProfileEntry {
  std::string name;
  std::string uuid;
  bool operator==(const ProfileEntry&) const = default;
};

struct ProfileList {
  std::vector<ProfileEntry> entries;
  // Index of the selected entry; always a valid index of a list that has entries.
  int selected = 0;
  bool operator==(const ProfileList&) const = default;
};

// folder + "ProfileList.ini"; folder + uuid + ".Json".
std::string ProfileListPath(const std::string& folder);
std::string ProfileDocumentPath(const std::string& folder, const std::string& uuid);

// True when uuid may name a profile document: a plain file name of the folder (no '/', no
// '\\', not "." or "..", no ".." inside, no NUL, not empty) that fits in a file name.
[[nodiscard]] bool IsUsableProfileUuid(std::string_view uuid);

// True when two names are the same without regard to case.
[[nodiscard]] bool SameProfileName(std::string_view a, std::string_view b);
// True when entries has a name equal to name without regard to case, other than entry skip.
[[nodiscard]] bool HasProfileName(const std::vector<ProfileEntry>& entries, std::string_view name,
                                  int skip = -1);
// name cut to kMaxProfileNameLength characters at a character boundary.
std::string CutProfileName(std::string_view name);

// What a list document read from disk came to.
struct ParsedProfileList {
  ProfileList list;
  // The document was no profile list at all (not an object, no "profilelist" array): it is
  // kept aside and the list is made again from the documents of the folder.
  bool broken = false;
  // Something was mended (a name, a UUID, the selection, an entry that was no object was
  // dropped): the list is to be written back.
  bool mended = false;
  // Entries given a new UUID because theirs could not name a file of the folder or was used
  // by an earlier entry; copyFrom is the UUID whose document the new one starts from (empty:
  // the default document).
  struct NewDocument {
    size_t entry = 0;
    std::string copyFrom;
  };
  std::vector<NewDocument> newDocuments;
};

// Reads a list document (any JSON value): entries that are objects are taken in order; a
// missing or empty name becomes the next free "profile<n>", a name used before gets "(n)"
// appended, a name too long is cut; an unusable or repeated UUID is replaced with a new one; a
// "profileselect" that is no index of the list becomes 0. An empty "profilelist" is a list
// without entries (not broken).
ParsedProfileList ParseProfileList(const Json::Value& document);

// The list as its document: "profilelist" entries {"profilename", "profileUUID",
// "profileislink": 0, "profilelinkmame": ""} and "profileselect".
Json::Value ProfileListDocument(const ProfileList& list);

// Writes the list document of folder atomically; false when it could not be written (the file
// on disk is then as it was).
[[nodiscard]] bool WriteProfileList(const std::string& folder, const ProfileList& list);

// The profile list of folder, made whole:
// - a missing list, or one without entries, is made from the profile documents the folder
//   holds (the settings document of versions before profile lists among them), by their
//   "profilename"; a folder without any gets "profile1", a copy of the default document;
// - a list that is no list document is kept as "ProfileList.ini.broken" and made again the
//   same way, so no profile is lost;
// - an entry whose UUID cannot name a file of the folder keeps its name and place and gets a
//   new UUID and document (a copy of the default document); a UUID used by two entries gets
//   a copy of the document for the second;
// - an entry whose document is missing gets one copied from the default document;
// - temporary files that writes of a process that ended suddenly left behind are removed.
// New documents are written before the list that names them. Returns the list as it is on disk
// afterwards; when nothing could be written (a full disk) the mended list is still returned.
ProfileList LoadProfileList(const std::string& folder, const std::string& defaultDocumentPath);

// The profile documents of folder other than the selected one, in list order: what must be
// changed too when something every profile refers to changes (a macro is deleted and the keys
// that play it in the other profiles must forget it). Paths are folder + UUID + ".Json".
std::vector<std::string> OtherProfileDocumentPaths(const std::string& folder,
                                                   const std::string& defaultDocumentPath);

}  // namespace velmora::profiles
