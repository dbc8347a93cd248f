#include "platform/input_capture/in_window_capture_backend.h"

namespace velmora::platform {

bool InWindowCaptureBackend::Probe(std::string& why) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!windowPresent_) why = "the program has no window to read keys from.";
  return windowPresent_;
}

bool InWindowCaptureBackend::Start(RawInputSink& sink, bool withholdKeys, std::string& why) {
  if (!Probe(why)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  sink_ = &sink;
  withholdKeys_ = withholdKeys;
  return true;
}

void InWindowCaptureBackend::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  sink_ = nullptr;
}

bool InWindowCaptureBackend::Feed(const RawInput& input) {
  std::lock_guard<std::mutex> hold(lock_);
  if (sink_ == nullptr) return false;
  sink_->OnRawInput(input);
  return input.kind == RawInput::Kind::Key && withholdKeys_;
}

void InWindowCaptureBackend::SetWindowPresent(bool present) {
  std::lock_guard<std::mutex> hold(lock_);
  windowPresent_ = present;
}

}  // namespace velmora::platform
