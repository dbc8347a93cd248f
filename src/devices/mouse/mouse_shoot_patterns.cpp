// The mouse's shooting patterns: the four pattern files of its user data folder written to
// the mouse in one image.
#include <array>
#include <tuple>

#include "devices/macro_upload_image.h"
#include "devices/mouse/mouse_device.h"

namespace velmora::devices {

ShootUploadResult COrvaneMouseDevice::UploadShootPatterns() {
  ShootUploadResult upload;
  // A mouse behind a receiver without link gets nothing.
  if (!Reachable()) return upload;
  // Every file is checked before anything is sent: a file edited by hand into something that
  // is not a pattern would otherwise reach the mouse as clicks and moves nobody chose.
  std::array<Json::Value, profiles::kShootPatternCount> events;
  const std::string folder = UserDataFolder();
  for (int n = 0; n < profiles::kShootPatternCount; ++n) {
    Json::Value document;
    upload.problem =
        profiles::ReadShootPatternFile(profiles::ShootPatternPath(folder, n), document);
    if (upload.problem != profiles::ShootFileProblem::None) {
      upload.refusedPattern = n;
      return upload;
    }
    events[n] = document["Events"];
  }
  // The information record is read first, as before every block the mouse takes.
  std::ignore = ReadDeviceInfo();
  const std::vector<uint8_t> image = BuildMacroUploadImage(events);
  const transport::CommandSequenceLock sequence(commandChannel_);
  if (!transport::Succeeded(commandChannel_.BeginConfig())) return upload;
  upload.result = commandChannel_.WriteShootData(image);
  if (commandChannel_.QueryLink()) EndConfiguration();
  return upload;
}

}  // namespace velmora::devices
