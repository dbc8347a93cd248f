// "updatetime.config": the date of the last update check, in the user data folder.
#pragma once

#include <string>

namespace velmora::update {

inline constexpr const char* kUpdateTimeFileName = "updatetime.config";

// The user data folder's "updatetime.config".
std::string UpdateTimeFilePath();

// "%d-%d-%d" of year, month and day without leading zeros (2024-3-5).
std::string CheckDateText(int year, int month, int day);
// Today's local date as CheckDateText writes it.
std::string TodayText();

// The stored "updatelasttime"."value" when it is a text; otherwise date is written there (the
// file is created when missing, other keys of a readable file are kept) and returned.
std::string ReadOrCreateLastCheckDate(const std::string& path, const std::string& date);

// Stores date as "updatelasttime"."value", keeping the file's other keys. False when the file
// cannot be written.
[[nodiscard]] bool WriteLastCheckDate(const std::string& path, const std::string& date);

}  // namespace velmora::update
