// The picker's remembered colours on disk: the colour text, the round trip, the copy made from
// the default file, and hand-edited or cut files that load what is sound, take the rest from
// the default copy and are kept aside as "<file>.broken".
#include "app/windows/colour_option_config.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/atomic_file.h"
#include "profiles/json_file.h"

namespace velmora::app {
namespace {

// Reads the file in binary mode so that tests compare the exact bytes on disk, including layout
// and comment lines.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the text as given, in binary mode, so that a cut or hand-edited document reaches the
// loader byte for byte; the temporary stream closes and flushes at the end of the statement.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Distinct colours per slot, so that a value taken from the wrong document shows.
ColourOptionInfo MakeInfo(toolkit::UiColor base, int selectedPreset, int selectedCollected) {
  // With base 0xFF100000, preset 2 is 0xFF100002 and collected slot 2 is 0xFF100102; slots 0, 3, 6
  // and so on are filled because i % 3 == 0.
  ColourOptionInfo info;
  for (size_t i = 0; i < kColourSlotCount; ++i) {
    info.presets[i] = base + static_cast<toolkit::UiColor>(i);
    info.collected[i] = {.colour = base + 0x100 + static_cast<toolkit::UiColor>(i),
                         .filled = i % 3 == 0};
  }
  info.selectedPreset = selectedPreset;
  info.selectedCollected = selectedCollected;
  return info;
}

// The three sets differ in base colour and in both selections, so each loaded field shows whether
// it came from the user file, the default copy or the skin.
const ColourOptionInfo kDefaults = MakeInfo(0xFF100000, 7, 0);
const ColourOptionInfo kUser = MakeInfo(0xFFA00000, 3, 12);
const ColourOptionInfo kSkin = MakeInfo(0xFF550000, 1, 1);

void ExpectSameInfo(const ColourOptionInfo& actual, const ColourOptionInfo& expected) {
  for (size_t i = 0; i < kColourSlotCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual.presets[i], expected.presets[i]);
    EXPECT_EQ(actual.collected[i].colour, expected.collected[i].colour);
    EXPECT_EQ(actual.collected[i].filled, expected.collected[i].filled);
  }
  EXPECT_EQ(actual.selectedPreset, expected.selectedPreset);
  EXPECT_EQ(actual.selectedCollected, expected.selectedCollected);
}

class ColourOptionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, which is why the buffer comes from pattern.data();
    // each test gets its own folder.
    std::string pattern =
        std::filesystem::temp_directory_path().string() + "/velmora-picker-config-XXXXXX";
    folder_ = mkdtemp(pattern.data());
    files_ = {.user = folder_ + "/user.config", .defaults = folder_ + "/default.config"};
    // The default copy is written before every test, so any fallback in a load can be checked
    // against kDefaults.
    ASSERT_TRUE(SaveColourOptions(files_.defaults, kDefaults));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

 public:
  // The user document as written for kUser, changed by edit.
  std::string EditedUserText(const std::function<void(Json::Value&)>& edit) {
    // Saves kUser through the real writer and reads it back, so that edits start from the real
    // layout.
    EXPECT_TRUE(SaveColourOptions(files_.user, kUser));
    Json::Value document = profiles::ReadJsonFile(files_.user);
    // Deleted so that only the returned text, written by the caller, ever reaches the user path.
    std::filesystem::remove(files_.user);
    edit(document["coloroptioninfo"]);
    return profiles::StyledJsonText(document);
  }

 protected:
  std::string folder_;
  ColourOptionFiles files_;
};

// The cases show that eight hex digits are needed, in either case: six or nine digits, alpha 00, a
// space, a sign or a 0x prefix all give nullopt.
TEST(ColourTextTest, ReadsOnlyOpaqueHexadecimalColours) {
  const struct {
    const char* text;
    std::optional<toolkit::UiColor> colour;
  } cases[] = {
      {"FFFF0000", 0xFFFF0000},   {"ff2dd4bf", 0xFF2DD4BF},    {"", std::nullopt},
      {"FF0000", std::nullopt},  // no alpha: a transparent slot
      {"00FF0000", std::nullopt}, {"1FFFF0000", std::nullopt}, {"FFGG0000", std::nullopt},
      {"FFFF000 ", std::nullopt}, {"-FF0000", std::nullopt},   {"0xFFFF0000", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColourText(c.text), c.colour);
  }
  // Output is always eight upper-case digits, so 0xFF0a0b0c becomes "FF0A0B0C", which
  // ParseColourText reads back.
  EXPECT_EQ(ColourText(0xFFFF0000), "FFFF0000");
  EXPECT_EQ(ColourText(0xFF0a0b0c), "FF0A0B0C");
}

TEST_F(ColourOptionFileTest, SoundFileRoundTripsAndKeepsOtherMembers) {
  // A file that already has a foreign member inside "coloroptioninfo" and another at the top
  // level, so the save has to merge into it rather than replace it.
  WriteText(files_.user, "{\"coloroptioninfo\": {\"note\": \"mine\"}, \"other\": 5}");
  ASSERT_TRUE(SaveColourOptions(files_.user, kUser));
  const Json::Value written = profiles::ReadJsonFile(files_.user);
  EXPECT_EQ(written["other"].asInt(), 5);
  EXPECT_EQ(written["coloroptioninfo"]["note"].asString(), "mine");
  // kUser's base is 0xFFA00000, so preset 2 is 0xFFA00002 and is written as "FFA00002".
  EXPECT_EQ(written["coloroptioninfo"]["palletDialogcoloroption"][2]["color"].asString(),
            "FFA00002");
  // Slot 3 is filled (3 % 3 == 0) and is written as "1"; slot 4 is not filled and is written as
  // "".
  EXPECT_EQ(written["coloroptioninfo"]["palletDialogcollectcoloroption"][3]["UserData"].asString(),
            "1");
  EXPECT_EQ(written["coloroptioninfo"]["palletDialogcollectcoloroption"][4]["UserData"].asString(),
            "");

  // Loading a sound file must not rewrite it, so the bytes are compared before and after the load.
  const std::string before = ReadText(files_.user);
  const LoadedColourOptions loaded = LoadColourOptions(files_, kSkin);
  EXPECT_EQ(loaded.state, ColourFileState::kSound);
  ExpectSameInfo(loaded.info, kUser);
  EXPECT_EQ(ReadText(files_.user), before);
  EXPECT_FALSE(std::filesystem::exists(files_.user + ".broken"));
}

// A missing user file is a copy of the default file, whatever else that holds and however it
// is laid out.
TEST_F(ColourOptionFileTest, MissingFileIsACopyOfTheDefaultFileOrTheSkinStands) {
  Json::Value defaults = profiles::ReadJsonFile(files_.defaults);
  // Default slot 4 is set to null, and a comment line and an extra member are added, so the copy
  // can be told apart from a rewrite.
  defaults["coloroptioninfo"]["palletDialogcollectcoloroption"][4] = Json::Value();
  defaults["shipped"] = "note";
  const std::string defaultText = "// shipped\n" + profiles::StyledJsonText(defaults);
  WriteText(files_.defaults, defaultText);
  ColourOptionInfo expected = kDefaults;
  // The default's null slot 4 is skipped, so that slot's value comes from the skin.
  expected.collected[4] = kSkin.collected[4];

  LoadedColourOptions loaded = LoadColourOptions(files_, kSkin);
  EXPECT_EQ(loaded.state, ColourFileState::kCreated);
  ExpectSameInfo(loaded.info, expected);
  // A slot with an entry is shown without the skin's border; the null one keeps the skin's.
  EXPECT_FALSE(loaded.info.collected[4].stored);
  EXPECT_TRUE(loaded.info.collected[5].stored);
  // The user file is the default file byte for byte, comment and extra member included, and not a
  // document rebuilt from the parsed values.
  EXPECT_EQ(ReadText(files_.user), defaultText);
  EXPECT_FALSE(std::filesystem::exists(files_.user + ".broken"));
  // Once the copy exists, the next load reads it as a sound file.
  EXPECT_EQ(LoadColourOptions(files_, kSkin).state, ColourFileState::kSound);

  // Without a default copy either, the skin's colours stand.
  std::filesystem::remove(files_.user);
  std::filesystem::remove(files_.defaults);
  // With neither file present, the state is still kCreated and every value comes from the skin.
  loaded = LoadColourOptions(files_, kSkin);
  EXPECT_EQ(loaded.state, ColourFileState::kCreated);
  ExpectSameInfo(loaded.info, kSkin);
}

// Faults that spoil the whole document give all of kDefaults; faults in single fields replace only
// those fields in kUser.
TEST_F(ColourOptionFileTest, FaultyFileKeepsWhatIsSoundRepairsTheRestAndIsKeptAside) {
  using Expect = std::function<void(ColourOptionInfo&)>;
  const struct {
    const char* what;
    std::function<std::string(ColourOptionFileTest&)> text;
    Expect expect;  // applied to kUser
  } cases[] = {
      {"cut in the middle",
       [](ColourOptionFileTest& t) {
         const std::string whole = t.EditedUserText([](Json::Value&) {});
         // Half the text is no longer valid JSON, so none of the user's values survive.
         return whole.substr(0, whole.size() / 2);
       },
       [](ColourOptionInfo& info) { info = kDefaults; }},
      {"not an object", [](ColourOptionFileTest&) { return std::string("[1, 2, 3]\n"); },
       [](ColourOptionInfo& info) { info = kDefaults; }},
      {"wrong types",
       [](ColourOptionFileTest& t) {
         return t.EditedUserText([](Json::Value& root) {
           // A number where a colour string belongs, a string in place of an entry, a string
           // selection and a numeric UserData are each rejected on their own; slot 2 keeps its
           // user colour and only its filled flag falls back.
           root["palletDialogcoloroption"][3]["color"] = 0xFF00FF00u;
           root["palletDialogcoloroption"][5] = "FF00FF00";
           root["palletDialogcoloroption_selectitem"] = "5";
           root["palletDialogcollectcoloroption"][2]["UserData"] = 1;
         });
       },
       [](ColourOptionInfo& info) {
         info.presets[3] = kDefaults.presets[3];
         info.presets[5] = kDefaults.presets[5];
         info.selectedPreset = kDefaults.selectedPreset;
         info.collected[2].filled = kDefaults.collected[2].filled;
       }},
      {"50 presets",
       [](ColourOptionFileTest& t) {
         return t.EditedUserText([](Json::Value& root) {
           // Extra entries past the slot count make the file count as faulty, yet the first slots
           // still load as kUser, so the expected value is unchanged.
           Json::Value& presets = root["palletDialogcoloroption"];
           while (presets.size() < 50) presets.append(presets[0]);
         });
       },
       [](ColourOptionInfo&) {}},
      {"colours and slots out of range",
       [](ColourOptionFileTest& t) {
         return t.EditedUserText([](Json::Value& root) {
           // Nine digits and alpha 00 are rejected as in ColourTextTest, and selections of -1 and
           // 20 fall outside the slots.
           root["palletDialogcoloroption"][0]["color"] = "1FF000000";
           root["palletDialogcoloroption"][1]["color"] = "00FF0000";
           root["palletDialogcollectcoloroption"][8]["color"] = "FFZZ0000";
           root["palletDialogcoloroption_selectitem"] = -1;
           root["palletDialogcollectcoloroption_selectitem"] = 20;
         });
       },
       [](ColourOptionInfo& info) {
         info.presets[0] = kDefaults.presets[0];
         info.presets[1] = kDefaults.presets[1];
         info.collected[8].colour = kDefaults.collected[8].colour;
         info.selectedPreset = kDefaults.selectedPreset;
         info.selectedCollected = kDefaults.selectedCollected;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that the check on the kept copy sees this case's text and not one
    // left by an earlier case.
    std::filesystem::remove(files_.user + ".broken");
    const std::string broken = c.text(*this);
    WriteText(files_.user, broken);
    ColourOptionInfo expected = kUser;
    c.expect(expected);

    const LoadedColourOptions loaded = LoadColourOptions(files_, kSkin);
    EXPECT_EQ(loaded.state, ColourFileState::kRepaired);
    ExpectSameInfo(loaded.info, expected);
    // The faulty text is kept aside unchanged, next to the user file.
    EXPECT_EQ(ReadText(files_.user + ".broken"), broken);
    // The file was written again whole: it now loads as it is.
    const LoadedColourOptions again = LoadColourOptions(files_, kSkin);
    EXPECT_EQ(again.state, ColourFileState::kSound);
    ExpectSameInfo(again.info, expected);
  }
}

// Entries that are missing or null are skipped: their values come from the default copy, and the
// file is read as it is, neither repaired nor kept aside.
TEST_F(ColourOptionFileTest, MissingAndNullEntriesAreSkippedNotRepaired) {
  using Expect = std::function<void(ColourOptionInfo&)>;
  // Unlike a wrong type, a missing or null value is not a fault: only that value falls back to the
  // default copy.
  const struct {
    const char* what;
    std::function<void(Json::Value&)> edit;
    Expect expect;  // applied to kUser
  } cases[] = {
      {"missing members",
       [](Json::Value& root) {
         root.removeMember("palletDialogcollectcoloroption_selectitem");
         root["palletDialogcoloroption"][4].removeMember("color");
         root["palletDialogcollectcoloroption"][6].removeMember("color");
       },
       [](ColourOptionInfo& info) {
         info.selectedCollected = kDefaults.selectedCollected;
         info.presets[4] = kDefaults.presets[4];
         info.collected[6].colour = kDefaults.collected[6].colour;
       }},
      {"5 collected colours",
       [](Json::Value& root) { root["palletDialogcollectcoloroption"].resize(5); },
       [](ColourOptionInfo& info) {
         // resize(5) keeps slots 0 to 4, so every later slot takes the default copy's entry,
         // colour and filled flag together.
         for (size_t i = 5; i < kColourSlotCount; ++i) info.collected[i] = kDefaults.collected[i];
       }},
      {"null entries",
       [](Json::Value& root) {
         root["palletDialogcoloroption_selectitem"] = Json::Value();
         root["palletDialogcoloroption"][2] = Json::Value();
         // A null member inside an entry skips just that member; a null entry in slot 2 skips the
         // whole preset.
         root["palletDialogcoloroption"][7]["color"] = Json::Value();
         root["palletDialogcollectcoloroption"][9]["UserData"] = Json::Value();
       },
       [](ColourOptionInfo& info) {
         info.selectedPreset = kDefaults.selectedPreset;
         info.presets[2] = kDefaults.presets[2];
         info.presets[7] = kDefaults.presets[7];
         info.collected[9].filled = kDefaults.collected[9].filled;
       }},
      {"null arrays",
       [](Json::Value& root) {
         // With both arrays gone, all presets and collected slots come from the default copy,
         // while both selections stay kUser's.
         root["palletDialogcoloroption"] = Json::Value();
         root.removeMember("palletDialogcollectcoloroption");
       },
       [](ColourOptionInfo& info) {
         info.presets = kDefaults.presets;
         info.collected = kDefaults.collected;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = EditedUserText(c.edit);
    WriteText(files_.user, text);
    ColourOptionInfo expected = kUser;
    c.expect(expected);

    const LoadedColourOptions loaded = LoadColourOptions(files_, kSkin);
    EXPECT_EQ(loaded.state, ColourFileState::kSound);
    ExpectSameInfo(loaded.info, expected);
    // A file that is read as it is stays untouched on disk.
    EXPECT_EQ(ReadText(files_.user), text);
    EXPECT_FALSE(std::filesystem::exists(files_.user + ".broken"));
  }
}

TEST_F(ColourOptionFileTest, FaultyDefaultCopyGivesWayToTheSkin) {
  // A numeric colour makes the default copy faulty, so none of it is used and only the skin's
  // colours apply.
  WriteText(files_.defaults,
            "{\"coloroptioninfo\": {\"palletDialogcoloroption\": [{\"color\": 5}]}}");
  const LoadedColourOptions loaded = LoadColourOptions(files_, kSkin);
  EXPECT_EQ(loaded.state, ColourFileState::kCreated);
  ExpectSameInfo(loaded.info, kSkin);
}

TEST_F(ColourOptionFileTest, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(SaveColourOptions(files_.user, kUser));
  const std::string before = ReadText(files_.user);
  {
    // While the guard is in scope, the atomic write fails at its write step; the save reports
    // false and the previous file survives intact.
    platform::ScopedAtomicWriteFault fault(platform::AtomicWriteStep::kWrite);
    EXPECT_FALSE(SaveColourOptions(files_.user, kDefaults));
  }
  EXPECT_EQ(ReadText(files_.user), before);
}

}  // namespace
}  // namespace velmora::app
