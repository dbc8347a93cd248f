// The mouse's shooting (recoil) patterns on disk: four files "ShootData_<n>.Shoot" of 30
// bullets, each bullet six macro events (left press, left release, a horizontal and a vertical
// move with the bullet's delay, and two moves by 0). Files come from other people through
// import, so the reader checks the whole layout before anything is taken; every write is atomic.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::profiles {

inline constexpr int kShootPatternCount = 4;
inline constexpr int kShootBulletCount = 30;
inline constexpr int kShootEventsPerBullet = 6;
inline constexpr int kShootEventCount = kShootBulletCount * kShootEventsPerBullet;
// What the mouse takes: one byte of distance and two of delay per move.
inline constexpr int kShootMaxDistance = 255;
inline constexpr int kShootMaxDelay = 65535;
// A pattern in the styled form is about 25 KB; anything much larger is not one.
inline constexpr size_t kMaxShootFileBytes = 128 * 1024;

// "ShootData_" + n + ".Shoot".
std::string ShootPatternFileName(int pattern);
// folder (ending in a separator) + the file name.
std::string ShootPatternPath(const std::string& folder, int pattern);

// One bullet as the editor shows it: after the left click the cursor moves x to the left (or
// right) and y up (or down), then waits delay milliseconds.
struct ShootBullet {
  bool left = false;
  int x = 0;
  bool up = false;
  int y = 0;
  int delay = 0;
  bool operator==(const ShootBullet&) const = default;
};

// The bullet's values in a pattern document (elements 6b+2 and 6b+3); elements that are
// missing or not objects read as right, down and zeros.
ShootBullet BulletOf(const Json::Value& document, int bullet);
// Writes the six events of bullet b into document's "Events" (a document that is no object
// becomes one; a shorter array grows with null elements); the other elements stay.
void SetBullet(Json::Value& document, int bullet, const ShootBullet& values);
// A pattern of 30 bullets that do not move and do not wait.
Json::Value NeutralShootPattern();

// Why a pattern file was refused.
enum class ShootFileProblem {
  None,
  Unreadable,   // missing, not a regular file, or cannot be read
  TooLarge,     // above kMaxShootFileBytes
  NotPattern,   // not JSON, no "Events" array, an event that is not the layout's
  BulletCount,  // not 30 bullets of six events
  OutOfRange,   // a distance outside 0-255, a delay outside 0-65535, or a negative number
  NotWritten,   // the user's pattern file cannot be replaced
};

// The language key that tells the user about problem (empty for None).
std::string_view ShootProblemTextKey(ShootFileProblem problem);
// The same in English, for the device API and logs.
std::string_view ShootProblemDescription(ShootFileProblem problem);

// Checks the text of a pattern file; on None, document holds it.
[[nodiscard]] ShootFileProblem ParseShootPattern(std::string_view text, Json::Value& document);
// Reads and checks the pattern file at path.
[[nodiscard]] ShootFileProblem ReadShootPatternFile(const std::string& path, Json::Value& document);

// The pattern document of folder's pattern n as the panel and the upload read it: null when
// the file is missing or not JSON.
Json::Value ReadUserShootPattern(const std::string& folder, int pattern);
// Replaces pattern n of folder with document (atomically).
[[nodiscard]] bool WriteUserShootPattern(const std::string& folder, int pattern,
                                         const Json::Value& document);

// Copies the file at source over folder's pattern n once it passed the checks; on any
// problem nothing on disk changes.
[[nodiscard]] ShootFileProblem ImportShootPattern(const std::string& folder, int pattern,
                                                  const std::string& source);
// Copies folder's pattern n byte for byte to destination (atomically). False when the pattern
// cannot be read or destination cannot be written.
[[nodiscard]] bool ExportShootPattern(const std::string& folder, int pattern,
                                      const std::string& destination);
// Copies the default of pattern n over the user's file; without a readable default the user
// gets a pattern that does not move.
[[nodiscard]] bool ResetShootPattern(const std::string& folder, const std::string& defaultFolder,
                                     int pattern);

}  // namespace velmora::profiles
