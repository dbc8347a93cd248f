/*
 * Captures the desktop's keys and mouse buttons from XInput 2 raw events selected on the root
 * window and hands them to a RawInputSink as kernel key and button codes. Start opens a private
 * display connection, optionally grabs the keyboard, then starts Run on its own thread, which
 * reads the connection until Stop wakes it through an eventfd and joins it. Handle turns each
 * event into a RawInput: raw key events while not grabbed, the grab's key events while grabbed,
 * and raw button events with the pointer position queried at that moment. A grab is put off while
 * any key is down and tried again after key releases.
 */
#include "platform/input_capture/x11_capture_backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/debug_output.h"
#include "platform/input_capture/key_translation.h"
#include "platform/input_capture/mouse_button_translation.h"
#include "platform/thread_name.h"

namespace velmora::platform {
namespace {

// True when WAYLAND_DISPLAY is set and non-empty, or XDG_SESSION_TYPE is exactly "wayland".
bool IsWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (wayland != nullptr && *wayland != '\0') ||
         (type != nullptr && std::strcmp(type, "wayland") == 0);
}

}  // namespace

X11CaptureBackend::X11CaptureBackend(std::string displayName)
    : displayName_(std::move(displayName)) {}

X11CaptureBackend::~X11CaptureBackend() { Stop(); }

Display* X11CaptureBackend::Open(std::string& why, int& xiOpcode) {
  // Only the default display is refused in a Wayland session; a display named explicitly is still
  // tried.
  if (displayName_.empty() && IsWaylandSession()) {
    why = "a Wayland session: X11 sees only the input of X11 programs.";
    return nullptr;
  }
  Display* display = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
  if (display == nullptr) {
    why = "no X11 display.";
    return nullptr;
  }
  int event = 0, error = 0;
  // Asks for XInput 2.2; XIQueryVersion rewrites major and minor with the version the server
  // supports.
  int major = 2, minor = 2;
  if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    XCloseDisplay(display);
    why = "the X server has no XInput 2.";
    return nullptr;
  }
  return display;
}

bool X11CaptureBackend::Probe(std::string& why) {
  // Once started, the running connection already proves the display works; otherwise a connection
  // is opened and closed again only to check.
  if (display_ != nullptr) return true;
  int opcode = 0;
  Display* display = Open(why, opcode);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

bool X11CaptureBackend::Start(RawInputSink& sink, bool withholdKeys, std::string& why) {
  // A second Start first tears down the previous connection and thread.
  Stop();
  display_ = Open(why, xiOpcode_);
  if (display_ == nullptr) return false;
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    why = std::string("no event descriptor: ") + std::strerror(errno);
    XCloseDisplay(display_);
    display_ = nullptr;
    return false;
  }
  root_ = DefaultRootWindow(display_);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XISelectEvents(display_, root_, &mask, 1);
  sink_ = &sink;
  // grabPending_ stays true until a grab succeeds, so key releases in Handle keep trying it.
  grabPending_ = withholdKeys;
  grabFailureLogged_ = false;
  if (withholdKeys) {
    // The window with the focus keeps it while grabbed: the grab window is that window.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    grabWindow_ = (focus == None || focus == PointerRoot) ? root_ : focus;
    if (grabWindow_ != root_) XSelectInput(display_, grabWindow_, FocusChangeMask);
    if (!KeysHeld()) TryGrab();
  }
  // Sends the selection and grab requests so they are in effect before the thread starts reading.
  XSync(display_, False);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void X11CaptureBackend::Stop() {
  if (display_ == nullptr) return;
  const uint64_t one = 1;
  // Wakes Run's poll so the thread returns; it is joined before the display is touched here, since
  // until then that thread reads the connection.
  std::ignore = write(wake_, &one, sizeof one);  // an eventfd write of 8 bytes cannot fail here
  if (thread_.joinable()) thread_.join();
  if (grabbed_) XUngrabKeyboard(display_, CurrentTime);
  grabbed_ = false;
  grabPending_ = false;
  XCloseDisplay(display_);  // ends the grab and every selection with the connection
  display_ = nullptr;
  close(wake_);
  wake_ = -1;
  sink_ = nullptr;
}

bool X11CaptureBackend::KeysHeld() {
  // XQueryKeymap fills 32 bytes, one bit for each of the 256 key codes; any set bit means some key
  // is down.
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  return std::any_of(std::begin(keys), std::end(keys), [](char bits) { return bits != 0; });
}

void X11CaptureBackend::TryGrab() {
  const int result =
      XGrabKeyboard(display_, grabWindow_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) {
    grabbed_ = true;
    grabPending_ = false;
    return;
  }
  // Another program holds the keyboard (a screen lock, a menu): tried again after a key.
  if (!grabFailureLogged_)
    DebugOutputF("input capture: the keyboard grab failed (%d); keys are seen, not withheld",
                 result);
  // Reset by Start, so each start logs at most one failure while later attempts stay silent.
  grabFailureLogged_ = true;
}

void X11CaptureBackend::Run() {
  NameCurrentThread("x11 capture");
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
  for (;;) {
    // Xlib may already hold events read from the socket, which poll cannot see, so they are
    // drained before each wait.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Handle(event);
    }
    // Blocks until the server sends data or Stop writes the eventfd; EINTR just loops, any other
    // poll error ends the thread.
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) return;
  }
}

void X11CaptureBackend::Handle(XEvent& event) {
  if (event.type == FocusOut) {
    const XFocusChangeEvent& focus = event.xfocus;
    // Only a move of the focus to another window counts, not one inside it.
    if (focus.mode == NotifyWhileGrabbed && focus.detail != NotifyInferior &&
        focus.detail != NotifyPointer)
      sink_->OnFocusLost();
    return;
  }
  // While the keyboard is grabbed its keys come to this connection as the grab's own events, and
  // the server sends the grabbing client no raw key events.
  if (event.type == KeyPress || event.type == KeyRelease) {
    // Key codes below the offset have no kernel code; otherwise, for example, X11 key code 38
    // becomes kernel code 30.
    if (!grabbed_ || event.xkey.keycode < kX11KeycodeOffset) return;
    RawInput input;
    input.kind = RawInput::Kind::Key;
    input.down = event.type == KeyPress;
    input.code = event.xkey.keycode - kX11KeycodeOffset;
    input.time = static_cast<uint32_t>(event.xkey.time);
    sink_->OnRawInput(input);
    return;
  }
  if (event.type != GenericEvent || event.xcookie.extension != xiOpcode_) return;
  if (!XGetEventData(display_, &event.xcookie)) return;
  const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
  RawInput input;
  input.time = static_cast<uint32_t>(raw->time);
  switch (raw->evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
      input.kind = RawInput::Kind::Key;
      input.down = raw->evtype == XI_RawKeyPress;
      // A detail below the offset yields code 0, which is never passed on.
      input.code = raw->detail >= static_cast<int>(kX11KeycodeOffset)
                       ? static_cast<uint32_t>(raw->detail) - kX11KeycodeOffset
                       : 0;
      // Raw keys reach the sink only while no grab is in place; grabbed keys come through the
      // branch above.
      if (input.code != 0 && !grabbed_) sink_->OnRawInput(input);
      // A release that leaves no key held is when a pending grab is tried again.
      if (!input.down && grabPending_ && !KeysHeld()) TryGrab();
      break;
    case XI_RawButtonPress:
    case XI_RawButtonRelease: {
      input.kind = RawInput::Kind::Button;
      input.down = raw->evtype == XI_RawButtonPress;
      // X11 buttons 4 to 7 (the wheel) and any number without a mapping give 0 and are dropped.
      input.code = EvdevButtonOfX11Button(static_cast<uint32_t>(raw->detail));
      if (input.code == 0) break;  // the wheel and buttons without a mouse message
      Window rootReturn = 0, child = 0;
      int rootX = 0, rootY = 0, winX = 0, winY = 0;
      unsigned int buttons = 0;
      // Raw events carry no screen position, so the pointer is queried now; if the query fails, x
      // and y keep their defaults.
      if (XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                        &buttons)) {
        input.x = rootX;
        input.y = rootY;
      }
      sink_->OnRawInput(input);
      break;
    }
    default:
      break;
  }
  // Reached from every case, including the dropped buttons, so each cookie XGetEventData filled is
  // freed.
  XFreeEventData(display_, &event.xcookie);
}

}  // namespace velmora::platform
