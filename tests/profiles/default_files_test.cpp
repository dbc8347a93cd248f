// First-start copies of the shipped default files into a user data folder.
#include "profiles/default_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "scratch_folder.h"

namespace velmora::profiles {
namespace {

using platform::AtomicWriteStep;
using platform::CreateFileAtomically;
using platform::ScopedAtomicWriteFault;
using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

// Before each test, builds a DefaultData folder with two default files and an empty keyboard user
// folder inside a fresh scratch folder.
class DefaultFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT in SetUp stops the test when a folder cannot be made, so no expectation runs against
    // a missing folder.
    ASSERT_TRUE(platform::MakeDirectories(defaults()));
    ASSERT_TRUE(platform::MakeDirectories(user()));
    // The default contents end in a newline, so the byte-for-byte comparisons show whether the
    // whole file was copied.
    WriteText(platform::JoinPath(defaults(), "kivra_light.config"), "{\"LightInfo\": [[]]}\n");
    WriteText(platform::JoinPath(defaults(), "macro.config"), "{\"MacroInfo\": []}\n");
  }
  std::string defaults() const { return folder_.File("DefaultData"); }
  std::string user() const { return folder_.File("keyboard"); }
  std::string UserFile(const std::string& name) const { return platform::JoinPath(user(), name); }
  // Every file of the user folder, so a stray temporary file shows.
  std::vector<std::string> UserFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(user())) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator yields entries in no fixed order, so the names are sorted before tests
    // compare them with a list.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder folder_;
};

// The two names that SetUp provides as defaults, passed as the list of files to copy.
constexpr std::string_view kNames[] = {"kivra_light.config", "macro.config"};

TEST_F(DefaultFilesTest, MissingFilesAreCopiedWholeAndUsersFilesAreKept) {
  WriteText(UserFile("macro.config"), "{\"MacroInfo\": [{\"MacroName\": \"mine\"}]}");
  // Only kivra_light.config is missing from the user folder, so the returned count is 1 and the
  // user's own macro.config keeps its content.
  EXPECT_EQ(CopyMissingDefaultFiles(defaults(), user(), kNames), 1);
  EXPECT_EQ(ReadText(UserFile("kivra_light.config")), "{\"LightInfo\": [[]]}\n");
  EXPECT_EQ(ReadText(UserFile("macro.config")), "{\"MacroInfo\": [{\"MacroName\": \"mine\"}]}");
  // A second start copies nothing, even when the default changed meanwhile.
  WriteText(platform::JoinPath(defaults(), "kivra_light.config"), "{}");
  // A file is copied only when the user file is absent, not when it differs from the default, so
  // the changed default is ignored and 0 is returned.
  EXPECT_EQ(CopyMissingDefaultFiles(defaults(), user(), kNames), 0);
  EXPECT_EQ(ReadText(UserFile("kivra_light.config")), "{\"LightInfo\": [[]]}\n");
  // Exactly the two names are present, so no temporary file from the copy was left behind.
  EXPECT_EQ(UserFolderNames(), (std::vector<std::string>{"kivra_light.config", "macro.config"}));
}

TEST_F(DefaultFilesTest, AnEmptyUserFileIsTheUsersToo) {
  WriteText(UserFile("kivra_light.config"), "");
  // A zero-byte user file counts as present: only macro.config is copied, and the empty file stays
  // empty.
  EXPECT_EQ(CopyMissingDefaultFiles(defaults(), user(), kNames), 1);
  EXPECT_EQ(ReadText(UserFile("kivra_light.config")), "");
}

TEST_F(DefaultFilesTest, NamesThatAreNotPlainFileNamesAndMissingDefaultsCopyNothing) {
  // The file that "../outside.config" would reach if a parent step in a name were followed.
  WriteText(folder_.File("outside.config"), "{}");
  // A parent step, a subfolder, a bare ".." and a name with no default file; each one must be
  // skipped.
  const std::string_view names[] = {"../outside.config", "sub/macro.config", "..", "absent.config"};
  EXPECT_EQ(CopyMissingDefaultFiles(defaults(), user(), names), 0);
  EXPECT_TRUE(UserFolderNames().empty());
  const std::string_view folderName[] = {"."};
  // "." joined to the scratch folder names a folder rather than a file, so nothing is copied.
  EXPECT_EQ(CopyMissingDefaultFiles(folder_.Path(), user(), folderName), 0);
}

TEST_F(DefaultFilesTest, AFailedCopyLeavesNeitherAFileNorATemporaryOne) {
  // Each step of the atomic write is made to fail in turn, with one fault per loop pass.
  for (AtomicWriteStep step : {AtomicWriteStep::kOpen, AtomicWriteStep::kWrite,
                               AtomicWriteStep::kSync, AtomicWriteStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The fault holds only for this pass and ends when the object is destroyed at the end of the
    // iteration.
    ScopedAtomicWriteFault fault(step);
    EXPECT_EQ(CopyMissingDefaultFiles(defaults(), user(), kNames), 0);
    // A failure at any step, even the final rename after the data was written, leaves the user
    // folder empty.
    EXPECT_TRUE(UserFolderNames().empty());
  }
  // Once the fault is gone the next start copies them.
  EXPECT_EQ(CopyMissingDefaultFiles(defaults(), user(), kNames), 2);
}

// The second call returns false because the path exists, and the first content stays.
TEST(CreateFileAtomicallyTest, NeverReplacesAFileThatIsThere) {
  ScratchFolder folder;
  const std::string path = folder.File("a.config");
  EXPECT_TRUE(CreateFileAtomically(path, "first"));
  EXPECT_FALSE(CreateFileAtomically(path, "second"));
  EXPECT_EQ(ReadText(path), "first");
  // Counting every entry shows that the refused call also removed its temporary file.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace
}  // namespace velmora::profiles
