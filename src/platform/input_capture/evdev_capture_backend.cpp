#include "platform/input_capture/evdev_capture_backend.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <tuple>

#include "platform/debug_output.h"
#include "platform/input_capture/evdev_capabilities.h"
#include "platform/thread_name.h"

namespace velmora::platform {
namespace {

constexpr char kJoinInputGroup[] =
    "join the input group (sudo usermod -aG input $USER) and log in again.";

std::string ReadLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

EvdevCaptureBackend::EvdevCaptureBackend(EvdevOptions options) : options_(std::move(options)) {
  if (!options_.grab)
    options_.grab = [](int fd, bool grab) { return ioctl(fd, EVIOCGRAB, grab ? 1 : 0) == 0; };
  if (!options_.lockKeys) options_.lockKeys = [] { return std::make_unique<UinputLockKeys>(); };
}

EvdevCaptureBackend::~EvdevCaptureBackend() { Stop(); }

std::vector<EvdevCaptureBackend::Device> EvdevCaptureBackend::ListDevices() const {
  std::vector<Device> devices;
  DIR* dir = opendir(options_.sysRoot.c_str());
  if (dir == nullptr) return devices;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind("event", 0) != 0) continue;
    const std::string caps = options_.sysRoot + "/" + name + "/device/capabilities/";
    const std::optional<std::vector<uint64_t>> keys = ParseCapabilityMask(ReadLine(caps + "key"));
    const std::optional<std::vector<uint64_t>> events = ParseCapabilityMask(ReadLine(caps + "ev"));
    if (!keys || !events) continue;  // a mask that does not read is no device of ours
    const bool keyboard = HasCapability(*keys, KEY_A) && HasCapability(*keys, KEY_Z) &&
                          HasCapability(*keys, KEY_SPACE);
    const bool mouse = HasCapability(*keys, BTN_LEFT) && HasCapability(*events, EV_REL);
    if (keyboard || mouse)
      devices.push_back({.node = options_.devRoot + "/" + name, .keyboard = keyboard});
  }
  closedir(dir);
  std::sort(devices.begin(), devices.end(),
            [](const Device& a, const Device& b) { return a.node < b.node; });
  return devices;
}

bool EvdevCaptureBackend::Probe(std::string& why) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!devices_.empty()) return true;
  }
  const std::vector<Device> devices = ListDevices();
  bool keyboards = false;
  for (const Device& device : devices) {
    if (!device.keyboard) continue;
    keyboards = true;
    if (access(device.node.c_str(), R_OK) == 0) return true;
  }
  why = keyboards ? std::string("the keyboards in ") + options_.devRoot +
                        " cannot be read: " + kJoinInputGroup
                  : std::string("no keyboard in ") + options_.devRoot + ".";
  return false;
}

bool EvdevCaptureBackend::Start(RawInputSink& sink, bool withholdKeys, std::string& why) {
  Stop();
  std::vector<Device> devices = ListDevices();
  bool keyboard = false;
  for (Device& device : devices) {
    device.fd = open(device.node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    keyboard = keyboard || (device.fd >= 0 && device.keyboard);
  }
  std::erase_if(devices, [](const Device& device) { return device.fd < 0; });
  if (!keyboard) {
    for (Device& device : devices) close(device.fd);
    std::string probeWhy;
    std::ignore = Probe(probeWhy);  // says why no keyboard opened
    why = probeWhy.empty() ? "no keyboard could be opened." : probeWhy;
    return false;
  }
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    why = std::string("no event descriptor: ") + std::strerror(errno);
    for (Device& device : devices) close(device.fd);
    return false;
  }
  if (withholdKeys) {
    lockKeys_ = options_.lockKeys();
    std::string lockWhy;
    if (lockKeys_ == nullptr || !lockKeys_->Open(lockWhy)) {
      lockKeys_.reset();
      DebugOutputF("input capture: the lock keys are withheld too (%s)", lockWhy.c_str());
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  devices_ = std::move(devices);
  sink_ = &sink;
  for (Device& device : devices_) {
    device.grabPending = withholdKeys && device.keyboard;
    if (device.grabPending && !KeysHeld(device)) TryGrab(device);
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void EvdevCaptureBackend::Stop() {
  if (wake_ < 0) return;
  const uint64_t one = 1;
  std::ignore = write(wake_, &one, sizeof one);  // an eventfd write of 8 bytes cannot fail here
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> hold(lock_);
  for (Device& device : devices_) {
    if (device.grabbed) std::ignore = options_.grab(device.fd, false);  // closing releases too
    close(device.fd);
  }
  devices_.clear();
  lockKeys_.reset();
  close(wake_);
  wake_ = -1;
  sink_ = nullptr;
}

size_t EvdevCaptureBackend::OpenDevices() const {
  std::lock_guard<std::mutex> hold(lock_);
  return devices_.size();
}

size_t EvdevCaptureBackend::GrabbedKeyboards() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<size_t>(
      std::count_if(devices_.begin(), devices_.end(), [](const Device& d) { return d.grabbed; }));
}

bool EvdevCaptureBackend::KeysHeld(const Device& device) const {
  unsigned char keys[KEY_MAX / 8 + 1] = {};
  // A node that cannot say (not a real input device) counts as having no key held.
  if (ioctl(device.fd, EVIOCGKEY(sizeof keys), keys) < 0) return false;
  return std::any_of(std::begin(keys), std::end(keys), [](unsigned char b) { return b != 0; });
}

void EvdevCaptureBackend::TryGrab(Device& device) {
  device.grabbed = options_.grab(device.fd, true);
  device.grabPending = false;
  if (!device.grabbed)
    DebugOutputF("input capture: %s could not be grabbed; its keys are seen, not withheld",
                 device.node.c_str());
}

void EvdevCaptureBackend::Run() {
  NameCurrentThread("evdev capture");
  for (;;) {
    std::vector<pollfd> fds;
    fds.push_back({wake_, POLLIN, 0});
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (const Device& device : devices_) fds.push_back({device.fd, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    std::lock_guard<std::mutex> hold(lock_);
    for (size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      Device& device = devices_[i - 1];
      if ((fds[i].revents & POLLIN) != 0) ReadDevice(device);
      if ((fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && device.fd >= 0) {
        // Unplugged: its grab went with it.
        close(device.fd);
        device.fd = -1;
        device.grabbed = false;
      }
    }
    std::erase_if(devices_, [](const Device& device) { return device.fd < 0; });
  }
}

void EvdevCaptureBackend::ReadDevice(Device& device) {
  input_event events[64];
  for (;;) {
    const ssize_t got = read(device.fd, events, sizeof events);
    if (got <= 0) {
      if (got < 0 && errno != EAGAIN && errno != EINTR) {
        close(device.fd);  // gone (ENODEV)
        device.fd = -1;
        device.grabbed = false;
      }
      return;
    }
    for (size_t i = 0; i < static_cast<size_t>(got) / sizeof(input_event); ++i) {
      const input_event& event = events[i];
      if (event.type != EV_KEY) continue;
      RawInput input;
      const bool button = event.code >= BTN_MOUSE && event.code < BTN_JOYSTICK;
      input.kind = button ? RawInput::Kind::Button : RawInput::Kind::Key;
      input.code = event.code;
      input.down = event.value != 0;
      input.time =
          static_cast<uint32_t>(event.input_event_sec * 1000 + event.input_event_usec / 1000);
      sink_->OnRawInput(input);
      if (!button && device.grabbed && lockKeys_ != nullptr && IsLockKey(event.code) &&
          event.value != 2)
        lockKeys_->Forward(event.code, input.down);
      if (!button && !input.down && device.grabPending && !KeysHeld(device)) TryGrab(device);
    }
  }
}

}  // namespace velmora::platform
