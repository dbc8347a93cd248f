// The profile operations over a real data folder: each row starts from a list of profiles,
// runs one operation and compares the list and the documents on disk afterwards.
#include "profiles/profile_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "profile_folder_fixture.h"
#include "profiles/json_file.h"

namespace velmora::profiles {
namespace {

using testing::ProfileFolder;
using testing::WriteText;

// Collects the entry names in list order, the form the rows give their expected lists in.
std::vector<std::string> Names(const ProfileList& list) {
  std::vector<std::string> names;
  for (const ProfileEntry& entry : list.entries) names.push_back(entry.name);
  return names;
}

// Makes entries p0 to p<count-1> with uuids u0 onward, so Numbered(50) fills the list to the count
// at which Add stops.
std::vector<ProfileEntry> Numbered(int count) {
  std::vector<ProfileEntry> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({"p" + std::to_string(i), "u" + std::to_string(i)});
  return entries;
}

// One operation row: the starting list and selection, the operation, its expected numeric result,
// and the list and selection afterwards.
struct OperationCase {
  const char* what;
  std::vector<ProfileEntry> start;
  int selected;
  std::function<int(ProfileStore&)> run;  // the operation's result as a number
  int result;
  std::vector<std::string> names;  // empty: the list is unchanged
  // The selection expected after the operation, checked even when the names are unchanged.
  int selectedAfter;
};

// These overloads turn a ProfileChange, or the change inside a ProfileOutcome, into an int, so
// rows whose operations return different types share one result column.
int Change(ProfileChange change) { return static_cast<int>(change); }
int Change(ProfileOutcome outcome) { return static_cast<int>(outcome.change); }
// kDone and kNotDone are the same conversion, precomputed for the table.
constexpr int kDone = static_cast<int>(ProfileChange::Done);
constexpr int kNotDone = static_cast<int>(ProfileChange::NotDone);

const std::vector<ProfileEntry> kWorkGame = {{"Work", "w"}, {"Game", "g"}};

// Add takes the lowest profile<n> not taken regardless of case, so profile1 and Profile2 give
// profile3. Add stops at 50 entries, but Copy does not. A copy appends " copy", or "(1)" when the
// name already fills 32 characters. Rename returns 2 for a blank name, 0 for another's name, and 1
// when renamed. Deleting selected 0 of three keeps 0, selected 2 becomes 1, and deleting 0 while 2
// is selected moves to 1, which is still C.
const OperationCase kOperationCases[] = {
    {"add names the first free profile<n>, without regard to case",
     {{"profile1", "a"}, {"Profile2", "b"}},
     0,
     [](ProfileStore& s) { return Change(s.Add()); },
     kDone,
     {"profile1", "Profile2", "profile3"},
     0},
    {"add with a name",
     kWorkGame,
     1,
     [](ProfileStore& s) { return Change(s.Add("Race")); },
     kDone,
     {"Work", "Game", "Race"},
     1},
    {"add with a taken name",
     kWorkGame,
     0,
     [](ProfileStore& s) { return Change(s.Add("GAME")); },
     Change(ProfileChange::NameTaken),
     {},
     0},
    {"add with a blank name",
     kWorkGame,
     0,
     [](ProfileStore& s) { return Change(s.Add("   ")); },
     Change(ProfileChange::NameBlank),
     {},
     0},
    {"the 51st add does nothing",
     Numbered(50),
     0,
     [](ProfileStore& s) { return Change(s.Add()); },
     kNotDone,
     {},
     0},
    {"copy goes beyond 50", Numbered(50), 0, [](ProfileStore& s) { return s.Copy(0).index; }, 50,
     [] {
       // The expected names are p0 to p49, rebuilt from the same entries, then "p0 copy" at index
       // 50, the index Copy must return.
       std::vector<std::string> names = Names({Numbered(50)});
       names.push_back("p0 copy");
       return names;
     }(),
     0},
    {"copy of Work when Work copy exists is Work copy copy",
     {{"Work", "w"}, {"Work copy", "wc"}},
     0,
     [](ProfileStore& s) { return Change(s.Copy(0)); },
     kDone,
     {"Work", "Work copy", "Work copy copy"},
     0},
    {"copy of a name at the edit's length is numbered",
     {{std::string(32, 'n'), "n"}},
     0,
     [](ProfileStore& s) { return Change(s.Copy(0)); },
     kDone,
     {std::string(32, 'n'), std::string(32, 'n') + "(1)"},
     0},
    {"rename to blank is 2",
     kWorkGame,
     0,
     [](ProfileStore& s) { return static_cast<int>(s.Rename(0, "   ")); },
     2,
     {},
     0},
    {"rename to another's name without regard to case is 0",
     kWorkGame,
     0,
     [](ProfileStore& s) { return static_cast<int>(s.Rename(0, "gAmE")); },
     0,
     {},
     0},
    {"rename to its own name in another case is 1",
     kWorkGame,
     0,
     [](ProfileStore& s) { return static_cast<int>(s.Rename(0, "WORK")); },
     1,
     {"WORK", "Game"},
     0},
    {"a name longer than the edit takes is cut",
     kWorkGame,
     0,
     [](ProfileStore& s) { return static_cast<int>(s.Rename(1, std::string(40, 'z'))); },
     1,
     {"Work", std::string(32, 'z')},
     0},
    {"deleting the first of three selects 0",
     {{"A", "a"}, {"B", "b"}, {"C", "c"}},
     0,
     [](ProfileStore& s) { return s.Delete(0).index; },
     0,
     {"B", "C"},
     0},
    {"deleting the selected third selects the one before",
     {{"A", "a"}, {"B", "b"}, {"C", "c"}},
     2,
     [](ProfileStore& s) { return s.Delete(2).index; },
     1,
     {"A", "B"},
     1},
    {"deleting a profile before the selected one keeps that one selected",
     {{"A", "a"}, {"B", "b"}, {"C", "c"}},
     2,
     [](ProfileStore& s) { return s.Delete(0).index; },
     1,
     {"B", "C"},
     1},
    {"deleting the last profile does nothing",
     {{"A", "a"}},
     0,
     [](ProfileStore& s) { return Change(s.Delete(0)); },
     kNotDone,
     {},
     0},
    {"deleting a profile that is not there does nothing",
     kWorkGame,
     0,
     [](ProfileStore& s) { return Change(s.Delete(5)); },
     kNotDone,
     {},
     0},
    {"select writes the selection",
     kWorkGame,
     0,
     [](ProfileStore& s) { return s.Select(1) ? 1 : 0; },
     1,
     {"Work", "Game"},
     1},
    {"select of a bad index does nothing",
     kWorkGame,
     0,
     [](ProfileStore& s) { return s.Select(-1) ? 1 : 0; },
     0,
     {},
     0},
};

TEST(ProfileStoreOperations, ChangeTheListAsTheRulesSay) {
  for (const OperationCase& row : kOperationCases) {
    SCOPED_TRACE(row.what);
    ProfileFolder folder;
    folder.MakeProfiles(row.start, row.selected);
    // The last argument is the device type; kHeadsetDeviceType is passed where the headset reset
    // is tested.
    ProfileStore store(folder.Data(), folder.Default(), 1);
    // The list loaded before the run is also what rows with no expected names are compared with.
    const ProfileList before = store.Load();
    EXPECT_EQ(row.run(store), row.result);
    const ProfileList after = store.Load();
    EXPECT_EQ(Names(after), row.names.empty() ? Names(before) : row.names);
    EXPECT_EQ(after.selected, row.selectedAfter);
    // Every entry names its own existing document, which carries the entry's name and uuid.
    std::set<std::string> uuids;
    for (const ProfileEntry& entry : after.entries) {
      // insert reports false for a uuid already seen, so two entries sharing one document fail
      // here.
      EXPECT_TRUE(uuids.insert(entry.uuid).second) << entry.uuid;
      const Json::Value document = ReadJsonFile(folder.Document(entry.uuid));
      EXPECT_EQ(document["profilename"].asString(), entry.name);
      EXPECT_EQ(document["profileUUID"].asString(), entry.uuid);
    }
    // No document is left that the list does not name.
    EXPECT_EQ(folder.Snapshot().size(), after.entries.size() + 1);
  }
}

TEST(ProfileStoreOperations, CopyAndAddTakeTheirDocumentsFromSourceAndDefault) {
  ProfileFolder folder;
  folder.MakeProfiles({{"Longer name", "l"}});
  ProfileStore store(folder.Data(), folder.Default(), 1);
  const ProfileOutcome copy = store.Copy(0);
  const ProfileOutcome added = store.Add();
  const ProfileList list = store.Load();
  auto selectItem = [&](int index) {
    return ReadJsonFile(folder.Document(
        list.entries[static_cast<size_t>(index)].uuid))["Device"][0]["LightInfo"]["SelectItem"]
        .asInt();
  };
  // The source "Longer name" has 11 letters, so MakeProfiles wrote 11 into it, while the default
  // holds 3.
  EXPECT_EQ(selectItem(copy.index), 11);  // the source's
  EXPECT_EQ(selectItem(added.index), 3);  // the default's
}

TEST(ProfileStoreOperations, ManyProfilesMadeAtOnceHaveUuidsOfTheirOwn) {
  ProfileFolder folder;
  ProfileStore store(folder.Data(), folder.Default(), 1);
  // Twenty adds in quick succession must still each get a distinct uuid.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(store.Add().change, ProfileChange::Done);
  std::set<std::string> uuids;
  for (const ProfileEntry& entry : store.Load().entries) uuids.insert(entry.uuid);
  // 21 counts the twenty adds plus the profile1 that loading the fresh folder creates.
  EXPECT_EQ(uuids.size(), 21u);
}

TEST(ProfileStoreOperations, ResetRestoresTheDefaultUnderTheProfilesOwnName) {
  ProfileFolder folder;
  folder.MakeProfiles({{"Longer name", "l"}});
  ProfileStore store(folder.Data(), folder.Default(), 1);
  // The document held 11 from its name's length; after the reset it holds the default's 3, yet
  // keeps its own name and uuid.
  ASSERT_EQ(store.Reset(0), ProfileChange::Done);
  const Json::Value document = ReadJsonFile(folder.Document("l"));
  EXPECT_EQ(document["Device"][0]["LightInfo"]["SelectItem"], 3);
  EXPECT_EQ(document["profilename"], "Longer name");
  EXPECT_EQ(document["profileUUID"], "l");
}

TEST(ProfileStoreOperations, ResettingAHeadsetProfileKeepsItsCustomEqualisers) {
  ProfileFolder folder;
  folder.MakeProfiles({{"A", "a"}});
  Json::Value document = ReadJsonFile(folder.Document("a"));
  document["Device"][0]["CustomEQNameInfo"][0]["Name"] = "Bass";
  document["Device"][0]["CustomEQHzValueInfo"][0][0]["value"] = 7;
  ASSERT_EQ(WriteJsonFile(folder.Document("a"), document), WriteResult::Ok);
  // For a headset, the reset keeps both custom equaliser sections and takes the rest from the
  // default. SelectItem goes from 1, the length of "A", to 3.
  ProfileStore store(folder.Data(), folder.Default(), kHeadsetDeviceType);
  ASSERT_EQ(store.Reset(0), ProfileChange::Done);
  const Json::Value reset = ReadJsonFile(folder.Document("a"));
  EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"], "Bass");
  EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"][0][0]["value"], 7);
  EXPECT_EQ(reset["Device"][0]["LightInfo"]["SelectItem"], 3);
}

TEST(ProfileStoreImport, AFileImportedThreeTimesIsNumbered) {
  ProfileFolder folder;
  folder.MakeProfiles({{"A", "a"}});
  // The file to import lies beside the data folder, not in it.
  const std::string file = folder.File("../Game.json");
  Json::Value document = ReadJsonFile(folder.Default());
  // The climbing uuid inside the file must not be used. Every entry ends with a usable uuid, and
  // the imported document carries its entry's uuid.
  document["profileUUID"] = "../../escape";
  ASSERT_EQ(WriteJsonFile(file, document), WriteResult::Ok);
  ProfileStore store(folder.Data(), folder.Default(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store.Import(file).problem, ProfileImportProblem::None);
  const ProfileList list = store.Load();
  // Each import of the same file must take a name not yet in the list, hence Game, Game(1) and
  // Game(1)(2).
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "Game", "Game(1)", "Game(1)(2)"}));
  for (const ProfileEntry& entry : list.entries) EXPECT_TRUE(IsUsableProfileUuid(entry.uuid));
  EXPECT_EQ(ReadJsonFile(folder.Document(list.entries[1].uuid))["profileUUID"],
            list.entries[1].uuid);
}

// One import that must fail: how its text is built from the family's default document, and the
// problem it must report.
struct HostileImport {
  const char* what;
  std::function<std::string(const Json::Value& defaults)> text;
  ProfileImportProblem problem;
};

// StyledJsonText under a shorter name for the table's lambdas.
std::string Styled(const Json::Value& value) { return StyledJsonText(value); }

// Each text fails a different check: unparsable or empty text, or the default followed by 5u << 20
// (5,242,880) spaces. Others are a hundred nested arrays, or a document without profileUUID or
// without Device. The rest look like another family's: a mouse DPIStages section, no SystemStages,
// or a KeyList that is a number.
const HostileImport kHostileImports[] = {
    {"not JSON", [](const Json::Value&) { return std::string("profile, but not JSON {"); },
     ProfileImportProblem::NotJson},
    {"empty", [](const Json::Value&) { return std::string(); }, ProfileImportProblem::NotJson},
    {"too large", [](const Json::Value& d) { return Styled(d) + std::string(5u << 20, ' '); },
     ProfileImportProblem::TooLarge},
    {"nested too deep",
     [](const Json::Value&) { return std::string(100, '[') + std::string(100, ']'); },
     ProfileImportProblem::TooDeep},
    {"JSON without the header",
     [](const Json::Value& d) {
       // Each lambda starts from a copy of the default, so the one change made is the only
       // difference from a document the family accepts.
       Json::Value v = d;
       v.removeMember("profileUUID");
       return Styled(v);
     },
     ProfileImportProblem::NotProfile},
    {"a header without settings",
     [](const Json::Value&) { return std::string(R"({"profilename": "x", "profileUUID": "y"})"); },
     ProfileImportProblem::NotProfile},
    {"a mouse's profile",
     [](const Json::Value& d) {
       Json::Value v = d;
       v["Device"][0]["DPIStages"]["StageActive"] = 1;
       return Styled(v);
     },
     ProfileImportProblem::OtherFamily},
    {"a profile lacking the family's sections",
     [](const Json::Value& d) {
       Json::Value v = d;
       v["Device"][0].removeMember("SystemStages");
       return Styled(v);
     },
     ProfileImportProblem::OtherFamily},
    {"a section of the wrong kind",
     [](const Json::Value& d) {
       Json::Value v = d;
       v["Device"][0]["KeyList"] = 5;
       return Styled(v);
     },
     ProfileImportProblem::OtherFamily},
};

TEST(ProfileStoreImport, HostileFilesChangeNothingAndSayWhy) {
  for (const HostileImport& row : kHostileImports) {
    SCOPED_TRACE(row.what);
    ProfileFolder folder;
    folder.MakeProfiles(kWorkGame, 1);
    const std::string file = folder.File("../hostile.json");
    WriteText(file, row.text(ReadJsonFile(folder.Default())));
    // The snapshot is taken before the store exists, so anything written by its construction or by
    // the failed import would show.
    const auto before = folder.Snapshot();
    ProfileStore store(folder.Data(), folder.Default(), 1);
    const ProfileStore::ImportOutcome outcome = store.Import(file);
    EXPECT_EQ(outcome.problem, row.problem);
    // Every problem must have a non-empty text key to show the user.
    EXPECT_FALSE(ProfileImportTextKey(outcome.problem).empty());
    EXPECT_EQ(folder.Snapshot(), before);
  }
  // After the table, a fresh folder checks two paths that cannot be read: a missing file, and the
  // data folder itself, which is a directory.
  ProfileFolder folder;
  ProfileStore store(folder.Data(), folder.Default(), 1);
  EXPECT_EQ(store.Import(folder.File("missing.json")).problem, ProfileImportProblem::Unreadable);
  EXPECT_EQ(store.Import(folder.Data()).problem, ProfileImportProblem::Unreadable);
}

TEST(ProfileStoreExport, WritesThePlainDocument) {
  ProfileFolder folder;
  folder.MakeProfiles(kWorkGame);
  ProfileStore store(folder.Data(), folder.Default(), 1);
  const std::string file = folder.File("../out.json");
  ASSERT_TRUE(store.Export(1, file));
  // The exported bytes must equal those of document "g", the file of entry 1.
  EXPECT_EQ(testing::ReadText(file), testing::ReadText(folder.Document("g")));
  // Index 2 is past the two profiles, so Export reports failure.
  EXPECT_FALSE(store.Export(2, file));
}

// A write fault strikes after the first `writesBefore` writes of an operation: the folder is
// then exactly as before it.
struct FaultCase {
  const char* what;
  // How many writes of the operation succeed before the fault strikes.
  int writesBefore;
  std::function<bool(ProfileStore&, const std::string& importFile)> run;  // true: reported done
};

// writesBefore 1 lets the document write pass and fails the list write after it. Such a row passes
// only if the new or changed document is gone or restored too. writesBefore 0 fails the first
// write: for delete, the list write must fail with g's document still present.
const FaultCase kFaultCases[] = {
    {"add: the list after the document", 1,
     [](ProfileStore& s, const std::string&) { return s.Add().change == ProfileChange::Done; }},
    {"add: the document", 0,
     [](ProfileStore& s, const std::string&) { return s.Add().change == ProfileChange::Done; }},
    {"copy: the list after the document", 1,
     [](ProfileStore& s, const std::string&) { return s.Copy(0).change == ProfileChange::Done; }},
    {"import: the list after the document", 1,
     [](ProfileStore& s, const std::string& f) {
       return s.Import(f).problem == ProfileImportProblem::None;
     }},
    {"delete: the list", 0,
     [](ProfileStore& s, const std::string&) { return s.Delete(1).change == ProfileChange::Done; }},
    {"rename: the list after the document", 1,
     [](ProfileStore& s, const std::string&) {
       return s.Rename(0, "Other") == RenameResult::Renamed;
     }},
    {"reset: the document", 0,
     [](ProfileStore& s, const std::string&) { return s.Reset(0) == ProfileChange::Done; }},
    {"select: the list", 0, [](ProfileStore& s, const std::string&) { return s.Select(1); }},
};

TEST(ProfileStoreFaults, AFullDiskInTheMiddleLeavesEverythingAsBefore) {
  for (const FaultCase& row : kFaultCases) {
    // Each row runs twice, with the fault in the write step and in the rename step of an atomic
    // write.
    for (auto step : {platform::AtomicWriteStep::kWrite, platform::AtomicWriteStep::kRename}) {
      SCOPED_TRACE(row.what);
      ProfileFolder folder;
      folder.MakeProfiles({{"Work", "w"}, {"Game", "g"}});
      Json::Value document = ReadJsonFile(folder.Document("w"));
      // Work's document gets SelectItem 9, unlike the default's 3, so a reset or rename that went
      // through would change the file.
      document["Device"][0]["LightInfo"]["SelectItem"] = 9;
      ASSERT_EQ(WriteJsonFile(folder.Document("w"), document), WriteResult::Ok);
      const std::string importFile = folder.File("../Game.json");
      ASSERT_EQ(WriteJsonFile(importFile, ReadJsonFile(folder.Default())), WriteResult::Ok);
      ProfileStore store(folder.Data(), folder.Default(), 1);
      const auto before = folder.Snapshot();
      // done starts true, so the check below passes only when the operation itself reports
      // failure.
      bool done = true;
      {
        // The fault is active only inside this scope; it ends before the snapshot comparison.
        platform::ScopedAtomicWriteFault fault(step, row.writesBefore);
        done = row.run(store, importFile);
      }
      EXPECT_FALSE(done);
      EXPECT_EQ(folder.Snapshot(), before);
    }
  }
}

}  // namespace
}  // namespace velmora::profiles
