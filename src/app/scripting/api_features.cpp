#include "app/scripting/api_feature.h"

namespace velmora::app {

extern const ApiFeature kDeviceFeature;

std::span<const ApiFeature* const> ApiFeatures() {
  static const ApiFeature* const features[] = {&kDeviceFeature};
  return features;
}

}  // namespace velmora::app
