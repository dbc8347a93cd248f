// The test backend: events injected by a test, from any thread, reach the capture as a real
// backend's would; it records whether keys are withheld.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/input_capture/capture_backend.h"

namespace velmora::platform {

class TestCaptureBackend : public CaptureBackend {
 public:
  CaptureBackendKind Kind() const override { return CaptureBackendKind::Test; }
  const char* Name() const override { return "test"; }
  [[nodiscard]] bool Probe(std::string& why) override;
  [[nodiscard]] bool Start(RawInputSink& sink, bool withholdKeys, std::string& why) override;
  void Stop() override;

  // False while not started (the event goes nowhere).
  bool Inject(const RawInput& input);
  bool InjectFocusLost();
  void SetAvailable(bool available) { available_ = available; }
  bool IsRunning() const { return running_; }
  bool WithholdsKeys() const { return withholdKeys_; }
  int Starts() const { return starts_; }

 private:
  std::mutex lock_;
  RawInputSink* sink_ = nullptr;
  std::atomic<bool> available_{true};
  std::atomic<bool> running_{false};
  std::atomic<bool> withholdKeys_{false};
  std::atomic<int> starts_{0};
};

}  // namespace velmora::platform
