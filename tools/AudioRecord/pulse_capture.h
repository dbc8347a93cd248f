// Captures what the computer plays: the monitor of the default output, through the PulseAudio
// client library (which PipeWire desktops serve too with pipewire-pulse), as one channel of
// float samples at kCaptureRate, handed to a callback on the capture thread as they arrive.
// When the default output changes, the capture moves to the new one's monitor. Without a sound
// server it says so once and tries again every kRetrySeconds, sleeping in between.
#pragma once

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
  // delivered: the samples of each hand-over of the sound server, which hands them over about
  // every fragmentSamples. Both run on the capture thread.
  PulseCapture(size_t fragmentSamples, Notice notice, Delivery delivered);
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
  void Deliver(std::span<const float> samples) { delivered_(samples); }
  void SetCapturing(bool capturing);
  void Tell(const std::string& text) { notice_(text); }
  size_t FragmentSamples() const { return fragmentSamples_; }

 private:
  void Run();
  bool WaitBeforeRetry();

  const size_t fragmentSamples_;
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
