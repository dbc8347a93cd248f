// The settings-file writer: new files and sections, replaced and added keys, everything else
// kept, broken files set aside, names that would break the format refused.
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "windows_fixture.h"

namespace velmora::platform {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the trailing XXXXXX of the pattern in place, so it needs the writable buffer
  // from data(). Each test gets its own new folder, and main.ini inside it does not exist until a
  // case writes it.
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmora-ini-XXXXXX";
    folder_ = mkdtemp(pattern.data());
    path_ = folder_ + "/main.ini";
  }
  // Removes the folder with everything in it, the .broken copies and the test folder included.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void Write(const std::string& path, const std::string& content) {
    // Binary mode writes the content byte for byte, so the "\r\n" endings of the Windows case
    // reach the file unchanged.
    std::ofstream(path, std::ios::binary) << content;
  }
  std::optional<std::string> Read(const std::string& path) {
    return app::testing::ReadFileText(path);
  }

  std::string folder_, path_;
};

struct WriteCase {
  const char* what;
  std::optional<std::string> before;  // none: no file
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST_F(IniFileTest, WritesTheKeyAndKeepsEverythingElse) {
  // Each case lists the file before (no file when empty optional), the section, key and value to
  // write, and the exact bytes the file must hold afterwards.
  const WriteCase cases[] = {
      {"new file", std::nullopt, "SKINIMAGE", "FLAGS", "1", "[SKINIMAGE]\nFLAGS=1\n"},
      {"empty file", std::string(), "SKINIMAGE", "FLAGS", "1", "[SKINIMAGE]\nFLAGS=1\n"},
      {"new section after the others", "[OTHER]\nA=1\n", "SKINIMAGE", "IMAGE", "x.png",
       "[OTHER]\nA=1\n[SKINIMAGE]\nIMAGE=x.png\n"},
      {"key replaced in place, other keys and sections kept",
       "; comment\n[SKINIMAGE]\nFLAGS=1\nIMAGE=old.png\n\n[OTHER]\nIMAGE=keep\n", "SKINIMAGE",
       "IMAGE", "common/background.png",
       "; comment\n[SKINIMAGE]\nFLAGS=1\nIMAGE=common/background.png\n\n[OTHER]\nIMAGE=keep\n"},
      {"names compared without regard to case", "[skinImage]\n flags = 1\n", "SKINIMAGE", "FLAGS",
       "0", "[skinImage]\nFLAGS=0\n"},
      {"new key after the section's last entry, before the blank line",
       "[SKINIMAGE]\nFLAGS=1\n\n[OTHER]\nB=2\n", "SKINIMAGE", "IMAGE", "y.png",
       "[SKINIMAGE]\nFLAGS=1\nIMAGE=y.png\n\n[OTHER]\nB=2\n"},
      {"same key in another section untouched", "[OTHER]\nFLAGS=7\n[SKINIMAGE]\n", "SKINIMAGE",
       "FLAGS", "1", "[OTHER]\nFLAGS=7\n[SKINIMAGE]\nFLAGS=1\n"},
      {"Windows line ends kept", "[SKINIMAGE]\r\nFLAGS=1\r\n", "SKINIMAGE", "IMAGE", "z.png",
       "[SKINIMAGE]\r\nFLAGS=1\r\nIMAGE=z.png\r\n"},
      {"last line without a line end", "[OTHER]\nA=1", "SKINIMAGE", "FLAGS", "0",
       "[OTHER]\nA=1\n[SKINIMAGE]\nFLAGS=0\n"},
      {"empty value", "[SKINIMAGE]\nIMAGE=a\n", "SKINIMAGE", "IMAGE", "", "[SKINIMAGE]\nIMAGE=\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share path_, so each one starts from no file.
    std::filesystem::remove(path_);
    if (c.before) Write(path_, *c.before);
    ASSERT_TRUE(WriteProfileString(path_, c.section, c.key, c.value));
    EXPECT_EQ(Read(path_), c.after);
    // None of these files counts as broken, not even the empty one or the one whose last line has
    // no line end.
    EXPECT_FALSE(std::filesystem::exists(path_ + ".broken"));
  }
}

TEST_F(IniFileTest, ABrokenFileIsKeptAsideAndAFreshOneWritten) {
  // The length 23 must be given because the literal holds a NUL: "[SKINIMAGE]\n" is 12 bytes,
  // "FLAGS=1\n" is 8, and "\0\x01\x02" adds 3.
  const std::string binary("[SKINIMAGE]\nFLAGS=1\n\0\x01\x02", 23);
  // 4u << 20 is 4,194,304 bytes, so this file is one byte longer than that.
  const std::string tooLarge((4u << 20) + 1, 'a');
  for (const std::string& broken : {binary, tooLarge}) {
    // The copy set aside by the previous round is removed, so the check below reads only this
    // round's copy.
    std::filesystem::remove(path_ + ".broken");
    Write(path_, broken);
    ASSERT_TRUE(WriteProfileString(path_, "SKINIMAGE", "FLAGS", "0"));
    EXPECT_EQ(Read(path_), "[SKINIMAGE]\nFLAGS=0\n");
    EXPECT_EQ(Read(path_ + ".broken"), broken);
  }
}

TEST_F(IniFileTest, RefusesNamesThatBreakTheFormatAndPathsThatAreNoFile) {
  Write(path_, "[SKINIMAGE]\nFLAGS=1\n");
  // Refused: an empty or blank section, a section holding ']' or a line end, an empty key, a key
  // holding '=' or a line end, and a value whose line ends would start a section of its own.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"", "FLAGS", "1"},         {"  ", "FLAGS", "1"},
      {"SKIN]X", "FLAGS", "1"},   {"SKIN\nX", "FLAGS", "1"},
      {"SKINIMAGE", "", "1"},     {"SKINIMAGE", "A=B", "1"},
      {"SKINIMAGE", "A\nB", "1"}, {"SKINIMAGE", "IMAGE", "a\n[EVIL]\nX=1"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.section) + "/" + r.key);
    EXPECT_FALSE(WriteProfileString(path_, r.section, r.key, r.value));
  }
  // Every refusal happens before writing: the file is still exactly as it was written above.
  EXPECT_EQ(Read(path_), "[SKINIMAGE]\nFLAGS=1\n");
  // A folder in the file's place is neither replaced nor set aside.
  const std::string folder = folder_ + "/folder.ini";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(WriteProfileString(folder, "SKINIMAGE", "FLAGS", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder + ".broken"));
  // A file in a folder that does not exist cannot be written.
  EXPECT_FALSE(WriteProfileString(folder_ + "/missing/main.ini", "SKINIMAGE", "FLAGS", "1"));
}

}  // namespace
}  // namespace velmora::platform
