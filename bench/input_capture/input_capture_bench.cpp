// Key press to the capture handler: a key typed with XTest on a private Xvfb, read by the X11
// backend with the keys withheld, posted to the GTK loop and handled on the UI thread. Prints
// the median and the 99th percentile over the presses (down and up each count).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/input_capture/input_capture.h"
#include "platform/input_capture/x11_capture_backend.h"
#include "toolkit/hosts/gtk/gtk_message_loop.h"
#include "xvfb_display.h"

// Xlib's macros come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPresses = 1000;
constexpr unsigned kKeycodeA = 38;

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
  Clock::time_point handledAt;
  int events = 0;
  if (!capture.CaptureKeys([&](uint32_t, const platform::LowLevelKeyRecord&) {
        std::lock_guard<std::mutex> hold(lock);
        handledAt = Clock::now();
        ++events;
        handled.notify_all();
      })) {
    std::fprintf(stderr, "no capture: %s\n", capture.UnavailableReason().c_str());
    return 1;
  }
  std::vector<double> micros;
  std::thread typist([&] {
    Display* display = XOpenDisplay(nullptr);
    for (int i = 0; i < 2 * kPresses + 20; ++i) {
      const Clock::time_point sent = Clock::now();
      XTestFakeKeyEvent(display, kKeycodeA, i % 2 == 0, CurrentTime);
      XFlush(display);
      std::unique_lock<std::mutex> hold(lock);
      if (!handled.wait_for(hold, std::chrono::seconds(2), [&] { return events == i + 1; })) {
        std::fprintf(stderr, "event %d was not handled\n", i);
        break;
      }
      if (i >= 20)  // the first presses warm the connection up
        micros.push_back(std::chrono::duration<double, std::micro>(handledAt - sent).count());
    }
    XCloseDisplay(display);
    loop.Post([&loop] { loop.Quit(0); });
  });
  loop.Run();
  typist.join();
  capture.ReleaseKeys();
  if (micros.empty()) return 1;
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  const double p99 = micros[micros.size() * 99 / 100];
  std::printf(
      "key event to capture handler, X11 backend (keys withheld), %zu events: median "
      "%.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
      micros.size(), median / 1000, p99 / 1000, micros.back() / 1000);
  return 0;
}
