// The delays a macro recording stores: "a" pressed and released with XTest on a private Xvfb,
// 300 ms apart, read by the X11 backend with the keys withheld, posted to the GTK loop and
// timed on the UI thread with the recording's own delay rule (RealTime: the process clock's
// milliseconds since the last recorded action), as the macro editor times the rows the input
// hook delivers. Prints the clock's step, and the stored delay of each 300 ms pause: median,
// smallest, largest and the share within 300 +/- 5 ms.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "panels/macro/macro_recording.h"
#include "platform/clock.h"
#include "platform/input_capture/input_capture.h"
#include "platform/input_capture/x11_capture_backend.h"
#include "toolkit/hosts/gtk/gtk_message_loop.h"
#include "xvfb_display.h"

// Xlib's macros come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPauses = 60;
constexpr auto kPause = std::chrono::milliseconds(300);
constexpr unsigned kKeycodeA = 38;

// The smallest step the process clock takes, in ms.
uint64_t ClockStepMs() {
  uint64_t smallest = ~uint64_t{0};
  for (int i = 0; i < 20; ++i) {
    const uint64_t start = velmora::platform::TickCountMs();
    uint64_t next = start;
    while (next == start) next = velmora::platform::TickCountMs();
    smallest = std::min(smallest, next - start);
  }
  return smallest;
}

}  // namespace

int main() {
  using namespace velmora;
  if (!testing::EnsureDisplay()) {
    std::fputs("no Xvfb\n", stderr);
    return 1;
  }
  toolkit::GtkMessageLoop loop;
  std::vector<std::unique_ptr<platform::CaptureBackend>> backends;
  backends.push_back(std::make_unique<platform::X11CaptureBackend>());
  platform::InputCapture capture(std::move(backends),
                                 [&loop](std::function<void()> work) { loop.Post(work); });
  std::mutex lock;
  std::condition_variable handled;
  int events = 0;
  uint32_t lastEventMs = static_cast<uint32_t>(platform::TickCountMs());
  std::vector<uint32_t> stored;  // the delay each release gives its press
  if (!capture.CaptureKeys([&](uint32_t, const platform::LowLevelKeyRecord&) {
        const uint32_t delay =
            panels::RecordedDelay(panels::RecordTimeMode::RealTime, 0, lastEventMs,
                                  static_cast<uint32_t>(platform::TickCountMs()));
        std::lock_guard<std::mutex> hold(lock);
        if (events % 2 == 1) stored.push_back(delay);
        ++events;
        handled.notify_all();
      })) {
    std::fprintf(stderr, "no capture: %s\n", capture.UnavailableReason().c_str());
    return 1;
  }
  std::thread typist([&] {
    Display* display = XOpenDisplay(nullptr);
    for (int i = 0; i < 2 * kPauses; ++i) {
      const bool down = i % 2 == 0;
      XTestFakeKeyEvent(display, kKeycodeA, down, CurrentTime);
      XFlush(display);
      const Clock::time_point sent = Clock::now();
      std::unique_lock<std::mutex> hold(lock);
      if (!handled.wait_for(hold, std::chrono::seconds(2), [&] { return events == i + 1; })) {
        std::fprintf(stderr, "event %d was not handled\n", i);
        break;
      }
      hold.unlock();
      // The release follows the press by the pause; the next press comes a moment later.
      std::this_thread::sleep_until(sent + (down ? kPause : std::chrono::milliseconds(50)));
    }
    XCloseDisplay(display);
    loop.Post([&loop] { loop.Quit(0); });
  });
  loop.Run();
  typist.join();
  capture.ReleaseKeys();
  if (stored.empty()) return 1;
  std::vector<uint32_t> sorted = stored;
  std::sort(sorted.begin(), sorted.end());
  const auto within =
      std::count_if(stored.begin(), stored.end(), [](uint32_t d) { return d >= 295 && d <= 305; });
  std::printf(
      "process clock step %llu ms; recorded 300 ms pauses (X11 backend, keys withheld), %zu: "
      "median %u ms, smallest %u ms, largest %u ms, %ld of %zu within 300 +/- 5 ms\n",
      static_cast<unsigned long long>(ClockStepMs()), sorted.size(), sorted[sorted.size() / 2],
      sorted.front(), sorted.back(), static_cast<long>(within), sorted.size());
  return 0;
}
