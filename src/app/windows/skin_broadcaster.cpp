#include "app/windows/skin_broadcaster.h"

namespace velmora::app {

SkinBroadcaster& GetSkinBroadcaster() {
  // Never destroyed: receivers may still leave it while the process ends.
  static SkinBroadcaster* broadcaster = new SkinBroadcaster();
  return *broadcaster;
}

}  // namespace velmora::app
