// The audio style document "AudioFile.json": the four named styles of the music lighting and
// their red, green and blue levels, kept under "Device" / "AudioLightInfo".
#pragma once

#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>

#include "profiles/json_file.h"

namespace velmora::profiles {

inline constexpr int kAudioStyleCount = 4;
// The levels the style window's sliders set.
inline constexpr int kMaxAudioStyleLevel = 9;
inline constexpr const char* kAudioStyleFileName = "AudioFile.json";

struct AudioStyleLevels {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const AudioStyleLevels&) const = default;
};

// The styles as the main window and the style window hold them.
struct AudioStyleRecord {
  uint8_t style = 0;  // the chosen style, 0-3 (a stored value above 3 names none)
  std::array<std::string, kAudioStyleCount> names{};
  std::array<AudioStyleLevels, kAudioStyleCount> levels{};
  bool operator==(const AudioStyleRecord&) const = default;
};

// The record in an audio document ("Device" object); the empty record when the document or
// its "AudioLightInfo" is missing. Numbers keep their low 8 bits; members of the wrong type
// read as 0 or empty.
AudioStyleRecord ReadAudioStyleRecord(const Json::Value& audioDocument);
// Sets "AudioLightInfo" of the audio document to the record; other members stay.
void WriteAudioStyleRecord(Json::Value& audioDocument, const AudioStyleRecord& record);

// The three levels the capture program is sent for the record's chosen style; a green of 0 is
// sent as 1. A style above 3 has no levels: all three are 0 (green 1).
AudioStyleLevels LevelsToSend(const AudioStyleRecord& record);

// The user's "AudioFile.json" and its default copy.
class AudioStyleDocument {
 public:
  // userPath: the user's file; defaultPath: the shipped default.
  AudioStyleDocument(std::string userPath, std::string defaultPath);

  // Reads the user file; a missing one, or one without a "Device" object, is replaced by the
  // default copy (a file that exists but cannot be read is kept aside as ".broken" first).
  // Without a default the document stays null.
  void Load();
  // Replaces the user file by the default copy and takes its "Device" object.
  void Reset();
  // The record of the document (the empty record while it is null).
  AudioStyleRecord Read() const { return ReadAudioStyleRecord(device_); }
  void Write(const AudioStyleRecord& record) { WriteAudioStyleRecord(device_, record); }
  // Writes the document as the "Device" object of the user file; the file's other members stay.
  WriteResult Save() const;

  const Json::Value& Device() const { return device_; }
  const std::string& UserPath() const { return userPath_; }

 private:
  // Copies the default document to the user file and takes its "Device" object.
  void TakeDefault();

  std::string userPath_;
  std::string defaultPath_;
  Json::Value device_;  // null while neither file gave one
};

}  // namespace velmora::profiles
