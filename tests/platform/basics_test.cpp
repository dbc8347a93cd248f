/*
 * Checks the platform basics. A manual clock can stand in for the process clock within a scope.
 * Debug output can be captured from any thread, and a nested capture takes the text while it
 * lives. The data and config directories resolve from the XDG variables or fall back to HOME. Path
 * joining and the plain-file-name check are tested against fixed inputs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/paths.h"

namespace velmora::platform {
namespace {

TEST(Clock, InjectedClockReplacesTheProcessClockForTheScope) {
  ManualClock manual(1000);
  {
    ScopedClockOverride use(manual);
    EXPECT_EQ(TickCountMs(), 1000u);
    // With the override in place, SleepMs advances the manual clock instead of waiting: 1000 + 250
    // = 1250.
    SleepMs(250);
    EXPECT_EQ(TickCountMs(), 1250u);
  }
  // Once the override leaves scope, ticks come from the process clock again.
  EXPECT_NE(TickCountMs(), 1250u);
}

TEST(DebugOutput, CaptureSeesEveryTextFromAnyThread) {
  DebugCapture capture;
  DebugOutput("命令");
  std::thread t([] { DebugOutputF("%02x %02x", 4, 0xab); });
  t.join();
  EXPECT_TRUE(capture.Contains("命令"));
  EXPECT_TRUE(capture.Contains("04 ab"));
  // Each call records one line, so two calls give exactly two lines.
  EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(DebugOutput, NestedCaptureTakesTextsUntilItEnds) {
  DebugCapture outer;
  {
    DebugCapture inner;
    DebugOutput("inner");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  DebugOutput("outer");
  // While the inner capture lived, text went only to it.
  EXPECT_FALSE(outer.Contains("inner"));
  EXPECT_TRUE(outer.Contains("outer"));
}

TEST(Paths, XdgVariablesWinOverHomeDefaults) {
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  EXPECT_EQ(DataHome(), "/x/data");
  EXPECT_EQ(ConfigHome(), "/x/config");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  // With both XDG variables removed, the defaults come from HOME.
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DataHome(), "/home/u/.local/share");
  EXPECT_EQ(ConfigHome(), "/home/u/.config");
}

TEST(Paths, JoinPathUsesExactlyOneSeparator) {
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
  EXPECT_EQ(JoinPath("a/", "b"), "a/b");
  EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
  // An empty first part adds no leading separator.
  EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST(Paths, PlainFileNamesRefuseSeparatorsAndParentReferences) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {
      {"2026_12_11_10_00_00_001", true},
      {"{A1B2}.Json", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../x", false},
      {"a/b", false},
      {"a\\b", false},
      {"x..y", false},
  };
  // Empty, dot and dot-dot names, either slash kind, and ".." anywhere inside a name are all
  // refused.
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace velmora::platform
