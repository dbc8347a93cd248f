// The shooting pattern files: what the editor writes for a bullet, what import takes and what
// it refuses (leaving the user's file as it was), export and reset.
#include "profiles/shoot_pattern_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/paths.h"
#include "profiles/json_file.h"
#include "scratch_folder.h"

namespace velmora::profiles {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

// "Action/Button/Delay/Type" of an event.
std::string Row(const Json::Value& event) {
  // Joins an event's four fields with slashes so whole events compare as short strings; jsoncpp
  // reads a null event's fields as empty and zero, giving "/0/0/0".
  return event["Action"].asString() + "/" + std::to_string(event["Button"].asInt()) + "/" +
         std::to_string(event["Delay"].asInt()) + "/" + std::to_string(event["Type"].asInt());
}

// Renders a document with StyledJsonText; the import cases are built as this text, so each one
// differs from a valid file only by its one edit.
std::string PatternText(const Json::Value& document) { return StyledJsonText(document); }

TEST(ShootPatternFile, ABulletIsWrittenAsItsSixEventsAndReadBack) {
  Json::Value document;  // a fresh (null) document
  // Bullet 0 fills events 0 to 5, so setting it on a null document has to create the Events array
  // first.
  SetBullet(document, 0, {.left = false, .x = 3, .up = false, .y = 12, .delay = 90});
  const Json::Value& events = document["Events"];
  ASSERT_EQ(events.size(), 6u);
  // Rows 0 and 1 are a down and an up for button 1, the first with delay 10. Row 2 carries x (3)
  // with delay 5 and type 4, and row 3 carries y (12) with the bullet's delay (90) and type 5. The
  // last two rows are zeros, and the direction flags only choose the action word of rows 2 and 3.
  const char* expected[] = {"down/1/10/1", "up/1/0/1", "up/3/5/4",
                            "up/12/90/5",  "up/0/0/4", "up/0/0/5"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Row(events[k]), expected[k]) << k;
  // The expected bullet leaves left and up false, matching the "up" words of rows 2 and 3.
  EXPECT_EQ(BulletOf(document, 0), (ShootBullet{.x = 3, .y = 12, .delay = 90}));

  // Left and up are "down"; a later bullet grows the array with nulls and leaves bullet 0.
  SetBullet(document, 2, {.left = true, .x = 7, .up = true, .y = 1, .delay = 65535});
  // Bullet 2 spans events 12 to 17, so the array grows to 3 × 6 = 18 entries, and indexes 6 to 11
  // exist only as nulls.
  ASSERT_EQ(document["Events"].size(), 18u);
  EXPECT_TRUE(document["Events"][6].isNull());
  // Event 14 is row 2 of bullet 2 (12 + 2): x = 7, with "down" because left is set.
  EXPECT_EQ(Row(document["Events"][14]), "down/7/5/4");
  // 65535 is kept as the delay, while the import table below refuses 65536.
  EXPECT_EQ(Row(document["Events"][15]), "down/1/65535/5");
  EXPECT_EQ(BulletOf(document, 2),
            (ShootBullet{.left = true, .x = 7, .up = true, .y = 1, .delay = 65535}));
  EXPECT_EQ(BulletOf(document, 0).y, 12);
  // Missing elements, and documents that are no pattern, read as right, down and zeros.
  EXPECT_EQ(BulletOf(document, 1), ShootBullet{});
  EXPECT_EQ(BulletOf(Json::Value("text"), 0), ShootBullet{});
  // Index 30 would start at event 180, far past the 18 events present.
  EXPECT_EQ(BulletOf(document, 30), ShootBullet{});
}

// Each shipped default, for every n below kShootPatternCount, must read without a problem; the
// streamed n names the file that fails.
TEST(ShootPatternFile, TheShippedDefaultsAreWholePatterns) {
  for (int n = 0; n < kShootPatternCount; ++n) {
    Json::Value document;
    EXPECT_EQ(
        ReadShootPatternFile(
            platform::JoinPath(testing::SourceDefaultData(), ShootPatternFileName(n)), document),
        ShootFileProblem::None)
        << n;
  }
}

// Files from other people: each row is refused with its reason and the user's pattern stays.
TEST(ShootPatternFile, ImportRefusesWhatIsNotAPatternAndKeepsTheUsersFile) {
  const std::string good = PatternText(NeutralShootPattern());
  // Starts from the neutral pattern and applies one edit, so each case breaks one rule of an
  // otherwise valid file.
  auto edited = [](const std::function<void(Json::Value&)>& edit) {
    Json::Value document = NeutralShootPattern();
    edit(document);
    return PatternText(document);
  };
  struct Case {
    const char* name;
    std::string text;
    ShootFileProblem problem;
  };
  // With six events per bullet, a pattern needs exactly 180 events: 174 (29 bullets), 179 (one
  // short) and 186 (31) all give BulletCount. A distance of 300 or below zero, and a delay of
  // 65536, below zero or 1e30, are OutOfRange, even when the delay is the string "-1". A wrong
  // shape, type, button or action, or a delay in words, is NotPattern. The file of spaces gets
  // TooLarge, not the NotPattern its content alone would give.
  const Case cases[] = {
      {"not JSON", "ShootData", ShootFileProblem::NotPattern},
      {"empty", "", ShootFileProblem::NotPattern},
      {"an array", "[1, 2]", ShootFileProblem::NotPattern},
      {"no events", "{\"Event\": []}", ShootFileProblem::NotPattern},
      {"too large", std::string(kMaxShootFileBytes + 1, ' '), ShootFileProblem::TooLarge},
      {"29 bullets", edited([](Json::Value& d) { d["Events"].resize(29 * kShootEventsPerBullet); }),
       ShootFileProblem::BulletCount},
      {"a bullet cut short", edited([](Json::Value& d) { d["Events"].resize(179); }),
       ShootFileProblem::BulletCount},
      {"31 bullets", edited([](Json::Value& d) { d["Events"].resize(31 * kShootEventsPerBullet); }),
       ShootFileProblem::BulletCount},
      {"an event that is no object", edited([](Json::Value& d) { d["Events"][7] = 5; }),
       ShootFileProblem::NotPattern},
      {"a key press", edited([](Json::Value& d) { d["Events"][0]["Type"] = 10; }),
       ShootFileProblem::NotPattern},
      {"the right button", edited([](Json::Value& d) { d["Events"][6]["Button"] = 2; }),
       ShootFileProblem::NotPattern},
      {"an unknown action", edited([](Json::Value& d) { d["Events"][2]["Action"] = "left"; }),
       ShootFileProblem::NotPattern},
      {"a distance of 300", edited([](Json::Value& d) { d["Events"][2]["Button"] = 300; }),
       ShootFileProblem::OutOfRange},
      {"a negative distance", edited([](Json::Value& d) { d["Events"][3]["Button"] = -4; }),
       ShootFileProblem::OutOfRange},
      {"a delay of 65536", edited([](Json::Value& d) { d["Events"][3]["Delay"] = 65536; }),
       ShootFileProblem::OutOfRange},
      {"a negative delay", edited([](Json::Value& d) { d["Events"][3]["Delay"] = "-1"; }),
       ShootFileProblem::OutOfRange},
      {"a huge number", edited([](Json::Value& d) { d["Events"][3]["Delay"] = 1e30; }),
       ShootFileProblem::OutOfRange},
      {"a delay in words", edited([](Json::Value& d) { d["Events"][3]["Delay"] = "soon"; }),
       ShootFileProblem::NotPattern},
  };
  ScratchFolder folder;
  // The user folder is passed with a trailing slash, as in every test here.
  const std::string user = folder.Path() + "/";
  ASSERT_TRUE(WriteUserShootPattern(user, 1, NeutralShootPattern()));
  // The slot's bytes before any import, compared again after every refused case.
  const std::string before = ReadText(ShootPatternPath(user, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = folder.File("incoming.shoot");
    WriteText(source, c.text);
    EXPECT_EQ(ImportShootPattern(user, 1, source), c.problem);
    // Every refusal must map to a non-empty text key.
    EXPECT_FALSE(ShootProblemTextKey(c.problem).empty());
    EXPECT_EQ(ReadText(ShootPatternPath(user, 1)), before);
  }
  // A delay written as a decimal string is a delay (the macro files' form).
  WriteText(folder.File("strings.shoot"),
            edited([](Json::Value& d) { d["Events"][3]["Delay"] = "120"; }));
  EXPECT_EQ(ImportShootPattern(user, 1, folder.File("strings.shoot")), ShootFileProblem::None);
  EXPECT_EQ(ImportShootPattern(user, 1, folder.File("missing.shoot")),
            ShootFileProblem::Unreadable);
  // This read comes after the failed import of the missing file, so it also shows that Unreadable
  // left in place the 120 written by the import before it.
  EXPECT_EQ(BulletOf(ReadUserShootPattern(user, 1), 0).delay, 120);
}

TEST(ShootPatternFile, ExportAndImportCopyTheFileByteForByte) {
  ScratchFolder folder;
  const std::string user = folder.Path() + "/";
  Json::Value document = NeutralShootPattern();
  // Bullet 29 is the last of the 30 bullets, set with the largest distance these tests accept.
  SetBullet(document, 29, {.left = true, .x = 255, .up = false, .y = 0, .delay = 40});
  // A file in another writer's form (compact, with a comment) is taken as it is.
  const std::string text = "// rifle\n" + Json::FastWriter().write(document);
  WriteText(folder.File("rifle.Shoot"), text);
  ASSERT_EQ(ImportShootPattern(user, 3, folder.File("rifle.Shoot")), ShootFileProblem::None);
  // Import stores the file's bytes unchanged, comment and compact layout included.
  EXPECT_EQ(ReadText(ShootPatternPath(user, 3)), text);
  ASSERT_TRUE(ExportShootPattern(user, 3, folder.File("out.shoot")));
  EXPECT_EQ(ReadText(folder.File("out.shoot")), text);
  // The exported copy imports into another slot and still reads back bullet 29.
  ASSERT_EQ(ImportShootPattern(user, 0, folder.File("out.shoot")), ShootFileProblem::None);
  EXPECT_EQ(BulletOf(ReadUserShootPattern(user, 0), 29),
            (ShootBullet{.left = true, .x = 255, .delay = 40}));
  // Nothing to export, or nowhere to put it.
  EXPECT_FALSE(ExportShootPattern(user, 2, folder.File("none.shoot")));
  EXPECT_FALSE(ExportShootPattern(user, 3, folder.File("no/such/folder/x.shoot")));
  EXPECT_FALSE(ExportShootPattern(user, 3, ""));
}

TEST(ShootPatternFile, ResetCopiesTheDefaultOrMakesAPatternThatDoesNotMove) {
  ScratchFolder user, defaults;
  const std::string userFolder = user.Path() + "/", defaultFolder = defaults.Path() + "/";
  // The default holds an Events array with no bullets, and reset copies its bytes as they are.
  WriteText(defaults.File(ShootPatternFileName(0)), "{ \"Events\" : [] }\n");
  ASSERT_TRUE(ResetShootPattern(userFolder, defaultFolder, 0));
  EXPECT_EQ(ReadText(user.File(ShootPatternFileName(0))), "{ \"Events\" : [] }\n");
  // Without a default the user gets a pattern of 30 bullets that do not move.
  ASSERT_TRUE(ResetShootPattern(userFolder, defaultFolder, 1));
  Json::Value document;
  ASSERT_EQ(ReadShootPatternFile(user.File(ShootPatternFileName(1)), document),
            ShootFileProblem::None);
  for (int b = 0; b < kShootBulletCount; ++b) EXPECT_EQ(BulletOf(document, b), ShootBullet{});
}

}  // namespace
}  // namespace velmora::profiles
