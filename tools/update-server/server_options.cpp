/*
 * Turns the server's arguments into a ServerOptions, starting from its defaults.
 * ParseServerOptions walks the list. "--proxy" is the only flag without a value; every other
 * option takes the next argument and goes through ApplyValue, which sets one field or reports the
 * value unusable. Numbers pass through ReadNumber and fault names through fixed name tables, and a
 * repeated option overwrites the earlier value. The first unusable option stops parsing with its
 * name in error.
 */
#include "server_options.h"

#include <charconv>
#include <map>

namespace velmora::update_server {
namespace {

// True only for a whole decimal text that fits an int and is not negative: "80" passes, "80x"
// fails because ptr stops early, "-1" parses but fails the sign test, and empty or out-of-range
// text is an error from from_chars.
bool ReadNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

// The value the table gives the name, if it names one.
template <typename Value>
std::optional<Value> Named(const std::map<std::string, Value>& table, const std::string& name) {
  const auto found = table.find(name);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

// Names are matched exactly, with case; any other name, "none" included, yields nullopt.
std::optional<Fault> ReadFault(const std::string& name) {
  static const std::map<std::string, Fault> kFaults = {{"drop", Fault::kDrop},
                                                       {"garbage", Fault::kGarbage},
                                                       {"overlong", Fault::kOverlong},
                                                       {"wrong-content", Fault::kWrongContent}};
  return Named(kFaults, name);
}

}  // namespace

std::optional<DownloadFault> ReadDownloadFault(const std::string& name) {
  static const std::map<std::string, DownloadFault> kFaults = {
      {"none", DownloadFault::kNone},
      {"slow", DownloadFault::kSlow},
      {"stall", DownloadFault::kStall},
      {"drop", DownloadFault::kDrop},
      {"wrong-digest", DownloadFault::kWrongDigest},
      {"redirect", DownloadFault::kRedirect},
      {"redirect-host", DownloadFault::kRedirectHost},
      {"redirect-plain", DownloadFault::kRedirectPlain},
      {"oversized", DownloadFault::kOversized},
      {"unsized", DownloadFault::kUnsized}};
  return Named(kFaults, name);
}

namespace {

// Applies one option that takes a value; false when the value is unusable.
bool ApplyValue(const std::string& option, const std::string& value, ServerOptions& o) {
  // Options that store text accept any value, so only numbers and fault names can be rejected;
  // port 0 passes the range check, and --redirect-status accepts anything from 300 to 399.
  if (option == "--host")
    o.host = value;
  else if (option == "--port")
    return ReadNumber(value, o.port) && o.port <= 65535;
  else if (option == "--replies")
    o.repliesDir = value;
  else if (option == "--log")
    o.logFile = value;
  else if (option == "--cert")
    o.certFile = value;
  else if (option == "--key")
    o.keyFile = value;
  else if (option == "--delay")
    return ReadNumber(value, o.delayMs);
  else if (option == "--redirect")
    o.redirect = value;
  else if (option == "--redirect-status")
    return ReadNumber(value, o.redirectStatus) && o.redirectStatus >= 300 &&
           o.redirectStatus <= 399;
  else if (option == "--files")
    o.filesDir = value;
  else if (option == "--download-fault") {
    const auto fault = ReadDownloadFault(value);
    if (fault) o.downloadFault = *fault;
    return fault.has_value();
  } else if (option == "--fault") {
    const auto fault = ReadFault(value);
    if (fault) o.fault = *fault;
    return fault.has_value();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  ServerOptions options;
  // The i + 1 test catches an option given last without its value; on success the extra ++i skips
  // the value just used, so a value is never read as an option.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--proxy") {
      options.proxy = true;
    } else if (i + 1 >= args.size() || !ApplyValue(args[i], args[i + 1], options)) {
      error = "unusable option " + args[i];
      return std::nullopt;
    } else {
      ++i;
    }
  }
  // Either both files are set or neither; one alone is refused here, before any server is built.
  if (options.certFile.empty() != options.keyFile.empty()) {
    error = "--cert and --key go together";
    return std::nullopt;
  }
  return options;
}

}  // namespace velmora::update_server
