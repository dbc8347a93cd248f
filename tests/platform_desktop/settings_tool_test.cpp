// Which settings program opens the desktop's own mouse and keyboard settings.
#include <gtest/gtest.h>

#include <set>

#include "platform/desktop_settings_tool.h"

namespace velmora::platform::testing {
namespace {

using Page = DesktopSettingsPage;

// Each case lists the programs the fake finder reports as installed and the command expected back.
// The KDE mouse case picks the desktop's own program even though another desktop's is installed.
// The Mate mouse case finds nothing, because the only program installed is a keyboard tool. For
// Other, any installed program can be used.
TEST(DesktopSettingsCommand, TheDesktopsOwnProgramFirstThenAnyInstalledOne) {
  struct Case {
    DesktopFamily family;
    Page page;
    std::set<std::string> installed;
    std::string program;  // empty: none
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {DesktopFamily::Gnome,
       Page::Mouse,
       {"gnome-control-center", "systemsettings"},
       "gnome-control-center",
       {"mouse"}},
      {DesktopFamily::Kde,
       Page::Mouse,
       {"gnome-control-center", "systemsettings"},
       "systemsettings",
       {"kcm_mouse"}},
      {DesktopFamily::Kde, Page::Keyboard, {"kcmshell5"}, "kcmshell5", {"kcm_keyboard"}},
      {DesktopFamily::Xfce,
       Page::Mouse,
       {"xfce4-keyboard-settings", "xfce4-mouse-settings"},
       "xfce4-mouse-settings",
       {}},
      {DesktopFamily::Xfce,
       Page::Keyboard,
       {"xfce4-keyboard-settings", "xfce4-mouse-settings"},
       "xfce4-keyboard-settings",
       {}},
      {DesktopFamily::Mate, Page::Mouse, {"mate-keyboard-properties"}, "", {}},
      {DesktopFamily::Other,
       Page::Keyboard,
       {"cinnamon-settings"},
       "cinnamon-settings",
       {"keyboard"}},
      {DesktopFamily::Other, Page::Mouse, {}, "", {}},
  };
  for (const Case& c : cases) {
    // Stands in for a PATH search. It answers "/usr/bin/" plus the name for an installed program
    // and an empty string otherwise, which is how FindProgramOnPath reports a miss.
    const auto finder = [&c](const std::string& program) {
      return c.installed.count(program) != 0 ? "/usr/bin/" + program : std::string();
    };
    const std::optional<SettingsCommand> command =
        FindDesktopSettingsCommand(c.family, c.page, finder);
    if (c.program.empty()) {
      // The streamed message is built only when the check fails, and the check fails only when
      // command holds a value.
      EXPECT_FALSE(command.has_value()) << command->program;
      continue;
    }
    // ASSERT ends this test here when nothing was found, so the dereferences below never see an
    // empty optional.
    ASSERT_TRUE(command.has_value()) << c.program;
    EXPECT_EQ(command->program, "/usr/bin/" + c.program);
    EXPECT_EQ(command->arguments, c.arguments) << c.program;
  }
}

TEST(DesktopSettingsCommand, FindsProgramsOnThePathOnly) {
  // These checks expect "sh" to be on any PATH the tests run with, and this made-up name to be on
  // none.
  EXPECT_EQ(FindProgramOnPath("sh").empty(), false);
  EXPECT_EQ(FindProgramOnPath("velmora-no-such-program"), "");
}

}  // namespace
}  // namespace velmora::platform::testing
