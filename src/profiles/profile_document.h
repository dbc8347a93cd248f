// The header of a profile document: every profile document is made as a copy of another one
// (the default document, the profile it copies, an imported file) with its own name and UUID
// written over the source's.
#pragma once

#include <json/json.h>

#include <string>

#include "profiles/profile_list.h"

namespace velmora::profiles {

inline constexpr const char* kProfileNameKey = "profilename";
inline constexpr const char* kProfileUuidKey = "profileUUID";

// source with "profilename" and "profileUUID" set to entry's; a source that is no object (a
// missing default document) gives a document holding only those two.
Json::Value MakeProfileDocument(const Json::Value& source, const ProfileEntry& entry);

// Writes MakeProfileDocument(source, entry) as entry's document of folder, atomically; false
// when it could not be written.
[[nodiscard]] bool WriteProfileDocument(const std::string& folder, const Json::Value& source,
                                        const ProfileEntry& entry);

}  // namespace velmora::profiles
