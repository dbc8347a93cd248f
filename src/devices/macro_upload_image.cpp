#include "devices/macro_upload_image.h"

#include <cstdlib>
#include <string>

#include "profiles/json_access.h"

namespace velmora::devices {
namespace {

void PutHalf(std::vector<uint8_t>& image, size_t at, size_t value) {
  image[at] = static_cast<uint8_t>(value & 0xFF);
  image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The delay as a decimal string or an integer (both forms are stored), 0 for anything else.
uint16_t DelayOf(const Json::Value& event) {
  const Json::Value* delay = profiles::FindMember(event, "Delay");
  if (delay != nullptr && delay->isString())
    return static_cast<uint16_t>(std::strtoll(delay->asCString(), nullptr, 10));
  return profiles::HalfMember(event, "Delay");
}

size_t EventCount(const Json::Value& list) { return list.isArray() ? list.size() : 0; }

}  // namespace

size_t MacroUploadImageSize(size_t blocks, size_t events) {
  return kMacroImageHeaderSize + 6 * blocks + 4 * events;
}

std::vector<uint8_t> BuildMacroUploadImage(std::span<const Json::Value> eventLists) {
  size_t events = 0;
  for (const Json::Value& list : eventLists) events += EventCount(list);
  std::vector<uint8_t> image(MacroUploadImageSize(eventLists.size(), events), 0);
  image[0] = 0xAA;
  image[1] = 0x55;
  PutHalf(image, 2, image.size());
  PutHalf(image, 4, eventLists.size());
  size_t block = kMacroImageHeaderSize + 2 * eventLists.size();
  for (size_t n = 0; n < eventLists.size(); ++n) {
    const Json::Value& list = eventLists[n];
    PutHalf(image, kMacroImageHeaderSize + 2 * n, block);
    PutHalf(image, block, EventCount(list));
    size_t at = block + 4;
    for (Json::ArrayIndex i = 0; i < EventCount(list); ++i, at += 4) {
      const Json::Value& event = list[i];
      if (!event.isObject()) continue;
      PutHalf(image, at, DelayOf(event));
      const bool down = profiles::StringMember(event, "Action") == "down";
      image[at + 2] = static_cast<uint8_t>(profiles::ByteMember(event, "Type") | (down ? 0x80 : 0));
      image[at + 3] = profiles::ByteMember(event, "Button");
    }
    block = at;
  }
  return image;
}

}  // namespace velmora::devices
