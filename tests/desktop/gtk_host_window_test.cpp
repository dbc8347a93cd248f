/*
 * Tests GtkHostWindow against a real GTK host. RecordingClient stands in for the toolkit: it logs
 * each paint's dirty rectangle and clip shape, each input and size, and answers close requests.
 * The fixture builds a 300×200 window and feeds synthesised GDK events straight to its widgets
 * with gtk_widget_event, which delivers them synchronously. Most tests first show the window and
 * turn the GLib default context until a paint arrives, so the drawing area is realised and has a
 * GdkWindow that events can name. Paint tests check what the client drew either through Snapshot
 * or by reading pixels back from the X window.
 */
#include "toolkit/hosts/gtk/gtk_host_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gtk_test_host.h"

namespace velmora::toolkit {
namespace {

// Records what the window hands to the toolkit.
class RecordingClient : public HostClient {
 public:
  // Fills the whole clip with the current red/green colour, so a later pixel read shows which
  // paint reached the screen and how far it reached.
  void OnHostPaint(cairo_t* cr, const HostRect& dirty) override {
    paints.push_back(dirty);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    // A clip that cairo cannot express as a list of rectangles is logged as -1, so a test
    // expecting exactly one piece fails instead of passing on garbage.
    clipPieces.push_back(clip->status == CAIRO_STATUS_SUCCESS ? clip->num_rectangles : -1);
    cairo_rectangle_list_destroy(clip);
    cairo_set_source_rgb(cr, red, green, 0);
    cairo_paint(cr);
  }
  void OnHostInput(const HostInputEvent& event) override {
    inputs.push_back(event);
    // Runs after the event is recorded, so a hook that destroys the window still leaves the event
    // in inputs.
    if (onInput) onInput(event);
  }
  // Stored with its origin at 0,0 so Width() and Height() give the reported client size.
  void OnHostResize(int width, int height) override { sizes.push_back({0, 0, width, height}); }
  bool OnHostCloseRequest() override { return allowClose; }
  HostRect HostCaretRect() override { return {5, 5, 6, 20}; }

  std::vector<HostRect> paints, sizes;
  std::vector<int> clipPieces;  // per paint, the rectangles its clip is made of
  std::vector<HostInputEvent> inputs;
  std::function<void(const HostInputEvent&)> onInput;
  // False by default, so every close request is refused until a test allows it.
  bool allowClose = false;
  double red = 1, green = 0;  // the colour every paint fills its area with
};

class GtkHostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TestGtkHost gives null when no display could be had, and the assertion stops the test before
    // a window is built.
    ASSERT_NE(testing::TestGtkHost(), nullptr);
    HostWindowOptions options;
    options.title = "host window test";
    options.width = 300;
    options.height = 200;
    window_ = std::make_unique<GtkHostWindow>(client_, options, nullptr);
  }

  // Assumes the window's single bin child is the drawing area that gets pointer events and carries
  // the cursor and tooltip.
  GtkWidget* Area() const { return gtk_bin_get_child(GTK_BIN(window_->Widget())); }

  // Iterates the main loop until condition holds or a second has passed.
  static bool SpinUntil(const std::function<bool()>& condition) {
    // g_main_context_iteration with FALSE never blocks, so this polls until the deadline; the
    // condition is checked once more at the end so a last-moment success still counts.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!condition() && std::chrono::steady_clock::now() < end)
      g_main_context_iteration(nullptr, FALSE);
    return condition();
  }

  void ShowAndWaitForPaint() {
    window_->Show(true);
    // The first paint shows that the window is mapped and its drawing area realised, which the
    // event helpers need for gtk_widget_get_window.
    ASSERT_TRUE(SpinUntil([&] { return !client_.paints.empty(); }));
  }

  void SendButton(GdkEventType type, guint button, double x, double y, guint32 time) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference to the event's window, so one is taken here; without it the
    // free would release a reference the widget owns.
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Area())));
    event->button.button = button;
    event->button.x = x;
    event->button.y = y;
    event->button.time = time;
    gtk_widget_event(Area(), event);
    gdk_event_free(event);
  }

  void SendKey(guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // Key events go to the toplevel rather than to the drawing area.
    event->key.window =
        GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window_->Widget()))));
    event->key.keyval = keyval;
    gtk_widget_event(GTK_WIDGET(window_->Widget()), event);
    gdk_event_free(event);
  }

  void SendCrossing(GdkEventType type) {
    GdkEvent* event = gdk_event_new(type);
    event->crossing.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Area())));
    gtk_widget_event(Area(), event);
    gdk_event_free(event);
  }

  // Only the types, so a whole delivery sequence can be compared in one assertion.
  std::vector<HostInputType> InputTypes() const {
    std::vector<HostInputType> types;
    for (const auto& input : client_.inputs) types.push_back(input.type);
    return types;
  }

  RecordingClient client_;
  std::unique_ptr<GtkHostWindow> window_;
};

TEST_F(GtkHostWindowTest, ShowingPaintsAndReportsTheClientSize) {
  ShowAndWaitForPaint();
  EXPECT_TRUE(window_->IsVisible());
  ASSERT_FALSE(client_.sizes.empty());
  // 300×200 is the size passed in the fixture's options.
  EXPECT_EQ(client_.sizes.back().Width(), 300);
  EXPECT_EQ(client_.sizes.back().Height(), 200);
  const HostRect& dirty = client_.paints.back();
  EXPECT_GE(dirty.left, 0);
  EXPECT_LE(dirty.right, 300);
  EXPECT_GT(dirty.Width(), 0);
}

TEST_F(GtkHostWindowTest, SnapshotRendersTheWholeClientArea) {
  ShowAndWaitForPaint();
  cairo_surface_t* surface = window_->Snapshot();
  ASSERT_EQ(cairo_image_surface_get_width(surface), 300);
  ASSERT_EQ(cairo_image_surface_get_height(surface), 200);
  // Each image-surface pixel is read as one native-endian ARGB32 word; 0xFFFF0000 is opaque red,
  // the client's default colour.
  auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  // The stride is in bytes; dividing by 4 gives pixels per row, so 199 * stride + 299 is the
  // bottom-right pixel.
  int stride = cairo_image_surface_get_stride(surface) / 4;
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[199 * stride + 299], 0xFFFF0000u);
  cairo_surface_destroy(surface);
}

TEST_F(GtkHostWindowTest, SecondQuickPressIsADoubleClick) {
  ShowAndWaitForPaint();
  // The x of 10.7 and y of 20.2 are checked below as 10 and 20, so fractional coordinates are
  // truncated.
  SendButton(GDK_BUTTON_PRESS, 1, 10.7, 20.2, 1000);
  SendButton(GDK_BUTTON_RELEASE, 1, 10, 20, 1050);
  // 100 ms after the first press and 1 px away, this press is reported as DoubleClick in place of
  // ButtonDown; six events give five inputs.
  SendButton(GDK_BUTTON_PRESS, 1, 11, 20, 1100);
  SendButton(GDK_2BUTTON_PRESS, 1, 11, 20, 1100);  // GDK's own double press is not passed on
  SendButton(GDK_BUTTON_RELEASE, 1, 11, 20, 1150);
  // Another button, long after the pair, gives a plain ButtonDown.
  SendButton(GDK_BUTTON_PRESS, 3, 50, 60, 5000);
  using T = HostInputType;
  ASSERT_EQ(InputTypes(), (std::vector<T>{T::ButtonDown, T::ButtonUp, T::DoubleClick, T::ButtonUp,
                                          T::ButtonDown}));
  EXPECT_EQ(client_.inputs[0].x, 10);
  EXPECT_EQ(client_.inputs[0].y, 20);
  EXPECT_EQ(client_.inputs[0].button, HostMouseButton::Left);
  EXPECT_EQ(client_.inputs[4].button, HostMouseButton::Right);
  EXPECT_EQ(client_.inputs[4].x, 50);
}

TEST_F(GtkHostWindowTest, PrintableKeyGivesKeyDownThenItsText) {
  ShowAndWaitForPaint();
  SendKey(GDK_KEY_a);
  SendKey(GDK_KEY_Return);
  using T = HostInputType;
  // Return gives no TextInput, while the printable 'a' is followed by its text.
  ASSERT_EQ(InputTypes(), (std::vector<T>{T::KeyDown, T::TextInput, T::KeyDown}));
  EXPECT_EQ(client_.inputs[0].keySym, static_cast<uint32_t>(GDK_KEY_a));
  EXPECT_EQ(client_.inputs[1].text, "a");
  EXPECT_EQ(client_.inputs[2].keySym, static_cast<uint32_t>(GDK_KEY_Return));
}

TEST_F(GtkHostWindowTest, LeaveIsHeldBackWhileTheMouseIsCaptured) {
  ShowAndWaitForPaint();
  window_->SetMouseCapture(true);
  SendCrossing(GDK_LEAVE_NOTIFY);
  // Nothing is delivered while capture is held; the leave shows up only once the capture is
  // released.
  EXPECT_TRUE(client_.inputs.empty());
  window_->SetMouseCapture(false);
  ASSERT_EQ(InputTypes(), std::vector<HostInputType>{HostInputType::MouseLeave});
  // Back inside: releasing a capture does not invent a leave.
  SendCrossing(GDK_ENTER_NOTIFY);
  window_->SetMouseCapture(true);
  window_->SetMouseCapture(false);
  // The count stays at the one earlier leave.
  EXPECT_EQ(client_.inputs.size(), 1u);
}

TEST_F(GtkHostWindowTest, ClientMayDestroyTheWindowWhileHandlingInput) {
  ShowAndWaitForPaint();
  // The window is destroyed from inside the first input it delivers.
  client_.onInput = [&](const HostInputEvent&) { window_.reset(); };
  GtkWidget* area = Area();
  // The extra reference keeps the drawing area alive through dispatch, since destroying the window
  // would otherwise free it mid-event.
  g_object_ref(area);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
  event->key.keyval = GDK_KEY_b;
  gtk_widget_event(gtk_widget_get_toplevel(area), event);
  gdk_event_free(event);
  g_object_unref(area);
  EXPECT_EQ(window_, nullptr);
  ASSERT_EQ(client_.inputs.size(), 1u);  // the text of the key is not delivered to a dead window
}

TEST_F(GtkHostWindowTest, CloseRequestIsUpToTheClient) {
  ShowAndWaitForPaint();
  // The same delete event is sent twice and freed only at the end, once both deliveries are done.
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  event->any.window =
      GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window_->Widget()))));
  gtk_widget_event(GTK_WIDGET(window_->Widget()), event);
  // The client refused, so the window stays shown.
  EXPECT_TRUE(window_->IsVisible());
  client_.allowClose = true;
  gtk_widget_event(GTK_WIDGET(window_->Widget()), event);
  EXPECT_FALSE(window_->IsVisible());
  gdk_event_free(event);
}

TEST_F(GtkHostWindowTest, WheelNotchesAndCursorChanges) {
  ShowAndWaitForPaint();
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Area())));
  event->scroll.direction = GDK_SCROLL_DOWN;
  event->scroll.x = 30;
  event->scroll.y = 40;
  gtk_widget_event(Area(), event);
  gdk_event_free(event);
  ASSERT_EQ(client_.inputs.size(), 1u);
  EXPECT_EQ(client_.inputs[0].type, HostInputType::Wheel);
  // One notch down gives -120: downward is negative, 120 per notch.
  EXPECT_EQ(client_.inputs[0].wheelDelta, -120);
  EXPECT_EQ(client_.inputs[0].x, 30);
  // No cursor is set on the area's GdkWindow until SetCursor is called.
  EXPECT_EQ(gdk_window_get_cursor(gtk_widget_get_window(Area())), nullptr);
  window_->SetCursor(HostCursor::Hand);
  EXPECT_NE(gdk_window_get_cursor(gtk_widget_get_window(Area())), nullptr);
}

TEST_F(GtkHostWindowTest, ToolTipTextIsShownAndCleared) {
  ShowAndWaitForPaint();
  window_->ShowToolTip("Minimise", {0, 0, 10, 10});
  // gtk_widget_get_tooltip_text returns a newly allocated copy, hence the g_free.
  gchar* text = gtk_widget_get_tooltip_text(Area());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Minimise");
  g_free(text);
  // Empty text clears the tooltip, so the getter gives null.
  window_->ShowToolTip("", {});
  EXPECT_EQ(gtk_widget_get_tooltip_text(Area()), nullptr);
}

// The areas invalidated in one turn are painted in one draw, clipped to one rectangle that
// holds them all, not to as many pieces as there were areas: queued by the loop's idle
// source, or at once at the end of a timer tick.
TEST_F(GtkHostWindowTest, AreasInvalidatedTogetherArePaintedAsOneRectangle) {
  ShowAndWaitForPaint();
  // Both paths are run: the idle source painting on a later turn, and PaintInvalidatedNow painting
  // before the loop turns.
  for (const bool queuedAtOnce : {false, true}) {
    SCOPED_TRACE(queuedAtOnce ? "queued at once" : "queued by the idle source");
    client_.paints.clear();
    client_.clipPieces.clear();
    window_->Invalidate({10, 10, 20, 20});
    window_->Invalidate({100, 50, 120, 60});
    window_->Invalidate({40, 30, 50, 40});
    if (queuedAtOnce) GtkHostWindow::PaintInvalidatedNow();
    // The three areas' bounding box is (10,10)-(120,60); some paint must cover it whole.
    auto covered = [&] {
      for (const HostRect& dirty : client_.paints) {
        if (dirty.left <= 10 && dirty.top <= 10 && dirty.right >= 120 && dirty.bottom >= 60)
          return true;
      }
      return false;
    };
    ASSERT_TRUE(SpinUntil(covered));
    EXPECT_EQ(client_.clipPieces.back(), 1);
  }
}

// What the end of a timer tick paints is on the X server before the loop turns again: the
// invalidated areas' bounding rectangle, painted once in the window's own pixels, and nothing
// outside it; a hidden window is not painted outside GTK's frames.
TEST_F(GtkHostWindowTest, ATimerTicksStepIsOnTheScreenBeforeTheLoopTurnsAgain) {
  ShowAndWaitForPaint();
  GdkWindow* area = gtk_widget_get_window(Area());
  auto pixel = [&](int x, int y) {
    // Reads one pixel back from the X window; a failed read gives 0, which matches neither
    // expected colour.
    GdkPixbuf* read = gdk_pixbuf_get_from_window(area, x, y, 1, 1);
    if (read == nullptr) return 0u;
    const guchar* bytes = gdk_pixbuf_get_pixels(read);
    const unsigned rgb = bytes[0] << 16 | bytes[1] << 8 | bytes[2];
    g_object_unref(read);
    return rgb;
  };
  // Red at 150,150 means the first full paint has reached the screen.
  ASSERT_TRUE(SpinUntil([&] { return pixel(150, 150) == 0xFF0000u; }));
  client_.paints.clear();
  // From here paints are green, so only pixels repainted by the next step change.
  client_.red = 0;
  client_.green = 1;
  window_->Invalidate({10, 10, 20, 20});
  window_->Invalidate({40, 30, 50, 40});
  GtkHostWindow::PaintInvalidatedNow();
  // PaintInvalidatedNow painted synchronously, and exactly once.
  ASSERT_EQ(client_.paints.size(), 1u);
  EXPECT_EQ(client_.paints[0].left, 10);
  EXPECT_EQ(client_.paints[0].top, 10);
  // The union of (10,10)-(20,20) and (40,30)-(50,40) is (10,10)-(50,40).
  EXPECT_EQ(client_.paints[0].right, 50);
  EXPECT_EQ(client_.paints[0].bottom, 40);
  EXPECT_EQ(client_.clipPieces[0], 1);
  // 49,39 is the last pixel inside: right and bottom are exclusive.
  for (const auto& [x, y] : {std::pair{10, 10}, {15, 15}, {45, 35}, {49, 39}}) {
    SCOPED_TRACE(::testing::Message() << "inside at " << x << "," << y);
    EXPECT_EQ(pixel(x, y), 0x00FF00u);
  }
  // 9,9 and 50,40 lie just outside the bounding box, and 150,150 is well away, so these keep the
  // earlier red.
  for (const auto& [x, y] : {std::pair{9, 9}, {50, 40}, {150, 150}}) {
    SCOPED_TRACE(::testing::Message() << "outside at " << x << "," << y);
    EXPECT_EQ(pixel(x, y), 0xFF0000u);
  }

  window_->Show(false);
  // Waits until the area is no longer viewable before invalidating, so the hidden case really is
  // hidden.
  SpinUntil([&] { return !gdk_window_is_viewable(area); });
  client_.paints.clear();
  window_->Invalidate({10, 10, 20, 20});
  GtkHostWindow::PaintInvalidatedNow();
  EXPECT_TRUE(client_.paints.empty());
}

// A window destroyed while its invalidation waits for the main loop leaves nothing behind
// that would reach it later.
TEST_F(GtkHostWindowTest, DestroyedWithAnInvalidationPending) {
  ShowAndWaitForPaint();
  window_->Invalidate({0, 0, 50, 50});
  // The window goes away while its invalidation is still queued for the next paint.
  window_.reset();
  GtkHostWindow::PaintInvalidatedNow();  // what the end of a timer tick does
  for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
  // Passes as long as neither the forced paint nor the later loop turns reach the destroyed
  // window.
  SUCCEED();
}

}  // namespace
}  // namespace velmora::toolkit
