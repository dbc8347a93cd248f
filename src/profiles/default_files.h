// Copies the shipped default configuration files into a user data folder on first start.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::profiles {

// Copies each named file from defaultFolder into userFolder when userFolder has no file of
// that name; a user's file is never replaced, and a name that is not a plain file name is
// skipped. Each copy appears whole or not at all. Returns how many files were copied.
[[nodiscard]] int CopyMissingDefaultFiles(const std::string& defaultFolder,
                                          const std::string& userFolder,
                                          std::span<const std::string_view> names);

}  // namespace velmora::profiles
