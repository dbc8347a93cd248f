// The X11 backend: the whole desktop's keys and buttons as XInput 2 raw events on the root
// window, read on a thread of its own over a display connection of its own. Keys are withheld
// with an active keyboard grab on the window that has the keyboard focus (so no window sees its
// focus move), and come as the grab's key events meanwhile; the grab waits until no key is held, so
// a key pressed before the capture started is released where it was pressed. The lock keys keep
// working: the server toggles Caps Lock, Num Lock and Scroll Lock whoever holds the grab. Grabs end
// with the connection, so they never outlive the program. Not used in a Wayland session, where X11
// sees only X11 programs' input.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/input_capture/capture_backend.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace velmora::platform {

class X11CaptureBackend : public CaptureBackend {
 public:
  // displayName: the display to use; empty: $DISPLAY, and none in a Wayland session.
  explicit X11CaptureBackend(std::string displayName = {});
  ~X11CaptureBackend() override;

  CaptureBackendKind Kind() const override { return CaptureBackendKind::X11; }
  const char* Name() const override { return "X11"; }
  [[nodiscard]] bool Probe(std::string& why) override;
  [[nodiscard]] bool Start(RawInputSink& sink, bool withholdKeys, std::string& why) override;
  void Stop() override;

  // Whether the keyboard grab is in place (for the tests).
  bool HoldsGrab() const { return grabbed_; }

 private:
  Display* Open(std::string& why, int& xiOpcode);
  void Run();
  void Handle(XEvent& event);
  bool KeysHeld();
  void TryGrab();

  std::string displayName_;
  Display* display_ = nullptr;
  int xiOpcode_ = 0;
  unsigned long root_ = 0;
  unsigned long grabWindow_ = 0;
  bool grabPending_ = false;
  bool grabFailureLogged_ = false;
  std::atomic<bool> grabbed_{false};
  int wake_ = -1;
  RawInputSink* sink_ = nullptr;
  std::thread thread_;
};

}  // namespace velmora::platform
