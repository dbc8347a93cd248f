/*
 * Builds a profile document by copying a source object and writing the entry's name and UUID over
 * it, then writes it to the entry's path.
 */
#include "profiles/profile_document.h"

#include "profiles/json_file.h"

namespace velmora::profiles {

Json::Value MakeProfileDocument(const Json::Value& source, const ProfileEntry& entry) {
  Json::Value document = source.isObject() ? source : Json::Value(Json::objectValue);
  document[kProfileNameKey] = entry.name;
  document[kProfileUuidKey] = entry.uuid;
  return document;
}

bool WriteProfileDocument(const std::string& folder, const Json::Value& source,
                          const ProfileEntry& entry) {
  // Any result other than WriteResult::Ok gives false.
  return WriteJsonFile(ProfileDocumentPath(folder, entry.uuid),
                       MakeProfileDocument(source, entry)) == WriteResult::Ok;
}

}  // namespace velmora::profiles
