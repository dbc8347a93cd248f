// The source tree a build came from. A program run from its build folder finds its skin and
// default data there, and the tests read the shipped files from it. The path is compiled into
// one translation unit only, so every other object file is the same whichever folder the tree
// was checked out in.
#pragma once

#include <string>

namespace velmora::platform {

// The absolute path of the source tree, without a trailing '/'.
std::string SourceTreeDir();

}  // namespace velmora::platform
