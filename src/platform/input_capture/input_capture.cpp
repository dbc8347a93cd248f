#include "platform/input_capture/input_capture.h"

#include <linux/input-event-codes.h>

#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/debug_output.h"
#include "platform/input_capture/evdev_capture_backend.h"
#include "platform/input_capture/in_window_capture_backend.h"
#include "platform/input_capture/key_translation.h"
#include "platform/input_capture/mouse_button_translation.h"
#include "platform/input_capture/x11_capture_backend.h"

namespace velmora::platform {

// What posted work needs to know on the UI thread: whether the capture and its session still
// stand. Read and written on the UI thread only.
struct InputCapture::Shared {
  InputCapture* owner = nullptr;
  uint64_t session = 0;
};

// Hands a backend's events of one session to the UI thread.
class InputCapture::Forwarder : public RawInputSink {
 public:
  Forwarder(std::shared_ptr<Shared> shared, uint64_t session, UiPoster& post)
      : shared_(std::move(shared)), session_(session), post_(post) {}
  void OnRawInput(const RawInput& input) override {
    post_([shared = shared_, session = session_, input] {
      if (shared->owner != nullptr && shared->session == session) shared->owner->Deliver(input);
    });
  }
  void OnFocusLost() override {
    post_([shared = shared_, session = session_] {
      if (shared->owner == nullptr || shared->session != session) return;
      const std::function<void()> lost = shared->owner->onFocusLost_;
      if (lost) lost();
    });
  }

 private:
  std::shared_ptr<Shared> shared_;
  uint64_t session_;
  UiPoster& post_;
};

InputCapture::InputCapture(std::vector<std::unique_ptr<CaptureBackend>> backends, UiPoster post)
    : backends_(std::move(backends)), post_(std::move(post)), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
}

InputCapture::~InputCapture() {
  onKey_ = nullptr;
  onButton_ = nullptr;
  StopBackend();
  shared_->owner = nullptr;
}

std::vector<std::unique_ptr<CaptureBackend>> InputCapture::DesktopBackends(
    InWindowCaptureBackend*& inWindow) {
  const char* only = std::getenv("VELMORA_INPUT_CAPTURE");
  const auto wanted = [only](const char* name) {
    return only == nullptr || *only == '\0' || std::strcmp(only, name) == 0;
  };
  std::vector<std::unique_ptr<CaptureBackend>> backends;
  if (wanted("x11")) backends.push_back(std::make_unique<X11CaptureBackend>());
  if (wanted("evdev")) backends.push_back(std::make_unique<EvdevCaptureBackend>(EvdevOptions{}));
  auto window = std::make_unique<InWindowCaptureBackend>();
  inWindow = window.get();
  if (wanted("in-window"))
    backends.push_back(std::move(window));
  else
    inWindow = nullptr;
  return backends;
}

bool InputCapture::CaptureKeys(KeyHandler onKey, std::function<void()> onFocusLost) {
  ++keyCaptureId_;
  onKey_ = std::move(onKey);
  onFocusLost_ = std::move(onFocusLost);
  if (Reconfigure()) return true;
  onKey_ = nullptr;
  onFocusLost_ = nullptr;
  std::ignore = Reconfigure();  // back to what the buttons need
  return false;
}

void InputCapture::ReleaseKeys() {
  onKey_ = nullptr;
  onFocusLost_ = nullptr;
  altDown_ = ctrlDown_ = false;
  std::ignore = Reconfigure();  // needs no backend more than before
}

bool InputCapture::CaptureButtons(ButtonHandler onButton) {
  onButton_ = std::move(onButton);
  if (Reconfigure()) return true;
  onButton_ = nullptr;
  std::ignore = Reconfigure();  // back to what the keys need
  return false;
}

void InputCapture::ReleaseButtons() {
  onButton_ = nullptr;
  std::ignore = Reconfigure();  // needs no backend more than before
}

std::string InputCapture::RunningBackend() const {
  return running_ != nullptr ? running_->Name() : std::string();
}

void InputCapture::StopBackend() {
  if (running_ == nullptr) return;
  running_->Stop();
  running_ = nullptr;
  ++shared_->session;  // what the stopped session posted is dropped
  forwarder_.reset();
}

bool InputCapture::Reconfigure() {
  const bool wanted = onKey_ || onButton_;
  const bool withhold = static_cast<bool>(onKey_);
  if (running_ != nullptr && wanted && withhold == withholding_) return true;
  StopBackend();
  if (!wanted) return true;
  for (const std::unique_ptr<CaptureBackend>& backend : backends_) {
    forwarder_ = std::make_unique<Forwarder>(shared_, ++shared_->session, post_);
    std::string why;
    if (backend->Start(*forwarder_, withhold, why)) {
      running_ = backend.get();
      withholding_ = withhold;
      DebugOutputF("input capture: %s backend%s", backend->Name(),
                   withhold ? ", keys withheld" : "");
      return true;
    }
    DebugOutputF("input capture: %s backend not available: %s", backend->Name(), why.c_str());
  }
  forwarder_.reset();
  return false;
}

CaptureLimit InputCapture::Limit() {
  if (running_ != nullptr)
    return running_->Kind() == CaptureBackendKind::InWindow ? CaptureLimit::InWindowOnly
                                                            : CaptureLimit::None;
  for (const std::unique_ptr<CaptureBackend>& backend : backends_) {
    std::string why;
    if (!backend->Probe(why)) continue;
    return backend->Kind() == CaptureBackendKind::InWindow ? CaptureLimit::InWindowOnly
                                                           : CaptureLimit::None;
  }
  return CaptureLimit::Unavailable;
}

std::string InputCapture::UnavailableReason() {
  std::string reasons;
  for (const std::unique_ptr<CaptureBackend>& backend : backends_) {
    std::string why;
    if (backend->Probe(why)) return {};
    if (!reasons.empty()) reasons += ' ';
    reasons += std::string(backend->Name()) + ": " + why;
  }
  if (reasons.empty()) reasons = "no input capture backend is built in.";
  return reasons;
}

void InputCapture::Deliver(const RawInput& input) {
  if (input.kind == RawInput::Kind::Button) {
    if (!onButton_) return;
    const std::optional<MouseButtonTranslation> button =
        TranslateEvdevButton(input.code, input.down);
    if (!button) return;
    LowLevelMouseRecord record;
    record.x = input.x;
    record.y = input.y;
    record.mouseData = button->mouseData;
    // A handler may end the capture while it runs: it runs from a copy.
    const ButtonHandler handler = onButton_;
    handler(button->message, record);
    return;
  }
  // Alt and Ctrl are followed even for keys the table does not know.
  if (input.code == KEY_LEFTALT || input.code == KEY_RIGHTALT) altDown_ = input.down;
  if (input.code == KEY_LEFTCTRL || input.code == KEY_RIGHTCTRL) ctrlDown_ = input.down;
  if (!onKey_) return;
  const std::optional<KeyTranslation> key = TranslateEvdevKey(input.code);
  if (!key) return;
  LowLevelKeyRecord record;
  record.vkCode = key->vk;
  record.scanCode = key->scan;
  record.time = input.time;
  record.flags = (key->extended ? kKeyRecordExtended : 0) | (input.down ? 0 : kKeyRecordUp);
  const bool isAlt = input.code == KEY_LEFTALT || input.code == KEY_RIGHTALT;
  // As the desktop reports them: with Alt held (and no Ctrl), and F10, keys are system keys;
  // Alt itself goes down as a system key and up as a plain one.
  bool system = (altDown_ && !ctrlDown_) || input.code == KEY_F10;
  if (isAlt && !input.down) system = false;
  if (altDown_ || (isAlt && input.down)) record.flags |= kKeyRecordAltDown;
  const uint32_t message = system ? (input.down ? kKeyMessageSystemDown : kKeyMessageSystemUp)
                                  : (input.down ? kKeyMessageDown : kKeyMessageUp);
  const KeyHandler handler = onKey_;  // the handler may end the capture while it runs
  handler(message, record);
}

}  // namespace velmora::platform
