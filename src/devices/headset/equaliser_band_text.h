// The ten equaliser band levels as one line of text, "B1,B2,...,B10", as the bus and
// velmora-ctl pass them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devices/headset/equaliser_presets.h"

namespace velmora::devices {

// Ten whole numbers separated by single commas, nothing else (no blanks, no empty piece);
// nullopt for any other text. The levels' range is the operations' own check.
std::optional<EqualiserBands> ParseEqualiserBands(std::string_view text);
// The levels separated by commas.
std::string EqualiserBandsText(std::span<const int32_t> bands);

}  // namespace velmora::devices
