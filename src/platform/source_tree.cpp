/*
 * Returns the path the build defines as the VELMORA_SOURCE_DIR macro.
 */
#include "platform/source_tree.h"

namespace velmora::platform {

std::string SourceTreeDir() { return VELMORA_SOURCE_DIR; }

}  // namespace velmora::platform
