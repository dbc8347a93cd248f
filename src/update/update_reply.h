// The result of one update query and how the server's reply document fills it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmora::update {

// Status values of a query whose reply document was read.
inline constexpr int32_t kUpdateAvailable = 1;  // the server has a newer version
inline constexpr int32_t kUpdateNewest = 7;     // the current version is the newest

// Size of the buffer an update reply is read into; a longer reply is refused.
inline constexpr size_t kUpdateReplyBufferSize = 102400;

struct UpdateQueryResult {
  int32_t status = 0;  // kUpdateAvailable or kUpdateNewest; 0 while no reply document was read
  int32_t deviceId = 0;
  std::string name;
  std::string currentVersionText;
  std::string versionName;
  std::string newVersionText;
  std::string downloadPath;
  std::string sha256;  // the file's SHA-256 digest, 64 lower-case hex digits; empty: none given
  std::string spare;
};

// Reads the reply held in buffer (its text ends at the first zero byte or the buffer's end).
// When it is no JSON document the result stays as it is. Otherwise the reply's "path",
// "name", "version_name" and "device_id" are taken, "version" is read (hexadecimal for
// firmware, decimal for the application) and compared with currentVersion for the status;
// the version texts are "V%04x" and "V" + the reply's version for firmware, "V%d" and the
// reply's version name for the application. "sha256" is taken when it is 64 hexadecimal
// digits (kept in lower case). A key that is absent or of another type, or a malformed
// digest, reads as empty or 0.
void ReadUpdateReply(std::span<const char> buffer, int32_t currentVersion, bool firmware,
                     UpdateQueryResult& result);

}  // namespace velmora::update
