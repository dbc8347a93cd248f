// Control names split into a prefix and an index, and the prefix-and-number parse of the
// device pages built on it.
#include "devices/indexed_name.h"

#include <gtest/gtest.h>

#include <climits>

namespace velmora::devices {
namespace {

// The cut falls after the last underscore, so "color_option_3" keeps "color_option_" as its
// prefix. A tail that is not a plain number is still found, but wholeNumber is false and the index
// keeps only its leading digits: 12 for "key_12abc", 0 for "key_-5". An overlong run of digits is
// held at INT_MAX. A name with no underscore at all is not found.
TEST(IndexedName, SplitsAtTheLastUnderscore) {
  struct Case {
    const char* name;
    bool found;
    const char* prefix;
    int index;
    bool wholeNumber;
  };
  const Case cases[] = {
      {"key_17", true, "key_", 17, true},  {"color_option_3", true, "color_option_", 3, true},
      {"KEY_5", true, "KEY_", 5, true},    {"device_add_btn", true, "device_add_", 0, false},
      {"key_abc", true, "key_", 0, false}, {"key_12abc", true, "key_", 12, false},
      {"key_-5", true, "key_", 0, false},  {"key_", true, "key_", 0, false},
      {"_7", true, "_", 7, true},          {"key_99999999999", true, "key_", INT_MAX, true},
      {"setbtn", false, "", 0, false},     {"", false, "", 0, false},
  };
  for (const Case& c : cases) {
    const IndexedName split = SplitIndexedName(c.name);
    EXPECT_EQ(split.found, c.found) << c.name;
    EXPECT_EQ(split.prefix, c.prefix) << c.name;
    EXPECT_EQ(split.index, c.index) << c.name;
    EXPECT_EQ(split.wholeNumber, c.wholeNumber) << c.name;
  }
}

// The parse is stricter than the split and returns -1 in every failing case. The prefix must match
// with case ("KEY_12" fails) and must start the name ("pre_key_4" fails). The tail must be digits
// only ("key_1_2" fails). A number too big for int gives -1 here, where the split held it at
// INT_MAX.
TEST(IndexedName, ParseNeedsTheExactPrefixAndANumberTail) {
  struct Case {
    const char* name;
    const char* prefix;
    int index;
  };
  const Case cases[] = {
      {"key_12", "key_", 12},          {"light_0", "light_", 0},  {"key_12", "light_", -1},
      {"KEY_12", "key_", -1},          {"key_", "key_", -1},      {"key_1_2", "key_", -1},
      {"key_x", "key_", -1},           {"key_-3", "key_", -1},    {"key_12a", "key_", -1},
      {"key_99999999999", "key_", -1}, {"pre_key_4", "key_", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIndexedName(c.name, c.prefix), c.index) << c.name;
}

}  // namespace
}  // namespace velmora::devices
