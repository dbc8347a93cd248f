#include "pulse_capture.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/thread_name.h"

namespace velmora::audio_record {
namespace {

constexpr char kClientName[] = "velmora-audio-record";
constexpr char kDefaultMonitor[] = "@DEFAULT_MONITOR@";

// One connection to the sound server, alive for one iteration of the capture thread.
struct Session {
  PulseCapture* owner = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  std::string defaultSink;      // whose monitor the stream records
  bool ready = false;           // the context reached the ready state
  bool ended = false;           // the context failed or ended
  bool streaming = false;       // the record stream is ready
  std::vector<float> delivery;  // the samples gathered since the last hand-over

  void ConnectStream(const std::string& sink) {
    if (stream != nullptr) {
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
      stream = nullptr;
      streaming = false;
      owner->SetCapturing(false);
    }
    defaultSink = sink;
    const pa_sample_spec sampleFormat = {PA_SAMPLE_FLOAT32LE, kCaptureRate, 1};
    stream = pa_stream_new(context, "spectrum", &sampleFormat, nullptr);
    if (stream == nullptr) return;
    pa_stream_set_state_callback(stream, &Session::OnStreamState, this);
    pa_stream_set_read_callback(stream, &Session::OnRead, this);
    pa_buffer_attr attributes;
    std::memset(&attributes, 0xFF, sizeof attributes);  // the server's defaults …
    attributes.fragsize =                               // … but a period's latency
        static_cast<uint32_t>(owner->PeriodSamples() * sizeof(float));
    pa_stream_connect_record(stream, kDefaultMonitor, &attributes, PA_STREAM_ADJUST_LATENCY);
  }

  static void OnContextState(pa_context* context, void* self) {
    auto* session = static_cast<Session*>(self);
    switch (pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        session->ready = true;
        pa_context_set_subscribe_callback(context, &Session::OnEvent, session);
        pa_operation_unref(
            pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
        pa_operation_unref(pa_context_get_server_info(context, &Session::OnServerInfo, session));
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        session->ended = true;
        break;
      default:
        break;
    }
  }

  static void OnEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t,
                      void* self) {
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
      pa_operation_unref(pa_context_get_server_info(context, &Session::OnServerInfo, self));
    }
  }

  static void OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto* session = static_cast<Session*>(self);
    const std::string sink =
        info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
    if (session->stream != nullptr && sink == session->defaultSink) return;
    if (session->stream != nullptr)
      session->owner->Tell("capturing the new default output " + sink);
    session->ConnectStream(sink);
  }

  static void OnStreamState(pa_stream* stream, void* self) {
    auto* session = static_cast<Session*>(self);
    switch (pa_stream_get_state(stream)) {
      case PA_STREAM_READY:
        session->streaming = true;
        session->owner->SetCapturing(true);
        break;
      case PA_STREAM_FAILED:
        // No output to listen to (yet): the next change of the default output tries again.
        session->streaming = false;
        session->owner->SetCapturing(false);
        session->defaultSink.clear();
        break;
      default:
        break;
    }
  }

  // Gathers the samples; the capture thread hands them over once a period.
  static void OnRead(pa_stream* stream, size_t, void* self) {
    auto* session = static_cast<Session*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0) {
      if (bytes == 0) break;  // nothing buffered
      // A hole in the stream (data null) is dropped.
      if (data != nullptr) {
        const auto* samples = static_cast<const float*>(data);
        session->delivery.insert(session->delivery.end(), samples, samples + bytes / sizeof(float));
      }
      pa_stream_drop(stream);
    }
  }
};

// Runs what the server sent without waiting for more; false when the loop failed. A bound on
// the rounds keeps a server that never stops sending from holding the thread.
bool Drain(pa_mainloop* loop) {
  constexpr int kMaxRounds = 64;
  for (int round = 0; round < kMaxRounds; ++round) {
    const int dispatched = pa_mainloop_iterate(loop, 0, nullptr);
    if (dispatched < 0) return false;
    if (dispatched == 0) break;
  }
  return true;
}

}  // namespace

PulseCapture::PulseCapture(size_t periodSamples, Notice notice, Delivery delivered)
    : periodSamples_(periodSamples), notice_(std::move(notice)), delivered_(std::move(delivered)) {}

PulseCapture::~PulseCapture() { Stop(); }

void PulseCapture::Start() {
  if (thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  thread_ = std::thread([this] { Run(); });
}

void PulseCapture::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (loop_ != nullptr) pa_mainloop_wakeup(static_cast<pa_mainloop*>(loop_));
    stopped_.notify_all();
  }
  thread_.join();
  std::lock_guard lock(mutex_);
  capturing_ = false;
}

bool PulseCapture::Capturing() const {
  std::lock_guard lock(mutex_);
  return capturing_;
}

void PulseCapture::SetCapturing(bool capturing) {
  std::lock_guard lock(mutex_);
  capturing_ = capturing;
}

bool PulseCapture::WaitBeforeRetry() {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::seconds(kRetrySeconds),
                            [this] { return stopping_; });
}

bool PulseCapture::WaitUntil(Clock::time_point due) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_until(lock, due, [this] { return stopping_; });
}

void PulseCapture::Run() {
  platform::NameCurrentThread("vq-capture");
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(periodSamples_) / kCaptureRate));
  bool toldNoServer = false;
  while (true) {
    pa_mainloop* loop = pa_mainloop_new();
    {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        pa_mainloop_free(loop);
        return;
      }
      loop_ = loop;
    }
    Session session;
    session.owner = this;
    session.context = pa_context_new(pa_mainloop_get_api(loop), kClientName);
    pa_context_set_state_callback(session.context, &Session::OnContextState, &session);
    if (pa_context_connect(session.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
      session.ended = true;
    // Until the stream is ready the thread waits on the server. Once sound streams it wakes
    // once a period, takes what the server sent meanwhile (which waits in the connection's
    // buffer) and hands it over: the server sends as often as the output renders, with a
    // low-latency player hundreds of times a second.
    Clock::time_point due = Clock::now();
    while (!session.ended) {
      if (!session.streaming) {
        {
          std::lock_guard lock(mutex_);
          if (stopping_) break;
        }
        if (pa_mainloop_iterate(loop, 1, nullptr) < 0) break;
        due = Clock::now();
        continue;
      }
      if (!WaitUntil(due)) break;
      if (!Drain(loop)) break;
      if (!session.delivery.empty()) {
        delivered_(session.delivery);
        session.delivery.clear();
      }
      // After a stall (a suspended machine) the periods start again from now.
      due += period;
      if (due < Clock::now() - period) due = Clock::now() + period;
    }
    if (session.stream != nullptr) {
      pa_stream_disconnect(session.stream);
      pa_stream_unref(session.stream);
    }
    pa_context_disconnect(session.context);
    pa_context_unref(session.context);
    {
      std::lock_guard lock(mutex_);
      loop_ = nullptr;
      capturing_ = false;
    }
    pa_mainloop_free(loop);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    if (session.ready) {
      notice_("the sound server went away; trying again every " + std::to_string(kRetrySeconds) +
              " s");
      toldNoServer = true;
    } else if (!toldNoServer) {
      notice_("no sound server runs (PulseAudio or PipeWire's pulse server); trying again every " +
              std::to_string(kRetrySeconds) + " s");
      toldNoServer = true;
    }
    if (!WaitBeforeRetry()) return;
  }
}

}  // namespace velmora::audio_record
