// Reading and writing whole JSON documents on disk, and the writers' result.
#pragma once

#include <json/json.h>

#include <string>

namespace velmora::profiles {

// Result of the document writers (0 and -1 where a number is logged).
// (kept by hand: the formatter misreads an attribute on an enum)
// clang-format off
enum class [[nodiscard]] WriteResult : int { Ok = 0, Failed = -1 };
// clang-format on

// Reads a whole JSON document (comments allowed). Null when the file is missing, unreadable,
// empty, not a regular file, larger than kMaxDocumentBytes, not valid JSON or nested deeper
// than kMaxJsonDepth (platform/input_limits.h); never throws. Arrays longer than
// kMaxJsonArrayElements are cut to that length. Logs "readjsonFile 错误吗：：<errno>" on every call
// and the path when the content is empty.
[[nodiscard]] Json::Value ReadJsonFile(const std::string& path);

// Writes value in the styled form (three-space indent, UTF-8 kept as is) followed by one line
// end. The file is replaced atomically: on any failure the previous file stays intact and
// Failed is returned; Ok otherwise.
WriteResult WriteJsonFile(const std::string& path, const Json::Value& value);

// The styled text WriteJsonFile stores (ends with one line end).
std::string StyledJsonText(const Json::Value& value);

}  // namespace velmora::profiles
