/*
 * Parses velmora-update-check's arguments, runs one update::QueryUpdate and prints its result as
 * key=value lines. RunUpdateCheck ties the three steps together and picks the exit code from the
 * reply's status.
 */
#include "update_check.h"

#include <charconv>

#include "update/update_query.h"

namespace velmora::update_check {

std::optional<int32_t> ParseVersionArgument(const std::string& text) {
  const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
  const char* begin = text.data() + (hex ? 2 : 0);
  const char* end = text.data() + text.size();
  uint32_t value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
  // Rejects an empty digit string (as for "0x" alone), an overflowing or failed parse, and
  // trailing characters; a sign is never accepted because the value is unsigned.
  if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
  // Hexadecimal may use all 32 bits and is reinterpreted as signed, so 0xFFFFFFFF gives -1, while
  // decimal stops at INT32_MAX.
  if (!hex && value > static_cast<uint32_t>(INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(value);
}

void PrintResult(const update::UpdateQueryResult& result, std::ostream& out) {
  out << "status=" << result.status << "\n"
      << "device_id=" << result.deviceId << "\n"
      << "name=" << result.name << "\n"
      << "current=" << result.currentVersionText << "\n"
      << "new=" << result.newVersionText << "\n"
      << "version_name=" << result.versionName << "\n"
      << "path=" << result.downloadPath << "\n"
      << "sha256=" << result.sha256 << "\n";
}

int RunUpdateCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const bool firmware = !args.empty() && args[0] == "--firmware";
  const size_t first = firmware ? 1 : 0;
  // With --firmware the arguments must be exactly ["--firmware", APP_KEY, VERSION], otherwise
  // [APP_KEY, VERSION]; any other count leaves version empty, so the usage is printed.
  const std::optional<int32_t> version =
      args.size() == first + 2 ? ParseVersionArgument(args[first + 1]) : std::nullopt;
  if (!version) {
    err << kUsage;
    return 2;
  }
  const update::UpdateQueryResult result = update::QueryUpdate(args[first], *version, firmware);
  PrintResult(result, out);
  return result.status != 0 ? 0 : 1;
}

}  // namespace velmora::update_check
