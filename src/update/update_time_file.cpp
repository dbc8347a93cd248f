/*
 * Keeps the date of the last update check in a JSON file under "updatelasttime"."value".
 * StoredDate reads the date and WriteLastCheckDate rewrites only that entry.
 * ReadOrCreateLastCheckDate writes the given date and returns it when no text is stored.
 */
#include "update/update_time_file.h"

#include <ctime>
#include <tuple>

#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::update {
namespace {

constexpr const char* kLastTimeKey = "updatelasttime";
constexpr const char* kValueKey = "value";

// The stored date text, or empty when the document holds none.
std::string StoredDate(const Json::Value& document) {
  if (!document.isObject()) return {};
  // The end pointers give each key's length, 14 and 5 characters, so the lookups read the keys
  // without their terminator.
  const Json::Value* last = document.find(kLastTimeKey, kLastTimeKey + 14);
  if (last == nullptr || !last->isObject()) return {};
  const Json::Value* value = last->find(kValueKey, kValueKey + 5);
  return value != nullptr && value->isString() ? value->asString() : std::string();
}

}  // namespace

std::string UpdateTimeFilePath() {
  return platform::JoinPath(platform::UserDataPath(), kUpdateTimeFileName);
}

std::string CheckDateText(int year, int month, int day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills local without a shared static buffer. tm_mon counts from 0 and tm_year from
  // 1900, hence the offsets.
  localtime_r(&now, &local);
  return CheckDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string ReadOrCreateLastCheckDate(const std::string& path, const std::string& date) {
  const std::string stored = StoredDate(profiles::ReadJsonFile(path));
  if (!stored.empty()) return stored;
  // The caller gets date whether or not it was stored.
  std::ignore = WriteLastCheckDate(path, date);  // an unwritable file still shows the date
  return date;
}

bool WriteLastCheckDate(const std::string& path, const std::string& date) {
  Json::Value document = profiles::ReadJsonFile(path);
  // A document that is not an object is replaced by an empty one; an object keeps its other keys.
  if (!document.isObject()) document = Json::Value(Json::objectValue);
  Json::Value& last = document[kLastTimeKey];
  if (!last.isObject()) last = Json::Value(Json::objectValue);
  last[kValueKey] = date;
  return profiles::WriteJsonFile(path, document) == profiles::WriteResult::Ok;
}

}  // namespace velmora::update
