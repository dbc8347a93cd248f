#include "app/scripting/api_feature.h"

namespace velmora::app {

extern const ApiFeature kManagerFeature;
extern const ApiFeature kDeviceFeature;
extern const ApiFeature kLightingFeature;
extern const ApiFeature kUpdatesFeature;

std::span<const ApiFeature* const> ApiFeatures() {
  static const ApiFeature* const features[] = {&kManagerFeature, &kDeviceFeature, &kLightingFeature,
                                               &kUpdatesFeature};
  return features;
}

}  // namespace velmora::app
