/*
 * Gives the test program a fresh configuration folder under /tmp, names it in XDG_CONFIG_HOME and
 * selects GSettings' keyfile backend before any test runs, then deletes the folder after all
 * tests. Tests can read back the keyfile that GSettings writes there.
 */
#include "platform_desktop/desktop_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::platform::testing {
namespace {

// A function-local static, so the folder is there when the environment's SetUp and the accessors
// below first use it, whatever order globals are built in.
std::string& Folder() {
  static std::string folder;
  return folder;
}

class DesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/vdeskXXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    Folder() = made;
    setenv("XDG_CONFIG_HOME", made, 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  }
};

[[maybe_unused]] ::testing::Environment* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

}  // namespace

const std::string& TestConfigFolder() { return Folder(); }

std::string KeyfileText() {
  std::ifstream file(Folder() + "/glib-2.0/settings/keyfile");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace velmora::platform::testing
