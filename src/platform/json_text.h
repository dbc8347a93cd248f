// Parsing JSON text held in memory into a JsonCpp tree, without exceptions and within the
// input limits every reader of user-editable documents holds.
#pragma once

#include <json/json.h>

#include <string_view>

namespace velmora::platform {

// Parses text (comments allowed) into root. False, with root null, when the text is not one
// valid JSON value or nests deeper than kMaxJsonDepth; JsonCpp's own exceptions are caught
// here, so no text can end the program. Every array of the result is cut to
// kMaxJsonArrayElements.
[[nodiscard]] bool ParseJsonText(std::string_view text, Json::Value& root);

}  // namespace velmora::platform
