// The folder downloaded update files go to: "UpdateData" in the user's temporary folder, and
// the rules a file name there must keep.
#pragma once

#include <string>

namespace velmora::update {

// TempDir() + "/UpdateData" (no trailing '/').
std::string UpdateDataFolder();

// Creates the folder (mode 0700) when missing. False, with the reason in error, when it
// cannot be made or is not a folder of the user's own that others cannot write to (a link
// or a folder planted by someone else in a shared /tmp is never used).
bool PrepareUpdateDataFolder(std::string& error);

// Whether path names a file directly in UpdateDataFolder() (its folder part spelled exactly
// so): the name is a plain file name without "..".
bool IsUpdateDataFile(const std::string& path);

}  // namespace velmora::update
