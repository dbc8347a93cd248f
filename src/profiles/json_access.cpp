/*
 * Provides guarded access to JsonCpp values. The finders check type and bounds before touching a
 * value and return nullptr otherwise. The integer readers build on ReadInteger and fall back to 0.
 * The writers coerce a value into an object or array before indexing it, discarding whatever it
 * held.
 */
#include "profiles/json_access.h"

#include <algorithm>
#include <string>

namespace velmora::profiles {

const Json::Value* FindMember(const Json::Value& value, const char* key) {
  // The type check comes first so find is only called on an object; find looks the key up without
  // inserting it.
  if (!value.isObject()) return nullptr;
  return value.find(key, key + std::char_traits<char>::length(key));
}

const Json::Value* FindElement(const Json::Value& value, Json::ArrayIndex index) {
  if (!value.isArray() || index >= value.size()) return nullptr;
  return &value[index];
}

const Json::Value* FindObject(const Json::Value& value, const char* key) {
  const Json::Value* member = FindMember(value, key);
  return member != nullptr && member->isObject() ? member : nullptr;
}

const Json::Value* FindArray(const Json::Value& value, const char* key) {
  const Json::Value* member = FindMember(value, key);
  return member != nullptr && member->isArray() ? member : nullptr;
}

std::optional<int64_t> ReadInteger(const Json::Value* value) {
  if (value == nullptr) return std::nullopt;
  if (value->isInt64()) return value->asInt64();
  // A value above the int64 range is cast and wraps; for example, 2^63 reads as the lowest int64.
  if (value->isUInt64()) return static_cast<int64_t>(value->asUInt64());
  return std::nullopt;
}

std::optional<int64_t> ReadDecimalInteger(const Json::Value* value) {
  if (value == nullptr) return std::nullopt;
  if (value->isString()) {
    const std::string text = value->asString();
    const bool negative = !text.empty() && text.front() == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // At most nine digits keeps stoll within range and the result within int32; for example,
    // "-042" reads as -42, while "-", "" and "+5" give nullopt.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    const int64_t number = std::stoll(digits);
    return negative ? -number : number;
  }
  return ReadInteger(value);
}

int64_t IntMember(const Json::Value& object, const char* key) {
  return ReadInteger(FindMember(object, key)).value_or(0);
}

uint8_t ByteMember(const Json::Value& object, const char* key) {
  // The cast keeps the low byte: 300 reads as 44 and -1 as 255.
  return static_cast<uint8_t>(IntMember(object, key));
}

uint16_t HalfMember(const Json::Value& object, const char* key) {
  return static_cast<uint16_t>(IntMember(object, key));
}

uint8_t BoolMember(const Json::Value& object, const char* key) {
  const Json::Value* member = FindMember(object, key);
  if (member != nullptr && member->isBool()) return member->asBool() ? 1 : 0;
  // A non-bool member goes through ReadInteger, so a string such as "true" reads as 0.
  return ReadInteger(member).value_or(0) != 0 ? 1 : 0;
}

std::string StringMember(const Json::Value& object, const char* key) {
  const Json::Value* member = FindMember(object, key);
  return member != nullptr && member->isString() ? member->asString() : std::string();
}

Json::Value& WritableMember(Json::Value& value, const char* key) {
  // Replacing a non-object drops its old content; value[key] then inserts a null member when the
  // key is absent.
  if (!value.isObject()) value = Json::Value(Json::objectValue);
  return value[key];
}

Json::Value& WritableObject(Json::Value& value, const char* key) {
  Json::Value& member = WritableMember(value, key);
  if (!member.isObject()) member = Json::Value(Json::objectValue);
  return member;
}

Json::Value* WritableElement(Json::Value& value, Json::ArrayIndex index) {
  // The limit is checked before any coercion, so a refused index leaves value untouched.
  if (index > kMaxWritableIndex) return nullptr;
  if (!value.isArray()) value = Json::Value(Json::arrayValue);
  return &value[index];
}

CustomLightColor ReadCustomLightColor(const Json::Value& element) {
  return {ByteMember(element, "Red"), ByteMember(element, "Green"), ByteMember(element, "Blue"),
          ByteMember(element, "Alpha")};
}

void WriteCustomLightColor(Json::Value& element, const CustomLightColor& color) {
  // The element is reset first, so any members other than the four colours are removed.
  element = Json::Value(Json::objectValue);
  element["Red"] = color.red;
  element["Green"] = color.green;
  element["Blue"] = color.blue;
  element["Alpha"] = color.alpha;
}

}  // namespace velmora::profiles
