/*
 * Converts the ten band levels to and from one comma-separated line.
 */
#include "devices/headset/equaliser_band_text.h"

#include <charconv>

namespace velmora::devices {

std::optional<EqualiserBands> ParseEqualiserBands(std::string_view text) {
  EqualiserBands bands{};
  const char* at = text.data();
  const char* const end = at + text.size();
  for (size_t i = 0; i < bands.size(); ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
    // from_chars accepts a leading minus but no plus sign or blank, and a number outside int32_t
    // fails here.
    const auto [next, error] = std::from_chars(at, end, bands[i]);
    if (error != std::errc()) return std::nullopt;
    at = next;
  }
  // Text left after the tenth number, such as a trailing comma, is rejected.
  if (at != end) return std::nullopt;
  return bands;
}

std::string EqualiserBandsText(std::span<const int32_t> bands) {
  std::string text;
  // Example: {-3, 4} gives "-3,4". An empty span gives "".
  for (int32_t level : bands) {
    if (!text.empty()) text += ',';
    text += std::to_string(level);
  }
  return text;
}

}  // namespace velmora::devices
