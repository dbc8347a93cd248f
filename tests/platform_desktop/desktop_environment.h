// The test program's own desktop: a configuration folder of its own (GSettings' keyfile
// backend keeps its file there), set before any test runs and so before GIO first reads it.
#pragma once

#include <string>

namespace velmora::platform::testing {

// The configuration folder (XDG_CONFIG_HOME) of the test program.
const std::string& TestConfigFolder();

// The text of GSettings' keyfile in that folder; empty before the first write.
std::string KeyfileText();

}  // namespace velmora::platform::testing
