// Fuzzes the reading of update replies: the first byte's low bit picks a firmware or an
// application target, the next four bytes are the current version (little-endian), the rest
// is the reply buffer exactly as long as the input, so a reply without a zero byte is read
// up to the buffer's end and no further.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "update/update_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size - 5 > velmora::update::kUpdateReplyBufferSize) return 0;
  const bool firmware = (data[0] & 1) != 0;
  uint32_t version = 0;
  std::memcpy(&version, data + 1, sizeof version);
  const std::vector<char> reply(data + 5, data + size);
  velmora::update::UpdateQueryResult result;
  velmora::update::ReadUpdateReply(reply, static_cast<int32_t>(version), firmware, result);
  // A digest is kept only as 64 lower-case hexadecimal digits.
  if (!result.sha256.empty() &&
      (result.sha256.size() != 64 ||
       result.sha256.find_first_not_of("0123456789abcdef") != std::string::npos))
    __builtin_trap();
  return 0;
}
