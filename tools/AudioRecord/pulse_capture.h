// Captures what the computer plays: the monitor of the default output, through the PulseAudio
// client library (which PipeWire desktops serve too with pipewire-pulse), as one channel of
// float samples at kCaptureRate, handed to a callback on the capture thread once a period.
// When the default output changes, the capture moves to the new one's monitor. Without a sound
// server it says so once and tries again every kRetrySeconds, sleeping in between.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace velmora::audio_record {

inline constexpr int kCaptureRate = 48000;
inline constexpr int kRetrySeconds = 3;

class PulseCapture {
 public:
  using Notice = std::function<void(const std::string&)>;
  using Delivery = std::function<void(std::span<const float>)>;

  // notice: one line for the user (no sound server, the server went away, capture moved).
  // delivered: the samples captured over the last period of periodSamples, once a period while
  // sound streams (nothing while none arrives). Both run on the capture thread.
  PulseCapture(size_t periodSamples, Notice notice, Delivery delivered);
  ~PulseCapture();  // Stop()
  PulseCapture(const PulseCapture&) = delete;
  PulseCapture& operator=(const PulseCapture&) = delete;

  // Starts the capture thread; does nothing while it runs.
  void Start();
  // Ends the capture thread and lets go of the sound server.
  void Stop();

  // Whether a record stream is delivering (false without a sound server).
  bool Capturing() const;

  // Called from the sound server's callbacks (capture thread).
  void SetCapturing(bool capturing);
  void Tell(const std::string& text) { notice_(text); }
  size_t PeriodSamples() const { return periodSamples_; }

 private:
  using Clock = std::chrono::steady_clock;

  void Run();
  bool WaitBeforeRetry();
  bool WaitUntil(Clock::time_point due);  // false once told to stop

  const size_t periodSamples_;
  Notice notice_;
  Delivery delivered_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  bool capturing_ = false;
  void* loop_ = nullptr;  // the running pa_mainloop, for waking it
  std::thread thread_;
};

}  // namespace velmora::audio_record
