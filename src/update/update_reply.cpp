#include "update/update_reply.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/json_text.h"
#include "profiles/json_access.h"
#include "update/sha256.h"

namespace velmora::update {
namespace {

std::string_view ReplyText(std::span<const char> buffer) {
  if (buffer.empty()) return {};
  const void* zero = std::memchr(buffer.data(), '\0', buffer.size());
  const size_t length =
      zero ? static_cast<size_t>(static_cast<const char*>(zero) - buffer.data()) : buffer.size();
  return {buffer.data(), length};
}

// The "version" member as text: a string as it is, an integer in decimal, anything else empty.
std::string VersionMember(const Json::Value& root) {
  const Json::Value* value = profiles::FindMember(root, "version");
  if (value == nullptr) return {};
  if (value->isString()) return value->asString();
  if (value->isInt64()) return std::to_string(value->asInt64());
  if (value->isUInt64()) return std::to_string(value->asUInt64());
  return {};
}

// The text as an unsigned hexadecimal number, saturated at 32 bits, then taken as signed.
int32_t HexVersion(const std::string& text) {
  const unsigned long long n = std::strtoull(text.c_str(), nullptr, 16);
  const unsigned long long max = std::numeric_limits<uint32_t>::max();
  return static_cast<int32_t>(static_cast<uint32_t>(n > max ? max : n));
}

// The text as a signed decimal number, saturated at the 32-bit range.
int32_t DecimalVersion(const std::string& text) {
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

// One number in a printf format (the format's conversion matches the value's type).
template <typename Number>
std::string Formatted(const char* format, Number value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void ReadUpdateReply(std::span<const char> buffer, int32_t currentVersion, bool firmware,
                     UpdateQueryResult& result) {
  Json::Value root;
  if (!platform::ParseJsonText(ReplyText(buffer), root)) return;
  result.downloadPath = profiles::StringMember(root, "path");
  result.sha256 = ParseSha256(profiles::StringMember(root, "sha256")).value_or("");
  result.name = profiles::StringMember(root, "name");
  result.versionName = profiles::StringMember(root, "version_name");
  const std::string version = VersionMember(root);
  result.newVersionText = "V" + version;
  result.deviceId = static_cast<int32_t>(profiles::IntMember(root, "device_id"));
  int32_t offered = 0;
  if (firmware) {
    offered = HexVersion(version);
    result.currentVersionText = Formatted("V%04x", static_cast<uint32_t>(currentVersion));
  } else {
    offered = DecimalVersion(version);
    // Formatted rather than concatenated: GCC 12 warns (-Wrestrict) on the inlined string
    // operator+ here at -O2, wrongly, and warnings are errors.
    result.currentVersionText = Formatted("V%d", currentVersion);
    result.newVersionText = result.versionName;
  }
  result.status = offered > currentVersion ? kUpdateAvailable : kUpdateNewest;
}

}  // namespace velmora::update
