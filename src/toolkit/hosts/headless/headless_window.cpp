/*
 * Implements the headless window. It registers with its host when constructed and unregisters when
 * destroyed, stores what the toolkit sets, and calls its HostClient only where a real window would
 * report something: resize, entering or leaving minimized, input, paint and close requests.
 * Snapshots paint the client into a fresh image surface and clear the dirty area. Each input
 * helper builds a gesture from primitive events, and all of them pass through Inject. ReadPixel
 * turns a premultiplied pixel back into plain ARGB for test checks.
 */
#include "toolkit/hosts/headless/headless_window.h"

#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::toolkit {

HeadlessWindow::HeadlessWindow(HeadlessHost& host, HostClient& client,
                               const HostWindowOptions& options)
    : host_(host),
      client_(client),
      options_(options),
      title_(options.title),
      bounds_{0, 0, options.width, options.height} {
  host_.Register(this);
}

HeadlessWindow::~HeadlessWindow() { host_.Unregister(this); }

void HeadlessWindow::Show(bool visible) { visible_ = visible; }

void HeadlessWindow::SetState(State state) {
  // Only crossing into or out of Minimized notifies the client. Going from Normal to Maximized
  // says nothing, and setting Minimized twice notifies once.
  const bool wasMinimized = state_ == State::Minimized;
  state_ = state;
  if (wasMinimized != (state == State::Minimized))
    client_.OnHostMinimizedChanged(state == State::Minimized);
}

void HeadlessWindow::SetBounds(const HostRect& bounds) {
  // Only a change of size notifies the client; a move that keeps width and height just stores the
  // new bounds.
  const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
  bounds_ = bounds;
  if (resized) client_.OnHostResize(bounds.Width(), bounds.Height());
}

void HeadlessWindow::Invalidate(const HostRect& area) {
  // An empty dirty area is replaced instead of merged. Otherwise the union of both rectangles is
  // kept: (0,0,10,10) and (20,5,30,15) give (0,0,30,15).
  if (dirty_.Width() <= 0 || dirty_.Height() <= 0) {
    dirty_ = area;
    return;
  }
  dirty_ = {std::min(dirty_.left, area.left), std::min(dirty_.top, area.top),
            std::max(dirty_.right, area.right), std::max(dirty_.bottom, area.bottom)};
}

void HeadlessWindow::ShowToolTip(const std::string& text, const HostRect&) { toolTip_ = text; }

cairo_surface_t* HeadlessWindow::Snapshot() {
  // Sizes are clamped to at least 1x1, so a window with no area still yields a surface the client
  // can paint into.
  const int width = std::max(1, bounds_.Width()), height = std::max(1, bounds_.Height());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  client_.OnHostPaint(cr, {0, 0, width, height});
  cairo_destroy(cr);
  // Flushed so the painted pixels are in the surface's memory before callers read them directly,
  // as ReadPixel does.
  cairo_surface_flush(surface);
  // Painting the whole window meets any pending invalidation, so the dirty area is reset.
  dirty_ = {};
  return surface;
}

bool HeadlessWindow::SaveSnapshot(const std::string& path) {
  cairo_surface_t* surface = Snapshot();
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

void HeadlessWindow::Inject(const HostInputEvent& event) { client_.OnHostInput(event); }

void HeadlessWindow::InjectMouse(HostInputType type, int x, int y, HostMouseButton button) {
  HostInputEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.button = button;
  Inject(event);
}

void HeadlessWindow::MouseMove(int x, int y) {
  InjectMouse(HostInputType::MouseMove, x, y, HostMouseButton::None);
}

void HeadlessWindow::MouseLeave() {
  HostInputEvent event;
  event.type = HostInputType::MouseLeave;
  Inject(event);
}

void HeadlessWindow::ButtonDown(int x, int y, HostMouseButton button) {
  InjectMouse(HostInputType::ButtonDown, x, y, button);
}

void HeadlessWindow::ButtonUp(int x, int y, HostMouseButton button) {
  InjectMouse(HostInputType::ButtonUp, x, y, button);
}

void HeadlessWindow::Click(int x, int y, HostMouseButton button) {
  // The move comes first so the client sees the pointer over the target before the press.
  MouseMove(x, y);
  ButtonDown(x, y, button);
  ButtonUp(x, y, button);
}

void HeadlessWindow::DoubleClick(int x, int y) {
  // A double click is sent as a full click, then the double-click event, then another release.
  Click(x, y);
  InjectMouse(HostInputType::DoubleClick, x, y, HostMouseButton::Left);
  ButtonUp(x, y);
}

void HeadlessWindow::Drag(int fromX, int fromY, int toX, int toY, int steps) {
  MouseMove(fromX, fromY);
  ButtonDown(fromX, fromY);
  for (int i = 1; i <= steps; ++i) {
    // Intermediate points use integer division, and the last step lands exactly on the target. For
    // example, 0 to 10 in 4 steps moves to 2, 5, 7 and 10. With steps at 0 or less there is no
    // intermediate move.
    MouseMove(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
  }
  ButtonUp(toX, toY);
}

void HeadlessWindow::Wheel(int x, int y, int delta) {
  HostInputEvent event;
  event.type = HostInputType::Wheel;
  event.x = x;
  event.y = y;
  event.wheelDelta = delta;
  Inject(event);
}

void HeadlessWindow::KeyPress(uint32_t keySym, uint32_t modifiers) {
  HostInputEvent event;
  event.type = HostInputType::KeyDown;
  event.keySym = keySym;
  event.modifiers = modifiers;
  Inject(event);
  // The same event, modifiers included, is sent again as the release.
  event.type = HostInputType::KeyUp;
  Inject(event);
}

void HeadlessWindow::TypeText(const std::string& text) {
  HostInputEvent event;
  event.type = HostInputType::TextInput;
  event.text = text;
  Inject(event);
}

void HeadlessWindow::Focus(bool focused) {
  HostInputEvent event;
  event.type = focused ? HostInputType::FocusIn : HostInputType::FocusOut;
  Inject(event);
}

bool HeadlessWindow::RequestClose() { return client_.OnHostCloseRequest(); }

void HeadlessWindow::ClickCentre(const UiRect& rc) {
  Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

UiColor ReadPixel(cairo_surface_t* surface, int x, int y) {
  // A null surface or a point outside it gives 0, the same value as a fully transparent pixel.
  if (surface == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
      y >= cairo_image_surface_get_height(surface)) {
    return 0;
  }
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // ARGB32 stores each pixel as a native-endian 32-bit word with alpha in the top byte, so reading
  // it as uint32_t yields ARGB on any byte order.
  const uint32_t pixel =
      *reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride + x * 4);
  const uint32_t a = pixel >> 24;
  if (a == 0) return 0;
  // Reverses premultiplication with rounding, clamped to 255. For example, alpha 128 with a stored
  // red of 64 gives (64*255+64)/128 = 128.
  auto unmultiply = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (unmultiply((pixel >> 16) & 0xFF) << 16) |
         (unmultiply((pixel >> 8) & 0xFF) << 8) | unmultiply(pixel & 0xFF);
}

}  // namespace velmora::toolkit
