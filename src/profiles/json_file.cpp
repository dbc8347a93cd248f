/*
 * Loads and saves whole JSON documents. ReadJsonFile reads the file text, logs errno and parses
 * the text into a Json::Value. WriteJsonFile renders StyledJsonText and hands it to
 * WriteFileAtomically.
 */
#include "profiles/json_file.h"

#include <cerrno>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/debug_output.h"
#include "platform/document_file.h"
#include "platform/json_text.h"

namespace velmora::profiles {

Json::Value ReadJsonFile(const std::string& path) {
  std::string content;
  std::ignore = platform::ReadDocumentFile(path, content);  // errno, logged below, tells why
  platform::DebugOutputF("readjsonFile 错误吗：：%d\n", errno);
  // Empty content covers both a failed read and an empty file; either gives a null value.
  if (content.empty()) {
    platform::DebugOutput(path);
    return Json::Value();
  }
  Json::Value root;
  std::ignore = platform::ParseJsonText(content, root);  // a failed parse leaves root null
  return root;
}

std::string StyledJsonText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  builder["emitUTF8"] = true;
  builder["commentStyle"] = "None";
  // emitUTF8 keeps non-ASCII text unescaped; the appended line end is not part of JsonCpp's
  // output.
  return Json::writeString(builder, value) + "\n";
}

WriteResult WriteJsonFile(const std::string& path, const Json::Value& value) {
  return platform::WriteFileAtomically(path, StyledJsonText(value)) ? WriteResult::Ok
                                                                    : WriteResult::Failed;
}

}  // namespace velmora::profiles
