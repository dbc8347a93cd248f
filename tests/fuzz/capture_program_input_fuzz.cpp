// Fuzzes what the capture program reads from others: its command line (arguments separated by
// NUL bytes) and the main window's bus messages (the first byte picks a copy-data block of
// kind 10 or 1, or a daemon message whose wParam and lParam come from the next bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_identity.h"
#include "daemon_command.h"
#include "record_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::audio_record;
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const RecordArguments arguments = ParseRecordArguments(args);
  if (arguments.usable != arguments.error.empty()) std::abort();
  if (arguments.usable && arguments.wavPath.empty() &&
      std::find(args.begin(), args.end(), "--wav") != args.end())
    std::abort();

  if (size == 0) return 0;
  velmora::platform::BusMessage message;
  const uint8_t pick = data[0] % 3;
  if (pick == 0) {
    message.name = velmora::app::kAudioDaemonMessage;
    if (size >= 17) {
      std::memcpy(&message.wParam, data + 1, 8);
      std::memcpy(&message.lParam, data + 9, 8);
    }
  } else {
    message.name = "WM_COPYDATA";
    message.dataKind = pick == 1 ? kStyleLevelsBlockKind : kSpectrumBlockKind;
    message.data.assign(data + 1, data + size);
  }
  const auto request = ReadDaemonRequest(message);
  if (!request) return 0;
  if (request->value < 0 || request->value > 255) std::abort();
  for (int32_t level : request->levels)
    if (level < 0 || level > 255) std::abort();
  return 0;
}
