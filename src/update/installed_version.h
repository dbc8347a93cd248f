// The installed application's version as the update query compares it.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::update {

// The version text with every '.' removed, read as a decimal integer as far as digits go
// ("1.0.3" gives 103, "1.2" gives 12); 0 when it starts with no digit.
int32_t VersionNumberFromText(std::string_view text);

// The version the build was configured with, as VersionNumberFromText reads it.
int32_t ReadInstalledVersion();

}  // namespace velmora::update
