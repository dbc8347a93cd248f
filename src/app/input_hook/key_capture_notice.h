// What the key capture field tells the user about where keys are captured: nothing when keys
// are captured anywhere on the desktop, otherwise a language key whose text says why not and
// the one line that fixes it.
#pragma once

#include <string>

#include "platform/input_capture/input_capture.h"

namespace velmora::app {

inline constexpr char kCaptureWindowOnlyKey[] = "input_capture_window_only";
inline constexpr char kCaptureUnavailableKey[] = "input_capture_unavailable";

struct KeyCaptureNotice {
  platform::CaptureLimit limit = platform::CaptureLimit::None;
  std::string textKey;  // empty for CaptureLimit::None
};

// The notice for what the capture is limited by now.
KeyCaptureNotice KeyCaptureNoticeOf(platform::InputCapture& capture);

}  // namespace velmora::app
