// The command line of velmora-audio-record.
#pragma once

#include <string>
#include <vector>

namespace velmora::audio_record {

struct RecordArguments {
  bool usable = false;
  bool help = false;
  std::string wavPath;  // --wav FILE: the file instead of the sound card
  bool print = false;   // --print: each block's 25 bands on standard output, nothing sent
  std::string error;    // when not usable: what is wrong
};

inline constexpr const char* kRecordUsage =
    "usage: velmora-audio-record [--wav FILE] [--print]\n"
    "  Captures what the computer plays (or reads FILE, a WAV file) and sends its spectrum to\n"
    "  the running VELMORA Q7 PRO. --print writes each block's 25 bands to standard output\n"
    "  instead and needs no running program.\n";

// Reads the arguments (without the program name); each option at most once, --wav with a
// non-empty file name.
RecordArguments ParseRecordArguments(const std::vector<std::string>& args);

}  // namespace velmora::audio_record
