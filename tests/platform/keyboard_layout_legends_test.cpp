// The legends of the keys in a few layouts, through xkbcommon and the machine's XKB data.
#include "platform/keyboard_layout_legends.h"

#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

TEST(KeyboardLayoutLegends, KeysShowTheirLayoutsCharacters) {
  struct Case {
    const char* layout;
    uint8_t usage;
    const char* legend;
  };
  const Case cases[] = {
      {"us", 0x04, "A"}, {"us", 0x1E, "1"},      {"us", 0x33, ";"}, {"de", 0x1C, "Z"},
      {"de", 0x1D, "Y"}, {"de", 0x2D, "\u00DF"}, {"fr", 0x14, "A"}, {"fr", 0x04, "Q"},
      {"fr", 0x1E, "&"}, {"us", 0x3A, ""},       {"us", 0x28, ""},  {"us", 0x00, ""},
      {"de", 0x64, "<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " usage " + std::to_string(c.usage));
    const auto legends = KeyboardLayoutLegends::FromNames({.layout = c.layout});
    ASSERT_NE(legends, nullptr);
    EXPECT_EQ(legends->Legend(c.usage), c.legend);
  }
}

// A layout name the XKB data does not have gives no keymap, and the keys keep their names.
TEST(KeyboardLayoutLegends, AnUnknownLayoutGivesNoLegends) {
  EXPECT_EQ(KeyboardLayoutLegends::FromNames({.layout = "no-such-layout"}), nullptr);
}

}  // namespace
}  // namespace velmora::platform
