#include "profiles/json_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>

#include "platform/debug_output.h"
#include "platform/input_limits.h"
#include "profiles/atomic_file.h"

namespace velmora::profiles {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The whole content, or an empty string when the file is not a regular file, is larger than
// kMaxDocumentBytes, or fewer bytes than its size could be read.
std::string ReadWholeFile(std::FILE* file) {
  struct stat info {};
  if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  if (info.st_size <= 0 || static_cast<size_t>(info.st_size) > platform::kMaxDocumentBytes) return {};
  std::string content(static_cast<size_t>(info.st_size), '\0');
  if (std::fread(content.data(), 1, content.size(), file) != content.size()) return {};
  return content;
}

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
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  platform::DebugOutputF("readjsonFile 错误吗：：%d\n", errno);
  std::string content;
  if (file) content = ReadWholeFile(file.get());
  file.reset();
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

int WriteJsonFile(const std::string& path, const Json::Value& value) {
  return WriteFileAtomically(path, StyledJsonText(value)) ? kWriteOk : kWriteFailed;
}

}  // namespace velmora::profiles
