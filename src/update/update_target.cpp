#include "update/update_target.h"

namespace velmora::update {

std::string MakeAppKey(const UpdateTarget& target) {
  if (target.currentVersion == 0) return "NULL";
  return target.brand + "_" + std::to_string(target.kind) + "_" + target.modelCode + "_" +
         target.secondCode + "_" + std::to_string(target.flag);
}

}  // namespace velmora::update
