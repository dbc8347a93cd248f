// One update target: the application or a device model the update server is asked about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::update {

// Kind 0 is the application (versions in decimal); 1 and 2 are device firmware (versions in
// hexadecimal).
inline constexpr int32_t kApplicationTarget = 0;

struct UpdateTarget {
  int32_t kind = kApplicationTarget;
  int32_t flag = 0;            // last number of the app key
  int32_t currentVersion = 0;  // 0: unknown
  std::string brand;           // first part of the app key
  std::string modelCode;       // "ALL" marks the application target
  std::string secondCode;
  std::string rowName;
  std::string versionText;
};

// The process's update targets, in the order they are asked about: three device models and,
// last, the application (current versions 0; the program fills them in on a copy).
const std::vector<UpdateTarget>& UpdateTargets();

// "NULL" when the target's current version is 0, else brand_kind_model_second_flag
// (numbers in decimal, texts as they are).
std::string MakeAppKey(const UpdateTarget& target);

}  // namespace velmora::update
