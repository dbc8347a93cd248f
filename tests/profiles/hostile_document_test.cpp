// Every reader and writer of every family on documents whose sections, elements and members
// have the wrong JSON type: nothing may throw, readers yield empty results, writers repair.
// Documents too large, too deep or with endless arrays are refused or cut by the shared reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input_limits.h"
#include "profile_fixture.h"
#include "profiles/hd7720_profiledata.h"
#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/mouse_profiledata.h"

namespace velmora::profiles {
namespace {

using testing::ParseText;
using testing::ReadText;
using testing::WriteText;

// The sections that at least one family reads or writes; each case places one of them alone in the
// entry.
const char* kSections[] = {
    "LightInfo",       "AudioLightInfo",   "LightList",          "KeyList",     "SystemStages",
    "CustomLightMode", "DPIStages",        "ReportStages",       "CorrectInfo", "SystemSetStages",
    "EQHzValueInfo",   "CustomEQNameInfo", "CustomEQHzValueInfo"};

// Values of every JSON type, including containers holding the wrong types.
const char* kHostileValues[] = {"null",
                                "true",
                                "-7",
                                "1e300",
                                "\"text\"",
                                "[]",
                                "[null, 3, \"x\", [[]]]",
                                "{}",
                                R"({"StageDPIs": 4,
                                "LightColorInfo": [7, [3]], "StageActive": "1"})"};

// Runs every reader of all three families before any writer, so that the readers meet the hostile
// value before a writer can repair it.
void ExerciseAll(CKeyboardProfiledata& keyboard, CMouseProfiledata& mouse,
                 CHd7720Profiledata& headset) {
  // The readers of the shared base run on each family's object in turn.
  for (CBasicProfiledata* basic :
       {static_cast<CBasicProfiledata*>(&keyboard), static_cast<CBasicProfiledata*>(&mouse),
        static_cast<CBasicProfiledata*>(&headset)}) {
    basic->GetLightInfo();
    basic->GetAudioLight();
    basic->GetLightList();
    basic->GetKeyList();
  }
  keyboard.GetSystemStages();
  keyboard.GetCustomLightGroup();
  keyboard.GetCustomLightColors(1, 4);
  mouse.GetDPIStages();
  mouse.GetMouseSystemStages();
  mouse.GetCorrectInfo();
  headset.GetSystemSetStages();
  headset.GetEQValues(3);
  headset.GetCustomEQNames();
  headset.GetCustomEQValues(2);

  keyboard.SetLightInfo(1, 2, 3, 4);
  keyboard.SetAudioLight(1, 2, 3);
  keyboard.SetKeyList({{{0, 0x20, 0, 4}, {}}});
  keyboard.SetSystemStages(1, 2, 3);
  keyboard.SetCustomLightColors({{1, 2, 3, 4}}, 1);
  keyboard.SetCustomLightGroup(1);
  // The mouse's first writer meets its entry as the document left it.
  mouse.SetZoneColors({{5, 6, 7, 8}});
  mouse.SetDPIStages({{1, 0, 800, 800, 1, 2, 3}});
  mouse.SetActiveStage(0);
  mouse.SetMouseSystemStages(1, 2, 3);
  headset.SetSystemSetStages({1, 2, 3, 4, 5, 6, 7, 8});
  headset.SetEQValues(3, {1, 2});
  headset.SetCustomEQNames({"n"});
  headset.SetCustomEQValues(2, {3});
}

class HostileDocumentTest : public testing::ProfileFixture<CKeyboardProfiledata> {};

TEST_F(HostileDocumentTest, WrongTypesNeverThrowAndWritersRepairTheSection) {
  for (const char* section : kSections) {
    for (const char* value : kHostileValues) {
      SCOPED_TRACE(std::string(section) + " = " + value);
      // A document with one entry that holds only the chosen section, set to the hostile value.
      WriteText(path(), std::string(R"({"Device": [{")") + section + "\": " + value + "}]}");
      CKeyboardProfiledata keyboard;
      CMouseProfiledata mouse;
      CHd7720Profiledata headset;
      for (CBasicProfiledata* p :
           {static_cast<CBasicProfiledata*>(&keyboard), static_cast<CBasicProfiledata*>(&mouse),
            static_cast<CBasicProfiledata*>(&headset)}) {
        // Each family reads the same file into its own object.
        p->ReadEntry(path());
      }
      ASSERT_NO_THROW(ExerciseAll(keyboard, mouse, headset));
      // After the writers have run, each reader must return what its writer stored, which proves
      // the hostile section was rebuilt; SetSystemStages(1, 2, 3), for example, reads back as {1,
      // 2, 3}.
      EXPECT_EQ(keyboard.GetSystemStages(), (StageWords{1, 2, 3}));
      EXPECT_EQ(keyboard.GetCustomLightColors(1, 1)[0], (CustomLightColor{1, 2, 3, 4}));
      EXPECT_EQ(mouse.GetDPIStages()[0].dpiX, 800);
      EXPECT_EQ(mouse.GetZoneColors(1)[0], (CustomLightColor{5, 6, 7, 8}));
      // SetEQValues(3, {1, 2}) stores band 1 as 2, even when EQHzValueInfo held a value of the
      // wrong type.
      EXPECT_EQ(headset.GetEQValues(3)[1], 2);
      EXPECT_EQ(headset.GetCustomEQNames(), std::vector<std::string>{"n"});
    }
  }
}

TEST_F(HostileDocumentTest, EntriesAndRootsOfTheWrongTypeNeverThrow) {
  // Roots that are not objects, a Device member that is not an array, and entries that are a
  // number, an array or null.
  const char* documents[] = {"[]",
                             "7",
                             "\"x\"",
                             R"({"Device": {}})",
                             R"({"Device": [5]})",
                             R"({"Device": [[1, 2]]})",
                             R"({"Device": [null, {}]})"};
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    WriteText(path(), text);
    CKeyboardProfiledata keyboard;
    CMouseProfiledata mouse;
    CHd7720Profiledata headset;
    // Only the keyboard gets a profile path, so only its SaveCurrentEntry writes the file.
    keyboard.SetProfilePath(path());
    keyboard.ReadEntry(path());
    mouse.ReadEntry(path());
    headset.ReadEntry(path());
    ASSERT_NO_THROW(ExerciseAll(keyboard, mouse, headset));
    EXPECT_EQ(keyboard.SaveCurrentEntry(), WriteResult::Ok);
    // SetLightInfo(1, ...) stored SelectItem 1, so the saved document must have an object at
    // Device[0] even when the root was not an object.
    EXPECT_EQ(ParseText(ReadText(path()))["Device"][0]["LightInfo"]["SelectItem"].asInt(), 1);
  }
}

// Wraps inner in depth pairs of brackets; Nested(2, "7") gives "[[7]]".
std::string Nested(size_t depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// An entry whose light list nests depth levels, padded with blanks to at least size bytes.
std::string DeviceDocument(size_t depth, size_t size = 0) {
  // The root object, the Device array and the entry add three levels above the nested arrays.
  std::string text = R"({"Device": [{"LightList": )" + Nested(depth, "7") + "}]}";
  // Spaces after the closing brace keep the text valid JSON while raising its size to the
  // requested bytes.
  if (text.size() < size) text.append(size - text.size(), ' ');
  return text;
}

TEST_F(HostileDocumentTest, DocumentsTooDeepOrTooLargeAreUnreadableAndRepairedFromTheDefault) {
  // The default's SelectItem of 6 marks an entry that came from the default and not from the file.
  const std::string defaults = folder_.File("default.Json");
  WriteText(defaults, R"({"Device": [{"LightInfo": {"SelectItem": 6}}]})");
  // Depths of 1000, 100000 and kMaxJsonDepth plus the three outer levels are beyond the limit, and
  // the last document is shallow but one byte over kMaxDocumentBytes.
  const std::string hostile[] = {DeviceDocument(1000), DeviceDocument(100000),
                                 DeviceDocument(platform::kMaxJsonDepth),
                                 DeviceDocument(3, platform::kMaxDocumentBytes + 1)};
  for (const std::string& text : hostile) {
    // The trace keeps only the first 40 characters and the size, so a failure does not print
    // 100000 brackets.
    SCOPED_TRACE(text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)");
    WriteText(path(), text);
    EXPECT_TRUE(ReadJsonFile(path()).isNull());
    CKeyboardProfiledata keyboard;
    keyboard.SetDefaultPath(defaults);
    // ReadEntry falls back to the default entry when ReadJsonFile returns null.
    EXPECT_EQ(keyboard.ReadEntry(path())["LightInfo"]["SelectItem"].asInt(), 6);
    // The unreadable file is kept whole under path() + ".broken", and path() itself is rewritten
    // from the default.
    EXPECT_EQ(std::filesystem::file_size(path() + ".broken"), text.size());
    EXPECT_EQ(ParseText(ReadText(path()))["Device"][0]["LightInfo"]["SelectItem"].asInt(), 6);
  }
  // Within the limits the same shapes read.
  for (const std::string& text : {DeviceDocument(platform::kMaxJsonDepth - 4),
                                  DeviceDocument(3, platform::kMaxDocumentBytes)}) {
    WriteText(path(), text);
    EXPECT_FALSE(ReadJsonFile(path()).isNull()) << text.size();
  }
}

TEST_F(HostileDocumentTest, FilesThatAreNotRegularFilesAreNotRead) {
  // A device file and a folder are not regular files, so both read as null.
  EXPECT_TRUE(ReadJsonFile("/dev/zero").isNull());
  EXPECT_TRUE(ReadJsonFile(folder_.Path()).isNull());
}

TEST_F(HostileDocumentTest, ReadersTakeNoMoreArrayElementsThanTheWritersCanStore) {
  // Each list gets 100000 elements, far more than kMaxJsonArrayElements.
  constexpr size_t kElements = 100000;
  std::string keys, leds;
  for (size_t i = 0; i < kElements; ++i) {
    keys += R"({"Assignment": 4},)";
    leds += "{},";
  }
  // Removes the trailing comma left by the loop, so the arrays are valid JSON.
  keys.pop_back();
  leds.pop_back();
  WriteText(path(), R"({"Device": [{"KeyList": [)" + keys + R"(], "LightList": [)" + leds + "]}]}");
  CKeyboardProfiledata keyboard;
  keyboard.SetProfilePath(path());
  keyboard.ReadEntry(path());
  EXPECT_EQ(keyboard.GetKeyList().size(), platform::kMaxJsonArrayElements);
  EXPECT_EQ(keyboard.GetLightList().size(), platform::kMaxJsonArrayElements);
  // ReadJsonFile itself cuts the array, so the direct read of the file gives the same count.
  EXPECT_EQ(ReadJsonFile(path())["Device"][0]["KeyList"].size(), platform::kMaxJsonArrayElements);
}

}  // namespace
}  // namespace velmora::profiles
