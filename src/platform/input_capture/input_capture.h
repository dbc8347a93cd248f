// InputCapture: the program's one reader of the whole desktop's keyboard and mouse buttons, for
// the key capture of a key assignment and for macro recording. It runs the first backend that
// works here, in this order: X11, evdev, in-window, test, and names it in the debug output. Each
// event becomes the desktop's low-level key or mouse record through the one key table, and is
// handed to its handler on the UI thread (posted to the UI loop). While nothing is captured no
// backend runs: no thread, no open device, no display connection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_capture/capture_backend.h"
#include "platform/input_records.h"

namespace velmora::platform {

// Runs work on the UI thread (the toolkit loop's Post); callable from any thread.
using UiPoster = std::function<void(std::function<void()> work)>;

// Why input capture is limited or unavailable here, for the key capture field.
enum class CaptureLimit {
  None,          // keys are captured anywhere on the desktop
  InWindowOnly,  // only while the program's window has the focus
  Unavailable,   // no backend works
};

class InputCapture {
 public:
  using KeyHandler = std::function<void(uint32_t keyMessage, const LowLevelKeyRecord& record)>;
  using ButtonHandler =
      std::function<void(uint32_t mouseMessage, const LowLevelMouseRecord& record)>;

  // backends in the order they are tried; post reaches the UI thread.
  InputCapture(std::vector<std::unique_ptr<CaptureBackend>> backends, UiPoster post);
  ~InputCapture();
  InputCapture(const InputCapture&) = delete;
  InputCapture& operator=(const InputCapture&) = delete;

  // The backends of the program: X11, evdev and in-window (whose events the window feeds in
  // with inWindow), unless VELMORA_INPUT_CAPTURE names one of "x11", "evdev", "in-window".
  // inWindow is set to the in-window backend (null when it is left out).
  static std::vector<std::unique_ptr<CaptureBackend>> DesktopBackends(
      class InWindowCaptureBackend*& inWindow);

  // UI thread only. Key events go to onKey and are withheld from other programs (the lock keys
  // keep working) until ReleaseKeys; onFocusLost runs when the window that had the keyboard
  // focus loses it meanwhile. False when no backend works (see Limit and UnavailableReason).
  [[nodiscard]] bool CaptureKeys(KeyHandler onKey, std::function<void()> onFocusLost = {});
  void ReleaseKeys();
  // Mouse button events (never withheld) go to onButton until ReleaseButtons.
  [[nodiscard]] bool CaptureButtons(ButtonHandler onButton);
  void ReleaseButtons();

  bool CapturingKeys() const { return static_cast<bool>(onKey_); }
  // Counts the calls of CaptureKeys: a caller that released nothing in between still holds the
  // keys when its number is the current one.
  uint64_t KeyCaptureId() const { return keyCaptureId_; }
  bool CapturingButtons() const { return static_cast<bool>(onButton_); }
  // The running backend's name; empty while none runs.
  std::string RunningBackend() const;

  // What capture would be limited by now (asks the backends; holds nothing).
  CaptureLimit Limit();
  // Why no backend works, one English sentence per backend tried; empty when one works.
  std::string UnavailableReason();

 private:
  struct Shared;
  class Forwarder;
  [[nodiscard]] bool Reconfigure();
  void StopBackend();
  void Deliver(const RawInput& input);

  std::vector<std::unique_ptr<CaptureBackend>> backends_;
  UiPoster post_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Forwarder> forwarder_;
  CaptureBackend* running_ = nullptr;
  bool withholding_ = false;
  KeyHandler onKey_;
  std::function<void()> onFocusLost_;
  ButtonHandler onButton_;
  uint64_t keyCaptureId_ = 0;
  bool altDown_ = false, ctrlDown_ = false;
};

}  // namespace velmora::platform
