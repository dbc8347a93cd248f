// Comparing texts users type (profile and macro names) without regard to case, for every
// script the program's languages use, not only ASCII.
#pragma once

#include <string_view>

namespace velmora::platform {

// True when the two UTF-8 texts are the same once case is folded and both are normalised
// (so "ÄRGER" equals "ärger", "Profile" equals "PROFILE"). Invalid UTF-8 compares byte for
// byte.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace velmora::platform
