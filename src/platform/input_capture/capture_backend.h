// What every input capture backend offers: it reports the whole desktop's key and button events
// as kernel codes (RawInput) to a sink, from its own thread or the UI thread, and withholds the
// keys from other programs while asked to. A backend holds nothing (no thread, no device, no
// display connection) while it is not started.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::platform {

// One event as a backend saw it.
struct RawInput {
  enum class Kind { Key, Button };
  Kind kind = Kind::Key;
  uint32_t code = 0;     // the kernel's key or button code
  bool down = false;     // pressed (or repeated), else released
  uint32_t time = 0;     // milliseconds, the backend's clock
  int32_t x = 0, y = 0;  // buttons: the pointer on the screen, where the backend knows it
};

// Where a started backend reports; called from any thread.
class RawInputSink {
 public:
  virtual ~RawInputSink() = default;
  virtual void OnRawInput(const RawInput& input) = 0;
  // The window that had the keyboard focus when keys were withheld lost it.
  virtual void OnFocusLost() = 0;
};

enum class CaptureBackendKind { X11, Evdev, InWindow, Test };

class CaptureBackend {
 public:
  virtual ~CaptureBackend() = default;
  virtual CaptureBackendKind Kind() const = 0;
  // The name the debug output and velmora-ctl use: "X11", "evdev", "in-window", "test".
  virtual const char* Name() const = 0;
  // Whether the backend could start now; when not, why (one English sentence). Holds nothing.
  [[nodiscard]] virtual bool Probe(std::string& why) = 0;
  // Starts reporting to sink; withholdKeys: the keys reach no other program (the lock keys keep
  // working). False with why when the backend cannot run here.
  [[nodiscard]] virtual bool Start(RawInputSink& sink, bool withholdKeys, std::string& why) = 0;
  // Stops reporting and releases everything it held; nothing reaches the sink afterwards.
  virtual void Stop() = 0;
};

}  // namespace velmora::platform
