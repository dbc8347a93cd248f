/*
 * Converts between the audio style section of a document and AudioStyleRecord, and keeps one
 * in-memory "Device" object for AudioStyleDocument. Load and Reset fill that object from the user
 * file or the default copy, Read and Write go through the two free functions, and Save merges it
 * back into the user file.
 */
#include "profiles/audio_style_document.h"

#include <utility>

#include "platform/document_file.h"
#include "profiles/json_access.h"

namespace velmora::profiles {
namespace {

constexpr const char* kInfoKey = "AudioLightInfo";
constexpr const char* kDeviceKey = "Device";
constexpr const char* kStyleKey = "nAudioStyle";
constexpr std::array<const char*, kAudioStyleCount> kNameKeys = {"nStyleName1", "nStyleName2",
                                                                 "nStyleName3", "nStyleName4"};
// Row s holds the level keys of style s; names count from 1 but levels from 0, so style 2 uses
// nStyleName3 for its name and nStyleR2, nStyleG2, nStyleB2 for its levels.
constexpr std::array<std::array<const char*, 3>, kAudioStyleCount> kLevelKeys = {{
    {"nStyleR0", "nStyleG0", "nStyleB0"},
    {"nStyleR1", "nStyleG1", "nStyleB1"},
    {"nStyleR2", "nStyleG2", "nStyleB2"},
    {"nStyleR3", "nStyleG3", "nStyleB3"},
}};

// The "Device" object of a document; null when it has none.
Json::Value DeviceOf(const Json::Value& document) {
  const Json::Value* device = FindObject(document, kDeviceKey);
  return device != nullptr ? *device : Json::Value();
}

}  // namespace

AudioStyleRecord ReadAudioStyleRecord(const Json::Value& audioDocument) {
  AudioStyleRecord record;
  const Json::Value* info = FindObject(audioDocument, kInfoKey);
  if (info == nullptr) return record;
  record.style = ByteMember(*info, kStyleKey);
  for (int s = 0; s < kAudioStyleCount; ++s) {
    record.names[s] = StringMember(*info, kNameKeys[s]);
    record.levels[s] = {ByteMember(*info, kLevelKeys[s][0]), ByteMember(*info, kLevelKeys[s][1]),
                        ByteMember(*info, kLevelKeys[s][2])};
  }
  return record;
}

void WriteAudioStyleRecord(Json::Value& audioDocument, const AudioStyleRecord& record) {
  // A fresh object replaces the whole section, so members of an earlier AudioLightInfo that the
  // record does not carry are dropped.
  Json::Value info(Json::objectValue);
  info[kStyleKey] = Json::UInt(record.style);
  for (int s = 0; s < kAudioStyleCount; ++s) info[kNameKeys[s]] = record.names[s];
  for (int s = 0; s < kAudioStyleCount; ++s) {
    info[kLevelKeys[s][0]] = Json::UInt(record.levels[s].red);
    info[kLevelKeys[s][1]] = Json::UInt(record.levels[s].green);
    info[kLevelKeys[s][2]] = Json::UInt(record.levels[s].blue);
  }
  // A null document, as device_ is before any file gave one, becomes an object here, so Write
  // produces a document without a prior successful Load.
  if (!audioDocument.isObject()) audioDocument = Json::Value(Json::objectValue);
  audioDocument[kInfoKey] = std::move(info);
}

AudioStyleLevels LevelsToSend(const AudioStyleRecord& record) {
  AudioStyleLevels levels;
  if (record.style < kAudioStyleCount) levels = record.levels[record.style];
  // Example: style 1 with levels {5, 0, 3} sends {5, 1, 3}; style 7 sends {0, 1, 0}.
  if (levels.green == 0) levels.green = 1;
  return levels;
}

AudioStyleDocument::AudioStyleDocument(std::string userPath, std::string defaultPath)
    : userPath_(std::move(userPath)), defaultPath_(std::move(defaultPath)) {}

void AudioStyleDocument::Load() {
  device_ = DeviceOf(ReadJsonFile(userPath_));
  if (!device_.isNull()) return;
  // A file that is there but gives no document is a hand edit gone wrong: keep it aside.
  if (!ReadJsonFile(defaultPath_).isNull()) platform::KeepBrokenDocument(userPath_);
  TakeDefault();
}

void AudioStyleDocument::Reset() { TakeDefault(); }

void AudioStyleDocument::TakeDefault() {
  const Json::Value defaults = ReadJsonFile(defaultPath_);
  device_ = DeviceOf(defaults);
  if (defaults.isNull()) return;
  std::ignore = WriteJsonFile(userPath_, defaults);
}

WriteResult AudioStyleDocument::Save() const {
  Json::Value file = ReadJsonFile(userPath_);
  if (!file.isObject()) file = Json::Value(Json::objectValue);
  file[kDeviceKey] = device_;
  return WriteJsonFile(userPath_, file);
}

}  // namespace velmora::profiles
