// The profile list as it is read from a device data folder: what a missing, broken or
// hand-edited "ProfileList.ini" is made into, with the documents on disk checked afterwards.
#include "profiles/profile_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "profile_folder_fixture.h"
#include "profiles/json_file.h"

namespace velmora::profiles {
namespace {

using testing::ProfileFolder;
using testing::ReadText;
using testing::WriteText;

// One row of the load table: the folder it starts from and what LoadProfileList must make of it.
struct LoadCase {
  const char* what;
  std::optional<std::string> listText;                     // nullopt: no list file
  std::vector<std::pair<std::string, std::string>> files;  // document uuid, its "profilename"
  std::vector<std::string> names;                          // the list read afterwards
  // The selection the loaded list must have.
  int selected = 0;
  // True when the list text cannot serve as a list and must be kept, byte for byte, beside it
  // under the ".broken" suffix.
  bool keptBroken = false;
  // uuids the list must still name, by entry index (empty: any new usable uuid)
  std::vector<std::string> uuids = {};
};

// Builds one list entry as JSON text with no escaping, so rows escape by hand. For example,
// "a\\\\b" in the source is the JSON text a\\b, which parses to the uuid a\b.
std::string Entry(const std::string& name, const std::string& uuid) {
  return R"({"profilename": ")" + name + R"(", "profileUUID": ")" + uuid + R"("})";
}

// A document without profilename is listed as profile1, and broken list text gives way to the
// documents on disk, ordered by uuid in the third row. A selection out of range, a string or
// beyond any integer becomes 0, while 1.0 counts as 1. Unusable or repeated uuids get new ones
// with names kept, names equal but for case get "(1)", and blank names become profile1. Entries
// that are no objects are dropped, and a missing document is made from the default.
const LoadCase kLoadCases[] = {
    {"a fresh folder gets profile1", std::nullopt, {}, {"profile1"}},
    {"the settings document of an older version is kept as the first profile",
     std::nullopt,
     {{"DefaultProfile", ""}},
     {"profile1"},
     0,
     false,
     {"DefaultProfile"}},
    {"a list that is no JSON is kept aside and made from the documents",
     "{\"profilelist\": [",
     {{"2024_01_01_00_00_00_002", "Game"}, {"2024_01_01_00_00_00_001", "Work"}},
     {"Work", "Game"},
     0,
     true,
     {"2024_01_01_00_00_00_001", "2024_01_01_00_00_00_002"}},
    {"a list that is an array is broken too", "[1, 2]", {{"w", "Work"}}, {"Work"}, 0, true, {"w"}},
    {"an empty profile list takes the documents found",
     R"({"profilelist": [], "profileselect": 0})",
     {{"w", "Work"}, {"x", ""}},
     {"Work", "profile1"},
     0,
     false,
     {"w", "x"}},
    {"a selection beyond the list selects entry 0",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "b") + "], \"profileselect\": 7}",
     {{"a", "A"}, {"b", "B"}},
     {"A", "B"},
     0,
     false,
     {"a", "b"}},
    {"a selection that is no number selects entry 0",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "b") +
         "], \"profileselect\": \"1\"}",
     {{"a", "A"}, {"b", "B"}},
     {"A", "B"},
     0,
     false,
     {"a", "b"}},
    {"a selection too large for any integer type selects entry 0",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "b") +
         "], \"profileselect\": 13333333333333333333}",
     {{"a", "A"}, {"b", "B"}},
     {"A", "B"},
     0,
     false,
     {"a", "b"}},
    {"a selection written as a huge decimal selects entry 0",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "b") +
         "], \"profileselect\": 1e19}",
     {{"a", "A"}, {"b", "B"}},
     {"A", "B"},
     0,
     false,
     {"a", "b"}},
    {"a selection written as 1.0 stays",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "b") + "], \"profileselect\": 1.0}",
     {{"a", "A"}, {"b", "B"}},
     {"A", "B"},
     1,
     false,
     {"a", "b"}},
    {"a valid selection stays",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "b") + "], \"profileselect\": 1}",
     {{"a", "A"}, {"b", "B"}},
     {"A", "B"},
     1,
     false,
     {"a", "b"}},
    {"a uuid climbing out of the folder is replaced, the name kept",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("Evil", "../../evil") +
         "], \"profileselect\": 1}",
     {{"a", "A"}},
     {"A", "Evil"},
     1,
     false,
     {"a", ""}},
    {"an absolute uuid is replaced",
     "{\"profilelist\": [" + Entry("Abs", "/tmp/velmora-absolute") + "]}",
     {},
     {"Abs"},
     0,
     false,
     {""}},
    {"a uuid with a backslash or a sub-folder is replaced",
     "{\"profilelist\": [" + Entry("B", "a\\\\b") + "," + Entry("S", "sub/doc") + "]}",
     {},
     {"B", "S"},
     0,
     false,
     {"", ""}},
    {"a uuid used twice gets a document of its own for the second entry",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("B", "a") + "]}",
     {{"a", "A"}},
     {"A", "B"},
     0,
     false,
     {"a", ""}},
    {"names equal without regard to case are numbered, blank ones named",
     "{\"profilelist\": [" + Entry("Work", "a") + "," + Entry("WORK", "b") + "," +
         Entry("  ", "c") + "]}",
     {{"a", "Work"}, {"b", "WORK"}, {"c", ""}},
     {"Work", "WORK(1)", "profile1"},
     0,
     false,
     {"a", "b", "c"}},
    {"entries that are no objects are dropped",
     "{\"profilelist\": [7, " + Entry("A", "a") + ", null]}",
     {{"a", "A"}},
     {"A"},
     0,
     false,
     {"a"}},
    {"an entry whose document is missing gets the default's",
     "{\"profilelist\": [" + Entry("A", "a") + "," + Entry("Gone", "gone") + "]}",
     {{"a", "A"}},
     {"A", "Gone"},
     0,
     false,
     {"a", "gone"}},
};

TEST(ProfileListLoad, MakesEveryListWhole) {
  for (const LoadCase& row : kLoadCases) {
    SCOPED_TRACE(row.what);
    ProfileFolder folder;
    for (const auto& [uuid, name] : row.files) {
      // Every document starts as a copy of the default, whose SelectItem is 3, so the check in the
      // loop below holds for found and newly made documents alike.
      Json::Value document = ReadJsonFile(folder.Default());
      // An empty name in the row means the document has no profilename key at all, not an empty
      // one.
      if (!name.empty())
        document["profilename"] = name;
      else
        document.removeMember("profilename");
      document["profileUUID"] = uuid;
      ASSERT_EQ(WriteJsonFile(folder.Document(uuid), document), WriteResult::Ok);
    }
    if (row.listText) WriteText(ProfileListPath(folder.Data()), *row.listText);

    const ProfileList list = LoadProfileList(folder.Data(), folder.Default());

    std::vector<std::string> names;
    for (const ProfileEntry& entry : list.entries) names.push_back(entry.name);
    EXPECT_EQ(names, row.names);
    EXPECT_EQ(list.selected, row.selected);
    // What was returned is what is on disk.
    EXPECT_EQ(ParseProfileList(folder.ReadList()).list, list);
    EXPECT_EQ(std::filesystem::exists(ProfileListPath(folder.Data()) + ".broken"), row.keptBroken);
    if (row.keptBroken) {
      EXPECT_EQ(ReadText(ProfileListPath(folder.Data()) + ".broken"), *row.listText);
    }
    for (size_t i = 0; i < list.entries.size(); ++i) {
      const ProfileEntry& entry = list.entries[i];
      // This holds for replaced uuids too, where an empty expected uuid leaves usability as the
      // only check.
      EXPECT_TRUE(IsUsableProfileUuid(entry.uuid)) << entry.uuid;
      if (i < row.uuids.size() && !row.uuids[i].empty()) {
        EXPECT_EQ(entry.uuid, row.uuids[i]);
      }
      const Json::Value document = ReadJsonFile(folder.Document(entry.uuid));
      ASSERT_TRUE(document.isObject()) << entry.uuid;
      EXPECT_EQ(document["Device"][0]["LightInfo"]["SelectItem"], 3);
    }
    // The absolute and climbing uuids must not have produced a document at the paths they point to
    // outside the data folder.
    EXPECT_FALSE(std::filesystem::exists("/tmp/velmora-absolute.Json"));
    EXPECT_FALSE(std::filesystem::exists(folder.Data() + "/../../evil.Json"));
  }
}

TEST(ProfileListLoad, ANewDocumentTakesTheNameAndUuidOfItsEntry) {
  ProfileFolder folder;
  WriteText(ProfileListPath(folder.Data()),
            "{\"profilelist\": [" + Entry("Evil", "../x") + "], \"profileselect\": 0}");
  const ProfileList list = LoadProfileList(folder.Data(), folder.Default());
  // "../x" is replaced, and the document made under the new uuid carries the entry's name Evil and
  // that new uuid.
  const Json::Value document = ReadJsonFile(folder.Document(list.entries[0].uuid));
  EXPECT_EQ(document["profilename"], "Evil");
  EXPECT_EQ(document["profileUUID"], list.entries[0].uuid);
}

TEST(ProfileListLoad, ADuplicatedUuidsSecondEntryCopiesTheFirstsDocument) {
  ProfileFolder folder;
  // MakeProfiles sets SelectItem to the name's length, here 11, while a document made from the
  // default would hold 3.
  folder.MakeProfiles({{"Longer name", "a"}});
  WriteText(ProfileListPath(folder.Data()),
            "{\"profilelist\": [" + Entry("Longer name", "a") + "," + Entry("B", "a") + "]}");
  const ProfileList list = LoadProfileList(folder.Data(), folder.Default());
  ASSERT_EQ(list.entries.size(), 2u);
  // The second entry gets its own uuid, and its document holds 11, so it was copied from entry "a"
  // and not from the default.
  EXPECT_NE(list.entries[1].uuid, "a");
  EXPECT_EQ(
      ReadJsonFile(folder.Document(list.entries[1].uuid))["Device"][0]["LightInfo"]["SelectItem"],
      11);
}

TEST(ProfileListLoad, AListThatCannotBeWrittenLeavesTheFolderAsItWas) {
  ProfileFolder folder;
  folder.MakeProfiles({{"A", "a"}, {"B", "b"}}, 1);
  // The selection 9 is out of range, so the load has a repaired list to write back.
  WriteText(ProfileListPath(folder.Data()), "{\"profilelist\": [" + Entry("A", "a") + "," +
                                                Entry("B", "b") + "], \"profileselect\": 9}");
  const auto before = folder.Snapshot();
  {
    // The fault makes the list write fail. The load still returns selection 0, yet the snapshot
    // below shows no file added or changed.
    platform::ScopedAtomicWriteFault fault(platform::AtomicWriteStep::kWrite);
    EXPECT_EQ(LoadProfileList(folder.Data(), folder.Default()).selected, 0);
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

TEST(ProfileListLoad, TemporaryFilesOfAProcessThatEndedAreRemoved) {
  ProfileFolder folder;
  folder.MakeProfiles({{"A", "a"}});
  // No process has a number above the kernel's largest one; the running one keeps its own.
  const std::string stale = folder.File("ProfileList.ini.tmp-4194305-0");
  // Temporary names here follow file, ".tmp-", process number, counter. This one carries the
  // running process's number and must survive, while the list's stale one goes.
  const std::string own = folder.File("a.Json.tmp-" + std::to_string(::getpid()) + "-7");
  WriteText(stale, "{\"profilelist\": [");
  WriteText(own, "{");
  std::ignore = LoadProfileList(folder.Data(), folder.Default());
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(own));
}

TEST(ProfileListLoad, OtherProfileDocumentsAreAllButTheSelected) {
  ProfileFolder folder;
  folder.MakeProfiles({{"A", "a"}, {"B", "b"}, {"C", "c"}}, 1);
  // With b selected out of a, b and c, the result is the other two document paths in list order.
  EXPECT_EQ(OtherProfileDocumentPaths(folder.Data(), folder.Default()),
            (std::vector<std::string>{folder.Document("a"), folder.Document("c")}));
}

TEST(ProfileNames, CompareWithoutCaseAndCutAtTheEditsLength) {
  // Case is ignored also outside ASCII, Ä against ä. "Work" is not the same as "Work copy", so a
  // shared prefix does not count.
  EXPECT_TRUE(SameProfileName("Profile2", "pROFILE2"));
  EXPECT_TRUE(SameProfileName("ÄRGER", "ärger"));
  EXPECT_FALSE(SameProfileName("Work", "Work copy"));
  const std::string longName(40, 'x');
  EXPECT_EQ(CutProfileName(longName).size(), kMaxProfileNameLength);
  // 40 two-byte letters are cut to 32 letters, never inside one.
  std::string umlauts;
  for (int i = 0; i < 40; ++i) umlauts += "ä";
  // Each "ä" takes two bytes in UTF-8, so the 32 letters kept make 64 bytes.
  EXPECT_EQ(CutProfileName(umlauts).size(), 2 * kMaxProfileNameLength);
}

TEST(ProfileNames, UsableUuidsAreFileNamesOfTheFolder) {
  for (const char* good : {"2024_03_05_14_07_09_123", "DefaultProfile", "a.b"})
    EXPECT_TRUE(IsUsableProfileUuid(good)) << good;
  // Besides empty, "." and "..", any separator, absolute path or ".." inside the name is refused,
  // though a single dot as in "a.b" passes.
  for (const char* bad : {"", ".", "..", "../x", "x/..", "a/b", "/abs", "a\\b", "x..y"})
    EXPECT_FALSE(IsUsableProfileUuid(bad)) << bad;
  // A 300-character uuid is refused for its length alone.
  EXPECT_FALSE(IsUsableProfileUuid(std::string(300, 'a')));
  // The length argument keeps the NUL inside the string; built from the pointer alone, the string
  // would end at "a".
  EXPECT_FALSE(IsUsableProfileUuid(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace velmora::profiles
