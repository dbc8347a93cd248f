// A fixture that loads a profile entry through a real file and reads back what was saved.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "profiles/json_file.h"
#include "scratch_folder.h"

namespace velmora::profiles::testing {

// Loads an entry, given as JSON text, into a profile document object through a real file.
template <typename Profile>
class ProfileFixture : public ::testing::Test {
 protected:
  void LoadEntry(const std::string& entryText) {
    WriteText(path(), R"({"Device": [)" + entryText + "]}");
    profile_.SetProfilePath(path());
    profile_.ReadEntry(path());
  }
  // The document on disk after saving the current entry.
  Json::Value Saved() {
    EXPECT_EQ(profile_.SaveCurrentEntry(), WriteResult::Ok);
    return ParseText(ReadText(path()))["Device"][0];
  }
  std::string path() const { return folder_.File("profile.Json"); }

  ScratchFolder folder_;
  Profile profile_;
};

}  // namespace velmora::profiles::testing
