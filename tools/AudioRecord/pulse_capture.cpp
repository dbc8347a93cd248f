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
  std::vector<float> delivery;  // the samples of one hand-over, gathered from its pieces

  void ConnectStream(const std::string& sink) {
    if (stream != nullptr) {
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
      stream = nullptr;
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
    attributes.fragsize =                               // … but short fragments
        static_cast<uint32_t>(owner->FragmentSamples() * sizeof(float));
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
        session->owner->SetCapturing(true);
        break;
      case PA_STREAM_FAILED:
        // No output to listen to (yet): the next change of the default output tries again.
        session->owner->SetCapturing(false);
        session->defaultSink.clear();
        break;
      default:
        break;
    }
  }

  static void OnRead(pa_stream* stream, size_t, void* self) {
    auto* session = static_cast<Session*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    session->delivery.clear();
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0) {
      if (bytes == 0) break;  // nothing buffered
      // A hole in the stream (data null) is dropped.
      if (data != nullptr) {
        const auto* samples = static_cast<const float*>(data);
        session->delivery.insert(session->delivery.end(), samples, samples + bytes / sizeof(float));
      }
      pa_stream_drop(stream);
    }
    if (!session->delivery.empty()) session->owner->Deliver(session->delivery);
  }
};

}  // namespace

PulseCapture::PulseCapture(size_t fragmentSamples, Notice notice, Delivery delivered)
    : fragmentSamples_(fragmentSamples),
      notice_(std::move(notice)),
      delivered_(std::move(delivered)) {}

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

void PulseCapture::Run() {
  platform::NameCurrentThread("vq-capture");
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
    while (!session.ended) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
      }
      if (pa_mainloop_iterate(loop, 1, nullptr) < 0) break;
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
