#include "platform/json_text.h"

#include <exception>
#include <memory>
#include <string>

namespace velmora::platform {

bool ParseJsonText(std::string_view text, Json::Value& root) {
  root = Json::Value();
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  std::string errors;
  bool parsed = false;
  try {
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const std::exception&) {
    parsed = false;
  }
  if (!parsed) root = Json::Value();
  return parsed;
}

}  // namespace velmora::platform
