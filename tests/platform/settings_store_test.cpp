/*
 * Tests a store that keeps typed values under a backslash key path and a value name in a JSON
 * file. Files that are missing, malformed, too deep or too large read as empty. A write over a
 * malformed file first copies its bytes to a ".broken" file beside it. A write that fails part way
 * leaves the earlier value readable, and the user's store sits under the config folder.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../profiles/scratch_folder.h"
#include "platform/atomic_file.h"
#include "platform/input_limits.h"
#include "platform/json_text.h"

namespace velmora::platform {
namespace {

using profiles::testing::ReadText;
using profiles::testing::ScratchFolder;
using profiles::testing::WriteText;

// The key path most cases use; the JSON texts below write its backslash again as an escaped pair.
constexpr const char* kKey = "Software\\VELMORA Q7 PRO";

struct UnusableFileCase {
  const char* label;
  std::string content;  // empty: no file; "<dir>": a folder in the file's place
};

TEST(SettingsStore, EveryUnusableFileReadsAsEmpty) {
  // A sound document that would give Language 3, made too big only by kMaxDocumentBytes of
  // trailing spaces, so the size limit alone has to reject it.
  const std::string padded =
      "{\"Software\\\\VELMORA Q7 PRO\":{\"Language\":3}}" + std::string(kMaxDocumentBytes, ' ');
  const UnusableFileCase cases[] = {
      {"missing", ""},
      {"folder", "<dir>"},
      {"not json", "{\"Software\\\\VELMORA Q7 PRO\": {\"Language\": 3"},
      {"array root", "[{\"Language\": 3}]"},
      {"key not an object", "{\"Software\\\\VELMORA Q7 PRO\": [3]}"},
      {"nested too deep", std::string(20000, '[')},
      {"over the size limit", padded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh folder for each case, so no case sees a file left by another.
    ScratchFolder folder;
    const std::string path = folder.File("registry.json");
    if (c.content == "<dir>") {
      std::filesystem::create_directory(path);
    } else if (!c.content.empty()) {
      WriteText(path, c.content);
    }
    const SettingsStore store(path);
    // An unusable file must give nullopt to both getters, whatever type is asked for.
    EXPECT_EQ(store.GetInteger(kKey, "Language"), std::nullopt);
    EXPECT_EQ(store.GetString(kKey, "Language"), std::nullopt);
  }
}

TEST(SettingsStore, ValuesSurviveUnderTheirKeyPathsWithTheirTypes) {
  ScratchFolder folder;
  // The file sits inside a subfolder, and the first write is still asserted to succeed.
  const std::string path = folder.File("VELMORA Q7 PRO/registry.json");
  SettingsStore writer(path);
  ASSERT_TRUE(writer.SetInteger(kKey, "Language", 2052));
  ASSERT_TRUE(writer.SetString("Software\\VELMORA Q7 PRO\\Update", "Url", "https://h/api/"));
  // Writing the same name again replaces the value: the last write wins, and negative numbers keep
  // their sign.
  ASSERT_TRUE(writer.SetInteger(kKey, "Language", -7));

  // A second store on the same path reads what the file holds, not what the writer keeps in
  // memory.
  const SettingsStore reader(path);
  EXPECT_EQ(reader.GetInteger(kKey, "Language"), -7);
  // A value read as another type gives nullopt rather than a conversion.
  EXPECT_EQ(reader.GetString(kKey, "Language"), std::nullopt);
  EXPECT_EQ(reader.GetString("Software\\VELMORA Q7 PRO\\Update", "Url"), "https://h/api/");
  EXPECT_EQ(reader.GetInteger("Software\\VELMORA Q7 PRO\\Update", "Url"), std::nullopt);
  // Key paths match case-sensitively: "update" does not find "Update".
  EXPECT_EQ(reader.GetString("Software\\VELMORA Q7 PRO\\update", "Url"), std::nullopt);

  Json::Value root;
  // The file is plain JSON, with the whole key path as one top-level member name.
  ASSERT_TRUE(ParseJsonText(ReadText(path), root));
  EXPECT_EQ(root[kKey]["Language"].asInt(), -7);
}

TEST(SettingsStore, WriteOverAMalformedFileKeepsItAsideAndOnlyTheNewValue) {
  ScratchFolder folder;
  const std::string path = folder.File("registry.json");
  // A truncated document, so the store starts from nothing and must not lose these bytes.
  WriteText(path, "{\"Software\": ");
  SettingsStore store(path);
  ASSERT_TRUE(store.SetString(kKey, "Name", "x"));
  EXPECT_EQ(store.GetString(kKey, "Name"), "x");
  // The malformed text is kept byte for byte in path plus ".broken".
  EXPECT_EQ(ReadText(path + ".broken"), "{\"Software\": ");
  // A sound store is never copied aside.
  std::filesystem::remove(path + ".broken");
  ASSERT_TRUE(store.SetString(kKey, "Name", "y"));
  EXPECT_FALSE(std::filesystem::exists(path + ".broken"));
}

TEST(SettingsStore, FailedWriteLeavesThePreviousFile) {
  ScratchFolder folder;
  const std::string path = folder.File("registry.json");
  SettingsStore store(path);
  ASSERT_TRUE(store.SetInteger(kKey, "Language", 1));
  {
    // While fault lives, the atomic write fails at its write step, so the set returns false.
    ScopedAtomicWriteFault fault(AtomicWriteStep::kWrite);
    EXPECT_FALSE(store.SetInteger(kKey, "Language", 2));
  }
  // The failed write left the value of 1 in place.
  EXPECT_EQ(store.GetInteger(kKey, "Language"), 1);

  WriteText(folder.File("plain"), "");
  // A plain file stands where the store's folder should be, so the write cannot happen and returns
  // false.
  EXPECT_FALSE(SettingsStore(folder.File("plain/registry.json")).SetInteger(kKey, "Language", 1));
}

TEST(SettingsStore, UserStoreLivesUnderTheConfigFolder) {
  EXPECT_EQ(SettingsStore::ForUser().Path(),
            JoinPath(ConfigHome(), "VELMORA Q7 PRO/registry.json"));
}

}  // namespace
}  // namespace velmora::platform
