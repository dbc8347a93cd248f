/*
 * Tests ReadJsonFile and WriteJsonFile on files in scratch folders. Reading yields null for a
 * missing, empty or unparsable file and the root value otherwise, even when the text has comments
 * or an array root, and logs an error code to the debug output on every call. Writing produces
 * StyledJsonText with UTF-8 kept as raw bytes and goes through the atomic write. A fault at any
 * step of that write leaves the previous file and no temporary file, and a replaced file keeps its
 * permission bits.
 */
#include "profiles/json_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/debug_output.h"
#include "scratch_folder.h"

namespace velmora::profiles {
namespace {

using platform::AtomicWriteStep;
using platform::ScopedAtomicWriteFault;
using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

// Counts every entry of folder, so a leftover temporary file raises the count above one.
size_t FileCount(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

struct ReadCase {
  const char* label;
  const char* content;  // nullptr: no file at all
  bool expectNull;
};

TEST(ReadJsonFileTest, NullForEveryUnusableFileAndTheRootOtherwise) {
  const ReadCase cases[] = {
      {"missing", nullptr, true},      {"empty", "", true},
      {"invalid", "{\"a\": ", true},   {"commented", "// profile\n{\"a\": 1 /* one */}\n", false},
      {"array root", "[1, 2]", false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    const std::string path = folder.File("doc.Json");
    if (c.content != nullptr) WriteText(path, c.content);
    EXPECT_EQ(ReadJsonFile(path).isNull(), c.expectNull);
  }
}

TEST(ReadJsonFileTest, LogsTheErrorCodeOnEveryCallAndThePathOfAnEmptyFile) {
  ScratchFolder folder;
  const std::string missing = folder.File("missing.Json");
  const std::string present = folder.File("present.Json");
  WriteText(present, "{}");
  // Collects debug output for as long as it lives; Clear drops what was collected so far.
  platform::DebugCapture capture;

  EXPECT_TRUE(ReadJsonFile(missing).isNull());
  // For the missing file the log holds code 2 as well as the file's path.
  EXPECT_TRUE(capture.Contains("readjsonFile 错误吗：：2\n"));
  EXPECT_TRUE(capture.Contains(missing));

  capture.Clear();
  EXPECT_TRUE(ReadJsonFile(present).isObject());
  // A readable file logs exactly one line, with code 0 and no path.
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"readjsonFile 错误吗：：0\n"});
}

TEST(WriteJsonFileTest, WritesStyledTextWithOneLineEndAndKeepsUtf8Bytes) {
  ScratchFolder folder;
  const std::string path = folder.File("doc.Json");
  Json::Value doc;
  doc["profilename"] = "配置 Ünïcode";
  doc["Device"][0]["LightInfo"]["Red"] = 255;

  ASSERT_EQ(WriteJsonFile(path, doc), WriteResult::Ok);
  const std::string text = ReadText(path);
  EXPECT_NE(text.find("配置 Ünïcode"), std::string::npos) << "non-ASCII must not be escaped";
  // The members of the root start on a new line after three spaces of indent.
  EXPECT_NE(text.find("\n   \"profilename\""), std::string::npos) << "three-space indent";
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.back(), '\n');
  // The text ends in exactly one newline, not two.
  EXPECT_NE(text[text.size() - 2], '\n');
  // Reading the written file back gives a value equal to the one written.
  EXPECT_EQ(ReadJsonFile(path), doc);
}

TEST(WriteJsonFileTest, InterruptedWriteLeavesThePreviousFileAndNoTemporaryFile) {
  const AtomicWriteStep steps[] = {AtomicWriteStep::kOpen, AtomicWriteStep::kWrite,
                                   AtomicWriteStep::kSync, AtomicWriteStep::kRename};
  for (AtomicWriteStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    ScratchFolder folder;
    const std::string path = folder.File("doc.Json");
    const std::string old = "{\n   \"profilename\" : \"old\"\n}\n";
    WriteText(path, old);
    Json::Value doc;
    // A 5000-character name makes the new text far longer than the old, so any partial replacement
    // would show in the comparison.
    doc["profilename"] = std::string(5000, 'n');

    ScopedAtomicWriteFault fault(step);
    EXPECT_EQ(WriteJsonFile(path, doc), WriteResult::Failed);
    EXPECT_EQ(ReadText(path), old);
    // Only doc.Json remains in the folder, so the temporary file is gone as well.
    EXPECT_EQ(FileCount(folder.Path()), 1u);
  }
}

TEST(WriteJsonFileTest, ReplacesTheFileWholeAndFailsInAMissingFolder) {
  ScratchFolder folder;
  const std::string path = folder.File("doc.Json");
  // The old file is longer than the new text, so an exact match with StyledJsonText shows the file
  // was replaced whole, with no old bytes left at its end.
  WriteText(path, std::string(10000, ' ') + "{}");
  Json::Value doc;
  doc["a"] = 1;
  ASSERT_EQ(WriteJsonFile(path, doc), WriteResult::Ok);
  EXPECT_EQ(ReadText(path), StyledJsonText(doc));
  EXPECT_EQ(FileCount(folder.Path()), 1u);

  // The folders on the path do not exist, and the write fails rather than creating them.
  EXPECT_EQ(WriteJsonFile(folder.File("no/such/doc.Json"), doc), WriteResult::Failed);
}

TEST(WriteJsonFileTest, ReplacedFileKeepsItsPermissions) {
  ScratchFolder folder;
  const std::string path = folder.File("private.Json");
  WriteText(path, "{}");
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_EQ(WriteJsonFile(path, Json::Value(Json::objectValue)), WriteResult::Ok);
  // Masking with perms::all compares only the permission bits, not other status bits.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace velmora::profiles
