#include "update/update_target.h"

namespace velmora::update {

const std::vector<UpdateTarget>& UpdateTargets() {
  static const std::vector<UpdateTarget> targets = {
      // kind, flag, current version, brand, model code, second code, row name, version text
      {1, 1, 0, "KIVRA", "RX52M04B", "MS", "MS", ""},
      {1, 1, 0, "KIVRA", "RX52M31B", " CC", " CC", ""},
      {2, 1, 0, "KIVRA", "RX52M66B_1", "J40", "J40", ""},
      {kApplicationTarget, 1, 0, "KIVRA", "ALL", "CC", "AP", "V0102"},
  };
  return targets;
}

std::string MakeAppKey(const UpdateTarget& target) {
  if (target.currentVersion == 0) return "NULL";
  return target.brand + "_" + std::to_string(target.kind) + "_" + target.modelCode + "_" +
         target.secondCode + "_" + std::to_string(target.flag);
}

}  // namespace velmora::update
