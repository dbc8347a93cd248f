/*
 * Maps the capture's current limit to a notice: each of the two limits gets its own language key,
 * and no limit gives an empty default notice.
 */
#include "app/input_hook/key_capture_notice.h"

namespace velmora::app {

KeyCaptureNotice KeyCaptureNoticeOf(platform::InputCapture& capture) {
  const platform::CaptureLimit limit = capture.Limit();
  switch (limit) {
    case platform::CaptureLimit::InWindowOnly:
      return {limit, kCaptureWindowOnlyKey};
    case platform::CaptureLimit::Unavailable:
      return {limit, kCaptureUnavailableKey};
    case platform::CaptureLimit::None:
      break;
  }
  return {};
}

}  // namespace velmora::app
