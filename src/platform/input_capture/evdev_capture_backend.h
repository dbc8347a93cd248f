// The evdev backend: the keyboards and mice of /dev/input read directly, for a user in the
// "input" group; it is what captures keys on Wayland. Devices are told apart by the capabilities
// sysfs lists for them. Keyboards are withheld with EVIOCGRAB once none of their keys is held
// (a key pressed before the capture is released where it was pressed), and their lock keys are
// sent on through a uinput keyboard when /dev/uinput can be written. A grab ends with its file
// descriptor, so it never outlives the program. Mice are only read.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/input_capture/capture_backend.h"
#include "platform/input_capture/lock_key_forwarder.h"

namespace velmora::platform {

struct EvdevOptions {
  std::string sysRoot = "/sys/class/input";  // eventN/device/capabilities/{ev,key}
  std::string devRoot = "/dev/input";        // the eventN nodes
  // Grabs (true) or releases a device; EVIOCGRAB unless a test puts its own.
  std::function<bool(int fd, bool grab)> grab;
  // Makes the lock keys' virtual keyboard; uinput unless a test puts its own.
  std::function<std::unique_ptr<LockKeyForwarder>()> lockKeys;
};

class EvdevCaptureBackend : public CaptureBackend {
 public:
  explicit EvdevCaptureBackend(EvdevOptions options);
  ~EvdevCaptureBackend() override;

  CaptureBackendKind Kind() const override { return CaptureBackendKind::Evdev; }
  const char* Name() const override { return "evdev"; }
  [[nodiscard]] bool Probe(std::string& why) override;
  [[nodiscard]] bool Start(RawInputSink& sink, bool withholdKeys, std::string& why) override;
  void Stop() override;

  // The devices the running capture reads, and how many keyboards it holds grabbed.
  size_t OpenDevices() const;
  size_t GrabbedKeyboards() const;

 private:
  struct Device {
    std::string node;
    int fd = -1;
    bool keyboard = false;
    bool grabPending = false;
    bool grabbed = false;
  };
  // The keyboards and mice of the tree, not yet opened.
  std::vector<Device> ListDevices() const;
  bool KeysHeld(const Device& device) const;
  void TryGrab(Device& device);
  void Run();
  void ReadDevice(Device& device);

  EvdevOptions options_;
  mutable std::mutex lock_;  // devices_' grab states, read by the tests
  std::vector<Device> devices_;
  std::unique_ptr<LockKeyForwarder> lockKeys_;
  RawInputSink* sink_ = nullptr;
  int wake_ = -1;
  std::thread thread_;
};

}  // namespace velmora::platform
