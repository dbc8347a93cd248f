/*
 * Reads, checks and writes macro files. Text from elsewhere goes through ReadMacroText and then
 * ParseMacroFile. ParseMacroFile refuses oversized text, parses it, refuses an "Events" array long
 * enough to have been cut by the reader, and then runs CheckMacroDocument, which checks the event
 * count and passes each event to CheckEvent. The first problem found is returned. The program's
 * own files go through ReadMacroFile and WriteMacroFile without these checks. Every path comes
 * from MacroFilePath, so a guid that is not a plain file name gives an empty path, and each caller
 * stops before touching the disk.
 */
#include "profiles/macro_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/document_file.h"
#include "platform/json_text.h"
#include "platform/paths.h"
#include "profiles/json_access.h"

namespace velmora::profiles {
namespace {

constexpr const char* kEvents = "Events";

// Only the seven declared classes pass, so a type such as 6, 7 or 8 is refused.
bool IsKnownType(int64_t type) {
  switch (type) {
    case kMacroTypeMouseButton:
    case kMacroTypeUnnamed2:
    case kMacroTypeUnnamed3:
    case kMacroTypeMoveX:
    case kMacroTypeMoveY:
    case kMacroTypeModifier:
    case kMacroTypeKey:
      return true;
    default:
      return false;
  }
}

// The checks run in a fixed order (object, type, action, button, delay), and only the first
// failure is reported.
MacroFileProblem CheckEvent(const Json::Value& event) {
  if (!event.isObject()) return MacroFileProblem::NotMacro;
  const Json::Value* typeValue = FindMember(event, "Type");
  const std::optional<int64_t> type = ReadInteger(typeValue);
  // A type that ReadInteger cannot give, or one outside the known classes, is refused as
  // UnknownType.
  if (!type || !IsKnownType(*type)) return MacroFileProblem::UnknownType;
  // The device image tells a press from a release by the exact word.
  const std::string action = StringMember(event, "Action");
  // Another spelling, such as "Down", is also reported as UnknownType, since there is no separate
  // problem for the action.
  if (action != kMacroActionDown && action != kMacroActionUp) return MacroFileProblem::UnknownType;
  const std::optional<int64_t> button = ReadInteger(FindMember(event, "Button"));
  // A button that does not read as an integer counts as out of range.
  if (!button) return MacroFileProblem::ButtonOutOfRange;
  // This test runs before the range test, so a Type 4 or 5 event with Button -3 gives
  // NegativeDistance, while the same value on a key gives ButtonOutOfRange.
  if (*button < 0 && (*type == kMacroTypeMoveX || *type == kMacroTypeMoveY))
    return MacroFileProblem::NegativeDistance;
  if (*button < 0 || *button > kMaxMacroButton) return MacroFileProblem::ButtonOutOfRange;
  // Unlike Type and Button, the delay is read with ReadDecimalInteger. Both 0 and 65535 pass,
  // while -1 or 65536 give DelayOutOfRange.
  const std::optional<int64_t> delay = ReadDecimalInteger(FindMember(event, "Delay"));
  if (!delay || *delay < 0 || *delay > kMaxMacroDelay) return MacroFileProblem::DelayOutOfRange;
  return MacroFileProblem::None;
}

// The whole text of a file about to be checked; a file far too large is not read at all.
MacroFileProblem ReadMacroText(const std::string& path, std::string& text) {
  // The reason for a failure comes from errno, which must be read straight after the call. EFBIG
  // means the size limit was hit, and anything else counts as unreadable.
  if (platform::ReadDocumentFile(path, text)) return MacroFileProblem::None;
  return errno == EFBIG ? MacroFileProblem::TooLarge : MacroFileProblem::Unreadable;
}

}  // namespace

std::string MacroFileName(const std::string& guid) {
  // An empty result is how every path builder below refuses a guid.
  if (!platform::IsPlainFileName(guid)) return {};
  return guid + kMacroFileExtension;
}

std::string MacroFilePath(const std::string& folder, const std::string& guid) {
  const std::string name = MacroFileName(guid);
  // No separator is added, so folder "m/" and guid "abc" give "m/abc.mac".
  return name.empty() ? std::string() : folder + name;
}

int64_t MacroDelayValue(const Json::Value& delay) {
  // A string delay keeps its leading digits: "150ms" reads 150 and "x" reads 0. A number beyond
  // the long long range is saturated by strtoll rather than refused.
  if (delay.isString()) return std::strtoll(delay.asCString(), nullptr, 10);
  // Any other kind goes through ReadInteger, and a value it cannot give becomes 0.
  return ReadInteger(&delay).value_or(0);
}

Json::Value MakeMacroEvent(bool down, int button, int type, const Json::Value& delay) {
  Json::Value event(Json::objectValue);
  event["Action"] = down ? kMacroActionDown : kMacroActionUp;
  event["Button"] = button;
  // The delay is stored as given, string or number, so the event keeps the caller's form.
  event["Delay"] = delay;
  event["Type"] = type;
  return event;
}

std::string_view MacroProblemTextKey(MacroFileProblem problem) {
  switch (problem) {
    case MacroFileProblem::None:
      return {};
    case MacroFileProblem::Unreadable:
      return "macro_file_unreadable_text";
    case MacroFileProblem::TooLarge:
      return "macro_file_too_large_text";
    case MacroFileProblem::NotMacro:
      return "macro_file_not_macro_text";
    case MacroFileProblem::TooManyEvents:
      return "macro_file_too_many_events_text";
    case MacroFileProblem::UnknownType:
      return "macro_file_unknown_type_text";
    case MacroFileProblem::ButtonOutOfRange:
      return "macro_file_button_range_text";
    case MacroFileProblem::DelayOutOfRange:
      return "macro_file_delay_range_text";
    case MacroFileProblem::NegativeDistance:
      return "macro_file_negative_distance_text";
    case MacroFileProblem::ListFull:
      return "macro_list_full_text";
    case MacroFileProblem::NotWritten:
      return "macro_file_not_written_text";
  }
  // This return is reached only for a value outside the enumerators, such as one cast from an
  // integer.
  return {};
}

std::string_view MacroProblemDescription(MacroFileProblem problem) {
  switch (problem) {
    case MacroFileProblem::None:
      return {};
    case MacroFileProblem::Unreadable:
      return "the file cannot be read";
    case MacroFileProblem::TooLarge:
      return "the file is too large for a macro";
    case MacroFileProblem::NotMacro:
      return "the file is not a macro";
    case MacroFileProblem::TooManyEvents:
      // The numbers in these texts restate kMaxMacroEvents, the button and delay limits and
      // kMaxMacroCount, so they must change together.
      return "the macro holds more than 4000 actions";
    case MacroFileProblem::UnknownType:
      return "the macro holds an action of an unknown kind";
    case MacroFileProblem::ButtonOutOfRange:
      return "an action's key or button is outside 0-255";
    case MacroFileProblem::DelayOutOfRange:
      return "a delay is outside 0-65535";
    case MacroFileProblem::NegativeDistance:
      return "a mouse move has a negative distance";
    case MacroFileProblem::ListFull:
      return "the macro list already holds 50 macros";
    case MacroFileProblem::NotWritten:
      return "the macro cannot be written";
  }
  return {};
}

// Only "Events" is checked. Exactly 4000 events pass, 4001 give TooManyEvents, and an empty array
// passes.
MacroFileProblem CheckMacroDocument(const Json::Value& document) {
  const Json::Value* events = FindArray(document, kEvents);
  if (events == nullptr) return MacroFileProblem::NotMacro;
  if (events->size() > static_cast<Json::ArrayIndex>(kMaxMacroEvents))
    return MacroFileProblem::TooManyEvents;
  for (const Json::Value& event : *events) {
    if (const MacroFileProblem problem = CheckEvent(event); problem != MacroFileProblem::None)
      return problem;
  }
  return MacroFileProblem::None;
}

MacroFileProblem ParseMacroFile(std::string_view text, Json::Value& document) {
  // Resetting first means a refused text never leaves an earlier document behind. root is moved in
  // only after every check passes.
  document = Json::Value();
  // The size test runs before parsing, so text over 1 MiB is never parsed.
  if (text.size() > kMaxMacroFileBytes) return MacroFileProblem::TooLarge;
  Json::Value root;
  if (!platform::ParseJsonText(text, root)) return MacroFileProblem::NotMacro;
  // The reader cuts very long arrays; a cut list would pass the count check below.
  if (const Json::Value* events = FindArray(root, kEvents);
      events != nullptr && events->size() >= platform::kMaxJsonArrayElements)
    return MacroFileProblem::TooManyEvents;
  if (const MacroFileProblem problem = CheckMacroDocument(root); problem != MacroFileProblem::None)
    return problem;
  document = std::move(root);
  return MacroFileProblem::None;
}

MacroFileProblem ReadCheckedMacroFile(const std::string& path, Json::Value& document) {
  // The document is reset here as well, so a read failure also leaves it null.
  document = Json::Value();
  std::string text;
  if (const MacroFileProblem problem = ReadMacroText(path, text); problem != MacroFileProblem::None)
    return problem;
  return ParseMacroFile(text, document);
}

Json::Value ReadMacroFile(const std::string& folder, const std::string& guid) {
  const std::string path = MacroFilePath(folder, guid);
  if (path.empty()) return Json::Value();
  // No checks are made here; the editor gets whatever ReadJsonFile gives.
  return ReadJsonFile(path);
}

WriteResult WriteMacroFile(const std::string& folder, const std::string& guid,
                           const std::string& name, const Json::Value& events) {
  const std::string path = MacroFilePath(folder, guid);
  if (path.empty()) return WriteResult::Failed;
  Json::Value document(Json::objectValue);
  document["MacroName"] = name;
  document["Guid"] = guid;
  // A non-array events value is written as an empty list, so the written file always has an
  // "Events" array.
  document[kEvents] = events.isArray() ? events : Json::Value(Json::arrayValue);
  document["Version"] = kMacroFileVersion;
  return WriteJsonFile(path, document);
}

bool DeleteMacroFile(const std::string& folder, const std::string& guid) {
  const std::string path = MacroFilePath(folder, guid);
  if (path.empty()) return false;
  // A file that is already gone counts as deleted. errno is read only when remove fails.
  return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

bool ExportMacroFile(const std::string& folder, const std::string& guid,
                     const std::string& destination) {
  const std::string path = MacroFilePath(folder, guid);
  std::string text;
  // The program's own file is copied unchecked. An empty destination or an empty path is refused
  // before anything is read.
  if (path.empty() || destination.empty() || !platform::ReadDocumentFile(path, text)) return false;
  return platform::WriteFileAtomically(destination, text);
}

MacroFileProblem ImportMacroFile(const std::string& source, const std::string& folder,
                                 const std::string& guid) {
  const std::string path = MacroFilePath(folder, guid);
  // The target path is checked first, so a bad guid never causes the source to be read.
  if (path.empty()) return MacroFileProblem::NotWritten;
  std::string text;
  if (const MacroFileProblem problem = ReadMacroText(source, text);
      problem != MacroFileProblem::None)
    return problem;
  // The parsed document serves only the check; the original text is what gets written.
  Json::Value document;
  if (const MacroFileProblem problem = ParseMacroFile(text, document);
      problem != MacroFileProblem::None)
    return problem;
  // The file is taken as it is, byte for byte; the next save writes the macro's own name.
  return platform::WriteFileAtomically(path, text) ? MacroFileProblem::None
                                                   : MacroFileProblem::NotWritten;
}

}  // namespace velmora::profiles
