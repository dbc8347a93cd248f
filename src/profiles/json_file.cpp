#include "profiles/json_file.h"

#include <cerrno>
#include <exception>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/debug_output.h"
#include "platform/document_file.h"
#include "platform/input_limits.h"

namespace velmora::profiles {
namespace {

// Cuts every array of value to the elements a reader may take.
void CapArrays(Json::Value& value) {
  if (value.isArray() && value.size() > platform::kMaxJsonArrayElements) {
    value.resize(static_cast<Json::ArrayIndex>(platform::kMaxJsonArrayElements));
  }
  if (value.isArray() || value.isObject()) {
    for (Json::Value& member : value) CapArrays(member);
  }
}

// The parsed document, null when it is not valid JSON or nests deeper than kMaxJsonDepth.
// JsonCpp reports some faults (the nesting limit among them) by throwing: caught here, so no
// document can end the program.
Json::Value ParseDocument(const std::string& content) {
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = false;
  builder["stackLimit"] = platform::kMaxJsonDepth;
  Json::Value root;
  try {
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(content.data(), content.data() + content.size(), &root, &errors)) return Json::Value();
  } catch (const std::exception&) {
    return Json::Value();
  }
  CapArrays(root);
  return root;
}

}  // namespace

Json::Value ReadJsonFile(const std::string& path) {
  std::string content;
  platform::ReadDocumentFile(path, content);
  platform::DebugOutputF("readjsonFile 错误吗：：%d\n", errno);
  if (content.empty()) {
    platform::DebugOutput(path);
    return Json::Value();
  }
  return ParseDocument(content);
}

std::string StyledJsonText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  builder["emitUTF8"] = true;
  builder["commentStyle"] = "None";
  return Json::writeString(builder, value) + "\n";
}

WriteResult WriteJsonFile(const std::string& path, const Json::Value& value) {
  return platform::WriteFileAtomically(path, StyledJsonText(value)) ? WriteResult::Ok
                                                                     : WriteResult::Failed;
}

}  // namespace velmora::profiles
