// io.github.velmora.Q7Pro.Input: "which key is this" for users and scripts (velmora-ctl
// key-capture). CaptureKey waits on the bus thread for one key press anywhere on the desktop,
// read by the same input capture as the key assignment panel's key capture, which withholds
// the key from the other programs meanwhile.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/scripting/api_feature.h"
#include "platform/input_capture/input_capture.h"
#include "platform/input_capture/key_translation.h"

namespace velmora::app {
namespace {

using platform::BusReply;

constexpr char kBusyError[] = "io.github.velmora.Q7Pro.Error.Busy";
constexpr char kNotAvailableError[] = "io.github.velmora.Q7Pro.Error.NotAvailable";
constexpr char kTimedOutError[] = "io.github.velmora.Q7Pro.Error.TimedOut";
// The longest accepted wait, 600000 ms, is ten minutes.
constexpr uint32_t kMaxTimeoutMs = 600000;

// What the waiting bus thread learns from the UI thread.
struct Waiting {
  // Guards key and ended, which the capture's handler on the UI thread writes and the waiting bus
  // thread reads.
  std::mutex lock;
  std::condition_variable changed;
  // Holds only the first key press; later presses are ignored.
  std::optional<platform::LowLevelKeyRecord> key;
  bool ended = false;  // the capture's handler is gone (released, taken over, program closing)
};

// Lives in the capture's key handler: when the handler goes, the waiting thread wakes.
struct EndSignal {
  explicit EndSignal(std::shared_ptr<Waiting> waiting) : waiting(std::move(waiting)) {}
  // Runs when the last owner of the EndSignal drops it. It then marks the wait as ended and wakes
  // the waiter, so a capture released or replaced elsewhere ends the wait early instead of at the
  // timeout.
  ~EndSignal() {
    std::lock_guard<std::mutex> hold(waiting->lock);
    waiting->ended = true;
    waiting->changed.notify_all();
  }
  std::shared_ptr<Waiting> waiting;
};

BusReply CaptureKey(const platform::BusCall& call, const OnUiThread& onUi) {
  // A timeout of 0, or one above the limit, is refused before anything is captured.
  const std::optional<uint32_t> timeoutMs = WholeNumberOf(call.args.at(0));
  if (!timeoutMs || *timeoutMs == 0 || *timeoutMs > kMaxTimeoutMs)
    return BusReply::Error(kInvalidArgumentError,
                           "timeout: 1 to " + std::to_string(kMaxTimeoutMs) + " ms");
  auto waiting = std::make_shared<Waiting>();
  std::optional<BusReply> refused;
  // Stays 0 unless a capture started, which the check after the UI work relies on.
  uint64_t captureId = 0;
  std::string backend;
  bool inWindowOnly = false;
  onUi([&](CMainWnd* window) {
    platform::InputCapture* capture = window != nullptr ? window->GetInputCapture() : nullptr;
    if (capture == nullptr) {
      refused = BusReply::Error(kDeviceUnreachableError, "the program is not ready");
      return;
    }
    if (capture->CapturingKeys()) {
      refused = BusReply::Error(kBusyError, "the program captures keys already");
      return;
    }
    // Once this local copy goes at the end of the work, only the handler's copy holds the
    // EndSignal, so its destructor runs when the capture drops the handler.
    auto end = std::make_shared<EndSignal>(waiting);
    const bool started =
        capture->CaptureKeys([end](uint32_t message, const platform::LowLevelKeyRecord& record) {
          // Only key-down and system-key-down messages count; key releases are ignored.
          if (message != platform::kKeyMessageDown && message != platform::kKeyMessageSystemDown)
            return;
          std::lock_guard<std::mutex> hold(end->waiting->lock);
          // A key already recorded is not overwritten by later presses before the waiter wakes.
          if (!end->waiting->key) end->waiting->key = record;
          end->waiting->changed.notify_all();
        });
    if (!started) {
      refused = BusReply::Error(kNotAvailableError,
                                "keys cannot be captured here: " + capture->UnavailableReason());
      return;
    }
    captureId = capture->KeyCaptureId();
    backend = capture->RunningBackend();
    inWindowOnly = capture->Limit() == platform::CaptureLimit::InWindowOnly;
  });
  if (refused) return *refused;
  if (captureId == 0) return BusReply::Error(kDeviceUnreachableError, "the program is closing");
  std::optional<platform::LowLevelKeyRecord> key;
  bool ended = false;
  {
    std::unique_lock<std::mutex> hold(waiting->lock);
    // The predicate covers a key that arrived before the wait began and spurious wakeups; on
    // timeout, key and ended are read as they stand.
    waiting->changed.wait_for(hold, std::chrono::milliseconds(*timeoutMs),
                              [&] { return waiting->key.has_value() || waiting->ended; });
    key = waiting->key;
    ended = waiting->ended;
  }
  // Released only while it is still this call's capture.
  onUi([captureId](CMainWnd* window) {
    platform::InputCapture* capture = window != nullptr ? window->GetInputCapture() : nullptr;
    // Checking the id keeps a later capture, started by another caller, from being released by
    // this call.
    if (capture != nullptr && capture->KeyCaptureId() == captureId && capture->CapturingKeys())
      capture->ReleaseKeys();
  });
  // When a key arrived and the handler also ended, the key wins and is returned.
  if (!key) {
    if (ended)
      return BusReply::Error(kBusyError, "the program took the key capture over, or is closing");
    return BusReply::Error(kTimedOutError,
                           "no key was pressed within " + std::to_string(*timeoutMs) + " ms");
  }
  BusReply reply;
  // The reply holds, in order: virtual-key code, scan code, the extended flag, the key's name, the
  // backend in use and whether capture is limited to the window.
  reply.values = {key->vkCode,
                  key->scanCode,
                  (key->flags & platform::kKeyRecordExtended) != 0,
                  platform::KeyName(*key),
                  backend,
                  inWindowOnly};
  return reply;
}

BusReply InputCall(const platform::BusCall& call, const OnUiThread& onUi) {
  if (call.method == "CaptureKey") return CaptureKey(call, onUi);
  return BusReply::Error(kInvalidArgumentError, "no such method: " + call.method);
}

}  // namespace

extern const ApiFeature kInputFeature;
// The interface sits on the manager object. With call null, only callOffUi serves it, and Handle
// takes that path before HandleOnUi would be used.
const ApiFeature kInputFeature = {.interface = "io.github.velmora.Q7Pro.Input",
                                  .onManager = true,
                                  .properties = nullptr,
                                  .call = nullptr,
                                  .callOffUi = &InputCall};

}  // namespace velmora::app
