// A device data folder for the profile list tests: a scratch folder with a small default
// document beside it, and a snapshot of every file in the folder to compare before and after.
#pragma once

#include <json/json.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/atomic_file.h"
#include "profiles/json_file.h"
#include "profiles/profile_list.h"
#include "scratch_folder.h"

namespace velmora::profiles::testing {

class ProfileFolder {
 public:
  ProfileFolder() {
    std::filesystem::create_directory(Data());
    Json::Value document(Json::objectValue);
    document["profilename"] = "";
    document["profileUUID"] = "";
    Json::Value& entry = document["Device"][0];
    entry["LightInfo"]["SelectItem"] = 3;
    entry["KeyList"][0]["Assignment"] = 0x020004;
    entry["SystemStages"]["Repeat"] = 1;
    std::ignore = WriteJsonFile(Default(), document);
  }
  // The device data folder and the family's default document (outside the data folder).
  std::string Data() const { return scratch_.File("data"); }
  std::string Default() const { return scratch_.File("keyboard.Json"); }
  std::string File(const std::string& name) const { return Data() + "/" + name; }
  std::string Document(const std::string& uuid) const { return ProfileDocumentPath(Data(), uuid); }
  Json::Value ReadList() const { return ReadJsonFile(ProfileListPath(Data())); }

  // Every file of the data folder by name, with its content.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(Data()))
      files[item.path().filename().string()] = ReadText(item.path().string());
    return files;
  }

  // Writes a list of (name, uuid) entries with each its document from the default.
  void MakeProfiles(const std::vector<ProfileEntry>& entries, int selected = 0) const {
    ProfileList list{entries, selected};
    for (const ProfileEntry& entry : entries) {
      Json::Value document = ReadJsonFile(Default());
      document["profilename"] = entry.name;
      document["profileUUID"] = entry.uuid;
      document["Device"][0]["LightInfo"]["SelectItem"] = static_cast<int>(entry.name.size());
      std::ignore = WriteJsonFile(Document(entry.uuid), document);
    }
    std::ignore = WriteProfileList(Data(), list);
  }

 private:
  ScratchFolder scratch_;
};

}  // namespace velmora::profiles::testing
