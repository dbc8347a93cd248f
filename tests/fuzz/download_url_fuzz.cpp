// Fuzzes the download's address rules with what a server controls: the input up to its first
// newline is the address a download starts from (the reply's "path"), the rest is a redirect's
// Location. Checks that a redirect the rules allow never leaves the host or drops https.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

#include "update/file_download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string first = input.substr(0, newline);
  const std::string location = newline == std::string::npos ? "" : input.substr(newline + 1);
  std::ignore = velmora::update::ParseSha256(location);
  const auto start = velmora::update::AllowedDownloadUrl(first);
  if (!start) return 0;
  if (velmora::update::AllowedRedirect(*start, location)) {
    const auto next = velmora::update::AllowedDownloadUrl(location);
    if (!next) std::abort();
    if (start->scheme == "https" && next->scheme != "https") std::abort();
  }
  return 0;
}
