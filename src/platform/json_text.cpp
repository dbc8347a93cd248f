/*
 * Parses JSON text with JsonCpp, allowing comments, limiting nesting to kMaxJsonDepth through the
 * reader's stack limit and turning any exception into failure, then cuts every array of the result
 * to kMaxJsonArrayElements.
 */
#include "platform/json_text.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/input_limits.h"

namespace velmora::platform {
namespace {

// Cuts every array of value to the elements a reader may take.
void CapArrays(Json::Value& value) {
  // resize keeps the first elements and drops the rest; an array of 5000 elements keeps 4096.
  if (value.isArray() && value.size() > kMaxJsonArrayElements) {
    value.resize(static_cast<Json::ArrayIndex>(kMaxJsonArrayElements));
  }
  if (value.isArray() || value.isObject()) {
    for (Json::Value& member : value) CapArrays(member);
  }
}

}  // namespace

bool ParseJsonText(std::string_view text, Json::Value& root) {
  root = Json::Value();
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = false;
  builder["stackLimit"] = kMaxJsonDepth;
  bool parsed = false;
  try {
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const std::exception&) {
    parsed = false;
  }
  // A failed or throwing parse may leave part of a tree in root, so it is reset to null.
  if (!parsed) {
    root = Json::Value();
    return false;
  }
  CapArrays(root);
  return true;
}

}  // namespace velmora::platform
