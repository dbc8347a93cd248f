#include "devices/keys/macro_image.h"

#include "platform/paths.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr uint8_t kDownBit = 0x80;

void PutWord(std::vector<uint8_t>& bytes, size_t at, size_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

uint32_t Unsigned(const Json::Value& value) {
  if (value.isUInt()) return value.asUInt();
  if (value.isInt() && value.asInt() >= 0) return static_cast<uint32_t>(value.asInt());
  return 0;
}

// A decimal string (as every save writes it) or an integer; anything else counts 0.
uint32_t Delay(const Json::Value& value) {
  if (!value.isString()) return Unsigned(value);
  uint32_t delay = 0;
  for (const char c : value.asString()) {
    if (c < '0' || c > '9') break;
    delay = (delay * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFFFF;
  }
  return delay;
}

const Json::Value& Member(const Json::Value& object, const char* name) {
  return object.isObject() ? object[name] : Json::Value::nullSingleton();
}

}  // namespace

std::vector<uint8_t> MacroActions(const Json::Value& macroFile) {
  std::vector<uint8_t> actions;
  const Json::Value& events = Member(macroFile, "Events");
  if (!events.isArray()) return actions;
  for (const Json::Value& event : events) {
    const uint32_t delay = Delay(Member(event, "Delay"));
    const Json::Value& action = Member(event, "Action");
    const bool down = action.isString() && action.asString() == "down";
    actions.push_back(static_cast<uint8_t>(delay & 0xFF));
    actions.push_back(static_cast<uint8_t>((delay >> 8) & 0xFF));
    actions.push_back(
        static_cast<uint8_t>((Unsigned(Member(event, "Type")) & 0x7F) | (down ? kDownBit : 0)));
    actions.push_back(static_cast<uint8_t>(Unsigned(Member(event, "Button")) & 0xFF));
  }
  return actions;
}

MacroImage BuildMacroImage(const Json::Value& macroInfo, std::span<const int> used, size_t capacity,
                           const std::string& folder) {
  std::vector<std::vector<uint8_t>> blocks;
  size_t total = kMacroImageHeaderSize;
  for (const int index : used) {
    std::vector<uint8_t> actions;
    if (macroInfo.isArray() && index >= 0 &&
        static_cast<Json::ArrayIndex>(index) < macroInfo.size()) {
      const Json::Value& guid = Member(macroInfo[static_cast<Json::ArrayIndex>(index)], "Guid");
      const std::string name = guid.isString() ? guid.asString() + ".mac" : std::string();
      if (platform::IsPlainFileName(name))
        actions = MacroActions(profiles::ReadJsonFile(folder + name));
    }
    total += kMacroBlockOverhead + actions.size();
    blocks.push_back(std::move(actions));
  }
  MacroImage image;
  if (total > capacity) {
    image.excessActions = static_cast<int>((total - capacity) / kMacroActionSize + 1);
    return image;
  }
  std::vector<uint8_t>& bytes = image.bytes;
  bytes.assign(kMacroImageHeaderSize + 2 * blocks.size(), 0);
  bytes[0] = 0xAA;
  bytes[1] = 0x55;
  PutWord(bytes, 2, total);
  PutWord(bytes, 4, blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    PutWord(bytes, kMacroImageHeaderSize + 2 * i, bytes.size());
    const size_t header = bytes.size();
    bytes.resize(header + 4, 0);
    PutWord(bytes, header, blocks[i].size() / kMacroActionSize);
    bytes.insert(bytes.end(), blocks[i].begin(), blocks[i].end());
  }
  return image;
}

}  // namespace velmora::devices
