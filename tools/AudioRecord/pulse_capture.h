// Captures what the computer plays: the monitor of the default output, through the PulseAudio
// client library (which PipeWire desktops serve too with pipewire-pulse), as one channel of
// float samples at kCaptureRate. When the default output changes, the capture moves to the new
// one's monitor. Without a sound server it says so once and tries again every
// kRetrySeconds, sleeping in between.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::audio_record {

inline constexpr int kCaptureRate = 48000;
inline constexpr int kRetrySeconds = 3;

class PulseCapture {
 public:
  // notice: one line for the user (no sound server, the server went away, capture moved); it
  // runs on the capture thread.
  explicit PulseCapture(std::function<void(const std::string&)> notice);
  ~PulseCapture();  // Stop()
  PulseCapture(const PulseCapture&) = delete;
  PulseCapture& operator=(const PulseCapture&) = delete;

  // Starts the capture thread; does nothing while it runs.
  void Start();
  // Ends the capture thread and lets go of the sound server.
  void Stop();

  // The samples captured since the last call (at most one second; older ones are dropped).
  std::vector<float> Take();
  // Whether a record stream is delivering (false without a sound server).
  bool Capturing() const;

  // Called from the sound server's callbacks (capture thread).
  void Append(const float* samples, size_t count);
  void SetCapturing(bool capturing);
  void Notice(const std::string& text) { notice_(text); }

 private:
  void Run();
  bool WaitBeforeRetry();

  std::function<void(const std::string&)> notice_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  bool capturing_ = false;
  void* loop_ = nullptr;  // the running pa_mainloop, for waking it
  std::vector<float> pending_;
  std::thread thread_;
};

}  // namespace velmora::audio_record
