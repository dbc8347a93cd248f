// Parsing JSON text held in memory into a JsonCpp tree, without exceptions.
#pragma once

#include <json/json.h>

#include <string_view>

namespace velmora::platform {

// Parses text (comments allowed) into root. False, with root null, when the text is not one
// valid JSON value; JsonCpp's own exceptions (nesting too deep, for one) are caught here.
bool ParseJsonText(std::string_view text, Json::Value& root);

}  // namespace velmora::platform
