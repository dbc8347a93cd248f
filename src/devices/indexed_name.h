// Control names made of a prefix and a decimal index ("key_17", "color_option_3").
#pragma once

#include <string>
#include <string_view>

namespace velmora::devices {

// A name split at its last underscore: prefix up to and including it, index from the rest.
struct IndexedName {
  bool found = false;  // the name has an underscore
  std::string prefix;
  // The decimal value of the tail: its leading digits, 0 when it starts with none, the largest
  // int when they do not fit.
  int index = 0;
  // The tail is a decimal number and nothing else.
  bool wholeNumber = false;
};

IndexedName SplitIndexedName(std::string_view name);

// The index of "prefix" + decimal number (e.g. "key_12" with "key_"); -1 when name is not of
// that form. prefix ends in an underscore; the compare is case-sensitive.
int ParseIndexedName(const std::string& name, const std::string& prefix);

}  // namespace velmora::devices
