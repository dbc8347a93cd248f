/*
 * Reads the updater's command line into UpdaterArguments. The hand-over is recognized only when
 * the whole list matches exactly. Anything else must start with "download" and go on in
 * option–value pairs, each option applied by ApplyOption and accepted once. The first problem
 * returns a kUsage result carrying its message; url and output are checked only after every pair.
 */
#include "updater_arguments.h"

#include <charconv>
#include <set>

namespace velmora::updater {
namespace {

std::optional<uint64_t> PositiveNumber(const std::string& text, uint64_t max) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Rejects empty, signed or partial text, zero, overflow and anything above max; for
  // --stall-limit max is 86400, so "86400" passes and "86401" does not.
  if (text.empty() || ec != std::errc() || ptr != end || value == 0 || value > max)
    return std::nullopt;
  return value;
}

UpdaterArguments Usage(std::string error) {
  UpdaterArguments arguments;
  arguments.error = std::move(error);
  return arguments;
}

// Applies one option and its value to the request; an error text when they are unusable.
std::string ApplyOption(const std::string& option, const std::string& value,
                        update::DownloadRequest& request) {
  if (option == "--url") {
    request.url = value;
  } else if (option == "--output") {
    request.outputPath = value;
  } else if (option == "--sha256") {
    const auto digest = update::ParseSha256(value);
    if (!digest) return "--sha256 takes 64 hexadecimal digits";
    request.sha256 = *digest;
  } else if (option == "--stall-limit") {
    const auto seconds = PositiveNumber(value, 24 * 3600);
    if (!seconds) return "--stall-limit takes a number of seconds";
    request.stallSeconds = static_cast<long>(*seconds);
  } else if (option == "--max-size") {
    const auto bytes = PositiveNumber(value, update::kMaxDownloadBytes);
    if (!bytes) return "--max-size takes a number of bytes up to the 200 MB limit";
    request.maxBytes = *bytes;
  } else {
    return "unknown option " + option;
  }
  return {};
}

}  // namespace

UpdaterArguments ParseUpdaterArguments(const std::vector<std::string>& args) {
  if (args == std::vector<std::string>{"On the upgrade"} ||
      args == std::vector<std::string>{"On", "the", "upgrade"}) {
    UpdaterArguments arguments;
    arguments.command = UpdaterCommand::kHandOver;
    return arguments;
  }
  if (args.empty() || args[0] != "download") return Usage("unknown command");
  UpdaterArguments arguments;
  std::set<std::string> seen;
  // Values are taken by position, so "--url --output" sets the url to the text "--output"; a final
  // option with nothing after it fails with "needs a value".
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
    // The repeat test runs before ApplyOption and is keyed by the option text.
    if (!seen.insert(args[i]).second) return Usage(args[i] + " is given twice");
    const std::string error = ApplyOption(args[i], args[i + 1], arguments.download);
    if (!error.empty()) return Usage(error);
  }
  if (arguments.download.url.empty() || arguments.download.outputPath.empty())
    return Usage("--url and --output are required");
  arguments.command = UpdaterCommand::kDownload;
  return arguments;
}

}  // namespace velmora::updater
