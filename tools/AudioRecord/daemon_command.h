// What the main window tells the capture program over the bus: the audio daemon message
// (wParam 0 … 8) and the style-level block of kind 10, read into one command.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/message_bus.h"

namespace velmora::audio_record {

// The audio daemon message's wParam values; these are the main window's numbers and are kept
// so that both programs agree on them.
enum class DaemonCommand {
  kHello = 0,        // lParam: the main window; answered with the parameter block
  kStart = 1,        // capture and send spectrum blocks
  kStop = 2,         // stop capturing and sending (nothing is computed while stopped)
  kReset = 3,        // forget the sound heard so far
  kRelease = 4,      // let go of the sound server
  kQuit = 5,         // end the program
  kRedLevel = 6,     // lParam: the red level of the style
  kGreenLevel = 7,   // lParam: the green level
  kBlueLevel = 8,    // lParam: the blue level
  kStyleLevels = 10  // the block of kind 10: red, green and blue at once
};

// Copy-data kinds; the main window's numbers, kept so that both programs agree on them.
inline constexpr uint32_t kSpectrumBlockKind = 1;
inline constexpr uint32_t kParameterBlockKind = 2;
inline constexpr uint32_t kStyleLevelsBlockKind = 10;
inline constexpr size_t kStyleLevelsBlockSize = 40;
inline constexpr int kParameterCount = 6;

struct DaemonRequest {
  DaemonCommand command = DaemonCommand::kHello;
  int64_t value = 0;       // kRedLevel … kBlueLevel: the level (low 8 bits of lParam)
  int32_t levels[3] = {};  // kStyleLevels: red, green, blue (low 8 bits of each)
};

// The request a bus message carries: the audio daemon message with wParam 0 to 8 (no block),
// or a block of kind 10 of exactly 40 bytes. Anything else is no request.
std::optional<DaemonRequest> ReadDaemonRequest(const platform::BusMessage& message);

}  // namespace velmora::audio_record
