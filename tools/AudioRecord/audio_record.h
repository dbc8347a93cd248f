// velmora-audio-record's work: capture (or read a WAV file), measure the spectrum at a steady
// block rate and send the blocks to the main window over the session bus, or print them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::audio_record {

// Exit codes of velmora-audio-record.
inline constexpr int kExitDone = 0;            // told to quit, the file ended or the program ended
inline constexpr int kExitFailed = 1;          // the WAV file, the bus or the lock cannot be used
inline constexpr int kExitUsage = 2;           // unusable arguments
inline constexpr int kExitAlreadyRunning = 3;  // another capture program holds the lock

// Spectrum blocks per second; each block's deadline follows the one before by the period.
inline constexpr int kBlocksPerSecond = 40;
// How long the capture program waits for the main program's bus name before it gives up.
inline constexpr int kMainProgramWaitSeconds = 10;

// The values of the parameter block (kind 2), in order.
enum class CaptureState : int32_t {
  kStopped = 0,        // told to stop, or not yet told to start
  kCapturing = 1,      // recording the default output's monitor
  kNoSoundServer = 2,  // waiting for a sound server
  kReadingFile = 3,    // --wav
};

// Runs what the arguments ask for. Blocks SIGTERM and SIGINT for the whole process (they end
// it cleanly), so it must run before any other thread is started.
int RunAudioRecord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora::audio_record
