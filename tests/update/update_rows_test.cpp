// The update rows without the window: the digest a reply names, which download URLs are used,
// the file names downloads get, the list's status after a check, "updatetime.config" and the
// updater's arguments.
#include "update/update_rows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "profiles/json_file.h"
#include "update/update_reply.h"
#include "update/update_time_file.h"
#include "update/updater_process.h"
#include "update_environment.h"

namespace velmora::update {
namespace {

// Sixty-four lower-case hexadecimal digits, the form a digest is kept in.
constexpr const char* kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// The reply's version 0103 is above 0x0102, so every case reports kUpdateAvailable. Only the
// digest differs: exactly 64 hexadecimal digits are kept and lowered, and anything else leaves it
// empty.
TEST(UpdateReplyDigest, KeptOnlyAsSixtyFourHexadecimalDigitsInLowerCase) {
  const std::string upper = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";
  const struct {
    std::string member;
    std::string expected;
  } cases[] = {
      {std::string(R"("sha256": ")") + kDigest + "\"", kDigest},
      {R"("sha256": ")" + upper + "\"", kDigest},
      {R"("sha256": ")" + upper.substr(1) + "\"", ""},         // 63 digits
      {R"("sha256": ")" + upper.substr(1) + "g\"", ""},        // not hexadecimal
      {R"("sha256": ")" + std::string(kDigest) + "00\"", ""},  // too long
      {R"("sha256": 12)", ""},
      {R"("other": 1)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    const std::string reply = R"({"name": "MS", "version": "0103", )" + c.member + "}";
    UpdateQueryResult result;
    ReadUpdateReply(reply, 0x0102, true, result);
    EXPECT_EQ(result.status, kUpdateAvailable);
    EXPECT_EQ(result.sha256, c.expected);
  }
}

TEST(UpdateRows, OnlyHttpsOrLoopbackHttpDownloadsAreUsed) {
  const struct {
    const char* url;
    bool usable;
  } cases[] = {
      {"https://dl.example/f/ms.bin", true},
      {"HTTPS://dl.example:8443/f/ms.bin?x=1", true},
      {"http://127.0.0.1:8080/f/ms.bin", true},
      {"http://localhost/f/ms.bin", true},
      {"http://[::1]:99/f/ms.bin", true},
      {"http://dl.example/f/ms.bin", false},
      {"http://127.0.0.1.evil.example/f/ms.bin", false},
      {"http://127.0.0.300/f/ms.bin", false},
      {"ftp://dl.example/f/ms.bin", false},
      {"file:///etc/passwd", false},
      {"https://dl.example", false},
      {"https://dl.example/", false},
      {"https://user@dl.example/f", false},
      {"https://dl.example/f/ms bin", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsUsableDownloadUrl(c.url), c.usable);
  }
}

// The base name comes from the row and the extension from the URL path's last dot, with query and
// fragment removed. "a.tar.gz" gives ".gz", an over-long or missing extension gives ".bin", " CC"
// loses its space, "/" becomes "_", and ".." becomes "update".
TEST(UpdateRows, DownloadsAreNamedByTheRowNeverByTheServer) {
  const struct {
    const char* row;
    const char* url;
    const char* file;
  } cases[] = {
      {"MS", "https://dl.example/f/firmware_v3.bin", "/d/MS.bin"},
      {" CC", "https://dl.example/f/cc.hex?token=a.b", "/d/CC.hex"},
      {"AP", "https://dl.example/f/velmora.deb#x", "/d/AP.deb"},
      {"AP", "https://dl.example/f/..%2f..%2fetc%2fpasswd", "/d/AP.bin"},
      {"J40", "https://dl.example/f/noextension", "/d/J40.bin"},
      {"J40", "https://dl.example/f/a.tar.gz", "/d/J40.gz"},
      {"J40", "https://dl.example/f/a.verylongext", "/d/J40.bin"},
      {"a/b", "https://dl.example/f/a.bin", "/d/a_b.bin"},
      {"..", "https://dl.example/f/a.bin", "/d/update.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(LocalFileName("/d", c.row, c.url), c.file);
  }
}

// Any row newer gives kStatusAvailable. Failures equal to the row count (2 of 2) give
// kStatusFailed, while fewer (1 of 2) still give kStatusLatest, as do an unavailable row and an
// empty list.
TEST(UpdateRows, StatusAfterACheck) {
  UpdateRow newer, newest, unavailable;
  newer.state = kRowNewer;
  unavailable.state = kRowUnavailable;
  const struct {
    std::vector<UpdateRow> rows;
    size_t failures;
    int32_t status;
  } cases[] = {
      {{newest, newer}, 1, kStatusAvailable},
      {{newest, newest}, 2, kStatusFailed},
      {{newest, newest}, 1, kStatusLatest},
      {{unavailable}, 0, kStatusLatest},
      {{}, 0, kStatusLatest},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusAfterCheck(c.rows, c.failures), c.status);
}

// A missing file, a value that is not text, a member that is not an object, or text that is not
// JSON all end with the given date both returned and written back. A valid date is returned and
// left unchanged.
TEST(UpdateTimeFile, CreatedWhenMissingKeptWhenPresentRepairedWhenBroken) {
  testing::UpdateScratch scratch;
  const std::string path = scratch.folder.File("updatetime.config");
  const struct {
    const char* label;
    const char* content;  // null: missing
    const char* read;
    const char* stored;
  } cases[] = {
      {"missing", nullptr, "2026-1-9", "2026-1-9"},
      {"present", R"({"updatelasttime": {"value": "2024-3-5"}})", "2024-3-5", "2024-3-5"},
      {"value not text", R"({"updatelasttime": {"value": 3}})", "2026-1-9", "2026-1-9"},
      {"member not an object", R"({"updatelasttime": "x"})", "2026-1-9", "2026-1-9"},
      {"not json", "{{", "2026-1-9", "2026-1-9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::remove(path.c_str());
    if (c.content != nullptr) std::ofstream(path) << c.content;
    EXPECT_EQ(ReadOrCreateLastCheckDate(path, "2026-1-9"), c.read);
    EXPECT_EQ(profiles::ReadJsonFile(path)["updatelasttime"]["value"].asString(), c.stored);
  }
  // Month and day are written without leading zeros: 2024, 3, 5 gives "2024-3-5".
  EXPECT_EQ(CheckDateText(2024, 3, 5), "2024-3-5");
  EXPECT_EQ(CheckDateText(2026, 12, 13), "2026-12-13");
}

// The "--sha256" pair is appended after "--output" only for a non-empty digest.
TEST(UpdaterProcess, DownloadArgumentsCarryTheDigestOnlyWhenThereIsOne) {
  EXPECT_EQ(
      UpdaterDownloadArguments("https://h/f", "/t/MS.bin", ""),
      (std::vector<std::string>{"download", "--url", "https://h/f", "--output", "/t/MS.bin"}));
  EXPECT_EQ(UpdaterDownloadArguments("https://h/f", "/t/MS.bin", kDigest),
            (std::vector<std::string>{"download", "--url", "https://h/f", "--output", "/t/MS.bin",
                                      "--sha256", kDigest}));
}

}  // namespace
}  // namespace velmora::update
