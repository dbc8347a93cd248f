/*
 * Start stores the sink under a mutex, and Inject and InjectFocusLost call it only while it is
 * set, so injections before Start or after Stop return false.
 */
#include "platform/input_capture/test_capture_backend.h"

namespace velmora::platform {

bool TestCaptureBackend::Probe(std::string& why) {
  if (!available_) why = "the test made it unavailable.";
  return available_;
}

bool TestCaptureBackend::Start(RawInputSink& sink, bool withholdKeys, std::string& why) {
  // A backend made unavailable fails Start with Probe's reason and is not counted in Starts.
  if (!Probe(why)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  sink_ = &sink;
  withholdKeys_ = withholdKeys;
  running_ = true;
  ++starts_;
  return true;
}

void TestCaptureBackend::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  sink_ = nullptr;
  running_ = false;
  withholdKeys_ = false;
}

bool TestCaptureBackend::Inject(const RawInput& input) {
  std::lock_guard<std::mutex> hold(lock_);
  if (sink_ == nullptr) return false;
  // The sink runs with lock_ held, so a concurrent Stop waits until this call returns.
  sink_->OnRawInput(input);
  return true;
}

bool TestCaptureBackend::InjectFocusLost() {
  std::lock_guard<std::mutex> hold(lock_);
  if (sink_ == nullptr) return false;
  sink_->OnFocusLost();
  return true;
}

}  // namespace velmora::platform
