// "AudioFile.json": the record read from and written into the document, the default copy that
// replaces a missing or broken user file (kept aside as ".broken"), the reset, and the save
// that keeps the file's other members.

#include "profiles/audio_style_document.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/source_tree.h"

namespace velmora::profiles {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into a string; a missing file gives an empty string.
std::string Text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates or overwrites the file with exactly this text.
void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class AudioStyleDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces XXXXXX in place, so after the call the pattern holds the new folder's
    // unique path. This gives each test its own empty folder.
    std::string pattern = fs::temp_directory_path().string() + "/velmora-audiofile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The shipped default from the source tree is the reference that every replaced user file is
    // compared against.
    defaultPath_ = platform::SourceTreeDir() + "/DefaultData/AudioFile.json";
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string UserPath() const { return folder_ + "/AudioFile.json"; }

  std::string folder_;
  std::string defaultPath_;
};

// The shipped record is read through a first Load into the empty folder. The user file that Load
// leaves behind is then removed so the first case really has no file.
TEST_F(AudioStyleDocumentTest, AMissingOrBrokenUserFileIsReplacedByTheDefaultAndABrokenOneKept) {
  const AudioStyleRecord shipped = [&] {
    AudioStyleDocument document(UserPath(), defaultPath_);
    document.Load();
    return document.Read();
  }();
  EXPECT_EQ(shipped.names[0], "第一组");
  EXPECT_EQ(shipped.names[3], "第四组");
  EXPECT_EQ(shipped.style, 0);
  fs::remove(UserPath());

  const struct {
    const char* what;
    const char* content;  // null: no user file
    bool keptAsBroken;
  } cases[] = {
      {"no file", nullptr, false},
      {"not JSON", "{\"Device\": {", true},
      {"no Device", "{\"Other\": 1}", true},
      {"Device not an object", "{\"Device\": [1, 2]}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(UserPath());
    // Removes the previous case's files, so a ".broken" copy can only come from this case.
    fs::remove(UserPath() + ".broken");
    if (c.content != nullptr) Put(UserPath(), c.content);
    AudioStyleDocument document(UserPath(), defaultPath_);
    document.Load();
    // Whatever the user file held, the record and the file on disk end up equal to the default.
    // Only content that existed but could not be used is kept aside, with its exact text.
    EXPECT_EQ(document.Read(), shipped);
    EXPECT_EQ(ReadJsonFile(UserPath()), ReadJsonFile(defaultPath_));
    EXPECT_EQ(fs::exists(UserPath() + ".broken"), c.keptAsBroken);
    if (c.keptAsBroken) {
      EXPECT_EQ(Text(UserPath() + ".broken"), c.content);
    }
  }
}

TEST_F(AudioStyleDocumentTest, WithoutADefaultTheRecordIsEmptyAndASaveWritesTheStyles) {
  // The default path points at a file that does not exist, so Load has nothing to copy. Load
  // leaves the Device member null and creates no user file.
  AudioStyleDocument document(UserPath(), folder_ + "/missing.json");
  document.Load();
  EXPECT_TRUE(document.Device().isNull());
  EXPECT_EQ(document.Read(), AudioStyleRecord{});
  EXPECT_FALSE(fs::exists(UserPath()));

  AudioStyleRecord record;
  record.style = 2;
  record.names = {"Bass", "第二组", "Voice", "Ünïcödé"};
  record.levels[2] = {9, 0, 4};
  document.Write(record);
  ASSERT_EQ(document.Save(), WriteResult::Ok);
  AudioStyleDocument again(UserPath(), folder_ + "/missing.json");
  again.Load();
  // Non-ASCII names survive the round trip, and the member nStyleR2 holds levels[2][0], which is
  // 9.
  EXPECT_EQ(again.Read(), record);
  EXPECT_EQ(ReadJsonFile(UserPath())["Device"]["AudioLightInfo"]["nStyleR2"].asUInt(), 9u);
}

TEST_F(AudioStyleDocumentTest, SaveKeepsTheFilesOtherMembersAndResetTakesTheDefaultBack) {
  Put(UserPath(),
      R"({"Version": 7, "Device": {"Extra": "kept", "AudioLightInfo": {"nAudioStyle": 259,
          "nStyleName1": 5, "nStyleR0": 257, "nStyleG0": "3"}}})");
  AudioStyleDocument document(UserPath(), defaultPath_);
  document.Load();
  // Numbers keep their low 8 bits; members of the wrong type read as 0 or empty.
  AudioStyleRecord record = document.Read();
  EXPECT_EQ(record.style, 3);
  EXPECT_EQ(record.names[0], "");
  EXPECT_EQ(record.levels[0], (AudioStyleLevels{1, 0, 0}));

  record.levels[1] = {4, 5, 6};
  document.Write(record);
  ASSERT_EQ(document.Save(), WriteResult::Ok);
  const Json::Value saved = ReadJsonFile(UserPath());
  // The save rewrites only the record's members, so Version and Device.Extra are still there.
  // nStyleB1 now holds levels[1][2], which is 6.
  EXPECT_EQ(saved["Version"].asInt(), 7);
  EXPECT_EQ(saved["Device"]["Extra"].asString(), "kept");
  EXPECT_EQ(saved["Device"]["AudioLightInfo"]["nStyleB1"].asUInt(), 6u);

  // Reset rewrites the user file as the default and reloads it, so the default names come back.
  document.Reset();
  EXPECT_EQ(ReadJsonFile(UserPath()), ReadJsonFile(defaultPath_));
  EXPECT_EQ(document.Read().names[1], "第二组");
}

TEST(AudioStyleLevelsTest, TheChosenStylesLevelsAreSentWithGreenZeroAsOne) {
  AudioStyleRecord record;
  record.levels = {{{1, 2, 3}, {0, 0, 0}, {9, 0, 9}, {4, 4, 4}}};
  const struct {
    uint8_t style;
    AudioStyleLevels sent;
  } cases[] = {{0, {1, 2, 3}}, {1, {0, 1, 0}}, {2, {9, 1, 9}}, {3, {4, 4, 4}}, {4, {0, 1, 0}}};
  for (const auto& c : cases) {
    record.style = c.style;
    EXPECT_EQ(LevelsToSend(record), c.sent) << int{c.style};
  }
}

}  // namespace
}  // namespace velmora::profiles
