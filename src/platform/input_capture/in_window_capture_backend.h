// The in-window backend: the key and button events of the program's own window, which the
// window hands in while a capture runs. It is the last resort of a Wayland session where
// neither X11 nor the input devices can be read: keys are then captured only while the window
// has the focus.
#pragma once

#include <mutex>

#include "platform/input_capture/capture_backend.h"

namespace velmora::platform {

class InWindowCaptureBackend : public CaptureBackend {
 public:
  CaptureBackendKind Kind() const override { return CaptureBackendKind::InWindow; }
  const char* Name() const override { return "in-window"; }
  [[nodiscard]] bool Probe(std::string& why) override;
  [[nodiscard]] bool Start(RawInputSink& sink, bool withholdKeys, std::string& why) override;
  void Stop() override;

  // An event of the window (key codes are the kernel's). True when it is captured and must not
  // reach the window's controls: a key while keys are withheld.
  [[nodiscard]] bool Feed(const RawInput& input);
  // Whether a window hands its events in; without one the backend is not available.
  void SetWindowPresent(bool present);

 private:
  std::mutex lock_;
  RawInputSink* sink_ = nullptr;
  bool withholdKeys_ = false;
  bool windowPresent_ = false;
};

}  // namespace velmora::platform
