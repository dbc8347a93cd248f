/*
 * Reads, checks, edits and copies the mouse's shooting-pattern JSON documents. Text is read under
 * a size limit and parsed. Then each element i of the "Events" array is checked against kSlots[i %
 * 6], and the first failing check gives the ShootFileProblem returned. BulletOf and SetBullet map
 * bullet b onto elements 6b to 6b+5 of that array: SetBullet rewrites all six, while BulletOf
 * reads back only the two moves that carry the bullet's values. Import writes the checked source
 * text unchanged, while export and reset copy files without running the check.
 */
#include "profiles/shoot_pattern_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/document_file.h"
#include "platform/json_text.h"
#include "profiles/json_access.h"
#include "profiles/json_file.h"

namespace velmora::profiles {
namespace {

// What each of a bullet's six events must be: its "Type", and for the click its button (the
// left one); the moves' "Button" is a distance. Delays may be any the mouse takes.
struct EventSlot {
  int type;
  int button;  // -1: a distance
};
// Indexed by the element's slot within its bullet. Slots 2 and 4 are type 4 (the horizontal moves)
// and slots 3 and 5 are type 5 (the vertical moves), in the same order that SetBullet writes them.
constexpr EventSlot kSlots[kShootEventsPerBullet] = {
    {1, 1}, {1, 1}, {4, -1}, {5, -1}, {4, -1}, {5, -1},
};
constexpr const char* kEvents = "Events";

// Compares lengths first, then each byte with bit 0x20 set on both sides, so "DOWN" and "Down"
// both equal "down".
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// A numeric member too large for int64 is out of range rather than not a number.
bool IsNumber(const Json::Value* value) { return value != nullptr && value->isNumeric(); }

// Checks run in a fixed order: object, Action word, click direction, Type, Button, Delay. The
// first one that fails decides the result. For example, slot 1 with Action "down" is NotPattern
// even when every number is fine.
ShootFileProblem CheckEvent(const Json::Value& event, int slot) {
  if (!event.isObject()) return ShootFileProblem::NotPattern;
  const EventSlot& fixed = kSlots[slot];
  const std::string action = StringMember(event, "Action");
  // The device image tells a press from a release by the exact word.
  if (action != "down" && action != "up") return ShootFileProblem::NotPattern;
  // The click is a left press followed by its release.
  if (slot < 2 && action != (slot == 0 ? "down" : "up")) return ShootFileProblem::NotPattern;
  if (ReadInteger(FindMember(event, "Type")) != fixed.type) return ShootFileProblem::NotPattern;
  const Json::Value* buttonValue = FindMember(event, "Button");
  const std::optional<int64_t> button = ReadInteger(buttonValue);
  // When ReadInteger gives nothing, a member that is still numeric counts as OutOfRange. A missing
  // member or one of another type counts as NotPattern.
  if (!button)
    return IsNumber(buttonValue) ? ShootFileProblem::OutOfRange : ShootFileProblem::NotPattern;
  // The range check comes before the click's button check. So a click whose Button is 300 reports
  // OutOfRange, while a click whose Button is 2 reports NotPattern.
  if (*button < 0 || *button > kShootMaxDistance) return ShootFileProblem::OutOfRange;
  if (fixed.button == 1 && *button != 1) return ShootFileProblem::NotPattern;
  const Json::Value* delayValue = FindMember(event, "Delay");
  const std::optional<int64_t> delay = ReadDecimalInteger(delayValue);
  if (!delay)
    return IsNumber(delayValue) ? ShootFileProblem::OutOfRange : ShootFileProblem::NotPattern;
  if (*delay < 0 || *delay > kShootMaxDelay) return ShootFileProblem::OutOfRange;
  return ShootFileProblem::None;
}

// The whole text of a file about to be checked; a file far too large is not read at all.
ShootFileProblem ReadPatternText(const std::string& path, std::string& text) {
  // The only failure told apart is errno EFBIG from ReadDocumentFile, which becomes TooLarge.
  // Every other failed read is Unreadable.
  if (platform::ReadDocumentFile(path, text)) return ShootFileProblem::None;
  return errno == EFBIG ? ShootFileProblem::TooLarge : ShootFileProblem::Unreadable;
}

// The arguments come in the order down, button, delay, type. Every event gets all four members,
// with Action written as the exact words the check in CheckEvent accepts.
Json::Value Event(bool down, int button, int delay, int type) {
  Json::Value event(Json::objectValue);
  event["Action"] = down ? "down" : "up";
  event["Button"] = button;
  event["Delay"] = delay;
  event["Type"] = type;
  return event;
}

}  // namespace

std::string ShootPatternFileName(int pattern) {
  return "ShootData_" + std::to_string(pattern) + ".Shoot";
}

std::string ShootPatternPath(const std::string& folder, int pattern) {
  return folder + ShootPatternFileName(pattern);
}

// Element 6b+2 gives left (its Action is "down", in any case) and x. Element 6b+3 gives up, y and
// delay. For example, bullet 2 has base 12 and reads elements 14 and 15. A bullet outside 0 to 29,
// or a document without an Events array, yields a default ShootBullet.
ShootBullet BulletOf(const Json::Value& document, int bullet) {
  ShootBullet values;
  const Json::Value* events = FindArray(document, kEvents);
  if (events == nullptr || bullet < 0 || bullet >= kShootBulletCount) return values;
  const auto base = static_cast<Json::ArrayIndex>(bullet * kShootEventsPerBullet);
  if (const Json::Value* x = FindElement(*events, base + 2); x != nullptr && x->isObject()) {
    values.left = EqualsNoCase(StringMember(*x, "Action"), "down");
    values.x = static_cast<int>(IntMember(*x, "Button"));
  }
  if (const Json::Value* y = FindElement(*events, base + 3); y != nullptr && y->isObject()) {
    values.up = EqualsNoCase(StringMember(*y, "Action"), "down");
    values.y = static_cast<int>(IntMember(*y, "Button"));
    // A Delay that is missing or cannot be read as a decimal integer reads as 0.
    values.delay = static_cast<int>(ReadDecimalInteger(FindMember(*y, "Delay")).value_or(0));
  }
  return values;
}

// The click is always a press with delay 10 followed by a release with delay 0. The horizontal
// move takes left, x and delay 5. The vertical move takes up, y and the bullet's delay. The last
// two events repeat the two directions with distance 0 and delay 0. An out-of-range bullet leaves
// the document untouched.
void SetBullet(Json::Value& document, int bullet, const ShootBullet& values) {
  if (bullet < 0 || bullet >= kShootBulletCount) return;
  Json::Value& events = WritableMember(document, kEvents);
  const auto base = static_cast<Json::ArrayIndex>(bullet * kShootEventsPerBullet);
  const Json::Value written[kShootEventsPerBullet] = {
      Event(true, 1, 10, 1),
      Event(false, 1, 0, 1),
      Event(values.left, values.x, 5, 4),
      Event(values.up, values.y, values.delay, 5),
      Event(values.left, 0, 0, 4),
      Event(values.up, 0, 0, 5),
  };
  for (int k = 0; k < kShootEventsPerBullet; ++k) {
    // Any element that WritableElement does not hand back is skipped. Elements belonging to other
    // bullets are never assigned here.
    if (Json::Value* element = WritableElement(events, base + k)) *element = written[k];
  }
}

// Writing bullets 0 through 29 in turn fills elements 0 through 179. Every move has distance 0,
// and the vertical move has delay 0.
Json::Value NeutralShootPattern() {
  Json::Value document(Json::objectValue);
  for (int b = 0; b < kShootBulletCount; ++b) SetBullet(document, b, ShootBullet{});
  return document;
}

// The return after the switch covers a value cast from outside the enumerators. The same holds in
// ShootProblemDescription.
std::string_view ShootProblemTextKey(ShootFileProblem problem) {
  switch (problem) {
    case ShootFileProblem::None:
      return {};
    case ShootFileProblem::Unreadable:
      return "shoot_file_unreadable_text";
    case ShootFileProblem::TooLarge:
      return "shoot_file_too_large_text";
    case ShootFileProblem::NotPattern:
      return "shoot_file_not_pattern_text";
    case ShootFileProblem::BulletCount:
      return "shoot_file_bullet_count_text";
    case ShootFileProblem::OutOfRange:
      return "shoot_file_out_of_range_text";
    case ShootFileProblem::NotWritten:
      return "shoot_file_not_written_text";
  }
  return {};
}

std::string_view ShootProblemDescription(ShootFileProblem problem) {
  switch (problem) {
    case ShootFileProblem::None:
      return {};
    case ShootFileProblem::Unreadable:
      return "the file cannot be read";
    case ShootFileProblem::TooLarge:
      return "the file is too large for a shooting pattern";
    case ShootFileProblem::NotPattern:
      return "the file is not a shooting pattern";
    case ShootFileProblem::BulletCount:
      return "a shooting pattern holds 30 bullets of six events; the file holds another number";
    case ShootFileProblem::OutOfRange:
      return "a distance is outside 0-255 or a delay outside 0-65535";
    case ShootFileProblem::NotWritten:
      return "the pattern file cannot be written";
  }
  return {};
}

// document is cleared first, so any refusal leaves it null. The size test runs before parsing. The
// length test runs before any event is checked, so an array of 174 elements reports BulletCount
// whatever those elements hold. root is moved out only after all 180 elements pass.
ShootFileProblem ParseShootPattern(std::string_view text, Json::Value& document) {
  document = Json::Value();
  if (text.size() > kMaxShootFileBytes) return ShootFileProblem::TooLarge;
  Json::Value root;
  if (!platform::ParseJsonText(text, root)) return ShootFileProblem::NotPattern;
  const Json::Value* events = FindArray(root, kEvents);
  if (events == nullptr) return ShootFileProblem::NotPattern;
  if (events->size() != static_cast<Json::ArrayIndex>(kShootEventCount))
    return ShootFileProblem::BulletCount;
  for (Json::ArrayIndex i = 0; i < events->size(); ++i) {
    const ShootFileProblem problem =
        CheckEvent((*events)[i], static_cast<int>(i % kShootEventsPerBullet));
    if (problem != ShootFileProblem::None) return problem;
  }
  document = std::move(root);
  return ShootFileProblem::None;
}

// document is cleared before the read as well, so a file that cannot be read also leaves it null
// rather than holding an earlier document.
ShootFileProblem ReadShootPatternFile(const std::string& path, Json::Value& document) {
  document = Json::Value();
  std::string text;
  if (const ShootFileProblem problem = ReadPatternText(path, text);
      problem != ShootFileProblem::None)
    return problem;
  return ParseShootPattern(text, document);
}

// This goes through ReadJsonFile with no layout check, unlike ReadShootPatternFile.
Json::Value ReadUserShootPattern(const std::string& folder, int pattern) {
  return ReadJsonFile(ShootPatternPath(folder, pattern));
}

bool WriteUserShootPattern(const std::string& folder, int pattern, const Json::Value& document) {
  return WriteJsonFile(ShootPatternPath(folder, pattern), document) == WriteResult::Ok;
}

// The parsed document serves only as the check. The bytes read from source are what gets written,
// and the target is touched only after both steps return None.
ShootFileProblem ImportShootPattern(const std::string& folder, int pattern,
                                    const std::string& source) {
  std::string text;
  if (const ShootFileProblem problem = ReadPatternText(source, text);
      problem != ShootFileProblem::None)
    return problem;
  Json::Value document;
  if (const ShootFileProblem problem = ParseShootPattern(text, document);
      problem != ShootFileProblem::None)
    return problem;
  // The file is taken as it is, byte for byte.
  return platform::WriteFileAtomically(ShootPatternPath(folder, pattern), text)
             ? ShootFileProblem::None
             : ShootFileProblem::NotWritten;
}

// The user's file is copied without being checked. An empty destination is refused before anything
// is read.
bool ExportShootPattern(const std::string& folder, int pattern, const std::string& destination) {
  std::string text;
  if (destination.empty() || !platform::ReadDocumentFile(ShootPatternPath(folder, pattern), text))
    return false;
  return platform::WriteFileAtomically(destination, text);
}

// A readable default is copied unchecked, and a failed write of it returns false without falling
// back. Only an unreadable default leads to the neutral pattern, written through WriteJsonFile.
bool ResetShootPattern(const std::string& folder, const std::string& defaultFolder, int pattern) {
  std::string text;
  if (platform::ReadDocumentFile(ShootPatternPath(defaultFolder, pattern), text))
    return platform::WriteFileAtomically(ShootPatternPath(folder, pattern), text);
  return WriteUserShootPattern(folder, pattern, NeutralShootPattern());
}

}  // namespace velmora::profiles
